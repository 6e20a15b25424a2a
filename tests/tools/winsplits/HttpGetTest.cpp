/*
 * Checks HttpGet and HttpSession over real loopback connections to a FakeService that each test
 * starts for itself. A test sets the answers by category id, fetches the matching addresses and
 * compares status, body or error text. The timeouts are short so that an answer without an end
 * fails soon.
 */
#include <gtest/gtest.h>

#include "tools/common/HttpGet.h"
#include "tools/winsplits/FakeService.h"

namespace vesk {
namespace {

using testing::FakeAnswer;
using testing::FakeService;

std::string PageUrl(const FakeService& Service, int CategoryId) {
  return Service.Url() + "/winsplits/online/en/export_text.asp?databaseId=1&categoryId=" +
         std::to_string(CategoryId);
}

HttpOptions ShortTimeouts() {
  HttpOptions options;
  options.ConnectTimeoutMs = 2000;
  // This limit ends the NeverEnds answer: 3 bytes every 20 ms come to about 225 bytes in 1500 ms,
  // far below the 16 MiB bound.
  options.TotalTimeoutMs = 1500;
  return options;
}

TEST(HttpGet, ReturnsThePageBytesAndAsksForAFreshCopy) {
  FakeService service;
  // The length is given because the text holds a NUL, where a plain C string would end. 15 counts
  // 14 characters and the literal's closing NUL, so that last byte must arrive too.
  service.Set(0, FakeAnswer::Page(std::string("caf\xE9\r\nline\0two", 15)));
  const HttpResult page = HttpGet(PageUrl(service, 0), ShortTimeouts());
  ASSERT_TRUE(page.Ok) << page.Error;
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(page.Body, std::string("caf\xE9\r\nline\0two", 15));

  const HttpResult headers = HttpGet(service.Url() + "/show-cookie", ShortTimeouts());
  EXPECT_EQ(headers.Body, "|no-cache");
}

TEST(HttpGet, KeepsCookiesForTheRestOfTheSession) {
  FakeService service;
  HttpSession session(ShortTimeouts());
  ASSERT_TRUE(session.Get(service.Url() + "/set-cookie").Ok);
  EXPECT_EQ(session.Get(service.Url() + "/show-cookie").Body, "visit=42|no-cache");
  // A new session starts without them.
  EXPECT_EQ(HttpGet(service.Url() + "/show-cookie", ShortTimeouts()).Body, "|no-cache");
}

TEST(HttpGet, EveryFaultIsAFailureThatNamesTheAddress) {
  FakeService service;
  service.Set(1, FakeAnswer::Http(500));
  // Announces 20000 bytes, four times the text, and hangs up after 5000.
  service.Set(2, {FakeAnswer::ClosedMidPage, std::string(5000, 'a'), 200, 0});
  service.Set(3, {FakeAnswer::NeverEnds, "", 200, 0});
  service.Set(4, {FakeAnswer::HugeWithLength, "", 200, 20u * 1024u * 1024u});
  service.Set(5, {FakeAnswer::HugeChunked, "", 200, 20u * 1024u * 1024u});
  service.Set(6, FakeAnswer::Http(404));

  struct Case {
    std::string url;
    const char* expected;  // a part of the error text
  };
  const Case cases[] = {
      {PageUrl(service, 1), "HTTP status 500"},
      {PageUrl(service, 2), "categoryId=2"},
      {PageUrl(service, 3), "categoryId=3"},
      {PageUrl(service, 4), "larger than 16 MiB"},
      {PageUrl(service, 5), "larger than 16 MiB"},
      {PageUrl(service, 6), "HTTP status 404"},
      {service.Url() + "/to-file", "/to-file"},
      {"ftp://127.0.0.1/x", "ftp://127.0.0.1/x"},
      {"http://127.0.0.1:1/closed-port", "closed-port"},
      {"not a url at all", "not a url at all"},
  };
  for (const Case& c : cases) {
    const HttpResult r = HttpGet(c.url, ShortTimeouts());
    EXPECT_FALSE(r.Ok) << c.url;
    // Bytes received before the fault must not be handed out, such as the 5000 of page 2.
    EXPECT_TRUE(r.Body.empty()) << c.url;
    EXPECT_NE(FormatFault(r.Error).find(c.expected), std::string::npos) << c.url << ": " << r.Error;
  }
}

}  // namespace
}  // namespace vesk
