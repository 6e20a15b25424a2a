// The page server of --serve, over real sockets: a server on a free port of 127.0.0.1 serves a
// small folder, and a raw client sends requests byte for byte as given (no client library
// normalises a target or decodes a body on the way).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/exporthtml/ExportFixture.h"
#include "tools/exporthtml/Headless.h"
#include "tools/exporthtml/PageServer.h"

extern char** environ;

namespace vesk {
namespace {

using testing::TempFolder;

struct Reply {
  int Status = 0;  // 0: no answer (the connection closed or was reset first)
  std::string Head;
  std::string Body;

  // The value of a header field, by its name in any case; empty when it is missing.
  std::string Field(const std::string& name) const {
    size_t at = Head.find("\r\n");
    while (at != std::string::npos && at + 2 < Head.size()) {
      const size_t end = Head.find("\r\n", at + 2);
      const std::string line = Head.substr(at + 2, end - at - 2);
      const size_t colon = line.find(':');
      if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
        return line.substr(line.find_first_not_of(' ', colon + 1));
      }
      at = end;
    }
    return std::string();
  }
};

// A connection to 127.0.0.1:port; every wait on it ends after ten seconds, so that a server that
// hangs fails the test rather than holding it.
class Connection {
 public:
  explicit Connection(int port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const timeval wait{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Connected() const { return connected_; }

  // False when the server closed or reset the connection before all was sent.
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // One answer: its head, then Content-Length bytes of body (none for HEAD and 304), or what
  // comes until the server closes when it gives no length.
  Reply Read(bool head = false) {
    Reply reply;
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill()) return reply;
    }
    reply.Head = buffer_.substr(0, end + 2);
    buffer_.erase(0, end + 4);
    if (reply.Head.starts_with("HTTP/1.1 ")) reply.Status = std::atoi(reply.Head.c_str() + 9);
    const std::string length = reply.Field("Content-Length");
    if (head || reply.Status == 304) return reply;
    if (length.empty()) {
      while (Fill()) {
      }
      reply.Body = std::move(buffer_);
      buffer_.clear();
      return reply;
    }
    const size_t size = std::stoul(length);
    while (buffer_.size() < size && Fill()) {
    }
    reply.Body = buffer_.substr(0, size);
    buffer_.erase(0, std::min(size, buffer_.size()));
    return reply;
  }

  // True when the server has closed (or reset) the connection.
  bool Closed() { return !Fill(); }

 private:
  bool Fill() {
    char piece[16384];
    const ssize_t n = recv(fd_, piece, sizeof piece, 0);
    if (n <= 0) return false;
    buffer_.append(piece, static_cast<size_t>(n));
    return true;
  }

  int fd_;
  bool connected_ = false;
  std::string buffer_;
};

std::string Request(const std::string& method, const std::string& target,
                    const std::string& fields = "", bool keepAlive = false) {
  return method + " " + target + " HTTP/1.1\r\nHost: test\r\n" +
         (keepAlive ? "" : "Connection: close\r\n") + fields + "\r\n";
}

Reply Exchange(int port, const std::string& method, const std::string& target,
               const std::string& fields = "") {
  Connection connection(port);
  if (!connection.Connected() || !connection.Send(Request(method, target, fields))) return {};
  return connection.Read(method == "HEAD");
}

Reply Get(int port, const std::string& target, const std::string& fields = "") {
  return Exchange(port, "GET", target, fields);
}

std::string Gunzip(const std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return "(inflateInit2 failed)";
  std::string out(bytes.size() * 20 + 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : "(not a whole gzip stream)";
}

// A page long enough that gzip makes it smaller, and that runs past one write.
std::string PageText(const std::string& title) {
  std::string page = "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>\n";
  for (int i = 0; i < 3000; ++i)
    page += "<tr><td>" + std::to_string(i) + "</td><td>runner</td></tr>\n";
  return page + "</body></html>\n";
}

// A folder "site" to serve, with a secret beside it that must never be served.
class ServedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp_.Path("site/sub"));
    temp_.Write("secret.txt", kSecret);
    index_ = temp_.Write("site/index.htm", PageText("Index"));
    page_ = temp_.Write("site/h21.htm", PageText("H21"));
    temp_.Write("site/sub/d21.htm", PageText("D21"));
  }

  // Starts serving site; fails the test when it cannot.
  std::unique_ptr<PageServer> Serve(ServeOptions options = ServeOptions()) {
    options.Folder = temp_.Path("site");
    Fault error;
    auto server = PageServer::Start(options, error);
    EXPECT_NE(server, nullptr) << error;
    return server;
  }

  static constexpr const char* kSecret = "the secret beside the site\n";
  TempFolder temp_;
  std::string index_;
  std::string page_;
};

TEST_F(ServedFolder, ServesEachFileWithItsTypeAndTheFrontDoorAtTheRoot) {
  struct Case {
    const char* name;
    const char* type;
  };
  const Case cases[] = {
      {"a.html", "text/html; charset=utf-8"},
      {"B.HTM", "text/html; charset=utf-8"},
      {"h21.xml", "application/xml"},
      {"s.css", "text/css; charset=utf-8"},
      {"p.js", "text/javascript; charset=utf-8"},
      {"i.svg", "image/svg+xml"},
      {"m.png", "image/png"},
      {"d.json", "application/json"},
      {"r.txt", "text/plain; charset=utf-8"},
      {"data.bin", "application/octet-stream"},
      {"README", "application/octet-stream"},
      {"empty.txt", "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    temp_.Write(std::string("site/") + c.name, c.name == std::string("empty.txt") ? "" : c.name);
  }
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  for (const Case& c : cases) {
    const Reply reply = Get(server->Port(), std::string("/") + c.name);
    EXPECT_EQ(reply.Status, 200) << c.name;
    EXPECT_EQ(reply.Field("Content-Type"), c.type) << c.name;
    EXPECT_EQ(reply.Body, testing::ReadText(temp_.Path(std::string("site/") + c.name))) << c.name;
    EXPECT_EQ(reply.Field("X-Content-Type-Options"), "nosniff") << c.name;
    EXPECT_EQ(reply.Field("Cache-Control"), "no-cache") << c.name;
  }
  for (const char* root : {"/", "/?from=qr", "//"}) {
    const Reply reply = Get(server->Port(), root);
    EXPECT_EQ(reply.Status, 200) << root;
    EXPECT_EQ(reply.Body, testing::ReadText(index_)) << root;
  }
  const Reply page = Get(server->Port(), "/sub/d21.htm?x=1");
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(page.Body, PageText("D21"));
  EXPECT_EQ(server->Url(), "http://127.0.0.1:" + std::to_string(server->Port()) + "/");
}

// Nothing outside the folder is ever served, however the path is written; a folder is never
// listed; what is no regular file is not opened.
TEST_F(ServedFolder, NothingOutsideTheFolderNorAnyFolderIsServed) {
  namespace fs = std::filesystem;
  fs::create_symlink("../secret.txt", temp_.Path("site/link.txt"));
  fs::create_symlink(temp_.Path(), temp_.Path("site/up"));
  fs::create_symlink("/etc/passwd", temp_.Path("site/passwd.txt"));
  ASSERT_EQ(mkfifo(temp_.Path("site/fifo.htm").c_str(), 0600), 0);
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  const char* refused[] = {
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "/..%2fsecret.txt",
      "/sub/../../secret.txt",
      "/sub/%2e%2e/%2e%2e/secret.txt",
      "/./h21.htm",
      "/..\\secret.txt",
      "/%5c..%5csecret.txt",
      "/h21.htm%00.png",
      "/h21.htm%0a",
      "/%zz",
      "/h21.htm%2",
      "../secret.txt",
      "*",
      "/link.txt",
      "/up/secret.txt",
      "/passwd.txt",
      "/fifo.htm",
      "/sub",
      "/sub/",
      "/h21.htm/",
      "/missing.htm",
      "//etc/passwd",
  };
  for (const char* target : refused) {
    const Reply reply = Get(server->Port(), target);
    EXPECT_GE(reply.Status, 400) << target;
    EXPECT_LT(reply.Status, 500) << target;
    EXPECT_EQ(reply.Body.find("secret"), std::string::npos) << target;
    EXPECT_EQ(reply.Body.find("root:"), std::string::npos) << target;
  }
  // A link that stays inside is followed.
  fs::create_symlink("h21.htm", temp_.Path("site/latest.htm"));
  EXPECT_EQ(Get(server->Port(), "/latest.htm").Body, PageText("H21"));
  EXPECT_EQ(Get(server->Port(), "/%68%32%31.htm").Body, PageText("H21"));
}

TEST_F(ServedFolder, EntityTagsLetAPhoneRevalidateUntilThePageChanges) {
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  const Reply first = Get(server->Port(), "/h21.htm");
  const std::string tag = first.Field("ETag");
  ASSERT_EQ(first.Status, 200);
  ASSERT_TRUE(tag.size() > 2 && tag.front() == '"' && tag.back() == '"') << tag;
  for (const std::string& given : {tag, "W/" + tag, "\"other\", " + tag, std::string("*")}) {
    const Reply again = Get(server->Port(), "/h21.htm", "If-None-Match: " + given + "\r\n");
    EXPECT_EQ(again.Status, 304) << given;
    EXPECT_EQ(again.Field("ETag"), tag) << given;
    EXPECT_EQ(again.Field("Content-Length"), "") << given;
    EXPECT_EQ(again.Body, "") << given;
  }
  EXPECT_EQ(Get(server->Port(), "/h21.htm", "If-None-Match: \"other\"\r\n").Status, 200);
  // The gzip coding is other bytes, under a tag of its own.
  const Reply packed = Get(server->Port(), "/h21.htm", "Accept-Encoding: gzip\r\n");
  EXPECT_NE(packed.Field("ETag"), tag);
  EXPECT_EQ(Get(server->Port(), "/h21.htm",
                "Accept-Encoding: gzip\r\nIf-None-Match: " + packed.Field("ETag") + "\r\n")
                .Status,
            304);
  // The export renames a new page into place, of the same size here; the old tag no longer holds.
  const std::string rewritten = temp_.Write("h21.new", PageText("H2X"));
  std::filesystem::rename(rewritten, page_);
  const Reply changed = Get(server->Port(), "/h21.htm", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(changed.Status, 200);
  EXPECT_EQ(changed.Body, PageText("H2X"));
  EXPECT_NE(changed.Field("ETag"), tag);
}

TEST_F(ServedFolder, GzipGoesOnlyToAClientThatTakesIt) {
  temp_.Write("site/m.png", std::string(4000, 'p'));
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  struct Case {
    const char* target;
    const char* acceptEncoding;  // nullptr: no field
    bool gzip;
  };
  const Case cases[] = {
      {"/h21.htm", "gzip", true},
      {"/h21.htm", "gzip, deflate, br", true},
      {"/h21.htm", "br;q=1.0, GZIP;q=0.5", true},
      {"/h21.htm", "*", true},
      {"/h21.htm", nullptr, false},
      {"/h21.htm", "identity", false},
      {"/h21.htm", "br", false},
      {"/h21.htm", "gzip;q=0", false},
      {"/h21.htm", "*;q=0.000", false},
      {"/m.png", "gzip", false},
  };
  for (const Case& c : cases) {
    const std::string fields =
        c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
    const Reply reply = Get(server->Port(), c.target, fields);
    const std::string file = testing::ReadText(temp_.Path(std::string("site") + c.target));
    const std::string why =
        std::string(c.target) + " " + (c.acceptEncoding ? c.acceptEncoding : "-");
    ASSERT_EQ(reply.Status, 200) << why;
    EXPECT_EQ(reply.Field("Content-Encoding"), c.gzip ? "gzip" : "") << why;
    EXPECT_EQ(c.gzip ? Gunzip(reply.Body) : reply.Body, file) << why;
    if (c.gzip) {
      EXPECT_LT(reply.Body.size(), file.size() / 4) << why;
    }
    EXPECT_EQ(reply.Field("Vary"), c.target == std::string("/m.png") ? "" : "Accept-Encoding")
        << why;
  }
}

TEST_F(ServedFolder, HeadTellsWhatGetSendsAndOtherMethodsAreRefused) {
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  for (const char* fields : {"", "Accept-Encoding: gzip\r\n"}) {
    const Reply get = Exchange(server->Port(), "GET", "/h21.htm", fields);
    const Reply head = Exchange(server->Port(), "HEAD", "/h21.htm", fields);
    EXPECT_EQ(head.Status, 200) << fields;
    for (const char* field : {"Content-Length", "Content-Type", "ETag", "Content-Encoding"}) {
      EXPECT_EQ(head.Field(field), get.Field(field)) << fields << field;
    }
    EXPECT_EQ(head.Field("Content-Length"), std::to_string(get.Body.size())) << fields;
  }
  // HEAD sends no body: the next answer on the connection is the next request's.
  Connection connection(server->Port());
  ASSERT_TRUE(
      connection.Send(Request("HEAD", "/h21.htm", "", true) + Request("GET", "/sub/d21.htm")));
  EXPECT_EQ(connection.Read(true).Status, 200);
  EXPECT_EQ(connection.Read().Body, PageText("D21"));

  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    const Reply reply = Exchange(server->Port(), method, "/h21.htm", "Content-Length: 0\r\n");
    EXPECT_EQ(reply.Status, 405) << method;
    EXPECT_EQ(reply.Field("Allow"), "GET, HEAD") << method;
  }
  // A body is never read: the connection ends after the answer rather than taking the body for
  // a request.
  Connection posting(server->Port());
  ASSERT_TRUE(posting.Send(Request("POST", "/h21.htm", "Content-Length: 26\r\n", true) +
                           "GET /secret.txt HTTP/1.1\r\n"));
  const Reply refused = posting.Read();
  EXPECT_EQ(refused.Status, 405);
  EXPECT_EQ(refused.Field("Connection"), "close");
  EXPECT_TRUE(posting.Closed());
}

// A request too large is refused, however it is too large, and costs the server no more than
// its bound; the server answers the next client as before.
TEST_F(ServedFolder, AHugeRequestIsRefusedAndTheServerGoesOn) {
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  std::string manyFields;
  for (int i = 0; i < 2000; ++i)
    manyFields += "X-Field-" + std::to_string(i) + ": " + std::string(50, 'v') + "\r\n";
  const std::string huge[] = {
      Request("GET", "/h21.htm", "X-Big: " + std::string(100 * 1024, 'b') + "\r\n"),
      Request("GET", "/h21.htm", manyFields),
      Request("GET", "/" + std::string(100 * 1024, 'a')),
      "GET /h21.htm HTTP/1.1\r\nX-No-End: " + std::string(1024 * 1024, 'n'),
  };
  for (const std::string& request : huge) {
    Connection connection(server->Port());
    ASSERT_TRUE(connection.Connected());
    connection.Send(request);  // the server may close before all of it is sent
    const Reply reply = connection.Read();
    // Refused with 4xx, or the connection closed without an answer.
    EXPECT_TRUE(reply.Status == 0 || (reply.Status >= 400 && reply.Status < 500))
        << reply.Status << " for " << request.substr(0, 40);
    EXPECT_TRUE(connection.Closed()) << request.substr(0, 40);
    EXPECT_EQ(Get(server->Port(), "/h21.htm").Status, 200) << request.substr(0, 40);
  }
}

TEST_F(ServedFolder, AHundredClientsAtOnceAreAllServed) {
  const auto server = Serve();
  ASSERT_NE(server, nullptr);
  std::atomic<int> served{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 100; ++i) {
    clients.emplace_back([&, i] {
      // Half of them ask for a second page on the same connection; as a browser does, they ask
      // again on a new one when the server has closed the idle connection meanwhile (it does so
      // while others wait for a thread).
      Connection connection(server->Port());
      const bool twice = i % 2 == 0;
      if (!connection.Send(Request("GET", "/h21.htm", "Accept-Encoding: gzip\r\n", twice))) return;
      Reply reply = connection.Read();
      if (reply.Status != 200 || Gunzip(reply.Body) != PageText("H21")) return;
      if (twice) {
        if (connection.Send(Request("GET", "/sub/d21.htm"))) reply = connection.Read();
        if (reply.Status == 0) reply = Get(server->Port(), "/sub/d21.htm");
        if (reply.Body != PageText("D21")) return;
      }
      ++served;
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(served.load(), 100);
}

// With every thread taken, a connection beyond the waiting bound is turned away at once; an idle
// kept-alive connection gives its thread up to one that waits, whatever its keep-alive time.
TEST_F(ServedFolder, BeyondItsBoundsTheServerTurnsAwayOrFreesAThread) {
  ServeOptions options;
  options.Bounds.Threads = 1;
  options.Bounds.MaxWaiting = 0;
  options.Bounds.KeepAliveTimeout = std::chrono::seconds(600);
  {
    const auto server = Serve(options);
    ASSERT_NE(server, nullptr);
    Connection slow(server->Port());
    ASSERT_TRUE(slow.Send("GET /h21.htm HTTP/1.1\r\n"));  // holds the one thread
    const Reply away = Get(server->Port(), "/h21.htm");
    EXPECT_TRUE(away.Status == 503 || away.Status == 0) << away.Status;
    ASSERT_TRUE(slow.Send("Host: test\r\n\r\n"));
    EXPECT_EQ(slow.Read().Status, 200);
  }
  options.Bounds.MaxWaiting = 1;
  const auto server = Serve(options);
  ASSERT_NE(server, nullptr);
  Connection idle(server->Port());
  ASSERT_TRUE(idle.Send(Request("GET", "/h21.htm", "", true)));
  ASSERT_EQ(idle.Read().Status, 200);
  EXPECT_EQ(Get(server->Port(), "/sub/d21.htm").Body, PageText("D21"));
  EXPECT_TRUE(idle.Closed());
}

// Stop ends every connection, one idle and one in the middle of a request too, and joins every
// thread; the port is free again afterwards.
TEST_F(ServedFolder, StopEndsEveryConnection) {
  ServeOptions options;
  options.Bounds.KeepAliveTimeout = std::chrono::seconds(600);
  options.Bounds.RequestTimeout = std::chrono::minutes(10);
  auto server = Serve(options);
  ASSERT_NE(server, nullptr);
  const int port = server->Port();
  Connection idle(port);
  ASSERT_TRUE(idle.Send(Request("GET", "/h21.htm", "", true)));
  ASSERT_EQ(idle.Read().Status, 200);
  Connection midway(port);
  ASSERT_TRUE(midway.Send("GET /h21.htm HTTP/1.1\r\nHost: te"));
  server->Stop();
  server->Stop();
  EXPECT_TRUE(idle.Closed());
  EXPECT_TRUE(midway.Closed());
  EXPECT_FALSE(Connection(port).Connected());
  options.Port = port;
  EXPECT_NE(Serve(options), nullptr);
}

TEST_F(ServedFolder, StartFailsWithOneClearFault) {
  const auto taken = Serve();
  ASSERT_NE(taken, nullptr);
  const std::string port = std::to_string(taken->Port());
  struct Case {
    std::string folder;
    std::string address;
    int port;
    std::string fault;
  };
  const Case cases[] = {
      {temp_.Path("site"), "127.0.0.1", taken->Port(),
       "cannot serve at 127.0.0.1:" + port + ": Address already in use"},
      {temp_.Path("site"), "192.0.2.1", 8080,
       "cannot serve at 192.0.2.1:8080: Cannot assign requested address"},
      {temp_.Path("site"), "localhost", 8080,
       "cannot serve at localhost:8080: not a numeric IP address"},
      {temp_.Path("missing"), "127.0.0.1", 0,
       "cannot serve " + temp_.Path("missing") + ": No such file or directory"},
      {index_, "127.0.0.1", 0, "cannot serve " + index_ + ": not a folder"},
  };
  for (const Case& c : cases) {
    ServeOptions options;
    options.Folder = c.folder;
    options.Address = c.address;
    options.Port = c.port;
    Fault error;
    EXPECT_EQ(PageServer::Start(options, error), nullptr) << c.fault;
    EXPECT_EQ(FormatFault(error), c.fault);
  }
}

TEST(Headless, ParsesServeAddressAndPort) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    const char* address;
    int port;
  };
  const Case cases[] = {
      {{"e.tvx"}, true, "", -1},
      {{"--serve", "8080", "e.tvx"}, true, "127.0.0.1", 8080},
      {{"--serve=0", "e.tvx"}, true, "127.0.0.1", 0},
      {{"--serve", "0.0.0.0:8080", "e.tvx", "out"}, true, "0.0.0.0", 8080},
      {{"e.tvx", "--serve=192.168.1.5:80"}, true, "192.168.1.5", 80},
      {{"--serve", "[::1]:8080", "e.tvx"}, true, "::1", 8080},
      {{"--serve", "65535", "e.tvx"}, true, "127.0.0.1", 65535},
      {{"--serve", "65536", "e.tvx"}, false, "", 0},
      {{"--serve", "", "e.tvx"}, false, "", 0},
      {{"--serve", "http", "e.tvx"}, false, "", 0},
      {{"--serve", "-1", "e.tvx"}, false, "", 0},
      {{"--serve", "8080:", "e.tvx"}, false, "", 0},
      {{"--serve", ":8080", "e.tvx"}, false, "", 0},
      {{"--serve", "localhost:8080", "e.tvx"}, false, "", 0},
      {{"--serve", "1.2.3:8080", "e.tvx"}, false, "", 0},
      {{"--serve", "::1:8080", "e.tvx"}, false, "", 0},
      {{"--serve", "[::1]8080", "e.tvx"}, false, "", 0},
      {{"--serve", "[1.2.3.4]:8080", "e.tvx"}, false, "", 0},
      {{"e.tvx", "--serve"}, false, "", 0},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.arguments) text += a + " ";
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(ParseCommandLine(c.arguments, options, error), c.ok) << text << error;
    if (!c.ok) {
      EXPECT_TRUE(error.starts_with("--serve needs")) << text << error;
      continue;
    }
    EXPECT_EQ(options.ServeAddress, c.address) << text;
    EXPECT_EQ(options.ServePort, c.port) << text;
  }
  HeadlessOptions options;
  std::string error;
  EXPECT_FALSE(ParseCommandLine({"--serve", "host:80", "e.tvx"}, options, error));
  EXPECT_EQ(error,
            "--serve needs [ADDRESS:]PORT with a numeric IPv4 address such as 0.0.0.0, not "
            "\"host:80\"");
}

// A port taken ends the program after the export with one line, exit status 1.
TEST(Headless, ServingOnATakenPortFailsWithOneLine) {
  TempFolder temp;
  Fault error;
  ServeOptions taking;
  taking.Folder = temp.Path();
  const auto taken = PageServer::Start(taking, error);
  ASSERT_NE(taken, nullptr) << error;
  const std::string file = temp.Write("cup.tvx", testing::kSpringCup);
  std::ostringstream out;
  std::ostringstream err;
  const std::string at = "127.0.0.1:" + std::to_string(taken->Port());
  const int status =
      RunCommandLine({"--serve", at, file, temp.Path("out")},
                     std::filesystem::path(VESK_ANALYSIS_XSL).parent_path(), out, err);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(
      err.str().ends_with("\nVeskExportHtml: cannot serve at " + at + ": Address already in use\n"))
      << err.str();
  EXPECT_TRUE(testing::IsFile(temp.Path("out/index.htm")));
}

// The program as a user runs it: it exports, says where it serves, serves the pages, and on
// SIGTERM stops and exits 0.
TEST(ServeCommand, ServesTheExportUntilTerminated) {
  TempFolder temp;
  const std::string file = temp.Write("cup.tvx", testing::kSpringCup);
  const std::string out = temp.Path("out");
  int errPipe[2];
  ASSERT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = VESK_EXPORTHTML_PROGRAM;
  std::vector<std::string> arguments = {program, "--serve", "127.0.0.1:0", file, out};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(errPipe[1]);

  // The error stream until the line that says where.
  std::string err;
  const std::string serving =
      "serving " + std::filesystem::canonical(temp.Path()).string() + "/out at http://127.0.0.1:";
  char piece[4096];
  ssize_t n;
  while (err.find(" (Ctrl-C ends)\n") == std::string::npos &&
         (n = read(errPipe[0], piece, sizeof piece)) > 0) {
    err.append(piece, static_cast<size_t>(n));
  }
  const size_t at = err.find(serving);
  ASSERT_NE(at, std::string::npos) << err;
  const int port = std::atoi(err.c_str() + at + serving.size());
  const Reply index = Get(port, "/");
  EXPECT_EQ(index.Status, 200);
  EXPECT_EQ(index.Body, testing::ReadText(out + "/index.htm"));
  EXPECT_EQ(Get(port, "/h21.htm").Status, 200);

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(errPipe[0]);
}

}  // namespace
}  // namespace vesk
