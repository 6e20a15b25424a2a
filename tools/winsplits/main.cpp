// VeskWinSplits: with no arguments the download window; with arguments a headless download of one
// event to one file:
//
//   VeskWinSplits [--service URL] DATABASE_ID OUTFILE
//
// Progress goes to stderr ("class page 3"); the exit status is 0 when the file was saved and 1,
// with one line on stderr, when it was not (the file is then absent).
#include <vesk/clsVeskSystem.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "time/VariantConversions.h"
#include "tools/common/CommandLine.h"
#include "tools/common/Dialogs.h"
#include "tools/winsplits/WsoSave.h"
#include "tools/winsplits/ctlWsoDownloader.h"
#include "tools/winsplits/frmWsoMain.h"

namespace {

using namespace vesk;

constexpr const char* kProgram = "VeskWinSplits";

const char* const kUsage =
    "Usage: VeskWinSplits [--service URL] DATABASE_ID OUTFILE\n"
    "       VeskWinSplits            (opens the download window)\n"
    "\n"
    "Downloads the split tables of event DATABASE_ID from the split service, class by class, and\n"
    "saves the event as the lap data file OUTFILE (*.tvx).\n"
    "\n"
    "  --service URL  the service's address (scheme and host); default: the settings store's\n"
    "                 WinSplitsService, else http://obasen.orientering.se\n"
    "  --help         this text\n"
    "  --version      the program's version\n";

// The service address stored in the settings of the system (item WinSplitsService).
std::string ServiceSetting() {
  // Creates a system root just for this lookup. The temporary lives until the returned string has
  // been built.
  return clsVeskSystem::Create()->ConfigControl()->Value(std::string(kWsoServiceSetting));
}

// Answers the downloader without a user: the file name is fixed beforehand, progress goes to
// stderr, and the result is kept for RunHeadless to read once the loop has ended.
class HeadlessHost : public WsoDownloaderHost {
 public:
  explicit HeadlessHost(std::string OutFile) : outFile_(std::move(OutFile)) {}
  void Progress(int32_t CategoryId) override {
    std::cerr << "class page " << CategoryId << std::endl;
  }
  void Finished(bool SuccessFlag) override { success_ = SuccessFlag; }
  // The proposed event name is ignored. An empty OUTFILE argument counts as a cancelled choice, so
  // the download then fails with nothing saved.
  std::string ChooseSaveFile(const std::string&) override { return outFile_; }
  bool SaveEvent(clsVeskSystem& System, const std::string& FileName) override {
    return SaveEventFile(System, FileName);
  }
  bool Success() const { return success_; }

 private:
  std::string outFile_;
  bool success_ = false;
};

// Arguments are handled from left to right, and the first one that settles the outcome returns:
// --help and --version succeed at once, even after positional arguments, while an unknown option
// before them is a usage error.
int RunHeadless(const std::vector<std::string>& Args) {
  std::string service;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return kExitSuccess;
    }
    if (arg == "--version") {
      std::cout << VersionLine(kProgram) << std::endl;
      return kExitSuccess;
    }
    if (arg == "--service") {
      if (i + 1 == Args.size()) return UsageError(std::cerr, kProgram, "--service needs a URL");
      // The increment steps over the URL so that it is not read as an argument of its own. When
      // --service is repeated, the last URL counts.
      service = Args[++i];
      if (service.empty()) return UsageError(std::cerr, kProgram, "--service needs a URL");
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError(std::cerr, kProgram, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    return UsageError(std::cerr, kProgram, "expected DATABASE_ID and OUTFILE");
  }
  // WsoDatabaseIdOf reads just the leading number of a text, so the whole text is tested first.
  // Text that is not numeric, a number outside 32 bits and a plain 0 all end up as 0 and share one
  // message.
  const int32_t databaseId = IsNumericText(positional[0]) ? WsoDatabaseIdOf(positional[0]) : 0;
  if (databaseId == 0)
    return Failure(std::cerr, kProgram,
                   "the database id must be a whole number other than 0: " + positional[0]);

  WsoManualTimer timer;
  HeadlessHost host(positional[1]);
  // The stored setting is read even when --service was given, as both arguments are evaluated
  // before WsoServiceUrl chooses between them.
  ctlWsoDownloader downloader(timer, host, WsoServiceUrl(service, ServiceSetting()));
  downloader.Download(databaseId);
  // This loop stands in for an event loop. TimerTick re-arms the timer only after adding a class
  // page, so an unarmed timer means the download has ended, well or badly. An event with three
  // classes takes four ticks: pages 0, 1 and 2 bring the classes and page 3 reports that there are
  // no more. The sleep keeps the 100 ms pause before each request.
  while (timer.Armed()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timer.Interval()));
    downloader.TimerTick();
  }
  // The downloader keeps its failure text after it has released the root and the session, so it
  // can still be read here.
  if (!host.Success()) return Failure(std::cerr, kProgram, downloader.FailureText());
  return kExitSuccess;
}

int RunWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("VeskWinSplits"));
  // WsoFormServices holds references to the dialog and the prompts, so both are declared before
  // the form and outlive it. The application object comes first because Qt needs it before any
  // widget is created.
  QtFileDialog saveDialog(nullptr);
  QtPrompts prompts(nullptr);
  // There is no command line address in this mode, so the empty string lets the stored setting or
  // the default service decide.
  frmWsoMain form(WsoFormServices{prompts, saveDialog, &SaveEventFile,
                                  WsoServiceUrl(std::string(), ServiceSetting()), HttpOptions()});
  form.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  // Any argument selects the headless mode, which creates no QApplication. The program name in
  // argv[0] is left out of the list.
  if (argc > 1) return RunHeadless(std::vector<std::string>(argv + 1, argv + argc));
  return RunWindow(argc, argv);
}
