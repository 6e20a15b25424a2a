// Result files through the file manager, from small texts: how their kind is told, the layouts and
// encodings of CSV exports, and faults, which must name their line and leave the system as it was.
#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include "import/ImportTestUtil.h"
#include "resources/StringTable.h"

namespace vesk {
namespace {

// Writes the load callbacks into one string in the order they arrive, so a test can check sequence
// and outcome together, as in "start 0 ... 100 finish:1".
class EventLog : public clsVeskFileManagerEvents {
 public:
  void LoadStart() override { text += "start "; }
  void Progress(int32_t Percent) override { text += std::to_string(Percent) + " "; }
  // Both endings are eight characters long; the fault test cuts off exactly that many to compare
  // them.
  void LoadFinish(bool SuccessFlag) override { text += SuccessFlag ? "finish:1" : "finish:0"; }
  std::string text;
};

std::string Iof3(const std::string& classResults) {
  return "<?xml version=\"1.0\"?>\n<ResultList xmlns=\"http://www.orienteering.org/datastandard/"
         "3.0\" iofVersion=\"3.0\">\n<Event><Name>E</Name></Event>\n" +
         classResults + "</ResultList>\n";
}

// The result is inserted as raw XML, so each test chooses which elements appear and in which
// order. The person has a given name only, which then is the whole runner name.
std::string PersonResult(const std::string& name, const std::string& result) {
  return "<PersonResult><Person><Name><Given>" + name + "</Given></Name></Person><Result>" +
         result + "</Result></PersonResult>\n";
}

// An OE2003 header of one name column, and rows whose fields are given by column.
std::string Oe2003Header() {
  std::string header;
  // The 44 filler columns put Control1 at index 44, Punch1 at 45, Control2 at 46 and Punch2 at 47,
  // the indexes the rows use. The filler names repeat after 26 columns and match no known header
  // word.
  for (int i = 0; i < 44; ++i)
    header += "C" + std::string(1, static_cast<char>('a' + i % 26)) + ";";
  return header + "Control1;Punch1;Control2;Punch2;\n";
}

// Column indexes count from 0 and must be below the number of columns, as the access is unchecked.
// Cells not given stay empty. Texts are written without quoting, so they must contain no semicolon
// or quote.
std::string Row(std::initializer_list<std::pair<int, const char*>> fields, int columns = 50) {
  std::vector<std::string> cells(static_cast<size_t>(columns));
  for (const auto& [column, text] : fields) cells[static_cast<size_t>(column)] = text;
  std::string row;
  for (const auto& cell : cells) row += cell + ";";
  return row + "\n";
}

// Each test starts with a fresh system and a log connected before the first load. Loads within one
// test share that system, which the append and fault tests build on.
class ResultFileLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = clsVeskSystem::Create();
    log_ = std::make_shared<EventLog>();
    system_->FileControl()->Connect(log_);
  }
  // The log is cleared first, so it describes the latest load only. The content is passed as text
  // under a name whose extension names no format, which leaves the kind to be detected from the
  // content.
  bool Load(const std::string& text, int32_t mode = VESK_LOADMODE_NORMAL) {
    log_->text.clear();
    return system_->FileControl()->LoadLapFile("results.dat", VESK_FILETYPE_AUTODETECT, mode, text);
  }
  std::shared_ptr<clsVeskSystem> system_;
  std::shared_ptr<EventLog> log_;
};

TEST_F(ResultFileLoad, KindsAreToldByContent) {
  struct Case {
    const char* what;
    std::string text;
    bool loads;
  } cases[] = {
      {"IOF 3.0", Iof3(""), true},
      {"IOF 2.0.3 behind a prolog",
       "<?xml version=\"1.0\"?><!-- a <comment> --><!DOCTYPE ResultList SYSTEM \"iofData.dtd\">"
       "<ResultList><IOFVersion version=\"2.0.3\"/></ResultList>",
       true},
      {"OE CSV", Oe2003Header(), true},
      {"another XML document", "<?xml version=\"1.0\"?><EntryList/>", false},
      {"plain text", "just some words\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), c.loads) << c.what;
    if (!c.loads) {
      // An unrecognised file gives string 103 followed by string 117 on a second line, whereas a
      // fault inside a recognised file starts with string 104.
      EXPECT_EQ(system_->ErrorComment(), LoadResString(103) + "\r\n" + LoadResString(117))
          << c.what;
    }
  }
  EXPECT_NE(LoadResString(117).find("IOF XML 3.0"), std::string::npos);
}

TEST_F(ResultFileLoad, Iof3ReadsWhatTheStandardAllows) {
  // The time has a decimal comma and the position a suffix: "125,4" reads as 125 seconds and "1st"
  // as rank 1. The additional punch at 99 is dropped, while the missing 32 still counts as a
  // control. The laps are therefore 50 seconds, a skipped control, and 125 - 50 = 75 seconds.
  ASSERT_TRUE(Load(
      Iof3("<ClassResult><Class><Name>H21</Name></Class>\n" +
           PersonResult("A",
                        "<Time>125,4</Time><Position>1st</Position><Status>OK</Status>"
                        "<SplitTime><ControlCode>31</ControlCode><Time>50</Time></SplitTime>"
                        "<SplitTime status=\"Additional\"><ControlCode>99</ControlCode>"
                        "<Time>60</Time></SplitTime>"
                        "<SplitTime status=\"Missing\"><ControlCode>32</ControlCode></SplitTime>") +
           "</ClassResult>\n")));
  // Progress follows the bytes read, rising to 100.
  EXPECT_TRUE(log_->text.starts_with("start 0 ")) << log_->text;
  EXPECT_TRUE(log_->text.ends_with(" 99 100 finish:1")) << log_->text;
  const auto runner = RunnerNamed(*system_, "H21", "A");
  EXPECT_EQ(runner->Rank, "1");
  EXPECT_EQ(runner->Result(), "0:02:05");
  EXPECT_EQ(LapsText(*runner), "0:00:50 + 0:01:15");
  EXPECT_EQ(system_->ClassData("H21")->ControlCount, 2);
  EXPECT_EQ(system_->FileName(), "results.dat");
}

TEST_F(ResultFileLoad, OeCsvLayouts) {
  // Header words not known here: the fields take their OE2010 places, as the first control code
  // stands in column 61; four columns a control, names in surname and first name.
  std::string header;
  // Sixty fillers put Control1 at index 60, column 61 counted from one, and Control2 four columns
  // on at index 64.
  for (int i = 0; i < 60; ++i) header += "H" + std::to_string(i % 7) + "x;";
  header += "Control1;Punch1;Leg1;Place1;Control2;Punch2;Leg2;Place2;\n";
  // The finish "20:30,6" rounds to 20:31, so the last lap is 20:31 - 12:10 = 8:21. The "OK" at
  // index 19 is the first part of the club name, not a status. A length of "4,2" becomes 4200. The
  // row needs 70 columns, as its indexes pass the default of 50.
  const std::string row = Row({{1, "17"},
                               {3, "8044"},
                               {5, "Berg"},
                               {6, "Anna"},
                               {8, "F"},
                               {11, "10:00:00"},
                               {13, "20:30,6"},
                               {14, "0"},
                               {19, "OK"},
                               {20, "Lund"},
                               {25, "D21"},
                               {54, "4,2"},
                               {55, "120"},
                               {56, "2"},
                               {57, "1"},
                               {60, "31"},
                               {61, "5:00"},
                               {64, "32"},
                               {65, "12:10"}},
                              70);
  ASSERT_TRUE(Load(header + row)) << system_->ErrorComment();
  const auto runner = RunnerNamed(*system_, "D21", "Anna Berg");
  EXPECT_EQ(RunnerText(*runner), "1|0:20:31|OK Lund|17|8044|F|10:00:00");
  EXPECT_EQ(LapsText(*runner), "0:05:00 0:07:10 0:08:21");
  EXPECT_EQ(system_->ClassData("D21")->Length, 4200);
  EXPECT_EQ(system_->ClassData("D21")->Climb, 120);

  // OE2003 in UTF-8 with a byte order mark; a not-competing mark keeps the time without a rank.
  ASSERT_TRUE(Load("\xEF\xBB\xBF" + Oe2003Header() +
                   Row({{3, "Jörg Öst"},
                        {6, "X"},
                        {9, "30:00"},
                        {16, "H21"},
                        {41, "3"},
                        {44, "31"},
                        {45, "10:00"},
                        {46, "32"},
                        {47, "20:00"}})));
  EXPECT_EQ(RunnerText(*RunnerNamed(*system_, "H21", "Jörg Öst")), "|0:30:00||0|0||");
}

TEST_F(ResultFileLoad, OeCsvWithoutClassifierTellsResultsFromPunches) {
  // With the classifier empty, the times decide. A finish time with an unpunched control gives MP,
  // a punch without a finish time gives DNF, and neither of them gives DNS.
  ASSERT_TRUE(
      Load(Oe2003Header() +
           Row({{3, "mp"}, {9, "30:00"}, {16, "H"}, {44, "31"}, {46, "32"}, {47, "20:00"}}) +
           Row({{3, "dnf"}, {16, "H"}, {44, "31"}, {45, "10:00"}, {46, "32"}}) +
           Row({{3, "dns"}, {16, "H"}, {44, "31"}, {46, "32"}})));
  EXPECT_EQ(RunnerNamed(*system_, "H", "mp")->Result(), "MP");
  EXPECT_EQ(RunnerNamed(*system_, "H", "dnf")->Result(), "DNF");
  EXPECT_EQ(RunnerNamed(*system_, "H", "dns")->Result(), "DNS");
}

// A row without a class costs that row only; the load names it among its warnings.
TEST_F(ResultFileLoad, OeCsvRowWithoutAClassIsLeftOut) {
  ASSERT_TRUE(Load(Oe2003Header() + Row({{3, "A"}}) + Row({{3, "B"}, {9, "30:00"}, {16, "H"}})));
  EXPECT_EQ(system_->ClassData("H")->LapCount(), 1);
  EXPECT_EQ(system_->FileControl()->LoadWarnings(),
            std::vector<std::string>{"line 2, A: no class: the row is left out"});
}

TEST_F(ResultFileLoad, FaultsNameTheirPlaceAndChangeNothing) {
  // A good load comes first, so that there is a class to lose when the later loads fail.
  ASSERT_TRUE(
      Load(Iof3("<ClassResult><Class><Name>Kept</Name></Class>" +
                PersonResult("K", "<Status>OK</Status><Time>60</Time>") + "</ClassResult>")));
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // a piece the reason must contain
  } cases[] = {
      {"malformed XML", Iof3("<ClassResult>\n<Class></ClassResult>"), "line 6, column 1"},
      {"an unclosed quote in CSV", Oe2003Header() + "1;\"open\n", "line 2: a quoted field"},
      {"controls where no layout has them", "a;b;Control1;Punch1;\n", "column 3"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.text)) << c.what;
    EXPECT_NE(system_->ErrorComment().find(c.reason), std::string::npos)
        << c.what << ": " << system_->ErrorComment();
    // Searching backwards from position 0 finds a match only at the very start, so this checks
    // that the message begins with string 104.
    EXPECT_EQ(system_->ErrorComment().rfind(LoadResString(104) + "\r\n", 0), 0u) << c.what;
    EXPECT_EQ(log_->text.substr(log_->text.size() - 8), "finish:0") << c.what;
    // Stops the test here if the class is gone, because the next check reads class 1.
    ASSERT_EQ(system_->ClassCount(), 1) << c.what;
    EXPECT_EQ(system_->ClassData(1)->ClassName(), "Kept") << c.what;
  }
}

TEST_F(ResultFileLoad, ChoosingARaceTheFileLacksFails) {
  // The race must be set before the load, which reads it. The message lists the races the file
  // does have.
  system_->FileControl()->SetImportRace(3);
  EXPECT_FALSE(system_->FileControl()->LoadLapFile(ImportDataPath("ResultList3.xml")));
  EXPECT_NE(system_->ErrorComment().find("no race 3 (its races: 1, 2)"), std::string::npos)
      << system_->ErrorComment();
}

TEST_F(ResultFileLoad, AppendModeMergesByName) {
  const std::string file =
      Iof3("<ClassResult><Class><Name>H</Name></Class>" +
           PersonResult("A", "<Status>OK</Status><Time>60</Time>") + "</ClassResult>");
  ASSERT_TRUE(Load(file));
  // The same file is loaded three times into one system: merging by name finds A again and keeps
  // one runner, while appending adds a second A. The file has no splits, so no course arises.
  ASSERT_TRUE(Load(file, VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(system_->ClassData("H")->LapCount(), 1);
  ASSERT_TRUE(Load(file, VESK_LOADMODE_APPEND));
  EXPECT_EQ(system_->ClassData("H")->LapCount(), 2);
  EXPECT_EQ(system_->CourseCount(), 0);
}

}  // namespace
}  // namespace vesk
