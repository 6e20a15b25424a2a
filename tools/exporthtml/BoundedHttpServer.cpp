#include "tools/exporthtml/BoundedHttpServer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vesk {
namespace {

using Clock = std::chrono::steady_clock;

// How long a wait polls before it looks again whether the server is stopping: the longest a
// connection holds up Shutdown.
constexpr int kSliceMs = 50;

// After an error answer (a request over its bounds) the rest of what the client sends is read and
// dropped for a moment before the socket closes: closed with unread bytes, a socket is reset, and
// the reset can reach the client before the answer does.
constexpr auto kLinger = std::chrono::milliseconds(200);
constexpr size_t kLingerBytes = 256 * 1024;

// Connections the system completes before the server accepts them.
constexpr int kBacklog = 256;

// Set on the accepting thread while it turns a connection away (see ConnectionQueue::enqueue).
thread_local bool tTurnedAway = false;

// Waits until Fd is ready for Events, the time Until passes, or the server stops; true when ready
// (an error or a hang-up counts as ready: the next recv or send reports it).
bool WaitFor(int fd, short events, Clock::time_point until, const std::atomic<bool>& stopping) {
  for (;;) {
    if (stopping.load()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

std::string NumericHost(const sockaddr_storage& address, socklen_t length, int& port) {
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    port = 0;
    return std::string();
  }
  port = std::atoi(service);
  return host;
}

// One connection as httplib reads and writes it, within the bounds: a request's head may take
// MaxRequestBytes and RequestTimeout, a write WriteTimeout. Reads are buffered; what a client sends
// ahead (a pipelined request) stays for the next request.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, const HttpBounds& bounds, const std::atomic<bool>& stopping)
      : sock_(sock), bounds_(bounds), stopping_(stopping) {}

  void StartRequest() {
    requestBytes_ = 0;
    deadline_ = Clock::now() + bounds_.RequestTimeout;
  }

  // True when a read or write failed or ran over a bound.
  bool Failed() const { return failed_; }

  // Waits for the next request of a kept-alive connection; false when none comes within the
  // keep-alive time, or at once when the server stops or another connection waits for a thread.
  bool AwaitRequest(const std::atomic<int>& waiting) const {
    if (start_ < end_) return true;
    const auto until = Clock::now() + bounds_.KeepAliveTimeout;
    while (Clock::now() < until) {
      if (stopping_.load() || waiting.load() > 0) return false;
      pollfd p{sock_, POLLIN, 0};
      const int ready = poll(&p, 1, kSliceMs);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  }

  bool is_readable() const override {
    return start_ < end_ || WaitFor(sock_, POLLIN, deadline_, stopping_);
  }

  bool is_writable() const override {
    return WaitFor(sock_, POLLOUT, Clock::now() + bounds_.WriteTimeout, stopping_);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (requestBytes_ >= bounds_.MaxRequestBytes) return Fail();
    if (start_ == end_) {
      if (!WaitFor(sock_, POLLIN, deadline_, stopping_)) return Fail();
      const ssize_t received = recv(sock_, buffer_.data(), buffer_.size(), 0);
      if (received <= 0) {
        failed_ = true;
        return received;
      }
      start_ = 0;
      end_ = static_cast<size_t>(received);
    }
    const size_t count = std::min({size, end_ - start_, bounds_.MaxRequestBytes - requestBytes_});
    std::memcpy(ptr, buffer_.data() + start_, count);
    start_ += count;
    requestBytes_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return Fail();
    const ssize_t sent = send(sock_, ptr, size, MSG_NOSIGNAL);
    if (sent < 0) return Fail();
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = 0;
    ip = getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0
             ? NumericHost(address, length, port)
             : std::string();
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = 0;
    ip = getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0
             ? NumericHost(address, length, port)
             : std::string();
  }

  socket_t socket() const override { return sock_; }

 private:
  ssize_t Fail() {
    failed_ = true;
    return -1;
  }

  const socket_t sock_;
  const HttpBounds& bounds_;
  const std::atomic<bool>& stopping_;
  Clock::time_point deadline_ = Clock::now();
  size_t requestBytes_ = 0;
  bool failed_ = false;
  std::array<char, 4096> buffer_{};
  size_t start_ = 0;
  size_t end_ = 0;
};

// The threads that answer connections, and the connections waiting for one: at most MaxWaiting
// beyond the threads that are free. A connection beyond is turned away with 503 at once, so that
// a crowd of phones costs a bounded number of sockets and never a growing queue.
class ConnectionQueue final : public httplib::TaskQueue {
 public:
  ConnectionQueue(int threads, int maxWaiting, std::atomic<int>& waiting)
      : maxWaiting_(static_cast<size_t>(std::max(0, maxWaiting))),
        waiting_(waiting),
        free_(static_cast<size_t>(std::max(1, threads))) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
  }
  ~ConnectionQueue() override { shutdown(); }

  void enqueue(std::function<void()> job) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (jobs_.size() < free_ + maxWaiting_) {
        jobs_.push_back(std::move(job));
        waiting_ = static_cast<int>(jobs_.size());
        wake_.notify_one();
        return;
      }
    }
    // Required: only the job closes the accepted socket, so a connection turned away runs it
    // too, here, where it answers 503 without reading.
    tTurnedAway = true;
    job();
    tTurnedAway = false;
  }

  // Lets the waiting connections run (a stopping server closes them at once), then joins.
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        waiting_ = static_cast<int>(jobs_.size());
        --free_;
      }
      job();
      std::lock_guard<std::mutex> lock(mutex_);
      ++free_;
    }
  }

  const size_t maxWaiting_;
  std::atomic<int>& waiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  size_t free_;  // threads not answering a connection
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

void AnswerBusy(socket_t sock) {
  static constexpr std::string_view kBody = "The server is busy; try again.\n";
  const std::string answer =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: " +
      std::to_string(kBody.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" +
      std::string(kBody);
  // A fresh socket's send buffer takes this whole; MSG_DONTWAIT keeps the accepting thread from
  // ever waiting on it.
  (void)send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Closes the socket; with Linger, after reading and dropping what the client still sends, for a
// moment (kLinger).
void CloseConnection(socket_t sock, bool linger) {
  if (linger) {
    shutdown(sock, SHUT_WR);
    const auto until = Clock::now() + kLinger;
    std::array<char, 4096> sink{};
    size_t dropped = 0;
    while (dropped < kLingerBytes) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{sock, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
      const ssize_t received = recv(sock, sink.data(), sink.size(), 0);
      if (received <= 0) break;
      dropped += static_cast<size_t>(received);
    }
  } else {
    shutdown(sock, SHUT_RDWR);
  }
  close(sock);
}

// Whether a request carries a body, which this server never reads.
bool HasBody(const httplib::Request& request) {
  const std::string length = request.get_header_value("Content-Length");
  return (!length.empty() && length.find_first_not_of('0') != std::string::npos) ||
         request.has_header("Transfer-Encoding");
}

}  // namespace

BoundedHttpServer::BoundedHttpServer(const HttpBounds& Bounds) : bounds_(Bounds) {
  new_task_queue = [this] {
    return new ConnectionQueue(bounds_.Threads, bounds_.MaxWaiting, waiting_);
  };
  // httplib's default sets SO_REUSEPORT, with which a second server binds the same port without
  // an error and takes a share of its connections. SO_REUSEADDR alone lets a restarted program
  // bind the port its old connections still linger on, and no more.
  set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // What the Keep-Alive field tells clients; the loop below holds to it.
  set_keep_alive_max_count(static_cast<size_t>(Bounds.KeepAliveMaxRequests));
  set_keep_alive_timeout(Bounds.KeepAliveTimeout.count());
  set_payload_max_length(0);
}

int BoundedHttpServer::Bind(const std::string& Address, int Port) {
  int bound = -1;
  if (Port == 0) {
    bound = bind_to_any_port(Address);
  } else if (bind_to_port(Address, Port)) {
    bound = Port;
  }
  // httplib listens with a backlog of 5: a crowd of phones connecting at once would see their
  // connections dropped and tried again a second later. Listening again widens it.
  if (bound > 0) ::listen(svr_sock_, kBacklog);
  return bound;
}

void BoundedHttpServer::Shutdown() {
  stopping_ = true;
  stop();
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  if (tTurnedAway) {
    AnswerBusy(sock);
    CloseConnection(sock, false);
    return true;
  }
  ConnectionStream stream(sock, bounds_, stopping_);
  bool linger = false;
  for (int served = 0; !stopping_.load() && served < bounds_.KeepAliveMaxRequests; ++served) {
    if (served > 0 && !stream.AwaitRequest(waiting_)) break;
    stream.StartRequest();
    bool bodySent = false;
    bool clientCloses = false;
    const bool last = served + 1 == bounds_.KeepAliveMaxRequests;
    const bool answered =
        process_request(stream, last, clientCloses, [&bodySent](httplib::Request& request) {
          // A body is never read, so its bytes would be taken for the next request: the
          // connection ends after the answer, and the answer says so.
          if (HasBody(request)) {
            bodySent = true;
            request.headers.erase("Connection");
            request.set_header("Connection", "close");
          }
        });
    if (!answered || stream.Failed() || bodySent) {
      linger = !stopping_.load();
      break;
    }
    if (clientCloses) break;
  }
  CloseConnection(sock, linger);
  return true;
}

}  // namespace vesk
