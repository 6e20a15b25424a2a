/*
 * Fetches pages over HTTP with libcurl and reports each outcome as a result value. The constructor
 * configures one handle and records whether every step worked; Get then reuses that handle, so
 * cookies carry over from one request to the next. The body is gathered by a callback that stops
 * the transfer at a size cap. HttpGet wraps a session for a single request.
 */
#include "tools/common/HttpGet.h"

#include <curl/curl.h>

#include <string_view>
#include <utility>

#include "VeskVersion.h"

namespace vesk {
namespace {

struct CurlEasyDeleter {
  void operator()(CURL* Handle) const noexcept { curl_easy_cleanup(Handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* List) const noexcept { curl_slist_free_all(List); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// libcurl wants its global set-up done once before the first handle; the programs are single
// threaded, so a function-local static is enough.
void EnsureCurlInitialised() {
  static const CURLcode kInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)kInit;
}

// The state of one request, reached by the callback through a pointer. Body never grows beyond
// Cap.
struct Transfer {
  std::string Body;
  std::size_t Cap = 0;
  bool OverCap = false;
};

size_t WriteBody(char* Data, size_t Size, size_t Count, void* UserData) {
  auto* transfer = static_cast<Transfer*>(UserData);
  const size_t bytes = Size * Count;
  // Comparing with the room left avoids a sum that could overflow, and the subtraction cannot wrap
  // because Body stays within Cap. With a cap of 10 and 8 bytes held, a block of 3 exceeds the 2
  // left and ends the transfer.
  if (bytes > transfer->Cap - transfer->Body.size()) {
    transfer->OverCap = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  transfer->Body.append(Data, bytes);
  return bytes;
}

// Only whole multiples are shown in MiB: 2097152 gives "2 MiB", 1500000 gives "1500000 bytes".
std::string MebibytesText(std::size_t Bytes) {
  if (Bytes % (1024u * 1024u) == 0) return std::to_string(Bytes / (1024u * 1024u)) + " MiB";
  return std::to_string(Bytes) + " bytes";
}

}  // namespace

// Lives on the heap, so the address of ErrorText that libcurl holds stays valid when the session
// is moved.
struct HttpSession::Impl {
  HttpOptions Options;
  CurlEasy Handle;
  CurlList Headers;
  char ErrorText[CURL_ERROR_SIZE] = {};
  bool Ready = false;
};

HttpSession::HttpSession(const HttpOptions& Options) : impl_(std::make_unique<Impl>()) {
  EnsureCurlInitialised();
  impl_->Options = Options;
  impl_->Handle.reset(curl_easy_init());
  CURL* h = impl_->Handle.get();
  // Ready stays false, and Get answers with an error instead of using a null handle.
  if (h == nullptr) return;

  bool ok = true;
  for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
    curl_slist* list = curl_slist_append(impl_->Headers.get(), header);
    // A failed append leaves the existing list intact and still owned by Headers.
    if (list == nullptr) {
      ok = false;
      break;
    }
    (void)impl_->Headers.release();
    // For the second header the append returns the same head. Ownership was released just before,
    // since otherwise this reset would free the very list it is meant to keep.
    impl_->Headers.reset(list);
  }
  // One refused option is enough to leave the session not ready, whatever the later ones return.
  auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
  set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, impl_->ErrorText));
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, Options.MaxRedirects));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Options.ConnectTimeoutMs));
  set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Options.TotalTimeoutMs));
  set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(Options.MaxBodyBytes)));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, impl_->Headers.get()));
  // An empty cookie file name turns the cookie engine on without reading or writing any file:
  // cookies live in this handle for the rest of the session.
  set(curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""));
  set(curl_easy_setopt(h, CURLOPT_USERAGENT, "VeskSystem/" VESK_VERSION_TEXT));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody));
  impl_->Ready = ok;
}

HttpSession::~HttpSession() = default;
HttpSession::HttpSession(HttpSession&&) noexcept = default;
HttpSession& HttpSession::operator=(HttpSession&&) noexcept = default;

HttpResult HttpSession::Get(const std::string& Url) {
  HttpResult result;
  // A session that has been moved from has no impl_ and gets the same error as one whose set-up
  // failed.
  if (!impl_ || !impl_->Ready) {
    result.Error = Fault::Of("cannot prepare an HTTP request for " + Url);
    return result;
  }
  CURL* h = impl_->Handle.get();
  Transfer transfer;
  transfer.Cap = impl_->Options.MaxBodyBytes;
  // libcurl need not write a message for every failure, so text from an earlier request is cleared
  // to keep it out of this one's error.
  impl_->ErrorText[0] = '\0';
  // The write target is a local of this call, so it has to be set again for every request.
  if (curl_easy_setopt(h, CURLOPT_URL, Url.c_str()) != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer) != CURLE_OK) {
    result.Error = Fault::Of("cannot prepare an HTTP request for " + Url);
    return result;
  }

  const CURLcode code = curl_easy_perform(h);
  // Stays 0 when no response arrived, as after a failed connection.
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  result.Status = status;

  // Tested before the general failure because a transfer stopped by WriteBody would otherwise be
  // reported as a mere write error. The second condition covers a size libcurl itself finds too
  // large.
  if (transfer.OverCap || code == CURLE_FILESIZE_EXCEEDED) {
    result.Error = Fault::Of("the page is larger than " + MebibytesText(transfer.Cap)).InFile(Url);
  } else if (code != CURLE_OK) {
    std::string detail = impl_->ErrorText[0] != '\0' ? impl_->ErrorText : curl_easy_strerror(code);
    result.Error = Fault::Of(detail).InFile(Url);
  } else if (status < 200 || status >= 300) {
    result.Error =
        Fault::Of("the server answered with HTTP status " + std::to_string(status)).InFile(Url);
  } else {
    result.Ok = true;
    // The body is handed over only on success; an error page's content is dropped.
    result.Body = std::move(transfer.Body);
  }
  return result;
}

// The session ends with the call, and its cookies with it.
HttpResult HttpGet(const std::string& Url, const HttpOptions& Options) {
  HttpSession session(Options);
  return session.Get(Url);
}

}  // namespace vesk
