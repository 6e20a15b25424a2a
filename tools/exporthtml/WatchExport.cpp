#include "tools/exporthtml/WatchExport.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "tools/common/CommandLine.h"
#include "tools/exporthtml/FileWatcher.h"

namespace vesk {
namespace {

class PagesWritten : public ExportObserver {
 public:
  explicit PagesWritten(std::ostream& out) : out_(out) {}
  void PageWritten(const std::string& Path) override { out_ << Path << "\n" << std::flush; }

 private:
  std::ostream& out_;
};

// One line per failed page of an update; the update goes on.
void ReportFailures(const std::vector<ExportFailure>& failures, std::string_view program,
                    std::ostream& err) {
  for (const ExportFailure& f : failures) {
    err << program << ": "
        << (f.ClassName.empty() ? "" : "class " + TerminalText(f.ClassName) + ": ")
        << TerminalText(f.Reason) << "\n";
  }
}

}  // namespace

std::string ClockTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

int WatchAndExport(std::shared_ptr<clsVeskSystem> First, const EventLoader& Load,
                   const std::string& File, const std::string& Folder, ExportOptions Options,
                   const std::optional<ServeOptions>& Serve, std::string_view Program,
                   std::ostream& Out, std::ostream& Err) {
  // Signals are taken by the watcher before the server makes its threads, which inherit the mask.
  Fault error;
  const auto watcher = FileWatcher::Start(File, error);
  if (!watcher) return Failure(Err, Program, FormatFault(error));

  ExportMemory memory;
  PagesWritten written(Out);
  std::shared_ptr<clsVeskSystem> system = std::move(First);
  Options.Live.UpdatedAt = ClockTimeNow();
  auto failures = ExportAllClasses(*system, Folder, Options, &written, &memory);
  ReportFailures(failures, Program, Err);
  if (memory.Made == 0) return Failure(Err, Program, "no page could be made");

  std::unique_ptr<PageServer> server;
  if (Serve) {
    server = PageServer::Start(*Serve, error);
    if (!server) return Failure(Err, Program, FormatFault(error));
    Err << "serving " << server->Folder() << " at " << server->Url() << "\n";
  }
  Err << "watching " << File << " (Ctrl-C ends)\n" << std::flush;

  for (;;) {
    // A class held back until a time is shown when its time comes, file changed or not.
    std::optional<std::chrono::milliseconds> release;
    if (memory.NextRelease) {
      const int32_t wait = *memory.NextRelease - EmbargoClock(Options.Embargo);
      release = std::chrono::milliseconds(std::max(wait, 0) * 1000 + 200);
    }
    const FileWatcher::Event event = watcher->Wait(std::chrono::milliseconds(50), release);
    if (event == FileWatcher::Event::Ended) break;
    const std::string now = ClockTimeNow();
    std::string reason;
    auto next = event == FileWatcher::Event::Changed ? Load(reason) : nullptr;
    if (event == FileWatcher::Event::TimeUp) {
      // The same data, with the embargo's time come.
    } else if (next) {
      system = std::move(next);
      Options.Live.UpdatedAt = now;
      Options.Live.FailedAt.clear();
      Options.Live.FailedReason.clear();
    } else {
      // The last good pages stay; the front door says what befell the file.
      Options.Live.FailedAt = now;
      Options.Live.FailedReason = reason;
      Err << Program << ": " << now << ": the file could not be read: " << TerminalText(reason)
          << "\n";
    }
    failures = ExportAllClasses(*system, Folder, Options, &written, &memory);
    ReportFailures(failures, Program, Err);
    Err << now << ": " << memory.Made << (memory.Made == 1 ? " page" : " pages") << " made\n"
        << std::flush;
  }
  if (server) server->Stop();
  return kExitSuccess;
}

}  // namespace vesk
