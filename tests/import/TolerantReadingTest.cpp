// Result files that are sound as a whole but hold faults in their values or runners: each fault
// costs that value or that runner, with one warning, never the file. Also the exact reading of
// times, runners fitted to their class's course, relays and forked legs, and the sameness of an
// import and the lap data file saved from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "import/CourseFitting.h"
#include "import/DecodedText.h"
#include "import/DurationText.h"
#include "import/ImportTestUtil.h"
#include "import/OeCsvReader.h"

namespace vesk {
namespace {

// A fraction is cut to tenths before rounding, so 47.49 is 47.4 and gives 47, while 14:26.5 is
// 866.5 and gives 867. The limit of a day applies after rounding: 23:59:59.4 stays 86399, but
// 23:59:59.5 would become 86400 and is too long. Without hours the minutes may pass 59, as 264:00
// = 15840 seconds; seconds may not, and neither may a field after the first have a single digit.
TEST(DurationText, TimesAreReadInWholeTenthsAndRoundedHalvesUp) {
  using K = DurationText::Kind;
  struct Case {
    const char* text;
    // Whether a number without a colon is taken as seconds. "1438" is no time without it, while
    // "1438.5" with it gives 1439.
    bool plainSeconds;
    K kind;
    int32_t seconds;
  } cases[] = {
      {"0:47.5", false, K::Seconds, 48},     {"14:26.5", false, K::Seconds, 867},
      {"0:14:26,5", false, K::Seconds, 867}, {"47.49", true, K::Seconds, 47},
      {"1438.5", true, K::Seconds, 1439},    {" 264:00 ", false, K::Seconds, 15840},
      {"1:02:03", false, K::Seconds, 3723},  {"23:59:59.4", false, K::Seconds, 86399},
      {"23:59:59.5", false, K::TooLong, 0},  {"91:09:59", false, K::TooLong, 0},
      {"1438", false, K::NoTime, 0},         {"-----", true, K::NoTime, 0},
      {"12x", true, K::NoTime, 0},           {"1:2:3", false, K::NoTime, 0},
      {"1:60", false, K::NoTime, 0},         {"1:00:00:00", false, K::NoTime, 0},
      {"99999999999", true, K::NoTime, 0},   {"  ", true, K::Empty, 0},
  };
  for (const Case& c : cases) {
    const DurationText read = ReadDurationText(c.text, c.plainSeconds);
    EXPECT_EQ(read.kind, c.kind) << c.text;
    // Seconds is 0 for each kind other than Seconds, so the kind has to be looked at before the
    // value.
    EXPECT_EQ(read.Seconds, c.seconds) << c.text;
  }
  // A clock time is rounded as well, 10:00:00.5 to 36001, with date and zone left aside. It stays
  // within the day, though: 23:59:59.7 gives 86399 instead of 86400. An hour of 25 gives no value.
  EXPECT_EQ(ReadClockSeconds("2011-07-30T10:00:00.5+01:00"), 36001);
  EXPECT_EQ(ReadClockSeconds("23:59:59.7Z"), 86399);
  EXPECT_EQ(ReadClockSeconds("25:00:00"), std::nullopt);
}

// How a text file's encoding is told, by the whole file: UTF-8 with a few bad bytes stays UTF-8,
// the bad bytes replaced and counted; a Windows-1252 file is read as one.
TEST(TextDecoding, AFewBadBytesInUtf8ReplacedWindows1252ReadAsItIs) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    // Bytes replaced by U+FFFD, which is EF BF BD in UTF-8. Neither a dropped byte order mark nor
    // a byte converted from Windows-1252 counts.
    size_t replaced;
  } cases[] = {
      {"UTF-8", "J\xC3\xB6rg;G\xC3\xA4vle", "J\xC3\xB6rg;G\xC3\xA4vle", 0},
      {"UTF-8 with one bad byte", "J\xC3\xB6rg;G\xC3\xA4vle;\xE9t\xC3\xA9",
       "J\xC3\xB6rg;G\xC3\xA4vle;\xEF\xBF\xBDt\xC3\xA9", 1},
      {"Windows-1252", "J\xF6rg;G\xE4vle", "J\xC3\xB6rg;G\xC3\xA4vle", 0},
      {"a byte order mark", "\xEF\xBB\xBFx", "x", 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a decoder that left the count unset would be
    // noticed.
    size_t replaced = 99;
    EXPECT_EQ(DecodeCsvText(c.bytes, &replaced), c.text) << c.what;
    EXPECT_EQ(replaced, c.replaced) << c.what;
  }
  // Read in pieces, with every sequence of the text somewhere across the border of two pieces:
  // the same text, from a file as from memory.
  const std::string path = ::testing::TempDir() + "vesk_decoded_text.csv";
  for (const Case& c : cases) {
    for (size_t shift = 0; shift < 4; ++shift) {
      // The text begins at offset 65533 to 65536, so its sequences slide across offset 65536. With
      // shift 1, the two bytes of the first letter beyond ASCII stand at 65535 and 65536. The case
      // with a byte order mark gets no such prefix, because the mark has to stand first to be one;
      // that holds at shift 0.
      const size_t prefix = (c.bytes.starts_with("\xEF\xBB\xBF") ? 0 : 65536 - 3) + shift;
      // The case stands twice, the second time far behind the first, so a bad byte has to be
      // counted in both places and the encoding must be the same for the whole text.
      const std::string bytes =
          std::string(prefix, 'a') + c.bytes + std::string(70000, 'b') + c.bytes;
      // The stream is a temporary and closes at the end of this statement, so the file is complete
      // before DecodedText opens it.
      std::ofstream(path, std::ios::binary) << bytes;
      for (const bool fromFile : {false, true}) {
        DecodedText text = fromFile ? DecodedText(path, "") : DecodedText(bytes);
        std::string whole, piece;
        // The second pass checks that Rewind starts the same text again from its beginning. The
        // step of the loop clears the collected text after each comparison; otherwise the second
        // pass would add to the first.
        for (int pass = 0; pass < 2; ++pass, text.Rewind(), whole.clear()) {
          while (text.Next(piece)) whole += piece;
          EXPECT_EQ(whole, DecodeCsvText(bytes)) << c.what << " shifted by " << shift;
          EXPECT_EQ(text.Percent(), 100);
        }
        // Twice the count of the case because the text holds it twice, not because it was read
        // twice: a second pass must not add to the number.
        EXPECT_EQ(text.Replaced(), 2 * c.replaced) << c.what;
      }
    }
  }
  std::filesystem::remove(path);
}

// Codes of any length survive every copy and move, in place or on the heap.
TEST(ControlCodeText, KeepsCodesOfAnyLength) {
  // Lengths 0, 2, 15, 16 and one well beyond, so that short and long codes both go through the
  // same steps.
  for (const std::string& code :
       {std::string(), std::string("31"), std::string(15, 'k'), std::string(16, 'l'),
        std::string("a control code far longer than any real one")}) {
    ControlCodeText text(code);
    EXPECT_EQ(text.View(), code);
    // The copy must have its own characters: it is compared after the original has been moved
    // away.
    ControlCodeText copy = text;
    ControlCodeText moved = std::move(text);
    EXPECT_EQ(copy.View(), code);
    EXPECT_EQ(moved.View(), code);
    EXPECT_TRUE(copy == moved);
    copy = ControlCodeText(std::string(40, 'x'));
    // Gives a new code to an object that already holds one, then moves it back, so both kinds of
    // assignment have to replace an existing value.
    moved = copy;
    copy = std::move(moved);
    EXPECT_EQ(std::string(copy), std::string(40, 'x'));
    // text was moved from above. Its old value is not relied on, but it must still take a new one.
    text = "31";
    EXPECT_EQ(text.View(), "31");
  }
}

// The punches are matched with the course from front to back, and a control without a match keeps
// its place without a time. Of two punches at 32, the first counts, 20 and not 25. With 32 at 20
// and 31 at 25, both cannot stand in course order; 31 is kept and 32 gets none, which gives "25 -
// 30".
TEST(CourseFitting, PunchesAreFittedToTheCourseInOrderByCode) {
  const std::vector<std::string> course = {"31", "32", "33"};
  struct Case {
    const char* what;
    std::vector<ImportedSplit> punches;
    const char* fitted;  // the times at 31 32 33, "-" for none
  } cases[] = {
      {"as the course", {{"31", 10}, {"32", 20}, {"33", 30}}, "10 20 30"},
      {"one too few", {{"31", 10}, {"33", 30}}, "10 - 30"},
      {"a double punch counts once", {{"31", 10}, {"32", 20}, {"32", 25}, {"33", 30}}, "10 20 30"},
      {"a control on no course", {{"31", 10}, {"99", 15}, {"32", 20}, {"33", 30}}, "10 20 30"},
      {"out of order", {{"32", 20}, {"31", 25}, {"33", 30}}, "25 - 30"},
      {"none", {{"98", 10}, {"99", 20}}, "- - -"},
  };
  for (const Case& c : cases) {
    std::string text;
    // The result has one entry per control of the course, no more and no fewer, so a missing or
    // surplus entry changes the text even when the times are right.
    for (const ImportedSplit& split : FitSplits(c.punches, course)) {
      text += (text.empty() ? "" : " ") + (split.Seconds ? std::to_string(*split.Seconds) : "-");
    }
    EXPECT_EQ(text, c.fitted) << c.what;
  }
}

// Each test gets a new fixture and so an empty system. Within a test the system stays the same,
// which lets a test look at what a second load replaces or leaves.
class TolerantLoad : public ::testing::Test {
 protected:
  bool Load(const std::string& text) {
    return system_->FileControl()->LoadLapFile("results.xml", VESK_FILETYPE_AUTODETECT,
                                               VESK_LOADMODE_NORMAL, text);
  }
  std::vector<std::string> Warnings() { return system_->FileControl()->LoadWarnings(); }
  std::shared_ptr<clsVeskSystem> system_ = clsVeskSystem::Create();
};

std::string Iof2(const std::string& classResults) {
  return "<?xml version=\"1.0\"?>\n<ResultList>\n<IOFVersion version=\"2.0.3\"/>\n" + classResults +
         "</ResultList>\n";
}

// An IOF 2.0.3 runner: name, status, running time and its splits "code=time" (time may be empty).
std::string Iof2Person(const std::string& name, const std::string& status, const std::string& time,
                       std::initializer_list<std::pair<const char*, const char*>> splits) {
  std::string text = "<PersonResult><Person><PersonName><Given>" + name +
                     "</Given></PersonName></Person>\n<Result><Time>" + time +
                     "</Time><CompetitorStatus value=\"" + status + "\"/>\n";
  for (const auto& [code, at] : splits) {
    // An empty time leaves the element out altogether, which differs from an element holding a
    // text that is no time.
    text += "<SplitTime><ControlCode>" + std::string(code) + "</ControlCode>" +
            (*at ? "<Time>" + std::string(at) + "</Time>" : std::string()) + "</SplitTime>\n";
  }
  return text + "</Result></PersonResult>\n";
}

TEST_F(TolerantLoad, IofValuesThatAreNoTimesCostOnlyThatValue) {
  ASSERT_TRUE(Load(Iof2("<ClassResult><ClassShortName>Men</ClassShortName>\n" +
                        Iof2Person("A", "OK", "5:00", {{"31", "1:00"}, {"32", "2:00"}}) +
                        Iof2Person("Daniel", "OK", "6:00", {{"31", "1:10"}, {"32", "-----"}}) +
                        Iof2Person("C", "Lost", "7:00", {{"31", "1:20"}, {"32", "2:20"}}) +
                        Iof2Person("D", "OK", "25:00:00", {{"31", "1:30"}, {"32", "2:30"}}) +
                        "</ClassResult>\n<ClassResult>\n" + Iof2Person("E", "OK", "3:00", {}) +
                        "</ClassResult>\n")))
      << system_->ErrorComment();
  // The finish leg runs from the last known punch: 6:00 - 1:10 = 4:50.
  EXPECT_EQ(LapsText(*RunnerNamed(*system_, "Men", "Daniel")), "0:01:10 + 0:04:50");
  // With a status the reader does not know, the time is kept and the place, the first field, stays
  // empty.
  EXPECT_EQ(RunnerText(*RunnerNamed(*system_, "Men", "C")), "|0:07:00||0|0||");
  // A running time of 25 hours leaves the runner without a result but in the class.
  EXPECT_EQ(RunnerNamed(*system_, "Men", "D")->Result(), "");
  // The made-up name counts classes by their position, and it can be used for lookups like any
  // other.
  EXPECT_EQ(RunnerNamed(*system_, "Class 2", "E")->Result(), "0:03:00");
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "line 13, Men, Daniel: split 2 \"-----\" is no time: no data",
                            "line 16, Men, C: unknown competitor status \"Lost\": the time without "
                            "a rank",
                            "line 21, Men, D: the time \"25:00:00\" is 24 hours or more: no data",
                            "line 26, Class 2: a class without a name: named \"Class 2\"",
                        }));
}

// A and B run 31 32 33 and settle the course. The other three have one control too few, one punch
// too many, and none that fits. Each must still end with four legs, three controls and the finish,
// because the analysis compares the legs of a class one by one.
TEST_F(TolerantLoad, RunnersOffTheCourseGetExactlyItsLegs) {
  ASSERT_TRUE(
      Load(Iof2("<ClassResult><ClassShortName>H</ClassShortName>\n" +
                Iof2Person("A", "OK", "4:00", {{"31", "1:00"}, {"32", "2:00"}, {"33", "3:00"}}) +
                Iof2Person("B", "OK", "4:10", {{"31", "1:00"}, {"32", "2:00"}, {"33", "3:00"}}) +
                Iof2Person("Short", "MisPunch", "4:20", {{"31", "1:00"}, {"33", "3:00"}}) +
                Iof2Person("Double", "OK", "4:30",
                           {{"31", "1:00"}, {"32", "2:00"}, {"32", "2:05"}, {"33", "3:00"}}) +
                Iof2Person("Lost", "MisPunch", "4:40", {{"98", "1:00"}, {"99", "2:00"}}) +
                "</ClassResult>\n")));
  // The course comes from the valid runs. Neither Double's four punches nor the two of Short and
  // Lost change its three controls.
  EXPECT_EQ(system_->ClassData("H")->ControlCount, 3);
  struct Case {
    const char* name;
    const char* laps;
  } cases[] = {
      {"Short", "0:01:00 + 0:02:00 0:01:20"},
      {"Double", "0:01:00 0:01:00 0:01:00 0:01:30"},
      {"Lost", "- - - -"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LapsText(*RunnerNamed(*system_, "H", c.name)), c.laps) << c.name;
  }
  EXPECT_EQ(RunnerNamed(*system_, "H", "Lost")->Result(), "MP");
  // A runner's warning gives the line where that runner begins, not the line of a single split,
  // since it concerns all the punches together.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "line 17, H, Short: punched 31 33 on the course 31 32 33: fitted to the course (1 "
                "control not punched)",
                "line 22, H, Double: punched 31 32 32 33 on the course 31 32 33: fitted to the "
                "course (1 punch left out)",
                "line 29, H, Lost: none of the punched controls (98 99) is on the course (31 32 "
                "33): no lap data",
            }));
  // The analysis takes every class of an import.
  const auto analyzer = system_->NewAnalyzer();
  // The name is enough to choose a class. Execute has to cope with Short's gap and with Lost, who
  // has no times at all.
  analyzer->AddClass("H");
  EXPECT_NO_THROW(analyzer->Execute());
}

// Valid runs are looked at first, and the others count only where there is no valid one. Among
// those that count, the most frequent row of codes wins; between rows equally frequent the longer
// does, so 31 32 33 beats a single 31 that came first. Without any split the course is empty.
TEST(CourseFitting, TheCourseIsWhatMostValidRunsFollow) {
  // The same time for each split will do, since only the codes and the status are compared.
  const auto runner = [](ImportedStatus status, std::vector<std::string> codes) {
    ImportedRunner read;
    read.Status = status;
    for (auto& code : codes) read.Splits.push_back({code, 1});
    return read;
  };
  using S = ImportedStatus;
  struct Case {
    const char* what;
    std::vector<ImportedRunner> runners;
    std::vector<std::string> course;
  } cases[] = {
      {"a single split first does not shorten the course",
       {runner(S::OK, {"31"}), runner(S::OK, {"31", "32", "33"})},
       {"31", "32", "33"}},
      {"mispunched runs do not outvote valid ones",
       {runner(S::MissingPunch, {"31", "33"}), runner(S::MissingPunch, {"31", "33"}),
        runner(S::OK, {"31", "32", "33"})},
       {"31", "32", "33"}},
      {"with no valid run, the most common",
       {runner(S::DidNotFinish, {"31"}), runner(S::MissingPunch, {"31", "32"}),
        runner(S::MissingPunch, {"31", "32"})},
       {"31", "32"}},
      {"no splits at all", {ImportedRunner()}, {}},
  };
  for (const Case& c : cases) {
    ImportedClass read;
    read.Runners = c.runners;
    EXPECT_EQ(ClassControlCodes(read), c.course) << c.what;
  }
}

// A relay becomes a class per leg, named after the class with "-1", "-2" and so on. In the first
// list the leg is written with each member. In the second it is missing, and the order of the
// members within the team stands for it.
TEST_F(TolerantLoad, RelaysOfIof2AndOfIof3WithoutLegs) {
  const std::string member = "<TeamMemberResult><Person><PersonName><Given>";
  ASSERT_TRUE(Load(Iof2(
      "<ClassResult><ClassShortName>R</ClassShortName>\n<TeamResult><TeamName>Team 1</TeamName>"
      "<BibNumber>7</BibNumber>\n" +
      member + "A</Given></PersonName></Person><Time>10:00</Time>" +
      "<CompetitorStatus value=\"OK\"/><Leg>1</Leg></TeamMemberResult>\n" + member +
      "B</Given></PersonName></Person><Time>11:00</Time>" +
      "<CompetitorStatus value=\"OK\"/><Leg>2</Leg></TeamMemberResult>\n</TeamResult>"
      "</ClassResult>\n")))
      << system_->ErrorComment();
  ASSERT_EQ(system_->ClassCount(), 2);
  // Club and start number come from the team, as the member has neither of them.
  EXPECT_EQ(RunnerText(*RunnerNamed(*system_, "R-2", "B")), "|0:11:00|Team 1|7|0||");

  const std::string iof3Member =
      "<TeamMemberResult><Person><Name><Given>%</Given></Name></Person><Result><Time>600</Time>"
      "<Status>OK</Status></Result></TeamMemberResult>\n";
  std::string team = "<TeamResult><Name>T</Name>\n";
  for (const char* name : {"First", "Second", "Third"}) {
    // A new copy for each name, because replace changes the string it is called on and the pattern
    // is needed again with its "%".
    std::string text = iof3Member;
    team += text.replace(text.find('%'), 1, name);
  }
  ASSERT_TRUE(
      Load("<?xml version=\"1.0\"?>\n<ResultList xmlns=\"http://www.orienteering.org/"
           "datastandard/3.0\" iofVersion=\"3.0\">\n<ClassResult><Class><Name>R</Name>"
           "</Class>\n" +
           team + "</TeamResult></ClassResult></ResultList>\n"))
      << system_->ErrorComment();
  // Three classes and not five: the second load takes the place of the first.
  ASSERT_EQ(system_->ClassCount(), 3);
  EXPECT_EQ(system_->ClassData("R-3")->LapData(1)->RunnerName, "Third");
}

// Teams 1 and 3 run 31 32 34 and team 2 runs 31 33 34, so just 31 and 34 are common. The middle
// control drops out and its two legs become one that all three teams can be compared on.
TEST_F(TolerantLoad, ForkedLegsAreComparedAtTheCommonControls) {
  std::string teams;
  const char* variants[][3] = {{"31", "32", "34"}, {"31", "33", "34"}, {"31", "32", "34"}};
  // Team t is t seconds behind at each control and at the finish, so each has its own times: team
  // 2 has 101, 201 and 301, then 401.
  for (int t = 0; t < 3; ++t) {
    teams += "<TeamResult><Name>T" + std::to_string(t + 1) +
             "</Name><TeamMemberResult><Person><Name><Given>R" + std::to_string(t + 1) +
             "</Given></Name></Person><Result><Leg>1</Leg><Time>" + std::to_string(400 + t) +
             "</Time><Status>OK</Status>";
    for (int c = 0; c < 3; ++c) {
      teams += "<SplitTime><ControlCode>" + std::string(variants[t][c]) + "</ControlCode><Time>" +
               std::to_string(100 * (c + 1) + t) + "</Time></SplitTime>";
    }
    teams += "</Result></TeamMemberResult></TeamResult>\n";
  }
  ASSERT_TRUE(
      Load("<?xml version=\"1.0\"?>\n<ResultList xmlns=\"http://www.orienteering.org/"
           "datastandard/3.0\" iofVersion=\"3.0\">\n<ClassResult><Class><Name>R</Name>"
           "</Class>\n" +
           teams + "</ClassResult></ResultList>\n"))
      << system_->ErrorComment();
  EXPECT_EQ(system_->ClassData("R-1")->ControlCount, 2);
  EXPECT_EQ(system_->ClassData("R-1")->ComparisonNote,
            "forked: 2 variants, compared at the 2 common controls");
  // Of 101, 201 and 301, the middle one at control 33 is dropped. That leaves 101 = 1:41, 301 -
  // 101 = 200 = 3:20 and, to the finish, 401 - 301 = 100 = 1:40.
  EXPECT_EQ(LapsText(*RunnerNamed(*system_, "R-1", "R2")), "0:01:41 0:03:20 0:01:40");
  // The note concerns the class as a whole, so its warning names the class and no line. It is the
  // same text as the ComparisonNote.
  EXPECT_EQ(
      Warnings(),
      (std::vector<std::string>{"R-1: forked: 2 variants, compared at the 2 common controls"}));
}

TEST_F(TolerantLoad, FilesThatCannotBeReadAreRefusedWithTheirReason) {
  // The race is set before the load because the reader picks it while reading. A list of a single
  // race has no second one, and it is refused rather than read as race 1.
  system_->FileControl()->SetImportRace(2);
  EXPECT_FALSE(Load(Iof2("<ClassResult><ClassShortName>H</ClassShortName>\n" +
                         Iof2Person("A", "OK", "5:00", {}) + "</ClassResult>\n")));
  EXPECT_EQ(system_->ErrorComment(),
            "Cannot open the file\r\nresults.xml: line 2: the list has no race 2 (it holds one "
            "race)");
  // Called without a text, so the file is opened from disk. The reason after the path is the
  // system's own.
  EXPECT_FALSE(system_->FileControl()->LoadLapFile("/nonexistent/results.csv"));
  EXPECT_EQ(
      system_->ErrorComment(),
      "Cannot open the file\r\ncannot open /nonexistent/results.csv: No such file or directory");
}

// A course without runners gives a class without runners; its analysis once ranked an empty list
// through a null pointer.
TEST_F(TolerantLoad, AClassWithoutRunnersIsAnalysed) {
  // The row of controls is there, so the page is recognised and the course is known, though the
  // heading counts no runner and none follows.
  ASSERT_TRUE(system_->FileControl()->LoadLapFile(
      "results.htm", VESK_FILETYPE_AUTODETECT, VESK_LOADMODE_NORMAL,
      "<html><body><pre>Pl     Name                       Time\n\n"
      "Orange  (0)             2.900 km  110 m   2 C\n"
      "                                             1(108)   2(114)        F\n"
      "</pre></body></html>\n"))
      << system_->ErrorComment();
  ASSERT_EQ(system_->ClassCount(), 1);
  EXPECT_EQ(system_->ClassData(1)->LapCount(), 0);
  const auto analyzer = system_->NewAnalyzer();
  // By number this time, where the other test chooses the class by name.
  analyzer->AddClass(1);
  EXPECT_NO_THROW(analyzer->Execute());
  // Follows Execute on the same analyzer, and must get through an empty class as well.
  EXPECT_NO_THROW(analyzer->ExtraAnalyze());
}

// A file beyond what the object model holds is an ordinary failed load: the message says the limit,
// and the system stays as it was.
TEST_F(TolerantLoad, FilesBeyondTheLimitsOfTheDataModelChangeNothing) {
  // Something has to be loaded first, or there would be nothing to show that the failed load left
  // the system alone.
  ASSERT_TRUE(Load(Iof2("<ClassResult><ClassShortName>Kept</ClassShortName>\n" +
                        Iof2Person("K", "OK", "5:00", {}) + "</ClassResult>\n")));
  std::string splits;
  // One split more than the 9999 a course may hold. The times rise from 1 to 10000 seconds and
  // stay below the running time of 20000, so the number of controls is the one fault.
  for (int i = 1; i <= 10000; ++i) {
    splits += "<SplitTime><ControlCode>" + std::to_string(30 + i) + "</ControlCode><Time>" +
              std::to_string(i) + "</Time></SplitTime>";
  }
  EXPECT_FALSE(
      Load("<?xml version=\"1.0\"?>\n<ResultList xmlns=\"http://www.orienteering.org/"
           "datastandard/3.0\" iofVersion=\"3.0\">\n<ClassResult><Class><Name>H</Name>"
           "</Class>\n<PersonResult><Result><Time>20000</Time>" +
           splits + "</Result></PersonResult></ClassResult></ResultList>\n"));
  EXPECT_EQ(system_->ErrorComment(),
            "Cannot open the file\r\nresults.xml: line 4: class H: a course of 10000 controls; a "
            "course holds at most 9999");
  // A reader that emptied the system, or added class H before it checked the limit, would fail
  // here.
  ASSERT_EQ(system_->ClassCount(), 1);
  EXPECT_EQ(system_->ClassData(1)->ClassName(), "Kept");
}

// Every runner's values of a real file, imported directly and through the lap data file saved from
// the import: the same numbers, bit for bit, so that the analysis of both agrees.
TEST(ImportAndLapFile, GiveTheVeryValues) {
  // The process number keeps test runs going on at the same time from writing into the same
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vesk-import-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(ImportDataPath(""))) {
    const std::string name = entry.path().filename().string();
    // Files without an underscore, such as ResultList2.xml, are passed over; a real file added
    // without one would go untested.
    if (name.find('_') == std::string::npos) continue;  // the real files are named by their source
    const auto imported = LoadedSystem(entry.path().string());
    const std::string saved = (folder / (name + ".tvx")).string();
    // Saving may not fail: the reload below reads what was written here.
    ASSERT_TRUE(imported->FileControl()->SaveLapFile(saved)) << name;
    const auto reloaded = LoadedSystem(saved);
    ASSERT_EQ(reloaded->ClassCount(), imported->ClassCount()) << name;
    for (int32_t c = 1; c <= imported->ClassCount(); ++c) {
      const auto a = imported->ClassData(c);
      // Looked up by name and not by number, so the comparison does not depend on the order of the
      // classes after the reload.
      const auto b = reloaded->ClassData(a->ClassName());
      ASSERT_TRUE(b) << name << " " << a->ClassName();
      ASSERT_EQ(a->LapCount(), b->LapCount()) << name;
      // Runners of equal results may stand in another order after the reload.
      std::multimap<std::string, std::shared_ptr<clsVeskRunnerData>> reloadedRunners;
      // A multimap, because two runners of a class may bear the same name; a map would keep just
      // one of them. The equal number of runners was asserted above.
      for (int32_t r = 1; r <= b->LapCount(); ++r) {
        reloadedRunners.emplace(b->LapData(r)->RunnerName, b->LapData(r));
      }
      for (int32_t r = 1; r <= a->LapCount(); ++r) {
        const auto x = a->LapData(r);
        const auto found = reloadedRunners.find(x->RunnerName);
        ASSERT_NE(found, reloadedRunners.end()) << name << " " << x->RunnerName;
        const auto y = found->second;
        // Takes the runner out once matched, so a second one of the same name gets the other entry
        // and none is compared twice. y holds the runner on its own, so erasing the entry does not
        // harm it.
        reloadedRunners.erase(found);
        EXPECT_EQ(x->StartTime, y->StartTime) << name << " " << x->RunnerName;
        EXPECT_EQ(x->Result(), y->Result()) << name << " " << x->RunnerName;
        // Asserted, since the loop reads each leg number from both runners. Together with the
        // exact comparison below, it lets no rounding by the saved file pass.
        ASSERT_EQ(x->LegCount(), y->LegCount()) << name << " " << x->RunnerName;
        for (int32_t leg = 1; leg <= x->LegCount(); ++leg) {
          EXPECT_EQ(x->LapTime(leg), y->LapTime(leg)) << name << " " << x->RunnerName << " " << leg;
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vesk
