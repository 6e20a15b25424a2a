// HTTP GET for the programs of the system, over libcurl. A page is fetched fresh every time (the
// request asks every cache on the way for a new copy and nothing is stored), within a connect and a
// total timeout, up to a size cap, over http and https only (redirects too). An HttpSession keeps
// the cookies a service sets for the requests that follow, as a browser would within one visit.
//
// Every failure (bad address, no connection, timeout, an HTTP error status, a page over the cap) is
// reported in the result, never thrown, with a message that names the address and what went wrong.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "text/Fault.h"

namespace vesk {

struct HttpOptions {
  long ConnectTimeoutMs = 15000;
  long TotalTimeoutMs = 60000;
  std::size_t MaxBodyBytes = 16u * 1024u * 1024u;
  long MaxRedirects = 8;
};

struct HttpResult {
  bool Ok = false;
  long Status = 0;   // the final HTTP status; 0 when no answer came
  std::string Body;  // the raw bytes of the page; empty on failure
  Fault Error;       // empty when Ok
};

class HttpSession {
 public:
  explicit HttpSession(const HttpOptions& Options = HttpOptions());
  ~HttpSession();
  HttpSession(HttpSession&&) noexcept;
  HttpSession& operator=(HttpSession&&) noexcept;
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  HttpResult Get(const std::string& Url);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One request in a session of its own.
HttpResult HttpGet(const std::string& Url, const HttpOptions& Options = HttpOptions());

}  // namespace vesk
