/*
 * Drives ctlWsoDownloader against a FakeService, with a manual timer in place of a real one and a
 * host that records the calls it gets. Download arms the timer, and RunDownload then ticks by hand
 * until nothing is pending, so the tests run on one thread apart from the service's own. Class
 * pages are asked for from id 0 upwards until the service says that a class does not exist; then
 * the host chooses a file and saves the event. One test runs the built program through the shell
 * instead and looks at its exit status, error stream and output file.
 */
#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/winsplits/FakeService.h"
#include "tools/winsplits/WsoSave.h"
#include "tools/winsplits/ctlWsoDownloader.h"

namespace vesk {
namespace {

using testing::ExportPage;
using testing::FakeAnswer;
using testing::FakeService;

// Each numbered column is the leg to a control and F is the leg to the finish, so this header
// describes two controls and three legs.
const char* const kHeader = "Pos\tName\tName\tFinish time\t1\t2\tF";

// Two runners, each on two rows: the first holds the times, the second the club. The legs add up
// to the finish time, as in 2.00 + 3.00 + 5.00 = 10.00 for Anna. The title carries the event name,
// the date with the day first, and the class name.
std::string ClassPage(const std::string& ClassName) {
  return ExportPage("WinSplits Online - Spring Cup [14/5/2006] - " + ClassName, kHeader,
                    {"1\tAnna\tAnna\t10.00\t2.00\t3.00\t5.00", "\tOK Linne",
                     "2\tBo\tBo\t11.00\t2.30\t3.30\t5.00", "\tIFK"});
}

// Records what the downloader reports and, on saving, what the system holds.
struct RecordingHost : WsoDownloaderHost {
  std::vector<int32_t> progress;
  // A list rather than a flag, so that a test also sees a second call, or none at all.
  std::vector<bool> finished;
  std::string proposedName;
  std::string chosenFile = "/tmp/event.tvx";
  bool saveResult = true;
  std::vector<std::string> savedClasses;  // "name:runners"
  std::string savedTo;

  void Progress(int32_t CategoryId) override { progress.push_back(CategoryId); }
  void Finished(bool SuccessFlag) override { finished.push_back(SuccessFlag); }
  std::string ChooseSaveFile(const std::string& ProposedName) override {
    proposedName = ProposedName;
    return chosenFile;
  }
  bool SaveEvent(clsVeskSystem& System, const std::string& FileName) override {
    savedTo = FileName;
    // Classes are numbered from 1, so the loop runs up to and including the count.
    for (int32_t i = 1; i <= System.ClassCount(); ++i) {
      const auto c = System.ClassData(i);
      savedClasses.push_back(c->ClassName() + ":" + std::to_string(c->LapCount()));
    }
    return saveResult;
  }
};

HttpOptions ShortTimeouts() {
  HttpOptions options;
  options.ConnectTimeoutMs = 2000;
  options.TotalTimeoutMs = 1500;
  return options;
}

// Drives the downloader as its timer would, until no tick is pending.
void RunDownload(ctlWsoDownloader& Downloader, WsoManualTimer& Timer, int32_t DatabaseId) {
  Downloader.Download(DatabaseId);
  // The guard keeps a downloader that arms its timer again and again from hanging the test; after
  // 50 ticks the check below on Armed fails instead. A test that needs more ticks than that must
  // raise it.
  for (int guard = 0; Timer.Armed() && guard < 50; ++guard) {
    EXPECT_EQ(Timer.Interval(), ctlWsoDownloader::kTickMs);
    Downloader.TimerTick();
  }
  EXPECT_FALSE(Timer.Armed());
  EXPECT_FALSE(Downloader.Busy());
}

TEST(WsoDownloader, FetchesClassPagesUntilTheServiceHasNoMore) {
  FakeService service;
  service.Set(0, FakeAnswer::Page(ClassPage("H21")));
  service.Set(1, FakeAnswer::Page(ClassPage("H21")));
  WsoManualTimer timer;
  RecordingHost host;
  // The address ends in a slash here and has none in the other tests; the request path checked
  // below must still begin with a single slash.
  ctlWsoDownloader downloader(timer, host, service.Url() + "/", ShortTimeouts());
  RunDownload(downloader, timer, 6396);

  // Page 2 has no answer of its own, so it gets the service's default that the class does not
  // exist. That ends the download as a success, and its id is still reported as progress.
  EXPECT_EQ(host.progress, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(host.finished, (std::vector<bool>{true}));
  EXPECT_EQ(host.proposedName, "Spring Cup");
  EXPECT_EQ(host.savedTo, "/tmp/event.tvx");
  // Both pages name their class H21. The second one is kept under a name of its own, H21 with a 2
  // appended, rather than merged or dropped.
  EXPECT_EQ(host.savedClasses, (std::vector<std::string>{"H21:2", "H212:2"}));
  EXPECT_EQ(downloader.FailureText(), "");
  const std::vector<std::string> requests = service.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], "/winsplits/online/en/export_text.asp?databaseId=6396&categoryId=2");

  // A second download starts from an empty system.
  host = RecordingHost();
  // With page 1 now past the end, one class must remain. Classes left over from the first run
  // would show up as further entries in the list.
  service.Set(1, FakeAnswer::Page("The class does not exist in this event."));
  RunDownload(downloader, timer, 6396);
  EXPECT_EQ(host.savedClasses, (std::vector<std::string>{"H21:2"}));
}

// The process id keeps test programs that run at the same time apart. Within one process the same
// Name gives the same path, so each use has to remove its file.
std::string TempPath(const std::string& Name) {
  return (std::filesystem::temp_directory_path() /
          ("wso-" + std::to_string(::getpid()) + "-" + Name))
      .string();
}

TEST(WsoDownloader, ProducesALapDataFile) {
  FakeService service;
  service.Set(0, FakeAnswer::Page(ClassPage("H21")));
  service.Set(1, FakeAnswer::Page(ClassPage("D 21,Elite")));
  // Writes a real file instead of recording the call, so savedClasses and savedTo stay unset in
  // this test.
  struct SavingHost : RecordingHost {
    bool SaveEvent(clsVeskSystem& System, const std::string& FileName) override {
      return SaveEventFile(System, FileName);
    }
  } host;
  host.chosenFile = TempPath("event.tvx");
  WsoManualTimer timer;
  ctlWsoDownloader downloader(timer, host, service.Url(), ShortTimeouts());
  RunDownload(downloader, timer, 6396);
  ASSERT_EQ(host.finished, (std::vector<bool>{true})) << downloader.FailureText();

  const auto loaded = clsVeskSystem::Create();
  ASSERT_TRUE(loaded->FileControl()->LoadLapFile(host.chosenFile)) << loaded->ErrorComment();
  // Removed as soon as it is loaded, so that a failing check further down leaves no file behind.
  std::filesystem::remove(host.chosenFile);
  EXPECT_EQ(loaded->EventData()->EventName, "Spring Cup");
  EXPECT_EQ(loaded->EventData()->EventDateToString("yyyy-mm-dd"), "2006-05-14");
  ASSERT_EQ(loaded->ClassCount(), 2);
  // The page called this class "D 21,Elite"; the comma comes back from the file as a space.
  const auto elite = loaded->ClassData("D 21 Elite");
  ASSERT_NE(elite, nullptr);
  EXPECT_EQ(elite->ControlCount, 2);
  ASSERT_EQ(elite->LapCount(), 2);
  const auto anna = elite->LapData(1);
  EXPECT_EQ(anna->RunnerName, "Anna");
  EXPECT_EQ(anna->ClubName, "OK Linne");
  EXPECT_EQ(anna->Result(), "00:10:00");
  // Lap 3 is the leg from the second control to the finish, 5.00 on the page. Lap times are
  // fractions of a day, so 300 seconds are 300 / 86400, about 0.00347.
  EXPECT_NEAR(anna->LapTime(3), 300.0 / 86400.0, 1e-9);
}

// The program itself, headless: exit status, stderr and the output file.
TEST(WsoHeadless, SavesTheFileOrLeavesItAbsent) {
  FakeService service;
  service.Set(0, FakeAnswer::Page(ClassPage("H21")));
  // Not reached in the cases of the table, because page 1 ends the download there. It takes effect
  // at the end of the test, once page 1 is a class as well.
  service.Set(2, FakeAnswer::Http(500));
  struct Case {
    std::string args;
    int status;
    bool fileWritten;
    const char* stderrPart;
  };
  const std::string out = TempPath("headless.tvx");
  const Case cases[] = {
      {"--service " + service.Url() + " 6396 " + out, 0, true, "class page 1"},
      {"--service " + service.Url() + " 6396", 1, false, "expected DATABASE_ID and OUTFILE"},
      {"--service " + service.Url() + " abc " + out, 1, false, "database id"},
      {"--bogus 1 " + out, 1, false, "unknown option --bogus"},
      {"--version", 0, false, ""},
  };
  for (const Case& c : cases) {
    // The first case leaves its file in place, and the cases after it expect none.
    std::filesystem::remove(out);
    const std::string err = TempPath("stderr.txt");
    // The shell splits this line at spaces, so the program's path and the temporary paths must not
    // contain any.
    const std::string command = std::string(VESK_WINSPLITS_PROGRAM) + " " + c.args + " 2>" + err;
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    EXPECT_EQ(std::filesystem::exists(out), c.fileWritten) << c.args;
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.stderrPart), std::string::npos) << c.args << ": " << text;
    std::filesystem::remove(err);
  }
  // A failing class page leaves no file behind.
  service.Set(1, FakeAnswer::Page(ClassPage("D21")));
  const std::string command = std::string(VESK_WINSPLITS_PROGRAM) + " --service " + service.Url() +
                              " 5 " + out + " 2>/dev/null";
  // The service now gives two good classes and then status 500 for page 2, so the program fails
  // with classes already in hand.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(WsoDownloader, EveryFaultEndsWithOneFailureAndNothingSaved) {
  struct Case {
    const char* name;
    FakeAnswer page1;      // the answer to class page 1; page 0 is a good class page
    const char* expected;  // part of FailureText
  };
  const std::string broken = ExportPage("Spring Cup 14/5/2006 - H21", kHeader, {});
  const Case cases[] = {
      {"failure answer", FakeAnswer::Page("Could not open the split time file"),
       "class page 1: the service could not open the split time file of event 5"},
      {"empty body", FakeAnswer::Page(""), "class page 1: the service sent an empty page"},
      {"closed mid-page",
       {FakeAnswer::ClosedMidPage, ClassPage("D21"), 200, 0},
       "class page 1: http"},
      {"never ends", {FakeAnswer::NeverEnds, "", 200, 0}, "class page 1: http"},
      {"HTTP 500", FakeAnswer::Http(500), "class page 1: http"},
      {"20 MiB", {FakeAnswer::HugeWithLength, "", 200, 20u * 1024u * 1024u}, "larger than 16 MiB"},
      {"broken layout", FakeAnswer::Page(broken), "class page 1: line 1: the title"},
  };
  for (const Case& c : cases) {
    FakeService service;
    // A good page comes first so that the downloader already holds a class when page 1 fails; an
    // event with only part of its classes must not be saved.
    service.Set(0, FakeAnswer::Page(ClassPage("H21")));
    service.Set(1, c.page1);
    WsoManualTimer timer;
    RecordingHost host;
    ctlWsoDownloader downloader(timer, host, service.Url(), ShortTimeouts());
    RunDownload(downloader, timer, 5);
    EXPECT_EQ(host.finished, (std::vector<bool>{false})) << c.name;
    EXPECT_EQ(host.savedTo, "") << c.name;
    EXPECT_NE(downloader.FailureText().find(c.expected), std::string::npos)
        << c.name << ": " << downloader.FailureText();
  }
}

TEST(WsoDownloader, AServiceWithoutEndIsStoppedByTheBoundsOfTheWholeDownload) {
  struct Case {
    const char* name;
    WsoDownloadLimits limits;
    const char* expected;  // part of FailureText
    size_t requests;
  };
  // Three pages come to 3 * page bytes, one below the limit of the first case. The fourth, which
  // is class page 3 counting from 0, goes over it, hence four requests. In the second case the
  // byte limit is out of reach, and the download stops after pages 0 to 5 without asking for a
  // seventh.
  const size_t page = ClassPage("H21").size();
  const Case cases[] = {
      {"total bytes", {5000, 3 * page + 1}, "class page 3: the service sent more than", 4},
      {"page count",
       {6, std::size_t{256} << 20},
       "the service sent 6 class pages without an end",
       6},
  };
  for (const Case& c : cases) {
    FakeService service;
    service.SetOthers(FakeAnswer::Page(ClassPage("H21")));
    WsoManualTimer timer;
    RecordingHost host;
    ctlWsoDownloader downloader(timer, host, service.Url(), ShortTimeouts(), c.limits);
    RunDownload(downloader, timer, 5);
    EXPECT_EQ(host.finished, (std::vector<bool>{false})) << c.name;
    EXPECT_EQ(host.savedTo, "") << c.name;
    EXPECT_EQ(service.Requests().size(), c.requests) << c.name;
    EXPECT_NE(downloader.FailureText().find(c.expected), std::string::npos)
        << c.name << ": " << downloader.FailureText();
  }
  // The bounds are far beyond any real event.
  EXPECT_EQ(WsoDownloadLimits().MaxTotalBytes, std::size_t{256} << 20);
}

TEST(WsoDownloader, SavingFailures) {
  struct Case {
    const char* name;
    bool firstIsClass;
    std::string chosenFile;
    bool saveResult;
    const char* expected;
  };
  const Case cases[] = {
      {"no class page", false, "/tmp/x.tvx", true, "the service has no classes for event 9"},
      {"dialog cancelled", true, "", true, "no file was chosen"},
      {"save refused", true, "/tmp/x.tvx", false, "cannot save the event to /tmp/x.tvx"},
  };
  for (const Case& c : cases) {
    FakeService service;
    // Without a class at page 0, the answer that otherwise ends a download well arrives first, and
    // an event with no classes counts as a failure.
    if (c.firstIsClass) service.Set(0, FakeAnswer::Page(ClassPage("H21")));
    WsoManualTimer timer;
    RecordingHost host;
    host.chosenFile = c.chosenFile;
    host.saveResult = c.saveResult;
    ctlWsoDownloader downloader(timer, host, service.Url(), ShortTimeouts());
    RunDownload(downloader, timer, 9);
    EXPECT_EQ(host.finished, (std::vector<bool>{false})) << c.name;
    EXPECT_NE(downloader.FailureText().find(c.expected), std::string::npos)
        << c.name << ": " << downloader.FailureText();
  }
}

TEST(WsoDownloader, NoServiceAtTheAddress) {
  WsoManualTimer timer;
  RecordingHost host;
  // The test relies on nothing listening on port 1 of this machine.
  ctlWsoDownloader downloader(timer, host, "http://127.0.0.1:1", ShortTimeouts());
  RunDownload(downloader, timer, 1);
  // Progress is reported before the page is fetched, so id 0 appears although the connection
  // fails.
  EXPECT_EQ(host.progress, (std::vector<int32_t>{0}));
  EXPECT_EQ(host.finished, (std::vector<bool>{false}));
  EXPECT_NE(downloader.FailureText().find("class page 0: http://127.0.0.1:1/"), std::string::npos)
      << downloader.FailureText();
}

TEST(WsoDownloader, CancelStopsWithoutFinished) {
  FakeService service;
  service.SetOthers(FakeAnswer::Page(ClassPage("H21")));
  WsoManualTimer timer;
  struct CancellingHost : RecordingHost {
    ctlWsoDownloader* downloader = nullptr;
    void Progress(int32_t CategoryId) override {
      RecordingHost::Progress(CategoryId);
      // Cancels from inside a tick, after page 1 is announced but before it is requested, which is
      // why the service sees one request while progress holds two ids.
      if (CategoryId == 1) downloader->Cancel();
    }
  } host;
  ctlWsoDownloader downloader(timer, host, service.Url(), ShortTimeouts());
  // The downloader needs the host for its construction, so the pointer back can only be set
  // afterwards. It must be set before the run, since Progress uses it at id 1.
  host.downloader = &downloader;
  RunDownload(downloader, timer, 3);
  EXPECT_EQ(host.progress, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(host.finished.empty());
  EXPECT_EQ(service.Requests().size(), 1u);
}

TEST(WsoDownloader, ServiceAddress) {
  EXPECT_EQ(WsoServiceUrl("http://a", "http://b"), "http://a");
  EXPECT_EQ(WsoServiceUrl("", "http://b"), "http://b");
  EXPECT_EQ(WsoServiceUrl("", ""), "http://obasen.orientering.se");
  // Both closing slashes of the address are dropped before the path is added.
  EXPECT_EQ(WsoPageUrl("https://x.org//", 12, 3),
            "https://x.org/winsplits/online/en/export_text.asp?databaseId=12&categoryId=3");
}

}  // namespace
}  // namespace vesk
