// Published result files of real events, each checked against figures worked out by hand from the
// file for a few runners: laps and their marks, results, ranks and the courses classes share.
#include <gtest/gtest.h>

#include "import/ImportTestUtil.h"

namespace vesk {
namespace {

// Course numbers of the classes, in class order: "1 1 2 2".
std::string CourseNumbers(const clsVeskSystem& system) {
  std::string text;
  for (int32_t i = 1; i <= system.ClassCount(); ++i) {
    text += (text.empty() ? "" : " ") + std::to_string(system.ClassData(i)->CourseNum);
  }
  return text;
}

TEST(RealFiles, Iof3FromWinSplitsOneClass) {
  const auto system =
      LoadedSystem(ImportDataPath("iof3_winsplits-api_DM-medel-Goteborg_2024-09-14_H21-only.xml"));
  EXPECT_EQ(system->EventData()->EventName, "DM, medel, Göteborg");
  EXPECT_EQ(system->EventData()->EventDateToString("yyyy-mm-dd"), "2024-09-14");
  ASSERT_EQ(system->ClassCount(), 1);
  EXPECT_EQ(system->ClassData(1)->LapCount(), 61);
  EXPECT_EQ(system->ClassData(1)->ControlCount, 17);
  EXPECT_EQ(system->ClassData(1)->Length, 4480);
  ExpectRunners(
      *system,
      {{"H21", "Vegard Kittilsen", "1|0:31:50|IFK Göteborg Orientering|0|0|M|11:54:00",
        "0:01:12 0:02:10 0:00:57 0:02:10 0:04:32 0:01:28 0:01:25 0:01:02 0:00:59 0:02:47 0:00:55 "
        "0:04:41 0:02:07 0:01:28 0:02:15 0:01:00 0:00:32 0:00:10"},
       // Seven missing punches with a later time are skipped; the last four too, as the finish
       // time follows them.
       {"H21", "Rasmus Svantesson", "|MP|IFK Göteborg Orientering|0|0|M|11:42:00",
        "0:02:43 0:02:42 0:01:09 0:04:57 + + + + + + + 0:20:19 0:03:58 + + + + 0:07:48"},
       {"H21", "Per Nordholm", "|DISQ|Sävedalens AIK|0|0|M|12:40:00",
        "0:01:27 0:03:26 0:01:09 0:02:49 0:08:14 0:02:16 0:01:49 0:01:25 0:01:34 0:05:07 0:01:20 "
        "0:08:12 0:04:20 0:04:45 0:02:49 0:01:01 0:00:45 0:00:14"}});
}

// The sample lap data file was made from the same list by the converter of earlier days, by the
// same lap rules: every runner's laps and results must agree (over time was written "OCL" then).
TEST(RealFiles, Iof3VeNotteAgreesWithTheSampleEvent) {
  const auto system =
      LoadedSystem(ImportDataPath("iof3_oribos_VeNotte-2020_2020-02-01_8classes.xml"));
  EXPECT_EQ(CourseNumbers(*system), "1 1 2 2 3 3 4 4");
  const auto sample = LoadedSystem(ImportDataPath("../../../samples/venotte2020.tvx"));
  sample->RenameClass("小学生 1", "SCUOLA 1");
  ASSERT_EQ(system->ClassCount(), sample->ClassCount());
  int32_t runners = 0;
  for (int32_t c = 1; c <= sample->ClassCount(); ++c) {
    const auto expected = sample->ClassData(c);
    const auto actual = system->ClassData(expected->ClassName());
    ASSERT_TRUE(actual) << expected->ClassName();
    ASSERT_EQ(actual->LapCount(), expected->LapCount()) << expected->ClassName();
    EXPECT_EQ(actual->CourseNum, expected->CourseNum) << expected->ClassName();
    // Both are sorted by result from the same order, so runners stand at the same places.
    for (int32_t r = 1; r <= expected->LapCount(); ++r, ++runners) {
      const auto want = expected->LapData(r);
      const auto got = actual->LapData(r);
      EXPECT_EQ(got->RunnerName, want->RunnerName);
      EXPECT_EQ(LapsText(*got), LapsText(*want)) << want->RunnerName;
      EXPECT_EQ(got->Result(), want->Result() == "OCL" ? "OT" : want->Result()) << want->RunnerName;
      EXPECT_EQ(got->Rank, want->Rank) << want->RunnerName;
      EXPECT_EQ(got->ClubName, want->ClubName) << want->RunnerName;
    }
  }
  EXPECT_EQ(runners, 445);
  ExpectRunners(*system,
                {{"Nero", "Alessio Tenani", "1|0:41:26|POL. 'G. MASI'|108|9790916||19:16:03",
                  "0:01:49 0:02:36 0:04:07 0:05:05 0:01:59 0:00:56 0:00:41 0:00:21 "
                  "0:00:08 0:01:32 0:02:50 0:02:27 0:01:00 0:02:58 0:01:42 0:00:47 "
                  "0:02:17 0:01:42 0:01:01 0:02:39 0:02:42 0:00:07"}});
}

TEST(RealFiles, Iof2ClassesSharingControls) {
  const auto system =
      LoadedSystem(ImportDataPath("iof2_Kort-DM-Torvaldsblotet_2003-06-25_6classes.xml"));
  EXPECT_EQ(system->EventData()->EventName, "Kort-DM/ Torvaldsblotet");
  // D20 and D18 run the identical course; H20 and H18 share only a part.
  EXPECT_EQ(CourseNumbers(*system), "1 2 3 4 5 5");
  EXPECT_EQ(system->CourseData("5")->ControlCount(), 12);
  ExpectRunners(
      *system,
      {// The list carries no result positions, so no rank is made up.
       {"H21", "Per Magnusson", "|0:27:35|OK Nolaskogsarna|0|305000|M|19:46:00",
        "0:01:45 0:00:59 0:01:47 0:00:59 0:01:33 0:01:00 0:01:34 0:04:05 0:01:18 0:02:55 0:01:42 "
        "0:01:53 0:00:52 0:01:21 0:01:19 0:00:41 0:01:16 0:00:36"},
       // No running time: the leg to the finish has no data; 198 is skipped, as 220 has a time.
       {"H21", "Stefan Sjölund", "|MP|Skogslöparna|0|261589|M|20:04:00",
        "0:02:38 0:01:05 0:01:51 0:01:02 0:01:49 0:01:16 0:01:41 0:04:19 0:02:07 0:03:22 0:01:49 "
        "0:03:25 0:02:13 0:01:24 0:01:32 + 0:02:09 -"},
       {"D21", "Camilla Sjöberg", "|DNS|Skogslöparna|0|205441|F|19:33:00",
        "- - - - - - - - - - - - - -"}});
}

TEST(RealFiles, OeCsvOneNameColumnWithResultsInThePlaceColumn) {
  const auto system = LoadedSystem(ImportDataPath("oe-csv_semicolon_boc2003_2017runners.csv"));
  EXPECT_EQ(system->ClassCount(), 69);
  int32_t runners = 0;
  for (int32_t i = 1; i <= system->ClassCount(); ++i) runners += system->ClassData(i)->LapCount();
  EXPECT_EQ(runners, 2017);
  // 31 courses in the file, but courses 16 and 17 have the same controls.
  EXPECT_EQ(system->CourseCount(), 30);
  EXPECT_EQ(system->ClassData("M10A")->Length, 2500);
  EXPECT_EQ(system->ClassData("M10A")->Climb, 70);
  ExpectRunners(
      *system,
      {{"M10A", "Jonathan Crickmore", "1|0:17:49|SO|302|37538||4:24:00",
        "0:01:03 0:01:53 0:04:10 0:02:14 0:02:31 0:00:42 0:01:43 0:00:51 0:01:03 0:01:04 0:00:35"},
       // The status words after the names are the results: "ret" has an empty place, so the
       // finish time is not used.
       {"M10A", "Craig Thomson", "|DNF|FVO|424|39936||5:06:00", "0:01:08 - - - - - - - - - -"},
       {"M10A", "Fraser Birtwistle", "|DISQ|CLARO|204|407358||5:12:00",
        "0:05:40 0:03:49 0:09:39 0:05:00 + 0:05:11 0:02:51 0:01:01 0:01:28 0:01:27 0:00:39"},
       {"M21L", "Mikael Pihel", "|1:32:05||2154|41702||6:06:00",
        "0:02:13 0:05:19 0:04:27 0:02:57 0:03:10 0:03:03 0:02:24 0:03:05 0:04:29 0:01:53 0:03:57 "
        "0:01:03 0:02:33 0:02:39 0:03:28 0:01:39 0:03:59 0:02:21 0:01:51 0:05:50 0:03:33 0:03:30 "
        "0:04:13 0:02:28 0:06:47 0:01:46 0:04:51 0:01:21 0:01:16"}});
}

TEST(RealFiles, OeCsvClassifierAndWindows1252) {
  const auto system =
      LoadedSystem(ImportDataPath("oe-csv_semicolon_german-headers_648runners.csv"));
  EXPECT_EQ(system->ClassCount(), 35);
  EXPECT_EQ(system->CourseCount(), 14);
  ExpectRunners(*system,
                {{"H10", "Pivec Jakub", "|MP|MLA|532|2605||0:08:00",
                  "0:20:13 0:02:51 0:03:53 0:01:47 0:03:18 0:02:18 0:02:30 + 0:01:51"},
                 {"D12", "Juras Annett", "1|0:17:16|SV Koweg Görlitz|352|6411||0:59:00",
                  "0:01:34 0:01:27 0:02:10 0:03:31 0:01:29 0:02:04 0:01:40 0:01:23 0:00:56 "
                  "0:01:02"}});
}

TEST(RealFiles, OeCsvSurnameAndFirstNameWithExtraPunches) {
  const auto system =
      LoadedSystem(ImportDataPath("oe-csv_semicolon_french-headers_272runners.csv"));
  EXPECT_EQ(system->ClassCount(), 29);
  EXPECT_EQ(system->CourseCount(), 5);
  ExpectRunners(
      *system,
      {{"HSen A", "Juste RAIMBAULT", "1|0:51:41|CSLG MELUN|0|0||2:16:01",
        "0:03:27 0:01:41 0:02:00 0:00:55 0:04:02 0:03:04 0:03:28 0:00:33 0:02:06 0:01:04 0:01:08 "
        "0:02:34 0:01:43 0:01:58 0:01:42 0:02:39 0:02:20 0:01:46 0:04:01 0:02:23 0:01:26 0:03:36 "
        "0:01:39 0:00:26"},
       // The punches after the 23 controls of the course belong to no leg.
       {"DSen A", "Marion CADET", "|MP|Pass'Orientation 78|0|0||2:26:01",
        "+ 0:09:46 0:08:58 0:04:53 0:17:08 0:07:07 + + 0:18:42 + + + + + 0:07:28 + + + + + + + + "
        "0:06:33"}});
}

// OE2010 writes four columns per control (number, code, punch time, place) from "No1" on; this
// event has its radio controls only, two of the nine of "Course controls".
TEST(RealFiles, Oe2010FourColumnsPerControlRadioPunchesOnly) {
  const auto system = LoadedSystem(ImportDataPath("oe2010-csv_english-headers_H21A_85runners.csv"));
  ASSERT_EQ(system->ClassCount(), 1);
  EXPECT_EQ(system->ClassData("H21A")->LapCount(), 85);
  EXPECT_EQ(system->ClassData("H21A")->ControlCount, 2);
  EXPECT_EQ(system->ClassData("H21A")->Length, 4500);
  ExpectRunners(*system,
                {{"H21A", "Pasi Ikonen", "1|0:25:24|Vaajakosken Terä|76|410999|M|2:15:00",
                  "0:22:24 0:02:38 0:00:22"},
                 // Placed second with no radio punch recorded.
                 {"H21A", "Roman Ryapolov", "2|0:26:05|SWE|70|166689|M|2:09:00", "+ + 0:26:05"},
                 // Classifier 3 with both radio punches.
                 {"H21A", "Kristian Kannus", "|MP|Kangasala SK|84|180250|M|0:58:00",
                  "0:30:07 0:03:35 0:00:20"},
                 {"H21A", "Olli Väätäinen", "|DNS|Hiisirasti|56|170321|M|1:55:00", "- - -"}});
}

TEST(RealFiles, StandardExamples) {
  // Individual results, one class over a butterfly course.
  const auto individual = LoadedSystem(ImportDataPath("ResultList1.xml"));
  ExpectRunners(*individual,
                {{"Men Elite", "George Wood", "1|0:33:21|OC Back and Forth|101|794021||10:00:00",
                  "0:08:21 0:03:39 0:01:38 0:05:18 0:07:37 0:06:48"},
                 // He ran the butterfly's loops the other way round: only his first punch
                 // fits the course of the class.
                 {"Men Elite", "Edgar Martin", "|MP|Bushmen OC|102|299482||10:03:00",
                  "0:11:33 + + + + 0:25:09"}});
  // A relay: each leg a class, the team's name as club, legs with the same course share it.
  const auto relay = LoadedSystem(ImportDataPath("ResultList2.xml"));
  ASSERT_EQ(relay->ClassCount(), 3);
  EXPECT_EQ(relay->ClassData(1)->ClassName(), "Open-1");
  EXPECT_EQ(relay->ClassData(3)->ClassName(), "Open-3");
  EXPECT_EQ(relay->ClassData("Open-2")->LapCount(), 5);  // parallel runners on leg 2
  // The first leg is forked (31 33 or 32 34 before 100): compared at the control both share.
  ExpectRunners(*relay, {{"Open-1", "Samuel Reid", "2|0:23:58|Forest Vagabonds 1|1|0||14:00:00",
                          "0:23:06 0:00:52"}});
  EXPECT_EQ(
      relay->FileControl()->LoadWarnings(),
      (std::vector<std::string>{"Open-1: forked: 2 variants, compared at the 1 common control",
                                "Open-3: forked: 2 variants, compared at the 1 common control"}));
  // Several races: the first unless one is chosen.
  const auto first = LoadedSystem(ImportDataPath("ResultList3.xml"));
  EXPECT_EQ(RunnerText(*RunnerNamed(*first, "Men Elite", "George Wood")),
            "1|0:33:21|OC Back and Forth|101|794021||10:00:00");
  EXPECT_EQ(first->ClassData(1)->Length, 4650);
  const auto second = LoadedSystem(ImportDataPath("ResultList3.xml"), 2);
  EXPECT_EQ(RunnerText(*RunnerNamed(*second, "Men Elite", "George Wood")),
            "1|0:50:00|OC Back and Forth|2|794021||10:03:00");
  EXPECT_EQ(second->ClassData(1)->Length, 8600);
  EXPECT_EQ(second->EventData()->EventDateToString("yyyy-mm-dd"), "2011-07-31");
  // No split times at all: one leg, the whole race.
  const auto noSplits = LoadedSystem(ImportDataPath("ResultList4.xml"));
  EXPECT_EQ(LapsText(*RunnerNamed(*noSplits, "Men Elite", "George Wood")), "0:33:21");
  EXPECT_EQ(noSplits->CourseCount(), 0);
}

}  // namespace
}  // namespace vesk
