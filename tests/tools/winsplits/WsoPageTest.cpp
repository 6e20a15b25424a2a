/*
 * Follows a page from the service's bytes to a WsoClassPage. DecodeServicePage makes UTF-8 text of
 * the bytes, ClassifyServicePage tells a class page from the two plain answers, and ParseClassPage
 * reads the title, header and runners or throws a FaultError. Parser tests send their pages
 * through the decoder first, because the parser works on its output, where a carriage return alone
 * ends a line. ExportPage assembles most of the pages from a title, a header row and data lines.
 */
#include <gtest/gtest.h>

#include "tools/winsplits/FakeService.h"
#include "tools/winsplits/WsoPage.h"

namespace vesk {
namespace {

using testing::ExportPage;

// The title holds three values: the event name, the date in brackets and, after the dash, the
// class name.
const char* const kTitle = "WinSplits Online - Spring Cup [14/5/2006] - H21";
// Cells are separated by tabs. After the four leading columns comes one column for each leg, F
// being the finish, so three controls give four lap cells and a row needs eight cells.
const char* const kHeader = "Pos\tName\tName\tFinish time\t1\t2\t3\tF";

TEST(WsoPage, DecodesBytesAsLatin1AndDropsLineFeeds) {
  // The byte F6 becomes the pair C3 B6, the carriage return stays and both line feeds go.
  EXPECT_EQ(DecodeServicePage(std::string("G\xF6ran\r\n\xC5sa\n", 11)), "G\xC3\xB6ran\r\xC3\x85sa");
  // The length is given because a string built from the bare literal would end at the zero byte,
  // which has to survive decoding.
  EXPECT_EQ(DecodeServicePage(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(WsoPage, TellsTheThreeAnswersApart) {
  struct Case {
    const char* text;
    WsoAnswer expected;
  };
  // The failure text is matched as a prefix, so a path may follow it. The other answer must be the
  // whole text, apart from a carriage return at its end. Case and leading blanks count. Whatever
  // matches neither is taken as a class page, even an empty text, which ParseClassPage then
  // refuses for want of a title line.
  const Case cases[] = {
      {"Could not open the split time file", WsoAnswer::Failure},
      {"Could not open the split time file c:\\x\\7.txt", WsoAnswer::Failure},
      {" Could not open the split time file", WsoAnswer::ClassPage},
      {"The class does not exist in this event.", WsoAnswer::NoMoreClasses},
      {"The class does not exist in this event.\r", WsoAnswer::NoMoreClasses},
      {"the class does not exist in this event.", WsoAnswer::ClassPage},
      {"The class does not exist in this event. Sorry", WsoAnswer::ClassPage},
      {"", WsoAnswer::ClassPage},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyServicePage(c.text), c.expected) << c.text;
}

TEST(WsoPage, ReadsTitleHeaderAndRunners) {
  // A runner takes two lines: rank, the name twice, result and leg times, then the club with the
  // running totals. Anna's legs 3.12 and 5.01 add up to the 8.13 below them; only the legs of the
  // first line are kept.
  const std::string page = DecodeServicePage(ExportPage(
      kTitle, kHeader,
      {"1\tAnna Berg\tAnna Berg\t25.31\t3.12\t5.01\t12.15\t5.03",
       "\tOK Linne\tOK Linne\t\t3.12\t8.13\t20.28\t25.31", "\tBo Ek\tBo Ek\tDNF\t4.00\t\t\t",
       "\tIFK Lidingo",
       "2\tCarl\tKarl\t30.00\t1\t2\t3\t4",  // names differ: no runner, with the line after it
       "\tnot a club", "</PRE>"}));
  const WsoClassPage p = ParseClassPage(page);
  EXPECT_EQ(p.EventName, "Spring Cup");
  EXPECT_EQ(p.DateText, "14/5/2006");
  EXPECT_EQ(p.ClassName, "H21");
  EXPECT_EQ(p.ControlCount, 3);
  EXPECT_TRUE(p.HasResultColumn);
  ASSERT_EQ(p.Runners.size(), 2u);
  const WsoRunnerRow& anna = p.Runners[0];
  EXPECT_EQ(anna.Rank, "1");
  EXPECT_EQ(anna.RunnerName, "Anna Berg");
  EXPECT_EQ(anna.ClubName, "OK Linne");
  EXPECT_EQ(anna.ResultCell, "25.31");
  EXPECT_EQ(anna.LapCells, (std::vector<std::string>{"3.12", "5.01", "12.15", "5.03"}));
  const WsoRunnerRow& bo = p.Runners[1];
  EXPECT_EQ(bo.Rank, "");
  EXPECT_EQ(bo.ClubName, "IFK Lidingo");
  EXPECT_EQ(bo.ResultCell, "DNF");
  // Empty cells are kept, so that a cell's position still tells its leg.
  EXPECT_EQ(bo.LapCells, (std::vector<std::string>{"4.00", "", "", ""}));
}

TEST(WsoPage, TitleAndHeaderForms) {
  struct Case {
    std::string title;
    std::string header;
    const char* eventName;
    const char* className;
    int32_t controls;
    std::vector<std::string> laps;  // of the runner row below
  };
  // The cells c4 to c8 are named after their column, counted from 0, so the expected laps show
  // which column each leg came from. The 9 is column 3, normally the result.
  const std::string row = "1\tA\tA\t9\tc4\tc5\tc6\tc7\tc8";
  // The last brackets of the title hold the date, so "[b]" stays in the event name, and a comma in
  // a class name becomes a blank. In a header cell like (2-45) the number before the dash is the
  // control. In the last case column 3 is control 2 and column 4 is control 1, hence the laps c4,
  // 9, c5.
  const Case cases[] = {
      {kTitle, kHeader, "Spring Cup", "H21", 3, {"c4", "c5", "c6", "c7"}},
      {"WinSplits Online - Cup [1/6/2007] - D 21,Elite",
       kHeader,
       "Cup",
       "D 21 Elite",
       3,
       {"c4", "c5", "c6", "c7"}},
      {"WinSplits Online - A [b] Cup [1/6/2007] - H10,",
       kHeader,
       "A [b] Cup",
       "H10 ",
       3,
       {"c4", "c5", "c6", "c7"}},
      // Control cells carrying their codes, and a finish cell in the same form.
      {kTitle,
       "Pos\tName\tName\tFinish time\t(1-31)\t(2-45)\t(F-100)",
       "Spring Cup",
       "H21",
       2,
       {"c4", "c5", "c6"}},
      // Controls out of order (the highest counts); no result column.
      {kTitle, "Pos\tName\tName\t2\t1\tF\tjunk", "Spring Cup", "H21", 2, {"c4", "9", "c5"}},
  };
  for (const Case& c : cases) {
    const WsoClassPage p =
        ParseClassPage(DecodeServicePage(ExportPage(c.title, c.header, {row, "\tclub"})));
    EXPECT_EQ(p.EventName, c.eventName) << c.title;
    EXPECT_EQ(p.ClassName, c.className) << c.title;
    EXPECT_EQ(p.ControlCount, c.controls) << c.header;
    // A wrong runner count is reported without ending the test, so the remaining cases still run,
    // and Runners[0] is read only when it exists.
    if (p.Runners.size() == 1) {
      EXPECT_EQ(p.Runners[0].LapCells, c.laps) << c.header;
    } else {
      ADD_FAILURE() << c.header << ": " << p.Runners.size() << " runners";
    }
  }
}

TEST(WsoPage, BrokenLayoutsFailWithTheLineAndTheFault) {
  // Exactly the eight cells that kHeader asks for; the case with one cell fewer gives "has 7
  // cells, the header needs 8".
  const std::string goodRow = "1\tA\tA\t9\t1\t2\t3\t4";
  struct Case {
    std::string page;
    const char* expected;  // part of the error
  };
  const Case cases[] = {
      {"<HTML>no title here</HTML>", "no title line"},
      {"", "no title line"},
      {"<TITLE>Cup [1/1/2006] - H21<PRE>Pos\tName\tName\tF", "line 1: the title has no end tag"},
      {"x\r\n<TITLE>Cup [1/1/2006] - H21</TITLE>Pos\tName", "line 2: no <PRE>"},
      {ExportPage("Cup 1/1/2006 - H21", kHeader, {}), "has no date in brackets"},
      {ExportPage("Cup 1/1/2006] - H21", kHeader, {}), "has no date in brackets"},
      {ExportPage("Cup [1/1/2006] -", kHeader, {}), "names no class"},
      {ExportPage(kTitle, "Pos\tName\tName\t101\tF", {}), "outside 0..100"},
      {ExportPage(kTitle, "Pos\tName\tName\t-1\tF", {}), "outside 0..100"},
      {ExportPage(kTitle, "Pos\tName\tName\t1e300\tF", {}), "outside 0..100"},
      {ExportPage(kTitle, "Pos\tName\tName\t100\tF", {}), "finish follows control 100"},
      {ExportPage(kTitle, "Pos\tName\tName\t1\t2\t3", {}),
       "line 2: the header has no finish column"},
      {ExportPage(kTitle, "Pos\t1\tF", {}), "no \"Name\" column"},
      {ExportPage(kTitle, "Pos\tName\tName\t1\t3\tF", {}), "no column for leg 2"},
      {"<TITLE>T [1/1/2006] - H</TITLE><PRE>Pos\tName\tName\tF\r\n1\tA\tA\t1\r\n",
       "no second header row"},
      {ExportPage(kTitle, kHeader, {goodRow, "\tc", "<TITLE>again</TITLE>"}),
       "line 5: a second title"},
      {"<TITLE>" + std::string(kTitle) + "</TITLE><PRE>" + kHeader + "\r\nClub\tClub\r\n" + goodRow,
       "line 3: the runner's row is the last line"},
      {ExportPage(kTitle, kHeader, {"1\tA\tA\t9\t1\t2\t3"}),
       "line 3: the runner's row has 7 cells, the header needs 8"},
      {ExportPage(kTitle, kHeader, {goodRow, "club-without-tab"}),
       "line 4: the runner's second row has no club"},
  };
  for (const Case& c : cases) {
    // The message matters as well as the type, so the error is caught here and searched for the
    // expected part; what() carries the line number in front of the message.
    try {
      ParseClassPage(DecodeServicePage(c.page));
      ADD_FAILURE() << "no error for: " << c.page;
    } catch (const FaultError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << c.page << "\n  error: " << e.what();
    }
  }
}

TEST(WsoPage, LinesThatAreNoRunnersNeedNoSecondRow) {
  // After the table the page may end with lines that are no runner rows, in any number.
  const std::string page =
      ExportPage(kTitle, kHeader, {"1\tA\tA\t9\t1\t2\t3\t4", "\tc"}) + "</BODY>\r\n";
  // A runner's row must have a line after it, so this passes only if the closing tag is not taken
  // for such a row.
  EXPECT_EQ(ParseClassPage(DecodeServicePage(page)).Runners.size(), 1u);
}

}  // namespace
}  // namespace vesk
