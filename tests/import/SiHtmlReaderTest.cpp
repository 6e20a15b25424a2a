// The HTML split lists of SportIdent's software: the preformatted list OE2002 wrote for a real
// event, checked against figures worked out by hand from the file (its own leg times), the two
// table layouts, what faults in a list cost, and which pages are taken for such a list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "import/ImportTestUtil.h"
#include "import/OeCsvReader.h"
#include "import/SiHtmlReader.h"

namespace vesk {
namespace {

// Three tests read this file: the values, the warnings, and the cut-off texts of the last test.
// The first two hold names, counts and even a line number (101) of it, so an edit to the file
// means working the figures out again.
constexpr const char* kLesnesAbbey =
    "si-html-splits_OE2002_Lesnes-Abbey_2002-10-13_missing-punches.html";

// Opened as binary so that line ends and bytes above 127 reach the decoder as they stand in the
// file. A file that cannot be opened gives an empty text here, not a failure; the caller's own
// expectations have to notice.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Loads a text held in memory through the same entry a file takes, type detection included, so a
// text that is not recognised as a split list fails here as well as one that cannot be read.
std::shared_ptr<clsVeskSystem> LoadedText(const std::string& text,
                                          std::vector<std::string>* warnings = nullptr) {
  auto system = clsVeskSystem::Create();
  // The fourth argument is the content; "splits.html" only serves as its name.
  if (!system->FileControl()->LoadLapFile("splits.html", VESK_FILETYPE_AUTODETECT,
                                          VESK_LOADMODE_NORMAL, text)) {
    // ADD_FAILURE marks the test as failed but does not leave the function, so the caller still
    // gets a system, possibly without classes. That is why the tests assert the class count before
    // they look up a class or runner.
    ADD_FAILURE() << system->ErrorComment();
  }
  if (warnings) *warnings = system->FileControl()->LoadWarnings();
  return system;
}

TEST(SiHtmlRealFile, Oe2002PreformattedListWithMissingPunches) {
  const auto system = LoadedSystem(ImportDataPath(kLesnesAbbey));
  EXPECT_EQ(system->EventData()->EventName,
            "Lesnes Abbey Wood & Bostall Heath - Sun 13th Oct 2002");
  // In the order of the file, since entry i is compared with ClassData(i + 1), which counts from
  // 1. Length and climb are in metres, while the headings give the length in kilometres.
  struct ClassCase {
    const char* name;
    int32_t runners, controls, length, climb;
  } classes[] = {
      {"White", 4, 9, 1400, 45},   {"Yellow", 3, 9, 2000, 60},         {"Orange", 7, 11, 2900, 110},
      {"Red", 2, 15, 4100, 155},   {"Light Green", 13, 12, 3400, 155}, {"Green", 18, 14, 4800, 170},
      {"Blue", 24, 17, 6400, 260}, {"Brown", 16, 23, 8600, 360},
  };
  // An assertion, not an expectation: the loop below asks for eight classes by number and uses
  // each without a check.
  ASSERT_EQ(system->ClassCount(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    const ClassCase& c = classes[i];
    const auto read = system->ClassData(i + 1);
    EXPECT_EQ(read->ClassName(), c.name);
    EXPECT_EQ(read->LapCount(), c.runners) << c.name;
    EXPECT_EQ(read->ControlCount, c.controls) << c.name;
    EXPECT_EQ(read->Length, c.length) << c.name;
    EXPECT_EQ(read->Climb, c.climb) << c.name;
  }
  // Counted over the whole event, so that a runner wrongly given or denied "MP" shows even when no
  // line below names that runner. The comparison adds 1 or 0.
  int32_t missingPunches = 0;
  for (int32_t i = 1; i <= system->ClassCount(); ++i) {
    const auto record = system->ClassData(i);
    for (int32_t r = 1; r <= record->LapCount(); ++r) {
      missingPunches += record->LapData(r)->Result() == "MP";
    }
  }
  EXPECT_EQ(missingPunches, 14);
  // The third string starts with place, result and club; the fourth holds the leg times, one per
  // control and one to the finish. "+" is a leg without a time that a later time follows, and that
  // later leg then runs from the last known punch. "-" means that no time follows at all. Robin
  // Barris shows the first: 16:17 at control 4, nothing at 5, 22:42 at 6, so control 6 gets
  // 0:06:25 for both legs. Ruth Parkinson's ten legs add up to her result, 25:55.
  ExpectRunners(
      *system,
      {{"White", "Ruth Parkinson", "1|0:25:55|SAX|0|0||",
        "0:01:16 0:02:13 0:02:23 0:04:25 0:01:50 0:05:06 0:01:56 0:03:59 0:02:01 0:00:46"},
       // Missing punches ("-----") with later times are skipped; the punches off the course
       // after the finish column (41:35 at 104, 48:43 at 102) are left out.
       {"Orange", "Peter Fry", "|MP|GO|0|0||",
        "0:01:36 0:02:11 0:02:20 0:06:09 0:10:03 0:02:04 0:04:06 + + 0:15:17 + 0:26:02"},
       // A long course wraps: controls 15 and the finish stand on a second pair of lines.
       {"Red", "Alison Gourd", "1|1:14:21|CROC|0|0||",
        "0:01:59 0:04:12 0:09:57 0:03:22 0:09:41 0:02:13 0:02:53 0:03:30 0:02:26 0:02:51 "
        "0:04:05 0:05:47 0:15:27 0:02:10 0:02:42 0:01:06"},
       {"Light Green", "Paul Oates & C Sanders", "6|1:04:41|CROC|0|0||",
        "0:02:37 0:02:42 0:05:05 0:06:39 0:09:28 0:05:32 0:04:43 0:07:34 0:04:19 0:03:34 "
        "0:05:36 0:05:02 0:01:50"},
       // Clock times at the first five controls, after the finish (1:02:33): no data.
       {"Light Green", "Jeremy Oakenfull", "|MP|ULOC|0|0||",
        "+ + + + + 0:02:30 0:06:30 + 0:33:52 0:03:27 0:06:17 0:06:55 0:03:02"},
       // "0.00" at control 130, whose station gave no times.
       {"Green", "Robin Barris", "3|0:55:40|HH|0|0||",
        "0:06:25 0:03:00 0:02:08 0:04:44 + 0:06:25 0:02:38 0:06:26 0:07:15 0:05:11 0:02:31 "
        "0:01:54 0:02:51 0:02:56 0:01:16"},
       // No finish time: nothing after the last punch.
       {"Blue", "D Kingdon", "|MP|SAX|0|0||",
        "0:05:49 0:01:59 0:02:29 0:05:50 0:03:38 0:19:05 0:07:25 0:01:49 0:03:10 0:02:21 - - - "
        "- - - - -"},
       {"Brown", "Charlie Whethan", "|MP|SLOW|0|0||",
        "0:02:48 0:05:32 0:02:22 0:09:35 0:02:20 0:01:30 0:21:50 + 0:20:23 + + + + + + + + + + + "
        "+ + + 0:11:51"}});
}

// Calls the reader directly instead of loading a system, because the warnings are wanted as
// records and the runners with the line they were read from. Each warning must be of one of the
// two kinds counted here; a third kind fails with its text.
TEST(SiHtmlRealFile, WarningsNameEveryValueLeftOut) {
  // ReadSiHtml takes decoded text, so the bytes of the file go through DecodeCsvText first.
  const ImportedEvent event =
      ReadSiHtml(DecodeCsvText(FileText(ImportDataPath(kLesnesAbbey))), nullptr);
  int32_t noTime = 0, afterFinish = 0;
  for (const ImportWarning& warning : event.Warnings) {
    const std::string text = FormatImportWarning(warning);
    if (text.ends_with("\"0.00\" is no time: no data")) {
      ++noTime;
    } else if (text.find("is after the finish at") != std::string::npos) {
      ++afterFinish;
    } else {
      ADD_FAILURE() << text;
    }
  }
  EXPECT_EQ(noTime, 28);
  // Four runners with the same five clock times.
  EXPECT_EQ(afterFinish, 20);
  // front() of an empty vector is undefined behaviour, so the test has to stop here if there are
  // no warnings.
  ASSERT_FALSE(event.Warnings.empty());
  EXPECT_EQ(FormatImportWarning(event.Warnings.front()),
            "line 101, Light Green, Jeremy Oakenfull: split 1 \"11:08:54\" is after the finish at "
            "1:02:33: no data");
  // These indexes count from 0: the fifth class, Light Green, and its tenth runner. The line kept
  // with the runner is the one that the warning above names.
  EXPECT_EQ(event.Classes[4].Runners[9].Line, 101);
}

// A list of the preformatted layout in the columns OE2002 writes: place, name and result, then a
// column of 9 characters per control. Cells are right-aligned as the writer aligns them.
std::string PreRow(const std::string& place, const std::string& name, const std::string& result,
                   std::initializer_list<std::string> cells) {
  // Pads but never cuts. The comparison comes before the subtraction because the sizes are
  // unsigned: for a text longer than the width, the difference would wrap round to a huge count of
  // blanks.
  const auto left = [](const std::string& text, size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
  };
  const auto right = [](const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
  };
  // Six, one, 22, one and eight characters put 38 columns before the first control, so its cell
  // fills columns 39 to 47 and "3:05" ends at column 47. Empty arguments still take their width,
  // which is what puts the row of controls and the leg times under the same columns. A place, name
  // or result longer than its field would push all later cells to the right.
  std::string line = left(place, 6) + " " + left(name, 22) + " " + right(result, 8);
  for (const std::string& cell : cells) line += right(cell, 9);
  return line + "\n";
}

// The course "Short" of three controls; its heading is line 2 and its first runner's line 5.
std::string ShortCourse(const std::string& heading, const std::string& runners) {
  return "<html><head><title>Club Night - SPORTident results</title></head><body><pre>\n" +
         heading + "\n" + PreRow("", "", "", {"1(101)", "2(102)", "3(103)", "F"}) + "\n" + runners +
         "</pre></body></html>\n";
}

// The counts in the heading are checked against the list, so this one fits exactly two runners and
// three controls. Tests with another number of runners bring their own heading, or they would get
// a warning more.
const std::string kShortHeading = "Short  (2)               2.100 km  35 m   3 C";
// The upper line holds the times since the start, the lower one the club and the leg times, which
// are their differences: 9:40 - 3:05 = 6:35, 18:02 - 9:40 = 8:22, 20:10 - 18:02 = 2:08.
const std::string kAnn = PreRow("1", "Ann Smith", "20:10", {"3:05", "9:40", "18:02", "20:10"}) +
                         PreRow("", "SAX", "", {"3:05", "6:35", "8:22", "2:08"});
// Bob follows Ann in the cases below and stays sound, so his result shows that reading went on
// after the fault.
const std::string kBob = PreRow("2", "Bob Jones", "25:00", {"4:00", "12:00", "21:30", "25:00"}) +
                         PreRow("", "HH", "", {"4:00", "8:00", "9:30", "3:30"});

TEST(SiHtmlPreText, FaultsCostTheValueOrTheRunner) {
  struct Case {
    const char* what;
    std::string heading, runners;
    std::vector<std::string> warnings;
    const char* annsLaps;  // "" when Ann is not read
  } cases[] = {
      {"a sound list", kShortHeading, kAnn + kBob, {}, "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"a split that is no time",
       kShortHeading,
       PreRow("1", "Ann Smith", "20:10", {"3:05", "1x:40", "18:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: split 2 \"1x:40\" is no time: no data"},
       "0:03:05 + 0:14:57 0:02:08"},
      {"a split of a day",
       kShortHeading,
       PreRow("1", "Ann Smith", "20:10", {"3:05", "25:00:00", "18:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: split 2 \"25:00:00\" is 24 hours or more: no data"},
       "0:03:05 + 0:14:57 0:02:08"},
      {"a split out of order",
       kShortHeading,
       PreRow("1", "Ann Smith", "20:10", {"3:05", "19:40", "18:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: split 2 \"19:40\" is out of order with the other splits: no "
        "data"},
       "0:03:05 + 0:14:57 0:02:08"},
      {"a split after the finish",
       kShortHeading,
       PreRow("1", "Ann Smith", "20:10", {"3:05", "9:40", "21:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: split 3 \"21:02\" is after the finish at 20:10: no data"},
       "0:03:05 0:06:35 + 0:10:30"},
      {"two times in one column",
       kShortHeading,
       PreRow("1", "Ann Smith", "20:10", {"3:05", "1 9:40", "18:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: \"1\" shares a control's column with another time: left out"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"a result that is no time",
       kShortHeading,
       PreRow("1", "Ann Smith", "2x:10", {"3:05", "9:40", "18:02", "20:10"}) + "\n" + kBob,
       {"line 5, Short, Ann Smith: time \"2x:10\" is no time: the finish split is taken"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"a runner without a name",
       "Short  (3)               2.100 km  35 m   3 C",
       kAnn + kBob + PreRow("3", "", "30:00", {"5:00", "15:00", "25:00", "30:00"}) + "\n",
       {"line 9, Short: a runner without a name: left out"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"a line of text among the runners",
       kShortHeading,
       kAnn + "Provisional results\n" + kBob,
       {"line 7, Short: \"Provisional results\" is no runner's line: left out"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"times without a runner",
       kShortHeading,
       kAnn + "\n" + PreRow("", "", "", {"4:00", "12:00"}) + kBob,
       {"line 8, Short: times without a runner: left out"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
      {"a heading that counts otherwise",
       "Short  (3)               2.100 km  35 m   4 C",
       kAnn + kBob,
       {"line 2, Short: the heading lists 3 runners; the list holds 2",
        "line 2, Short: the heading lists 4 controls; the row of controls has 3"},
       "0:03:05 0:06:35 0:08:22 0:02:08"},
  };
  // Each case loads into a system of its own, so no warning or runner carries over to the next.
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const auto system = LoadedText(ShortCourse(c.heading, c.runners), &warnings);
    // The whole list is compared, order included: a warning too many fails just as a missing one
    // does.
    EXPECT_EQ(warnings, c.warnings) << c.what;
    // The next lines use the runners found without a check, so a list that gave no class has to
    // stop the test here.
    ASSERT_EQ(system->ClassCount(), 1) << c.what;
    EXPECT_EQ(LapsText(*RunnerNamed(*system, "Short", "Ann Smith")), c.annsLaps) << c.what;
    // Bob's time must come through whatever the fault before, beside or after him.
    EXPECT_EQ(RunnerNamed(*system, "Short", "Bob Jones")->Result(), "0:25:00") << c.what;
  }
}

TEST(SiHtmlPreText, MarkupAndEntitiesTakeNoColumns) {
  // The row is built with plain text and the markup put in afterwards. Otherwise PreRow would
  // count the markup as part of the cell's width and pad too little.
  std::string ann = PreRow("1", "Ann & Co", "20:10", {"3:05", "9:40", "18:02", "20:10"});
  // Four characters more in the source, none more on the page. If the reader counted them, the
  // cells after the name would move four columns to the right, away from their controls.
  ann.replace(ann.find('&'), 1, "&amp;");
  // The first "9:40" in the row is the split at control 2. The tags around it must add no width,
  // or 18:02 and 20:10 would leave the columns of control 3 and the finish.
  ann.replace(ann.find("9:40"), 4, "<font size=3 color=#0000FF><i>9:40</i></font>");
  const auto system =
      LoadedText(ShortCourse("Short  (1)               2.100 km  35 m   3 C", ann + "\n"));
  ExpectRunners(*system,
                {{"Short", "Ann & Co", "1|0:20:10||0|0||", "0:03:05 0:06:35 0:08:22 0:02:08"}});
}

TEST(SiHtmlTables, OneTableForAllRunners) {
  // Each runner has two rows, times since the start and then leg times, under one row of controls
  // for the table. Bob's name mixes a named and a numeric entity ("&#74;" is J), and the heading
  // is spaced with "&nbsp;". Cy Brown has no place, a result in small letters and a cell more than
  // the table has controls.
  const auto system = LoadedText(
      "<html><head><title>Club Night - SPORTident results</title></head><body>\n"
      "<table>\n"
      "<tr><td colspan=8><b>Short&nbsp;(3)&nbsp; 2.100 km&nbsp; 35 m&nbsp; 3 C</b></td></tr>\n"
      "<tr><th>Pl</th><th>Name</th><th>Club</th><th>Time</th>"
      "<th>1(101)</th><th>2(102)</th><th>3(103)</th><th>F</th></tr>\n"
      "<tr><td>1</td><td>Ann Smith</td><td>SAX</td><td>20:10</td>"
      "<td>3:05</td><td>9:40</td><td>18:02</td><td>20:10</td></tr>\n"
      "<tr><td></td><td></td><td></td><td></td>"
      "<td>3:05</td><td>6:35</td><td>8:22</td><td>2:08</td></tr>\n"
      // The club under the name, on the row of the leg times.
      "<tr><td>2</td><td>Bob &amp; Jo &#74;ones</td><td></td><td>25:00</td>"
      "<td>4:00</td><td>12:00</td><td>21:30</td><td>25:00</td></tr>\n"
      "<tr><td></td><td>HH</td><td></td><td></td>"
      "<td>4:00</td><td>8:00</td><td>9:30</td><td>3:30</td></tr>\n"
      // A punch of control 140, off the course, after the finish.
      "<tr><td></td><td>Cy Brown</td><td>DFOK</td><td>mp</td>"
      "<td>3:50</td><td>-----</td><td>15:00</td><td>19:20</td><td>12:00</td></tr>\n"
      "<tr><td></td><td></td><td></td><td></td>"
      "<td>3:50</td><td></td><td>11:10</td><td>4:20</td><td>*140</td></tr>\n"
      "</table></body></html>\n");
  // The title without its ending " - SPORTident results".
  EXPECT_EQ(system->EventData()->EventName, "Club Night");
  ASSERT_EQ(system->ClassCount(), 1);
  EXPECT_EQ(system->ClassData("Short")->Length, 2100);
  EXPECT_EQ(system->ClassData("Short")->ControlCount, 3);
  // Cy's missing control 2 makes the leg to control 3 15:00 - 3:50 = 11:10, and his finish leg is
  // 19:20 - 15:00 = 4:20. The 12:00 at control 140 gives no fifth leg. Bob's club comes from his
  // second row, Ann's and Cy's from their first.
  ExpectRunners(
      *system,
      {{"Short", "Ann Smith", "1|0:20:10|SAX|0|0||", "0:03:05 0:06:35 0:08:22 0:02:08"},
       {"Short", "Bob & Jo Jones", "2|0:25:00|HH|0|0||", "0:04:00 0:08:00 0:09:30 0:03:30"},
       {"Short", "Cy Brown", "|MP|DFOK|0|0||", "0:03:50 + 0:11:10 0:04:20"}});
}

TEST(SiHtmlTables, OneTablePerRunner) {
  std::vector<std::string> warnings;
  // The heading above a table names the class for the tables that follow, until the next heading.
  // The second table holds times but no name, so it must neither become a runner nor stop Eve's
  // table after it from being read.
  const auto system = LoadedText(
      "<!DOCTYPE html>\n<html><body><h1>Night Sprint</h1>\n"
      "<h3>Long (2) 5.200 km 120 m 3 C</h3>\n"
      "<table>\n"
      "<tr><td>1</td><td>Dee Long</td><td>ULOC</td><td>40:00</td></tr>\n"
      "<tr><td>1(121)</td><td>2(122)</td><td>3(123)</td><td>F</td></tr>\n"
      "<tr><td>10:00</td><td>21:00</td><td>30:30</td><td>40:00</td></tr>\n"
      "<tr><td>10:00</td><td>11:00</td><td>9:30</td><td>9:30</td></tr>\n"
      "</table>\n<table>\n"
      "<tr><td>2:00</td><td>3:00</td></tr>\n"
      "</table>\n<table>\n"
      "<tr><td></td><td>Eve Short</td><td>ULOC</td><td>dnf</td></tr>\n"
      "<tr><td>1(121)</td><td>2(122)</td><td>3(123)</td><td>F</td></tr>\n"
      // Cumulative and leg time in one cell.
      "<tr><td>11:00<br>11:00</td><td>-----</td><td>-----</td><td></td></tr>\n"
      "</table>\n"
      // Written down the page: a row per control.
      "<h3>Middle (1) 3.100 km 2 C</h3>\n<table>\n"
      "<tr><td>1</td><td>Flo Down</td><td>SO</td><td>30:00</td></tr>\n"
      "<tr><td>1(131)</td><td>12:00</td><td>12:00</td></tr>\n"
      "<tr><td>2(132)</td><td>25:00</td><td>13:00</td></tr>\n"
      "<tr><td>F</td><td>30:00</td><td>5:00</td></tr>\n"
      "</table></body></html>\n",
      &warnings);
  // This page has no title, so the name comes from its top heading.
  EXPECT_EQ(system->EventData()->EventName, "Night Sprint");
  ASSERT_EQ(system->ClassCount(), 2);
  EXPECT_EQ(system->ClassData("Long")->Length, 5200);
  EXPECT_EQ(system->ClassData("Long")->Climb, 120);
  EXPECT_EQ(system->ClassData("Middle")->ControlCount, 2);
  // Eve's cell "11:00<br>11:00" gives one split, not two, and the legs after it are "-" since no
  // later time follows. Flo's table yields its legs row by row: 12:00, 25:00 - 12:00 = 13:00,
  // 30:00 - 25:00 = 5:00.
  ExpectRunners(*system,
                {{"Long", "Dee Long", "1|0:40:00|ULOC|0|0||", "0:10:00 0:11:00 0:09:30 0:09:30"},
                 {"Long", "Eve Short", "|DNF|ULOC|0|0||", "0:11:00 - - -"},
                 {"Middle", "Flo Down", "1|0:30:00|SO|0|0||", "0:12:00 0:13:00 0:05:00"}});
  // The stray table costs one warning. The heading's count of two still fits Dee and Eve, so
  // nothing is said about it.
  EXPECT_EQ(warnings,
            (std::vector<std::string>{"line 11, Long: a row of times without a runner: left out"}));
}

// A page counts as a split list if a table or preformatted text holds a row or column of controls
// that begins at number 1. A single control needs the finish beside it: "1(121)" with "F" is
// enough, "1(121)" with "Total" is not. The same words in a paragraph or in XML do not count.
TEST(SiHtmlDetection, TheThreeLayoutsAndNoOtherPage) {
  const std::string pre = ShortCourse(kShortHeading, kAnn);
  struct Case {
    const char* what;
    std::string head;
    bool splits;
  } cases[] = {
      {"preformatted", pre, true},
      {"one table for all runners",
       "<HTML><BODY><TABLE><TR><TD>Pl</TD><TD>1(101)</TD><TD>2(102)</TD><TD>F</TD></TR>", true},
      {"one table per runner",
       "<!DOCTYPE html><html><h3>Long (2)</h3><table><tr><td>1</td><td>Dee Long</td></tr>"
       "<tr><td>1(121)</td><td>F</td></tr>",
       true},
      {"one table per runner written down",
       "<html><table><tr><td>1(121)</td><td>10:00</td></tr><tr><td>2(122)</td><td>20:00</td>",
       true},
      {"a single control written down",
       "<html><table><tr><td>1(121)</td><td>10:00</td></tr><tr><td>Total</td></tr>", false},
      {"a page without controls", "<html><body><pre>Pl  Name  Time\n1 Ann 20:10\n</pre>", false},
      {"controls in running text", "<html><body><p>1(101) 2(102) F</p></body></html>", false},
      {"a list that starts at control 2", "<html><pre>  2(101)   3(102)   F\n</pre>", false},
      {"IOF XML", FileText(ImportDataPath("ResultList2.xml")), false},
      {"XML holding a row of controls",
       "<?xml version=\"1.0\"?><ResultList><table><tr><td>1(101)</td><td>F</td></tr></table>",
       false},
      {"OE CSV", FileText(ImportDataPath("oe-csv_semicolon_french-headers_272runners.csv")), false},
  };
  for (const Case& c : cases) {
    // Detection gets at most the first 64 KiB of a text, so what tells the layout has to stand
    // within them. substr takes a shorter text whole.
    EXPECT_EQ(HasSiHtmlSplits(c.head.substr(0, 64 * 1024)), c.splits) << c.what;
  }
}

TEST(SiHtmlReader, ATextWithoutASplitListIsAnError) {
  try {
    ReadSiHtml("<html><body><h3>White (4)</h3><p>No results yet</p></body></html>", nullptr);
    // Reached only when the reader returned instead of throwing.
    ADD_FAILURE() << "no error";
  } catch (const FaultError& e) {
    // what() gives a character pointer, so the texts are compared with STREQ; EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(e.what(),
                 "line 1: no split list: no course with a row of controls (\"1(101) 2(102) ... "
                 "F\")");
  }
}

// Every beginning of the real list, and texts broken in odd places, read or fail with an
// FaultError, never otherwise.
TEST(SiHtmlReader, AnyTextReadsOrFailsCleanly) {
  const std::string real = DecodeCsvText(FileText(ImportDataPath(kLesnesAbbey)));
  // Tags, comments, attributes and tables that never end, and numeric entities out of range: a
  // number too large, a surrogate, zero, and one without digits.
  std::vector<std::string> texts = {
      "",
      "<",
      "&",
      "<pre>",
      "<pre>\n  1(101)  F\n1 A 1:00 0:30 1:00",
      "<td",
      "<!--",
      "<a b='",
      "&#99999999999;&#xD800;&#0;&#x;",
      "<table><tr><td>1(1)</td><td>F</td></tr><tr><td>A</td>",
      "<title>",
      "<script>1(101) 2(102)",
  };
  // Cuts at 0, 97, 194 and so on fall inside tags, names and times as well as between lines.
  for (size_t size = 0; size < real.size(); size += 97) texts.push_back(real.substr(0, size));
  for (const std::string& text : texts) {
    try {
      // The answer does not matter here, just that detection comes back; the text is then read
      // whatever it said.
      HasSiHtmlSplits(text);
      ReadSiHtml(text, nullptr);
    } catch (const FaultError&) {
    } catch (const std::exception& e) {
      // Prints the length, not the text, which can be nearly the whole list. For a cut of the real
      // list, the length tells where it was cut.
      ADD_FAILURE() << text.size() << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace vesk
