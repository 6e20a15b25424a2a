// VeskConvert from its command line: conversions to both kinds of output, and failures that end
// with exit status 1 and one line that says why.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vesk/VeskSystem.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/convert/Convert.h"

namespace vesk {
namespace {

// Runs the converter inside the test program: an argument list goes to RunConvert with two string
// streams, and the tests judge the returned status, the text in the streams and the files left in
// a scratch folder. Input comes from the import test data or is written on the spot, and output
// goes to paths in that folder, which exists only between SetUp and TearDown. Both streams are
// emptied before a run, so their text belongs to the latest one and has to be checked or copied
// before the next.
class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time out of each other's folder.
    // Tests within one program share the path in turn, each starting empty because TearDown
    // removed what the last one left.
    folder_ =
        std::filesystem::temp_directory_path() / ("vesk-convert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  int Run(std::vector<std::string> arguments) {
    // Without this a search for a message could succeed on text left by an earlier run in the same
    // test.
    out_.str("");
    err_.str("");
    return RunConvert(arguments, out_, err_);
  }
  std::string In(const std::string& name) { return std::string(VESK_IMPORT_DATA) + "/" + name; }
  std::string Out(const std::string& name) { return (folder_ / name).string(); }

  std::filesystem::path folder_;
  std::ostringstream out_, err_;
};

TEST_F(ConvertTest, WritesLapDataFilesAndIofResultLists) {
  ASSERT_EQ(Run({In("oe-csv_semicolon_german-headers_648runners.csv"), Out("e.tvx")}), 0)
      << err_.str();
  // Progress goes to the error stream, so a run that succeeds does not leave it empty.
  EXPECT_NE(err_.str().find("reading 100%"), std::string::npos) << err_.str();
  // The input is the output of the run before, so the class count checked below has passed through
  // both formats.
  ASSERT_EQ(Run({Out("e.tvx"), Out("e.xml")}), 0) << err_.str();
  ASSERT_EQ(Run({"--race", "2", In("ResultList3.xml"), Out("race2.tvx")}), 0) << err_.str();

  const auto fromXml = clsVeskSystem::Create();
  ASSERT_TRUE(fromXml->FileControl()->LoadLapFile(Out("e.xml")));
  EXPECT_EQ(fromXml->ClassCount(), 35);
  const auto race2 = clsVeskSystem::Create();
  ASSERT_TRUE(race2->FileControl()->LoadLapFile(Out("race2.tvx")));
  EXPECT_EQ(race2->ClassData(1)->LapData(1)->Result(), "0:50:00");
}

TEST_F(ConvertTest, FailuresSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    // A fragment that must occur somewhere in the error text; the wording around it is left free.
    const char* message;
  } cases[] = {
      {{}, "give IN and OUT"},
      {{"a.csv"}, "give IN and OUT"},
      {{"--bogus", "a.csv", "b.tvx"}, "unknown option --bogus"},
      {{"--race", "0", "a.csv", "b.tvx"}, "--race needs a race number from 1 up"},
      {{"--race"}, "--race needs a race number"},
      {{"a.csv", "b.htm"}, "must end in .tvx or .xml"},
      {{"/nonexistent/a.csv", "b.tvx"},
       "VeskConvert: cannot open /nonexistent/a.csv: No such file or directory\n"},
      {{"--check"}, "--check takes IN alone"},
      {{"same.tvx", "same.tvx"}, "same.tvx: OUT is IN"},
      {{"--check", "a.csv", "b.tvx"}, "--check takes IN alone"},
  };
  // Names such as a.csv stand for no file made here. The messages expected for them are about the
  // arguments, so those checks have to come before the input is opened, or "cannot open" would be
  // reported instead.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), 1) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  // The input is readable here, so the failure comes from the output side and the message has to
  // name that path.
  EXPECT_EQ(Run({In("ResultList1.xml"), "/nonexistent/out.xml"}), 1);
  EXPECT_NE(err_.str().find("/nonexistent/out.xml"), std::string::npos) << err_.str();
  // The option is also taken with its value joined by an equals sign.
  EXPECT_EQ(Run({"--race=3", In("ResultList3.xml"), Out("x.tvx")}), 1);
  EXPECT_NE(err_.str().find("no race 3"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Out("x.tvx")));
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("Usage: VeskConvert"), std::string::npos);
  EXPECT_EQ(Run({"--version"}), 0);
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // text begins.
  EXPECT_EQ(out_.str().rfind("VeskConvert ", 0), 0u) << out_.str();
  // Usage errors and failed loads take the form every program of the system gives them.
  EXPECT_EQ(Run({"--bogus"}), 1);
  EXPECT_EQ(err_.str(), "VeskConvert: unknown option --bogus (see --help)\n");
  const std::string notes = Out("notes.txt");
  // The unnamed stream closes at the end of the statement, so the words are on disk before the
  // converter reads them.
  std::ofstream(notes) << "just words\n";
  EXPECT_EQ(Run({notes, Out("n.tvx")}), 1);
  // The text is compared only up to the opening of the list, so a change in the formats listed
  // does not break the test.
  EXPECT_EQ(err_.str().rfind("VeskConvert: " + notes + ": Unknown format (Files read: ", 0), 0u)
      << err_.str();
}

// --courses fills in the length and climb a class lacks from its course in a course data file,
// so that the file written carries them; a course data file that cannot be read writes nothing.
TEST_F(ConvertTest, CoursesGiveTheClassesTheirLengthAndClimb) {
  // H21 has neither length nor climb here, so the values found later can come only from the course
  // data. The course is number 1 in this file and "Long" in the other; what the two share is the
  // controls 31 and 32.
  const std::string event = Out("event.tvx");
  std::ofstream(event) << R"(<?xml version="1.0" encoding="UTF-8"?>
<tolvaro version="2.00" type="application/x-tolvaro2">
<event name="E" date="2024/05/01"/>
<classes>
<class name="H21" controls="2" course="1">
<runner name="Anna Alm" result="0:20:00"><leg index="1" laptime="0:05:00"/><leg index="2" laptime="0:06:00"/><leg index="3" laptime="0:09:00"/></runner>
</class>
</classes>
<courses><course number="1" controls="2"><control index="1" unit-number="31"/><control index="2" unit-number="32"/></course></courses>
</tolvaro>
)";
  const std::string courses = Out("courses.xml");
  std::ofstream(courses) << R"(<?xml version="1.0" encoding="UTF-8"?>
<CourseData xmlns="http://www.orienteering.org/datastandard/3.0" iofVersion="3.0">
  <Event><Name>E</Name></Event>
  <RaceCourseData>
    <Course>
      <Name>Long</Name>
      <Length>4650</Length>
      <Climb>140</Climb>
      <CourseControl type="Start"><Control>S</Control></CourseControl>
      <CourseControl type="Control"><Control>31</Control></CourseControl>
      <CourseControl type="Control"><Control>32</Control></CourseControl>
      <CourseControl type="Finish"><Control>F</Control></CourseControl>
    </Course>
  </RaceCourseData>
</CourseData>
)";
  ASSERT_EQ(Run({"--courses", courses, event, Out("e.xml")}), 0) << err_.str();
  // The course data gives one length for the whole course and none for single legs, hence 1 course
  // found but 0 with every leg's length.
  EXPECT_NE(err_.str().find("VeskConvert: " + courses +
                            ": 1 of 1 courses found, 0 with the length of every leg\n"),
            std::string::npos)
      << err_.str();
  std::ifstream written(Out("e.xml"));
  const std::string xml((std::istreambuf_iterator<char>(written)),
                        std::istreambuf_iterator<char>());
  EXPECT_NE(xml.find("<Length>4650</Length>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Climb>140</Climb>"), std::string::npos) << xml;
  // The same option in its joined form and with the other output format, checked by loading the
  // file back instead of searching its text.
  ASSERT_EQ(Run({"--courses=" + courses, event, Out("e2.tvx")}), 0) << err_.str();
  const auto read = clsVeskSystem::Create();
  ASSERT_TRUE(read->FileControl()->LoadLapFile(Out("e2.tvx")));
  EXPECT_EQ(read->ClassData("H21")->Length, 4650);
  EXPECT_EQ(read->ClassData("H21")->Climb, 140);

  std::ofstream(Out("broken.xml")) << "<?xml version=\"1.0\"?>\n<CourseData>\n<RaceCourseData>";
  EXPECT_EQ(Run({"--courses", Out("broken.xml"), event, Out("no.xml")}), 1);
  EXPECT_EQ(err_.str().rfind("VeskConvert: " + Out("broken.xml") + ": line 3", 0), 0u)
      << err_.str();
  const std::string refused = err_.str();
  // One line break means the refusal is the only line: no progress and no second message beside
  // it.
  EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 1) << refused;
  EXPECT_FALSE(std::filesystem::exists(Out("no.xml")));
  // As the last argument the option has no value left to take.
  EXPECT_EQ(Run({event, Out("no.xml"), "--courses"}), 1);
  EXPECT_NE(err_.str().find("--courses needs a file"), std::string::npos) << err_.str();
}

// The file doctor: every repair on the error stream, a summary on the output stream, nothing
// written.
TEST_F(ConvertTest, CheckListsTheRepairsAndWritesNothing) {
  const std::string file = Out("doubtful.xml");
  {
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<ResultList>\n<ClassResult>"
                           "<ClassShortName>H</ClassShortName>\n<PersonResult><Person><PersonName>"
                           "<Given>A</Given></PersonName></Person>\n<Result><Time>-----</Time>"
                           "</Result></PersonResult></ClassResult></ResultList>\n";
  }
  // A repair is a warning and not a failure, so the status stays 0.
  ASSERT_EQ(Run({"--check", file}), 0) << err_.str();
  EXPECT_EQ(out_.str(), file + ": 1 class, 1 runner, 1 warning\n");
  EXPECT_NE(err_.str().find("VeskConvert: " + file +
                            ": line 5, H, A: the time \"-----\" is no time: no data\n"),
            std::string::npos)
      << err_.str();
  // The one entry is the checked file itself; anything written to the folder would raise the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(Run({"--check", In("ResultList1.xml")}), 0);
  // The counts take their plural here, "2 classes, 3 runners", where the file above had "1 class,
  // 1 runner".
  EXPECT_EQ(out_.str(), In("ResultList1.xml") + ": 2 classes, 3 runners, 1 warning\n");
  EXPECT_EQ(Run({"--check", Out("missing.xml")}), 1);
}

}  // namespace
}  // namespace vesk
