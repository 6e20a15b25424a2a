// The bounds within which the page server answers, whoever comes: how many connections at once,
// how many waiting, how large and how slow a request may be, how long an idle connection is kept.
// The defaults suit a laptop serving a few hundred phones; BoundedHttpServer.h says how each holds.
#pragma once

#include <chrono>
#include <cstddef>

namespace vesk {

struct HttpBounds {
  int Threads = 16;      // connections answered at once
  int MaxWaiting = 256;  // accepted connections waiting for a thread; more are answered 503
  std::size_t MaxRequestBytes = 32 * 1024;          // request line and header fields together
  std::chrono::milliseconds RequestTimeout{10000};  // from a request's first wait to its end
  std::chrono::milliseconds WriteTimeout{10000};    // for each write a slow reader holds up
  std::chrono::seconds KeepAliveTimeout{3};         // an idle connection kept open
  int KeepAliveMaxRequests = 100;                   // requests on one connection
};

}  // namespace vesk
