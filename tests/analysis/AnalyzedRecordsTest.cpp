/*
 * Checks what one analysed record and the general leg data hand out before anything is computed,
 * after a value is set by hand, and when an index is out of range. The records are built through
 * AnalysisTestPeer from runners made without a class, so no analyzer runs; only the last test goes
 * through Event and Analyze. Times are stored as fractions of a day, and certain negative numbers
 * are marks that the text getters turn into signs.
 */
#include "analysis/AnalysisTestUtil.h"

namespace vesk {
namespace {

using namespace vesk::testing;

std::shared_ptr<clsVeskRunnerData> LooseRunner(int32_t Legs, const std::string& Result = "") {
  auto r = std::make_shared<clsVeskRunnerData>();
  r->SetLegCount(Legs);
  r->SetResult(Result);
  return r;
}

TEST(AnalyzedRunnerDataTest, FreshRecordShowsNoData) {
  auto a = AnalysisTestPeer::Record(LooseRunner(5));
  EXPECT_EQ(a->MissTime(0), 0);
  // The legs start at the no-data mark -10, not at 0, because 0 is a real miss time; index 0 is no
  // leg and reads 0.
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(a->MissTime(i), -10) << i;
  EXPECT_EQ(a->MissTimeToString(3), "-");
  EXPECT_EQ(a->MissTimeTotal(), -10);
  EXPECT_EQ(a->MissTimeTotalToString(), "-");
  EXPECT_EQ(a->MissRateToString(), "-");
  EXPECT_EQ(a->CruiseSpeedToString(), "-");
  EXPECT_EQ(a->SplitTimeToString(2), "-");
  EXPECT_EQ(a->SplitRankToString(3), "-");
  EXPECT_EQ(a->SplitRankToString(3, false, true), "");
  EXPECT_FALSE(a->IsValidLapTime(5));
  EXPECT_EQ(a->TotalLapFrom(5), 0);
}

TEST(AnalyzedRunnerDataTest, TextGettersShowMarksAndValues) {
  auto a = AnalysisTestPeer::Record(LooseRunner(5));
  a->SetMissTime(2, 0);
  EXPECT_EQ(a->MissTimeToString(2), "0:00:00");
  a->SetMissTime(2, -1);
  EXPECT_EQ(a->MissTimeToString(2), "+");
  // -90 s is stored as about -0.00104 of a day, so it stays distinct from the mark -1 and prints
  // as a negative time.
  a->SetMissTime(2, Sec(-90));
  EXPECT_EQ(a->MissTimeToString(2), "-0:01:30");
  a->SetCruiseSpeed(1.05f);
  EXPECT_EQ(a->CruiseSpeedToString(), "105");
  a->SetLapRelative(4, -1);
  EXPECT_EQ(a->LapRelativeToString(4), "+");
  a->SetSplitRank(3, 12);
  EXPECT_EQ(a->SplitRankToString(3, true, true), "12)");
  a->SetSplitTime(1, Sec(3723));
  EXPECT_EQ(a->SplitTimeToString(1), "1:02:03");
  EXPECT_EQ(a->SplitTimeToString(1, "h\\:nn\\:ss", true), "1:02:03");
  a->SetModifiedLapTime(1, -2);
  EXPECT_EQ(a->ModifiedLapTimeToString(1), "X");
}

TEST(AnalyzedRunnerDataTest, IndexOutsideTheLegsFails) {
  auto a = AnalysisTestPeer::Record(LooseRunner(5));
  EXPECT_VESK_ERROR(a->SplitTime(6), VeskErrorCode::SubscriptOutOfRange,
                    "analysed runner: split time index 6 out of range 0..5");
  EXPECT_VESK_ERROR(a->MissTime(-1), VeskErrorCode::SubscriptOutOfRange,
                    "analysed runner: miss time index -1 out of range 0..5");
  EXPECT_VESK_ERROR(a->SetLapRank(6, 1), VeskErrorCode::SubscriptOutOfRange,
                    "analysed runner: lap rank index 6 out of range 0..5");
  EXPECT_VESK_ERROR(a->LapRelativeToString(6), VeskErrorCode::SubscriptOutOfRange,
                    "analysed runner: relative lap time index 6 out of range 0..5");
  // The lap time is the runner's own: beyond its legs it reads as no data.
  EXPECT_EQ(a->LapTime(9), 0);
  EXPECT_EQ(a->LapTimeToString(9), "-");
}

TEST(AnalyzedRunnerDataTest, ResultTextGivesTheSortKey) {
  struct Case {
    const char* text;
    double key;
  };
  // A time gives its day fraction as key, so anything under 24 hours sorts before the codes from
  // 50 to 99. P with a number gives that number. Text that fits no form gives 98, and the codes
  // are matched with their case: "dnf" set on the record gives 98, while the runner below turns it
  // into "DNF" and gets 90.
  const Case cases[] = {
      {"1:02:03", Sec(3723)},
      {"DNS", 99},
      {"P5", 5},
      {"P", 98},
      {"Px", 98},
      {"MP", 50},
      {"DNF", 90},
      {"OCL", 91},
      {"DNQ", 92},
      {"DSQ", 93},
      {"", 98},
      {"dnf", 98},
      {"abc", 98},
  };
  for (const Case& c : cases) {
    auto a = AnalysisTestPeer::Record(LooseRunner(3));
    AnalysisTestPeer::SetResult(*a, c.text);
    EXPECT_EQ(a->Result(), c.text);
    EXPECT_NEAR(a->ResultSortKey(), c.key, 1e-12) << c.text;
  }
  // The runner's own result text keeps the runner's key.
  auto a = AnalysisTestPeer::Record(LooseRunner(3, "dnf"));
  EXPECT_EQ(a->Result(), "DNF");
  EXPECT_EQ(a->ResultSortKey(), 90);
}

TEST(AnalyzedGeneralDataTest, LegAndRankBounds) {
  Event e;
  // One control makes two legs, hence the leg range 0..2. Ranks run to 6 however few runners there
  // are: an empty rank gives null, and only a rank beyond 6 is an error.
  auto c = e.Class("M21", 1);
  e.Runner(c, "A", {60, 60});
  auto a = e.Analyze("M21");
  auto g = a->GeneralData();
  EXPECT_TRUE(g->IsUpperLapExists(1, 1));
  EXPECT_FALSE(g->IsUpperLapExists(1, 2));
  EXPECT_EQ(g->UpperLapObject(1, 6), nullptr);
  EXPECT_VESK_ERROR(g->UpperLapObject(1, 7), VeskErrorCode::SubscriptOutOfRange,
                    "analysis general data: rank 7 out of range 0..6");
  EXPECT_VESK_ERROR(g->UpperLapAverage(3), VeskErrorCode::SubscriptOutOfRange,
                    "analysis general data: leg 3 out of range 0..2");
  EXPECT_VESK_ERROR(g->SetLegLength(-1, 0), VeskErrorCode::SubscriptOutOfRange,
                    "analysis general data: leg -1 out of range 0..2");
  // A general data object taken earlier keeps its values; Execute makes a new one.
  a->Execute();
  EXPECT_NE(a->GeneralData(), g);
  EXPECT_TRUE(g->IsUpperLapExists(1, 1));
}

}  // namespace
}  // namespace vesk
