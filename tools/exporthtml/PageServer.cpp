#include "tools/exporthtml/PageServer.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/FileHandle.h"
#include "tools/exporthtml/BoundedHttpServer.h"
#include "tools/exporthtml/Gzip.h"
#include "tools/exporthtml/PageHeaders.h"
#include "tools/exporthtml/PagePath.h"

namespace vesk {

namespace {

// What the answers read: the same for every request, never changed while the server runs.
struct Site {
  std::string Folder;
  int64_t MaxGzipBytes = 0;
};

void Refuse(httplib::Response& response, int status) {
  const char* text = status == 400   ? "Bad request\n"
                     : status == 403 ? "Forbidden\n"
                     : status == 404 ? "Not found\n"
                     : status == 405 ? "Only GET and HEAD are answered\n"
                                     : "The page could not be read\n";
  response.status = status;
  response.set_content(text, "text/plain; charset=utf-8");
}

// The whole of an open file of Size bytes; nothing when it reads short or fails.
std::optional<std::string> ReadWhole(int fd, int64_t size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got =
        pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<size_t>(got);
  }
  return bytes;
}

void AnswerFile(const Site& site, const httplib::Request& request, httplib::Response& response);

void Answer(const Site& site, const httplib::Request& request, httplib::Response& response) {
  // Required on every answer: a browser never takes a page for another type than the one given.
  response.set_header("X-Content-Type-Options", "nosniff");
  if (request.method != "GET" && request.method != "HEAD") {
    response.set_header("Allow", "GET, HEAD");
    Refuse(response, 405);
    return;
  }
  AnswerFile(site, request, response);
}

void AnswerFile(const Site& site, const httplib::Request& request, httplib::Response& response) {
  const PageTarget target = PathOfTarget(request.target);
  if (target.Status != 200) return Refuse(response, target.Status);
  std::optional<OpenedPage> page = OpenPage(site.Folder, target.Path);
  if (!page) return Refuse(response, 404);

  const std::string type = ContentTypeOf(page->Path);
  const bool compressible = IsCompressible(type);
  const int64_t size = page->Stat.st_size;
  const bool gzip = compressible && size <= site.MaxGzipBytes &&
                    AcceptsGzip(request.get_header_value("Accept-Encoding"));
  const std::string tag = EntityTagOf(page->Stat, gzip);
  response.set_header("ETag", tag);
  // Pages are rewritten while the race runs: a phone asks each time, and mostly hears 304.
  response.set_header("Cache-Control", "no-cache");
  if (compressible) response.set_header("Vary", "Accept-Encoding");
  if (MatchesEntityTag(request.get_header_value("If-None-Match"), tag)) {
    response.status = 304;
    return;
  }

  // The bodies go through content providers of a known length, which httplib sends as they are:
  // given a body as a string, it would gzip (or brotli) it again by its own reading of the
  // request, under this tag.
  if (gzip) {
    std::optional<std::string> bytes = ReadWhole(page->File.get(), size);
    std::optional<std::string> packed = bytes ? GzipBytes(*bytes) : std::nullopt;
    if (!packed) return Refuse(response, 500);
    response.set_header("Content-Encoding", "gzip");
    auto body = std::make_shared<const std::string>(std::move(*packed));
    response.set_content_provider(
        body->size(), type, [body](size_t offset, size_t length, httplib::DataSink& sink) {
          return sink.write(body->data() + offset, std::min(length, body->size() - offset));
        });
    return;
  }
  if (size == 0) {
    response.set_content(std::string(), type);
    return;
  }
  // The open file, read in pieces as the client takes them: what was opened is what is sent,
  // whatever is renamed into its place meanwhile.
  auto file = std::make_shared<FileHandle>(std::move(page->File));
  response.set_content_provider(static_cast<size_t>(size), type,
                                [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                  std::array<char, 64 * 1024> piece;
                                  const ssize_t got = pread(file->get(), piece.data(),
                                                            std::min(length, piece.size()),
                                                            static_cast<off_t>(offset));
                                  if (got <= 0) return false;
                                  return sink.write(piece.data(), static_cast<size_t>(got));
                                });
}

// The numeric address and port as a socket address; nullptr for any other text, which httplib
// would look up by name.
std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> NumericAddress(const std::string& address,
                                                                  int port) {
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    found = nullptr;
  }
  return {found, &freeaddrinfo};
}

// Why Address and Port cannot be bound: httplib tells only that they cannot, so the bind is tried
// once more here for the system's reason.
std::string BindFailure(const addrinfo& found) {
  std::string reason = "the address cannot be bound";
  const FileHandle sock(socket(found.ai_family, found.ai_socktype | SOCK_CLOEXEC, 0));
  if (!sock.ok()) {
    reason = std::strerror(errno);
  } else {
    const int yes = 1;
    setsockopt(sock.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(sock.get(), found.ai_addr, found.ai_addrlen) != 0) reason = std::strerror(errno);
  }
  return reason;
}

}  // namespace

struct PageServer::Impl {
  explicit Impl(const HttpBounds& Bounds) : Http(Bounds) {}

  Site Pages;
  std::string Address;
  int Port = 0;
  BoundedHttpServer Http;
  std::thread Listener;
  std::atomic<bool> ListenEnded{false};
};

PageServer::PageServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PageServer::~PageServer() { Stop(); }

std::unique_ptr<PageServer> PageServer::Start(const ServeOptions& Options, Fault& Error) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::canonical(Options.Folder, error);
  if (error || !fs::is_directory(folder, error)) {
    Error =
        Fault::OfAction("cannot serve", Options.Folder, error ? error.message() : "not a folder");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(Options.Bounds);
  impl->Pages.Folder = folder.string();
  impl->Pages.MaxGzipBytes = Options.MaxGzipBytes;
  impl->Address = Options.Address;
  const Site* const site = &impl->Pages;
  impl->Http.set_pre_routing_handler(
      [site](const httplib::Request& request, httplib::Response& response) {
        Answer(*site, request, response);
        return httplib::Server::HandlerResponse::Handled;
      });

  // httplib gives an answer without a body "Content-Length: 0"; on a 304 that would claim the
  // page is empty, and a cache may take it for the stored page's length.
  impl->Http.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.status == 304) response.headers.erase("Content-Length");
  });

  const std::string place = AddressAndPort(Options.Address, Options.Port);
  const auto address = NumericAddress(Options.Address, Options.Port);
  if (!address) {
    Error = Fault::OfAction("cannot serve at", place, "not a numeric IP address");
    return nullptr;
  }
  impl->Port = impl->Http.Bind(Options.Address, Options.Port);
  if (impl->Port <= 0) {
    Error = Fault::OfAction("cannot serve at", place, BindFailure(*address));
    return nullptr;
  }
  Impl* const running = impl.get();
  impl->Listener = std::thread([running] {
    running->Http.listen_after_bind();
    running->ListenEnded = true;
  });
  // httplib's stop does nothing until the listening loop runs; Stop must not come before it.
  while (!impl->Http.is_running() && !impl->ListenEnded.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::unique_ptr<PageServer>(new PageServer(std::move(impl)));
}

const std::string& PageServer::Folder() const { return impl_->Pages.Folder; }

const std::string& PageServer::Address() const { return impl_->Address; }

int PageServer::Port() const { return impl_->Port; }

std::string PageServer::Url() const { return SiteUrl(impl_->Address, impl_->Port); }

void PageServer::Stop() {
  if (!impl_->Listener.joinable()) return;
  impl_->Http.Shutdown();
  impl_->Listener.join();
}

}  // namespace vesk
