// The pages beside the class pages: a relay's teams and a course that several classes run.
#include <gtest/gtest.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/IofStartList.h"
#include "text/Fault.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/ExportFixture.h"
#include "tools/exporthtml/Headless.h"
#include "tools/exporthtml/RelayTeams.h"

namespace vesk {
namespace {

using testing::IsFile;
using testing::ReadText;
using testing::TempFolder;

// Runs the program's command line with the style sheet beside it; the exit status and the error
// stream.
std::pair<int, std::string> Export(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunCommandLine(
      arguments, std::filesystem::path(VESK_ANALYSIS_XSL).parent_path().string(), out, err);
  return {status, err.str()};
}

IndexedRunner Runner(std::string name, std::string team, int32_t bib, std::string rank,
                     std::string result) {
  return IndexedRunner{std::move(name), std::move(team), bib, std::move(rank), std::move(result)};
}

// Teams are put together from the legs' rows: totals, positions and time behind after every leg,
// ties sharing the better position, a leg without a time ending the team's ranking with that
// member's result as its status, a missing member ending it with "-", and two teams of one name
// told apart by their start numbers.
TEST(RelayTeams, RanksTeamsAfterEveryLegUntilALegHasNoTime) {
  const std::vector<RelayLegPage> legs = {
      {"m-1.htm",
       {Runner("A1", "Alpha", 1, "1", "0:20:00"), Runner("B1", "Beta", 2, "1", "0:20:00"),
        Runner("G1", "Gamma", 3, "3", "0:21:00"), Runner("D1", "OK X", 4, "4", "0:22:00"),
        Runner("E1", "OK X", 5, "5", "0:23:00")}},
      {"m-2.htm",
       {Runner("B2", "Beta", 2, "1", "0:18:00"), Runner("A2", "Alpha", 1, "2", "0:19:00"),
        Runner("E2", "OK X", 5, "3", "0:19:30"), Runner("G2", "Gamma", 3, "-", "DNF"),
        Runner("D2", "OK X", 4, "4", "0:30:00")}},
      {"m-3.htm",
       {Runner("A3", "Alpha", 1, "1", "0:17:00"), Runner("B3", "Beta", 2, "2", "0:19:00"),
        Runner("G3", "Gamma", 3, "3", "0:20:00"), Runner("E3", "OK X", 5, "4", "0:25:00")}},
  };
  const std::vector<RelayTeam> teams = RelayTeamsOf(legs);
  ASSERT_EQ(teams.size(), 5u);
  struct Expected {
    const char* name;
    int32_t bib;
    int32_t place;
    const char* status;
    std::vector<int32_t> position;
    std::vector<int64_t> behind;
  };
  const Expected expected[] = {
      {"Alpha", 1, 1, "", {1, 2, 1}, {0, 60, 0}},
      {"Beta", 2, 2, "", {1, 1, 2}, {0, 0, 60}},
      {"OK X", 5, 3, "", {5, 3, 3}, {180, 270, 690}},
      // Ranked no further than its last leg with a time.
      {"OK X", 4, 0, "-", {4, 4, 0}, {120, 840, 0}},
      {"Gamma", 3, 0, "DNF", {3, 0, 0}, {60, 0, 0}},
  };
  for (size_t k = 0; k < teams.size(); ++k) {
    const RelayTeam& team = teams[k];
    const Expected& e = expected[k];
    EXPECT_EQ(team.Name, e.name) << k;
    EXPECT_EQ(team.Bib, e.bib) << k;
    EXPECT_EQ(team.Place, e.place) << e.name;
    EXPECT_EQ(team.Status, e.status) << e.name;
    EXPECT_EQ(team.Position, e.position) << e.name;
    for (size_t l = 0; l < 3; ++l) {
      if (team.Total[l]) {
        EXPECT_EQ(team.Behind[l], e.behind[l]) << e.name << " leg " << l + 1;
      }
    }
  }
  // Each member keeps the row of their leg page and their place on the leg.
  ASSERT_TRUE(teams[0].Members[1]);
  EXPECT_EQ(teams[0].Members[1]->Name, "A2");
  EXPECT_EQ(teams[0].Members[1]->Row, 2);
  EXPECT_EQ(teams[0].Members[1]->LegPosition, 2);
  EXPECT_FALSE(teams[3].Members[2]);
  EXPECT_EQ(*teams[0].Total[2], 56 * 60);
}

// A relay's page lists its teams with each member linked to their row on the leg page, and the
// front door leads to it; the legs stay pages of their own.
TEST(EventViews, ARelayGetsAPageOfItsTeams) {
  TempFolder temp;
  const auto [status, err] =
      Export({std::string(VESK_IMPORT_DATA) + "/ResultList2.xml", temp.Path("out")});
  ASSERT_EQ(status, 0) << err;
  for (const char* leg : {"open-1.htm", "open-2.htm", "open-3.htm"}) {
    EXPECT_TRUE(IsFile(temp.Path(std::string("out/") + leg))) << leg;
  }
  const std::string page = ReadText(temp.Path("out/open.htm"));
  for (const char* text : {
           "<title>Open",
           // The winning team: its place, name, members by leg with time and place, and total.
           "<tr id=\"t-1\"><td class=\"n place\">1</td><th scope=\"row\" class=\"team\"><span "
           "class=\"name\">Forest Vagabonds 1</span>",
           "<a href=\"./open-1.htm#r-2\">Samuel Reid</a><span class=\"time\">0:23:58 (2)</span>",
           "<td class=\"n total\">1:02:21</td>",
           // A team whose second leg did not start is ranked after its first leg only.
           "<td class=\"n total\"><span class=\"status\">DNS</span></td>",
           "<td data-behind=\"70\">3<small>+1:10</small></td><td></td><td></td>",
           // How the forked legs were compared.
           "Open-1: forked: 2 variants",
       }) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  // The member's link leads to the row of that name.
  const std::string leg1 = ReadText(temp.Path("out/open-1.htm"));
  const size_t row = leg1.find("<tr id=\"r-2\">");
  ASSERT_NE(row, std::string::npos);
  EXPECT_NE(leg1.find("Samuel Reid", row), std::string::npos);
  EXPECT_LT(leg1.find("Samuel Reid", row), leg1.find("</tr>", row));
  EXPECT_NE(ReadText(temp.Path("out/index.htm")).find("<a href=\"./open.htm\">Open</a>"),
            std::string::npos);
  // No name stands in the script.
  const size_t script = page.find("<script>");
  ASSERT_NE(script, std::string::npos);
  EXPECT_EQ(page.find("Vagabonds", script), std::string::npos);
}

// Classes that run one course get a page of the course: every runner ranked on it, with their
// class, and the front door links it.
TEST(EventViews, ACourseSharedByClassesGetsAPageRankingAllItsRunners) {
  TempFolder temp;
  temp.Write("springcup.tvx", testing::kSpringCup);
  const auto [status, err] = Export({"--xml", temp.Path("springcup.tvx"), temp.Path("out")});
  ASSERT_EQ(status, 0) << err;
  const std::string document = ReadText(temp.Path("out/course-1.xml"));
  EXPECT_NE(document.find("data-set-name=\"Course 1 (H21, D21)\""), std::string::npos);
  // Anna (H21, 20:00) before Bert (H21, 22:30) before Eva (D21, 25:00).
  const size_t anna = document.find("runner-name=\"Anna Alm\""),
               bert = document.find("runner-name=\"Bert Berg\""),
               eva = document.find("runner-name=\"Eva Ek\"");
  ASSERT_NE(eva, std::string::npos);
  EXPECT_LT(anna, bert);
  EXPECT_LT(bert, eva);
  EXPECT_NE(document.find("class-name=\"D21\"><lap", eva), std::string::npos);
  // The course's controls head the legs, as on the classes' pages.
  EXPECT_NE(document.find("<control index=\"1\""), std::string::npos);
  const std::string page = ReadText(temp.Path("out/course-1.htm"));
  EXPECT_NE(page.find("<span class=\"class-of\">D21</span>"), std::string::npos);
  EXPECT_NE(ReadText(temp.Path("out/index.htm")).find("<a href=\"./course-1.htm\">Course 1</a>"),
            std::string::npos);
  // A class's own page says nothing of classes.
  EXPECT_EQ(ReadText(temp.Path("out/h21.xml")).find("class-name=\"H21\"><lap"), std::string::npos);
}

// The Spring Cup with start times in H21 (the last at 10:10:00) and none in D21.
std::string SpringCupWithStarts() {
  std::string event = testing::kSpringCup;
  for (const auto& [name, start] :
       {std::pair{"Anna Alm", "10:00:00"}, {"Bert Berg", "10:05:00"}, {"Carl Carr", "10:10:00"}}) {
    const std::string runner = std::string("name=\"") + name + "\"";
    event.replace(event.find(runner), runner.size(), runner + " start=\"" + start + "\"");
  }
  return event;
}

// The embargo holds a class's split analysis back until the minute after its last start, by the
// clock the test sets: before it the page and the document have the results alone and say when
// the analysis comes, the front door lists the class and why; after it the page is whole. A class
// without start times stays held; a start list's last starts win over the file's.
TEST(Embargo, HoldsTheSplitAnalysisUntilTheLastRunnerHasStarted) {
  TempFolder temp;
  auto system = clsVeskSystem::Create();
  ASSERT_TRUE(system->FileControl()->LoadLapFile("cup.tvx", VESK_FILETYPE_AUTODETECT,
                                                 VESK_LOADMODE_NORMAL, SpringCupWithStarts()));
  ExportOptions options;
  options.StyleSheetPath = VESK_ANALYSIS_XSL;
  options.WriteXml = true;
  options.Embargo.On = true;
  struct Case {
    const char* text;
    int32_t clock;
    bool h21Held;
    std::map<std::string, std::optional<int32_t>> startList;
    const char* h21Says;
  };
  const Case cases[] = {
      {"before the last start", 10 * 3600 + 9 * 60 + 30, true, {}, "Split analysis from 10:10"},
      {"at the minute after it", 10 * 3600 + 10 * 60, false, {}, nullptr},
      {"a start list's later start",
       10 * 3600 + 30 * 60,
       true,
       {{"H21", 11 * 3600}, {"D21", 9 * 3600}},
       "Split analysis from 11:00"},
  };
  for (const Case& c : cases) {
    options.Embargo.ClockNow = c.clock;
    options.Embargo.LastStarts = c.startList;
    const std::string out = temp.Path(c.text);
    ASSERT_TRUE(ExportAllClasses(*system, out, options).empty()) << c.text;
    const std::string h21 = ReadText(out + "/h21.htm"), document = ReadText(out + "/h21.xml");
    const std::string index = ReadText(out + "/index.htm");
    EXPECT_EQ(h21.find("id=\"splits\"") == std::string::npos, c.h21Held) << c.text;
    EXPECT_EQ(document.find("<lap ") == std::string::npos, c.h21Held) << c.text;
    EXPECT_EQ(index.find("<a href=\"./h21.htm\">H21</a>: Split analysis") != std::string::npos,
              c.h21Held)
        << c.text;
    if (c.h21Says) {
      EXPECT_NE(h21.find(c.h21Says), std::string::npos) << c.text;
    }
    // The results stay, and nothing of the legs: no lap time of Anna's.
    EXPECT_NE(h21.find("Anna Alm"), std::string::npos) << c.text;
    if (c.h21Held) {
      EXPECT_EQ(h21.find("5:00 (1)"), std::string::npos) << c.text;
    }
    // D21 has no start times: held unless the start list gives its last start.
    const bool d21Held = c.startList.empty();
    EXPECT_EQ(ReadText(out + "/d21.xml").find("<lap ") == std::string::npos, d21Held) << c.text;
    if (d21Held) {
      EXPECT_NE(ReadText(out + "/d21.htm").find("Split analysis once the start times are known"),
                std::string::npos)
          << c.text;
    }
    // The course's page is held with its classes.
    EXPECT_EQ(ReadText(out + "/course-1.xml").find("<lap ") == std::string::npos,
              c.h21Held || d21Held)
        << c.text;
  }
}

// A start list gives each class its last start; a runner without a start time leaves it unknown.
TEST(Embargo, ReadsTheLastStartsOfAStartList) {
  TempFolder temp;
  const std::string file = temp.Write("start.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<StartList xmlns="http://www.orienteering.org/datastandard/3.0" iofVersion="3.0">
  <Event><Name>Spring Cup</Name></Event>
  <ClassStart>
    <Class><Name>H21</Name></Class>
    <PersonStart><Person><Name><Family>Alm</Family><Given>Anna</Given></Name></Person><Start><StartTime>2024-05-01T10:00:00+02:00</StartTime></Start></PersonStart>
    <PersonStart><Person><Name><Family>Berg</Family><Given>Bert</Given></Name></Person><Start><StartTime>2024-05-01T11:00:30+02:00</StartTime></Start></PersonStart>
  </ClassStart>
  <ClassStart>
    <Class><Name>D21</Name></Class>
    <PersonStart><Person><Name><Family>Ek</Family><Given>Eva</Given></Name></Person><Start><StartTime>2024-05-01T09:00:00+02:00</StartTime></Start></PersonStart>
    <PersonStart><Person><Name><Family>Fors</Family><Given>Fia</Given></Name></Person><Start/></PersonStart>
  </ClassStart>
</StartList>
)");
  const auto last = LastStartsOfStartList(file);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last.at("H21"), 11 * 3600 + 30);
  EXPECT_EQ(last.at("D21"), std::nullopt);
  EXPECT_THROW(LastStartsOfStartList(temp.Write("no.xml", "<ResultList/>")), FaultError);
}

}  // namespace
}  // namespace vesk
