/*
 * Drives a system's file manager through loads and saves of tolvaro documents and checks what the
 * system then holds, the reason it gives for a failure and the order of the events it raises. The
 * fixture gives each test a new system with an EventLog connected to its file manager, and an
 * empty folder. Documents reach LoadLapFile either as text in its last argument or as files on
 * disk. The log keeps growing from load to load: LoadText clears it, direct calls do not, so a
 * test that compares events after an earlier load has to clear it first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vesk/VeskSystem.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"
#include "testutil.h"

namespace vesk {
namespace {

// Records the events of one load as text: "start", "0", "33", ..., "finish:1".
class EventLog : public clsVeskFileManagerEvents {
 public:
  void LoadStart() override { Add("start"); }
  void Progress(int32_t Percent) override { Add(std::to_string(Percent)); }
  void LoadFinish(bool SuccessFlag) override { Add(SuccessFlag ? "finish:1" : "finish:0"); }
  std::string text;

 private:
  // Puts a space between events but none at the ends, so a test can compare the whole run of a
  // load with one string.
  void Add(const std::string& event) { text += (text.empty() ? "" : " ") + event; }
};

std::string Document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tolvaro version=\"2.00\" "
         "filedate=\"2006/05/14 13:05:09\" type=\"application/x-tolvaro2\">" +
         body + "</tolvaro>";
}

class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = clsVeskSystem::Create();
    files_ = system_->FileControl();
    log_ = std::make_shared<EventLog>();
    files_->Connect(log_);
    // The process id keeps test processes that run at the same time out of each other's folders.
    // An id can come round again, so what an earlier run may have left there is removed before the
    // folder is created.
    folder_ =
        std::filesystem::temp_directory_path() / ("vesk_filemanager_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Loads a body without a file on disk. The name still matters: with the type left to detection,
  // the .tvx ending is what marks the text as a tolvaro document.
  bool LoadText(const std::string& body, int32_t mode = VESK_LOADMODE_NORMAL) {
    log_->text.clear();
    return files_->LoadLapFile("text.tvx", VESK_FILETYPE_AUTODETECT, mode, Document(body));
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string ReadBack(const std::string& path) const {
    std::string text;
    Fault error;
    ReadWholeFile(path, text, error);
    return text;
  }

  std::shared_ptr<clsVeskSystem> system_;
  std::shared_ptr<clsVeskFileManager> files_;
  std::shared_ptr<EventLog> log_;
  std::filesystem::path folder_;
};

TEST_F(FileManagerTest, LoadsAFileAndRaisesItsEventsInOrder) {
  // The ending is in upper case, so this load also shows that type detection ignores case.
  const std::string path = Path("results.TVX");
  std::ofstream(path) << Document(
      "<event name=\"Spring Cup\" date=\"2006/05/14\"/><classes>"
      "<class name=\"H21\" controls=\"2\"><runner name=\"B\" result=\"1:10:00\"/>"
      "<runner name=\"A\" result=\"1:00:00\"><leg index=\"1\" "
      "laptime=\"0:05:12\"/></runner></class>"
      "<class name=\"D21\"/><class name=\"H35\"/></classes>");
  ASSERT_TRUE(files_->LoadLapFile(path));
  // The 0 comes before the file is read. Each class then raises its share as its turn comes: 1/3
  // gives 33, 2/3 gives 67 and 3/3 gives 100. The second 100 marks the end of the whole load,
  // after the courses, and a failed load does not get that far.
  EXPECT_EQ(log_->text, "start 0 33 67 100 100 finish:1");
  EXPECT_EQ(system_->FileName(), path);
  EXPECT_EQ(system_->ErrorComment(), "");
  EXPECT_EQ(system_->EventData()->EventName, "Spring Cup");
  EXPECT_EQ(system_->ClassCount(), 3);
  const auto h21 = system_->ClassData("H21");
  ASSERT_EQ(h21->LapCount(), 2);
  EXPECT_EQ(h21->LapData(1)->RunnerName, "A");  // sorted by result after loading
  // Times are fractions of a day: 0:05:12 is 5 * 60 + 12 = 312 seconds, divided by 86400.
  EXPECT_NEAR(h21->LapData(1)->LapTime(1), 312 / 86400.0, 1e-9);
}

TEST_F(FileManagerTest, ReadsAFileAsATextEditorSavesIt) {
  // Byte order mark, CRLF line ends, tabs between the elements and a comment.
  const std::string path = TestDataPath("edited.tvx");
  // The line ends and tabs between elements have to be let through as white space, whereas a
  // letter between two courses stops the load in AFaultStopsTheLoadWhereItStands.
  ASSERT_TRUE(files_->LoadLapFile(path)) << system_->ErrorComment();
  EXPECT_EQ(system_->EventData()->EventName, "Spring Cup");
  ASSERT_EQ(system_->ClassCount(), 2);
  const auto h21 = system_->ClassData("H21");
  ASSERT_EQ(h21->LapCount(), 2);
  EXPECT_EQ(h21->LapData(1)->RunnerName, "Alm");
  EXPECT_EQ(h21->LapData(1)->LegCount(), 3);
  // 690 seconds is 11:30, again as a fraction of a day.
  EXPECT_NEAR(h21->LapData(1)->LapTime(2), 690 / 86400.0, 1e-9);
  EXPECT_EQ(system_->ClassData("D21")->LapCount(), 0);
}

TEST_F(FileManagerTest, ProgressRoundsHalvesToEven) {
  std::string classes;
  for (int i = 1; i <= 8; ++i) classes += "<class name=\"C" + std::to_string(i) + "\"/>";
  ASSERT_TRUE(LoadText("<classes>" + classes + "</classes>"));
  // With eight classes each step is 12.5 percent, so every other value is a half: 12.5 goes to 12,
  // 37.5 to 38, 62.5 to 62 and 87.5 to 88. Rounding halves up would give 13 and 63 instead.
  EXPECT_EQ(log_->text, "start 0 12 25 38 50 62 75 88 100 100 finish:1");
}

TEST_F(FileManagerTest, TypeDetectionAndItsFailures) {
  // A file that is there but of no kind the system reads, and one that is not there at all.
  std::ofstream(Path("notes.txt")) << "just some words\n";
  EXPECT_FALSE(files_->LoadLapFile(Path("notes.txt")));
  EXPECT_EQ(system_->ErrorComment(), LoadResString(103) + "\r\n" + LoadResString(117));
  // There is no 0 here: the type is settled before the first progress event, so a file of no known
  // kind fails ahead of it.
  EXPECT_EQ(log_->text, "start finish:0");
  EXPECT_FALSE(files_->LoadLapFile(Path("results.xml")));
  EXPECT_EQ(system_->ErrorComment(), LoadResString(104) + "\r\ncannot open " + Path("results.xml") +
                                         ": No such file or directory");

  log_->text.clear();
  EXPECT_FALSE(files_->LoadLapFile(Path("results.tvx"), VESK_FILETYPE_UNKNOWN));
  EXPECT_EQ(system_->ErrorComment(), "");
  EXPECT_FALSE(files_->LoadLapFile("\""));  // a name that is one double quote
  EXPECT_EQ(system_->ErrorComment(),
            LoadResString(104) + "\r\ncannot open \": No such file or directory");

  // A document passed as text needs a .tvx name, or the type given.
  EXPECT_FALSE(files_->LoadLapFile("", VESK_FILETYPE_AUTODETECT, 0, Document("")));
  EXPECT_TRUE(files_->LoadLapFile("", VESK_FILETYPE_TOLVARO2, 0, Document("<event name=\"E\"/>")));
  EXPECT_EQ(system_->FileName(), "");
  EXPECT_EQ(system_->EventData()->EventName, "E");

  const std::string xmlPath = Path("results.xml");
  std::ofstream(xmlPath) << Document("<event name=\"X\"/>");
  // Once the type is given, the .xml ending no longer decides how the file is read.
  EXPECT_TRUE(files_->LoadLapFile(xmlPath, VESK_FILETYPE_TOLVARO2));
}

TEST_F(FileManagerTest, BadFilesFailCleanlyWithTheReason) {
  const std::string secret = Path("secret.txt");
  std::ofstream(secret) << "SECRET";
  // Entity a is ten letters long and each entity from b to k names the one before it ten times. So
  // b stands for 100 characters, c for 1000, and k for 10^11, from a document of well under a
  // kilobyte. The load has to give up before it expands them all.
  std::string laughs = "<!DOCTYPE tolvaro [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'k'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += "\">";
  }
  struct Case {
    std::string name, content;  // content written to the file; "" with name "missing" writes none
    std::string reasonPart;     // a piece the reason must contain
  };
  const Case cases[] = {
      {"malformed", "<tolvaro><classes></tolvaro>", "line 1"},
      {"wrong root", "<Tolvaro/>", ""},
      {"comment inside classes", Document("<classes>\n<!-- x -->\n</classes>"), "line 2"},
      {"number beyond 32 bits",
       Document("<classes><class name=\"H\" length=\"99999999999\"/></classes>"), "out of range"},
      {"10 MB attribute", Document("<event name=\"" + std::string(10 << 20, 'a') + "\"/>"), ""},
      {"invalid UTF-8", Document("<event name=\"\xff\xfe\"/>"), "line 1"},
      {"empty file", "", ""},
      {"billion laughs",
       "<?xml version=\"1.0\"?>" + laughs + "]><tolvaro><event name=\"&k;\"/></tolvaro>", ""},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE tolvaro [<!ELEMENT tolvaro ANY>"
       "<!ATTLIST tolvaro x CDATA #IMPLIED><!ENTITY e SYSTEM \"file://" +
           secret + "\">]><tolvaro x=\"&e;\">&e;</tolvaro>",
       ""},
      {"leg index beyond every leg",
       Document("<classes><class name=\"H\"><runner name=\"A\">"
                "<leg index=\"-1\" laptime=\"1:00\"/></runner></class></classes>"),
       "leg"},
  };
  for (const Case& c : cases) {
    const std::string path = Path("bad.tvx");
    std::ofstream(path, std::ios::trunc) << c.content;
    log_->text.clear();
    EXPECT_FALSE(files_->LoadLapFile(path)) << c.name;
    const std::string comment = system_->ErrorComment();
    // rfind from position 0 can match only at the start, so this checks that the comment begins
    // with the general message; the particular reason follows on the next line.
    EXPECT_EQ(comment.rfind("Cannot open the file\r\n", 0), 0u) << c.name << ": " << comment;
    EXPECT_NE(comment.find(c.reasonPart), std::string::npos) << c.name << ": " << comment;
    // The external entity case points at the file holding this word, so its content must not turn
    // up in the message either.
    EXPECT_EQ(comment.find("SECRET"), std::string::npos) << c.name;
    // Both pieces are eight characters long. What stands between them depends on how far the case
    // got, since a fault inside a class comes after that class's progress event.
    EXPECT_EQ(log_->text.substr(0, 8), "start 0 ") << c.name;
    EXPECT_EQ(log_->text.substr(log_->text.size() - 8), "finish:0") << c.name;
  }
  log_->text.clear();
  EXPECT_FALSE(files_->LoadLapFile(Path("missing.tvx")));
  EXPECT_EQ(log_->text, "start 0 finish:0");
  EXPECT_EQ(system_->ErrorComment().rfind("Cannot open the file\r\n", 0), 0u);
  // The name ends in a slash and has no extension, so the type is given to get past detection; a
  // folder then has to fail as something that cannot be read as a file.
  EXPECT_FALSE(files_->LoadLapFile(folder_.string() + "/", VESK_FILETYPE_TOLVARO2));
}

// Bytes this process has read so far, by the kernel's count.
int64_t BytesReadByThisProcess() {
  // Linux lists one "key: value" pair per line here. The rchar count covers all bytes handed over
  // by read calls, whether they came from the disk or from the cache, so a cached file cannot hide
  // a long read.
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

TEST_F(FileManagerTest, EntityExpansionHasOneBudgetForTheWholeDocument) {
  // A document that validates: one entity of 100 kB, named ten times in each of forty runners'
  // names, each within the budget of one attribute.
  const std::string entity = "<!ENTITY b \"" + std::string(100000, 'x') + "\">";
  std::string runners;
  // Each name expands to 10 * 100000 = 1000000 characters, and the forty together to 40000000.
  // Only a count kept across attributes can notice the total.
  for (int i = 0; i < 40; ++i) runners += "<runner name=\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"/>";
  // The internal subset declares each element and attribute the document uses, so validation has
  // nothing to object to and the failure has to come from the expansion limit, as the message
  // check below confirms.
  const std::string document =
      "<?xml version=\"1.0\"?><!DOCTYPE tolvaro [<!ELEMENT tolvaro (classes)>"
      "<!ATTLIST tolvaro version CDATA #IMPLIED><!ELEMENT classes (class)*>"
      "<!ELEMENT class (runner)*><!ATTLIST class name CDATA #REQUIRED>"
      "<!ELEMENT runner EMPTY><!ATTLIST runner name CDATA #REQUIRED>" +
      entity + "]><tolvaro version=\"2.00\"><classes><class name=\"H\">" + runners +
      "</class></classes></tolvaro>";
  EXPECT_FALSE(files_->LoadLapFile("amplified.tvx", VESK_FILETYPE_AUTODETECT, VESK_LOADMODE_NORMAL,
                                   document));
  EXPECT_NE(system_->ErrorComment().find("beyond its limit"), std::string::npos)
      << system_->ErrorComment();
}

TEST_F(FileManagerTest, ReadsRegularFilesOnlyAndStopsEarlyOnOversizeValues) {
  ASSERT_EQ(::mkfifo(Path("pipe.tvx").c_str(), 0600), 0);
  // The link is followed before the kind of file is judged: the reason has to speak of a device,
  // not of a link.
  std::filesystem::create_symlink("/dev/zero", Path("zero.tvx"));
  struct Case {
    const char* name;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"pipe.tvx", "named pipe"},  // would wait for a writer if it were opened blocking
      {"zero.tvx", "device"},      // would never end
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(files_->LoadLapFile(Path(c.name))) << c.name;
    EXPECT_NE(system_->ErrorComment().find(c.reasonPart), std::string::npos)
        << c.name << ": " << system_->ErrorComment();
  }

  // Sparse files: their size costs no disk. A file beyond 2 GiB is refused before it is read; a
  // value beyond the parser's limits ends the read long before the end of the file.
  const auto sparse = [&](const std::string& name, const std::string& head, off_t size) {
    const std::string path = Path(name);
    // The stream is a temporary that closes at the end of this statement, so the head is in the
    // file before truncate extends it. The added part reads as zero bytes.
    std::ofstream(path) << head;
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
  };
  // One byte beyond the limit: 2147483648 + 1. The shift is done in off_t because 2 << 30 does not
  // fit in a 32-bit int.
  const std::string huge = sparse("huge.tvx", "<tolvaro/>", (off_t{2} << 30) + 1);
  int64_t before = BytesReadByThisProcess();
  EXPECT_FALSE(files_->LoadLapFile(huge));
  EXPECT_NE(system_->ErrorComment().find("larger than 2 GiB"), std::string::npos)
      << system_->ErrorComment();
  // Less than 1 MiB read for a file of over 2 GiB shows that the size was checked first. The
  // allowance covers other reads of the process, such as the one of the counter itself.
  EXPECT_LT(BytesReadByThisProcess() - before, 1 << 20);

  // The head opens an attribute value of 12 MiB and never closes it, and zero bytes fill the file
  // up to 1 GiB. The parser has to stop at the value, with less than 64 MiB read.
  const std::string value =
      sparse("value.tvx", "<tolvaro><event name=\"" + std::string(12 << 20, 'a'), off_t{1} << 30);
  before = BytesReadByThisProcess();
  EXPECT_FALSE(files_->LoadLapFile(value));
  EXPECT_LT(BytesReadByThisProcess() - before, 64 << 20);
}

TEST_F(FileManagerTest, AFailedLoadKeepsWhatWasReadBefore) {
  // The comment stands among the classes, whose children are checked one by one as they are
  // reached. H21 is therefore complete when the load stops, and nothing that was read is taken
  // back.
  EXPECT_FALSE(
      LoadText("<event name=\"E\"/><classes><class name=\"H21\"><runner name=\"A\"/>"
               "</class><!-- stop --></classes>"));
  EXPECT_EQ(system_->EventData()->EventName, "E");
  EXPECT_EQ(system_->ClassData("H21")->LapCount(), 1);
}

// A container's children are checked to be elements before any of them is read, so a stray node
// inside <class>, <courses>, <course> or <meta> stops the load before a fault further inside it;
// a class's own values are read before its children are checked.
TEST_F(FileManagerTest, AFaultStopsTheLoadWhereItStands) {
  struct Case {
    const char* name;
    std::string body;
    const char* reasonPart;
    const char* events;
    std::string held;  // classes with their runner counts, then courses with their controls
  };
  // The id does not fit in 32 bits, so this runner fails when it is read, but not while the
  // children of its class are only being checked.
  const std::string bad = "<runner name=\"B\" id=\"99999999999\"/>";
  // The held text tells the two stages apart. A stray node in the class leaves H:0, as not even
  // runner A before it is read; a bad runner alone leaves H:1, with A kept and C and D never
  // reached. A bad second control leaves 1:31,0: the course already has its two places, and the
  // second still holds 0. The events show the class that failed: 50 is the first of two, 25 the
  // first of four.
  const Case cases[] = {
      {"stray node after a bad runner",
       "<classes><class name=\"H\"><runner name=\"A\"/>" + bad + "<!-- x --></class></classes>",
       "comment inside <class>", "start 0 100 finish:0", "H:0"},
      {"bad runner",
       "<classes><class name=\"H\"><runner name=\"A\"/>" + bad +
           "<runner name=\"C\"/></class><class name=\"D\"/></classes>",
       "id=", "start 0 50 finish:0", "H:1"},
      {"bad class value before a stray node",
       "<classes><class name=\"H\" length=\"1e10\">"
       "<!-- x --></class><class/><class/><class/></classes>",
       "length=", "start 0 25 finish:0", ""},
      {"stray node among courses",
       "<courses><course number=\"1\" controls=\"1\"><control "
       "index=\"1\" unit-number=\"1e10\"/></course>x</courses>",
       "text inside <courses>", "start 0 finish:0", ""},
      {"bad control",
       "<courses><course number=\"1\" controls=\"2\"><control index=\"1\" "
       "unit-number=\"31\"/><control index=\"-1\" unit-number=\"32\"/></course></courses>",
       "control -1", "start 0 finish:0", "1:31,0"},
      {"stray node in meta",
       "<meta><file type=\"create\" application=\"A\"/><?pi?></meta>"
       "<classes><class name=\"H\"/></classes>",
       "processing instruction inside <meta>", "start 0 finish:0", ""},
  };
  // The cases share one system, so the held text also shows that a normal load begins by dropping
  // what the load before it left behind.
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadText(c.body)) << c.name;
    EXPECT_NE(system_->ErrorComment().find(c.reasonPart), std::string::npos)
        << c.name << ": " << system_->ErrorComment();
    EXPECT_EQ(log_->text, c.events) << c.name;
    std::string held;
    for (int i = 1; i <= system_->ClassCount(); ++i) {
      held += system_->ClassData(i)->ClassName() + ":" +
              std::to_string(system_->ClassData(i)->LapCount());
    }
    for (int i = 1; i <= system_->CourseCount(); ++i) {
      held += std::to_string(system_->CourseData(i)->CourseIndex()) + ":";
      for (int k = 1; k <= system_->CourseData(i)->ControlCount(); ++k) {
        held += (k > 1 ? "," : "") + std::to_string(system_->CourseData(i)->ControlNum(k));
      }
    }
    EXPECT_EQ(held, c.held) << c.name;
    EXPECT_EQ(system_->MetaData()->CreateApplication, "") << c.name;
  }
}

// Our own files carry no document type declaration; one that does is validated against its
// internal subset and read with its entities expanded.
TEST_F(FileManagerTest, ReadsADocumentWithItsOwnDocumentType) {
  // The root is written out here without the attributes that Document() adds: the internal subset
  // declares none for it, so validation would refuse them.
  ASSERT_TRUE(files_->LoadLapFile(
      "typed.tvx", VESK_FILETYPE_AUTODETECT, VESK_LOADMODE_NORMAL,
      "<?xml version=\"1.0\"?><!DOCTYPE tolvaro [<!ELEMENT tolvaro (classes)>"
      "<!ELEMENT classes (class)*><!ELEMENT class EMPTY><!ATTLIST class name CDATA #REQUIRED>"
      "<!ENTITY h \"H21 &amp; D21\">]>\n"
      "<tolvaro><classes><class name=\"&h;\"/></classes></tolvaro>"))
      << system_->ErrorComment();
  ASSERT_EQ(system_->ClassCount(), 1);
  // The entity's own text holds &amp;amp;, which has to be resolved as well when &h; is expanded,
  // leaving a plain ampersand.
  EXPECT_EQ(system_->ClassData(1)->ClassName(), "H21 & D21");
}

TEST_F(FileManagerTest, ReadsValuesByTheFileRules) {
  ASSERT_TRUE(LoadText(
      "<meta><file type=\"create\" application=\"App\" date=\"2006/05/14 13:05:09\"/>"
      "<file type=\"last-update\" application=\"App2\" username=\"B\"/><file type=\"other\" "
      "application=\"Z\"/></meta>"
      "<classes><class name=\" H21 \" length=\"2.5\" climb=\"3.5\" controls=\"12abc\" "
      "filename=\"Ｈ２１ x\">"
      "<runner name=\" A \" club=\" OK \" start=\"abc\"><leg index=\"1\" laptime=\"0:05:12\"/>"
      "<leg index=\"2\" laptime=\"X\"/><leg index=\"3\" laptime=\"\u00D7\"/>"
      "<leg index=\"4\" laptime=\"+\"/><leg index=\"5\" laptime=\"\u2193\"/>"
      "<leg index=\"6\" laptime=\"\u2192\"/><leg index=\"7\" laptime=\"-\"/>"
      "<leg index=\"8\" laptime=\"x\"/><leg index=\"9\" laptime=\"\"/><leg laptime=\"1:00\"/>"
      "<leg index=\"10\"/></runner></class>"
      "<class name=\"H21\" length=\"99\"><runner name=\"B\"/></class></classes>"
      "<courses><course number=\"\" controls=\"2\"><control index=\"1\" unit-number=\"\"/>"
      "<control index=\"2\" unit-number=\"31\"/></course>"
      "<course number=\"\" controls=\"1\"><control index=\"1\" "
      "unit-number=\"77\"/></course></courses>"));
  const auto meta = system_->MetaData();
  EXPECT_EQ(meta->CreateApplication, "App");
  EXPECT_EQ(meta->CreateUserName, "");
  // 13:05:09 is 47109 seconds, and 47109 / 86400 gives the 0.5452431 after day 38851.
  EXPECT_NEAR(meta->CreateDate, 38851.5452431, 1e-6);
  EXPECT_EQ(meta->LastUpdateUserName, "B");
  EXPECT_EQ(meta->LastUpdateDate, 0);

  ASSERT_EQ(system_->ClassCount(), 1);  // the second H21 adds its runner to the first
  const auto h21 = system_->ClassData("H21");
  // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The second H21 adds its
  // runner but not its values: its length of 99 leaves no trace.
  EXPECT_EQ(h21->Length, 2);
  EXPECT_EQ(h21->Climb, 4);
  // A number is read as far as its digits go, so 12abc counts as 12.
  EXPECT_EQ(h21->ControlCount, 12);
  // The file name is normalised: full-width characters become plain ones, capitals become small
  // letters and the space is dropped.
  EXPECT_EQ(h21->FileName(), "h21x");
  EXPECT_EQ(h21->LapCount(), 2);
  // Neither runner has a result to sort by, so the test looks for A by name and does not rely on
  // the order.
  const auto a = h21->LapData(1)->RunnerName == "A" ? h21->LapData(1) : h21->LapData(2);
  EXPECT_EQ(a->ClubName, "OK");
  EXPECT_EQ(a->StartTime, 0);
  // Indexed by leg, with entry 0 unused. X and the multiplication sign read as -2, while +, the
  // down arrow and the right arrow read as -1. A minus sign and a small x give 0, so the case of
  // the letter matters.
  const double expected[] = {0, 312 / 86400.0, -2, -2, -1, -1, -1, 0, 0, 0};
  // The document has eleven leg elements, but the one without an index and leg 10, which has no
  // laptime, add nothing.
  ASSERT_EQ(a->LegCount(), 9);
  for (int leg = 1; leg <= 9; ++leg) EXPECT_NEAR(a->LapTime(leg), expected[leg], 1e-9) << leg;

  ASSERT_EQ(system_->CourseCount(), 1);  // a second course 0 is dropped
  EXPECT_EQ(system_->CourseData(1)->CourseIndex(), 0);
  EXPECT_EQ(system_->CourseData(1)->ControlNum(1), 0);
  EXPECT_EQ(system_->CourseData(1)->ControlNum(2), 31);
}

TEST_F(FileManagerTest, AppendModeKeepsEventAndMergesClasses) {
  ASSERT_TRUE(
      LoadText("<event name=\"First\"/><classes><class name=\"H21\"><runner name=\"A\"/>"
               "</class></classes><courses><course number=\"1\" controls=\"1\">"
               "<control index=\"1\" unit-number=\"31\"/></course></courses>"));
  // The class is spelled h21 here and still joins H21, since class names are matched without
  // regard to case.
  ASSERT_TRUE(
      LoadText("<event name=\"Second\"/><classes><class name=\"h21\"><runner name=\"B\"/>"
               "</class></classes><courses><course number=\"1\" controls=\"1\">"
               "<control index=\"1\" unit-number=\"99\"/></course></courses>",
               VESK_LOADMODE_APPEND));
  EXPECT_EQ(system_->EventData()->EventName, "First");
  EXPECT_EQ(system_->ClassCount(), 1);
  EXPECT_EQ(system_->ClassData("H21")->LapCount(), 2);
  // Course 1 exists already, so the appended one is dropped whole and control 99 does not replace
  // 31.
  EXPECT_EQ(system_->CourseData(1)->ControlNum(1), 31);
}

TEST_F(FileManagerTest, SavesInTheFileLayout) {
  // The .dat ending is of no known type, yet a save that leaves the type to detection still writes
  // the tolvaro layout.
  const std::string path = Path("out.dat");
  ASSERT_TRUE(files_->SaveLapFile(path));
  const std::string empty = ReadBack(path);
  EXPECT_NE(empty.find("<meta/><event name=\"\"/><classes/><courses/></tolvaro>"),
            std::string::npos)
      << empty;
  EXPECT_NE(empty.find("<tolvaro version=\"2.00\" filedate=\""), std::string::npos) << empty;

  system_->MetaData()->CreateDate = 0;
  system_->MetaData()->CreateUserName = "nobody";  // no application: no creation record
  system_->MetaData()->LastUpdateApplication = "App";
  auto runner = system_->NewClass("H21")->AddLap();
  runner->RunnerName = "A";
  runner->RankFix = "fix";
  runner->Age = "35";
  // Setting leg 2 first creates leg 1 with time 0. The file then shows the two special values: 0
  // is written as a minus sign and -1 as a plus sign, the same signs that loading turns back into
  // those values.
  runner->SetLapTime(2, -1);
  system_->NewCourse(0)->SetControlCount(1);
  ASSERT_TRUE(files_->SaveLapFile(path, VESK_FILETYPE_AUTODETECT, VESK_SAVEMODE_NORMAL));
  const std::string normal = ReadBack(path);
  // A date of 0 is day zero of the time values, so it is written as 1899/12/30 and not left out.
  EXPECT_NE(normal.find("<meta><file type=\"last-update\" application=\"App\" "
                        "date=\"1899/12/30 00:00:00\"/></meta>"),
            std::string::npos)
      << normal;
  EXPECT_NE(normal.find("<runner name=\"A\"><leg index=\"1\" laptime=\"-\"/>"
                        "<leg index=\"2\" laptime=\"+\"/></runner>"),
            std::string::npos)
      << normal;
  EXPECT_NE(
      normal.find("<course number=\"\" controls=\"1\"><control index=\"1\" unit-number=\"\"/>"),
      std::string::npos)
      << normal;
  ASSERT_TRUE(files_->SaveLapFile(path, VESK_FILETYPE_TOLVARO2, 2));  // like NORMAL
  EXPECT_EQ(ReadBack(path).find("rankfix"), std::string::npos);
  ASSERT_TRUE(files_->SaveLapFile(path, VESK_FILETYPE_TOLVARO2, VESK_SAVEMODE_FULL));
  // RankFix and Age were set from the start but reach the file only in the full mode; the normal
  // save above wrote the runner with its name alone.
  EXPECT_NE(ReadBack(path).find("rankfix=\"fix\" age=\"35\""), std::string::npos);
}

TEST_F(FileManagerTest, AFailedSaveWritesNothing) {
  const std::string path = Path("keep.tvx");
  std::ofstream(path) << "old";
  EXPECT_FALSE(files_->SaveLapFile(path, VESK_FILETYPE_UNKNOWN));
  EXPECT_FALSE(files_->SaveLapFile(path, 7));
  EXPECT_FALSE(files_->SaveLapFile(Path("no/such/folder/x.tvx")));
  // The target is the folder itself, which a save can neither open nor replace as a file.
  EXPECT_FALSE(files_->SaveLapFile(folder_.string()));
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(files_->SaveLapFile(path));  // read-only
  EXPECT_EQ(ReadBack(path), "old");
  // Only keep.tvx may be left in the folder: a temporary file from any of the failed saves would
  // raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace vesk
