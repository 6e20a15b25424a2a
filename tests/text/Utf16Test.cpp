/*
 * Sends valid and malformed UTF-8 through ToUtf16 and ToUtf8: good text must survive the round
 * trip and bad bytes must come back as U+FFFD.
 */
#include <gtest/gtest.h>

#include "text/Utf16.h"

namespace vesk {
namespace {

TEST(Utf16Test, RoundTripsAndReplacesBadInput) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
    std::string back;
  };
  const Case cases[] = {
      {"aé\u3042", u"aé\u3042", "aé\u3042"},
      {"\U0001F600", u"\U0001F600", "\U0001F600"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"\xC0\x80", u"\uFFFD\uFFFD", "\uFFFD\uFFFD"},                  // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE3\x81", u"\uFFFD\uFFFD", "\uFFFD\uFFFD"},                  // cut sequence
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(ToUtf8(ToUtf16(c.utf8)), c.back) << c.utf8;
  }
  // The samples above never hand ToUtf8 a lone surrogate, so it gets one directly here; that too
  // must become U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\uFFFD");
}

}  // namespace
}  // namespace vesk
