// An httplib server held within bounds, for a server that phones on an open event network reach:
// a fixed number of threads, a bounded queue of connections waiting for one (those beyond are
// answered 503 at once), a cap on the bytes and the time of a request's head (however many header
// fields come), a time limit on every write, and idle keep-alive connections that give their
// thread up as soon as another connection waits for it.
//
// httplib reads a connection through its own socket stream, which bounds each line of a request
// but neither the number of header fields nor the time a slow client takes; this server reads
// each connection through a stream of its own that counts, and runs the keep-alive loop itself.
// Requests are answered by the pre-routing handler the owner sets (no route patterns, whose
// std::regex would run over client text).
//
// Thread contract: set up, Bind and call listen_after_bind as with httplib::Server; Shutdown may
// be called from any thread, once listen_after_bind is running, and makes it return after every
// connection has ended and every thread of the server has been joined.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>

#include "tools/exporthtml/HttpBounds.h"

namespace vesk {

class BoundedHttpServer : public httplib::Server {
 public:
  explicit BoundedHttpServer(const HttpBounds& Bounds);

  // Binds Address (numeric) and Port, 0 for a free one; returns the port bound, or -1.
  int Bind(const std::string& Address, int Port);

  // Ends listening and every connection, also one in the middle of a request.
  void Shutdown();

 private:
  bool process_and_close_socket(socket_t sock) override;

  const HttpBounds bounds_;
  std::atomic<bool> stopping_{false};
  // How many accepted connections wait for a thread; read by idle keep-alive connections.
  std::atomic<int> waiting_{0};
};

}  // namespace vesk
