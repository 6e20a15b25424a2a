// A stand-in for the split service on 127.0.0.1: each test tells it how to answer each class page
// (category id) of the export page, and it records the requests it saw.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::testing {

// How one page is answered.
struct FakeAnswer {
  enum Kind { Body, Status, ClosedMidPage, NeverEnds, HugeWithLength, HugeChunked };
  Kind What = Body;
  std::string Text;  // Body: the page; ClosedMidPage: what is sent before the connection closes
  int Code = 200;    // Status: the HTTP status sent (with Text as body)
  std::size_t Bytes = 0;  // Huge*: the page size

  static FakeAnswer Page(std::string Text) { return {Body, std::move(Text), 200, 0}; }
  static FakeAnswer Http(int Code) { return {Status, "Internal error", Code, 0}; }
};

// A page of the export in the service's layout. Rows are "\t"-separated cells; lines end in CR LF.
inline std::string ExportPage(const std::string& Title, const std::string& Header,
                              const std::vector<std::string>& Rows) {
  std::string page = "<HTML><HEAD><TITLE>" + Title + "</TITLE></HEAD><BODY><PRE>" + Header + "\r\n";
  page += "\t\tClub\tClub\r\n";
  for (const std::string& row : Rows) page += row + "\r\n";
  page += "</PRE></BODY></HTML>\r\n";
  return page;
}

class FakeService {
 public:
  FakeService() {
    server_.Get("/winsplits/online/en/export_text.asp",
                [this](const httplib::Request& Req, httplib::Response& Res) { Answer(Req, Res); });
    server_.Get("/set-cookie", [](const httplib::Request&, httplib::Response& Res) {
      Res.set_header("Set-Cookie", "visit=42; Path=/");
      Res.set_content("cookie set", "text/plain");
    });
    server_.Get("/show-cookie", [](const httplib::Request& Req, httplib::Response& Res) {
      Res.set_content(Req.get_header_value("Cookie") + "|" + Req.get_header_value("Cache-Control"),
                      "text/plain");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& Res) {
      Res.set_redirect("file:///etc/passwd");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from bind on; requests wait in its queue until the thread accepts them.
  }
  ~FakeService() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void Set(int CategoryId, FakeAnswer A) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[CategoryId] = std::move(A);
  }
  // Every category id without an answer of its own gets this one.
  void SetOthers(FakeAnswer A) {
    std::lock_guard<std::mutex> lock(mutex_);
    others_ = std::move(A);
  }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Answer(const httplib::Request& Req, httplib::Response& Res) {
    FakeAnswer a;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(Req.target);
      const int category = std::stoi(Req.get_param_value("categoryId"));
      const auto found = answers_.find(category);
      a = found != answers_.end() ? found->second : others_;
    }
    switch (a.What) {
      case FakeAnswer::Body:
        Res.set_content(a.Text, "text/plain");
        break;
      case FakeAnswer::Status:
        Res.status = a.Code;
        Res.set_content(a.Text, "text/plain");
        break;
      case FakeAnswer::ClosedMidPage:
        Res.set_content_provider(a.Text.size() * 4, "text/plain",
                                 [text = a.Text](size_t Offset, size_t, httplib::DataSink& Sink) {
                                   if (Offset > 0) return false;  // hang up mid-page
                                   Sink.write(text.data(), text.size());
                                   return true;
                                 });
        break;
      case FakeAnswer::NeverEnds:
        Res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& Sink) {
          if (stopping_ || !Sink.is_writable()) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return Sink.write("x\r\n", 3);
        });
        break;
      case FakeAnswer::HugeWithLength:
        Res.set_content(std::string(a.Bytes, 'x'), "text/plain");
        break;
      case FakeAnswer::HugeChunked:
        Res.set_chunked_content_provider(
            "text/plain", [this, left = a.Bytes](size_t, httplib::DataSink& Sink) mutable {
              if (stopping_) return false;
              if (left == 0) {
                Sink.done();
                return true;
              }
              const std::string block(std::min<std::size_t>(left, 65536), 'y');
              left -= block.size();
              return Sink.write(block.data(), block.size());
            });
        break;
    }
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<int, FakeAnswer> answers_;
  FakeAnswer others_ = FakeAnswer::Page("The class does not exist in this event.");
  std::vector<std::string> requests_;
};

}  // namespace vesk::testing
