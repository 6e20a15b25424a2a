/*
 * Runs Execute and ExtraAnalyze on small classes built in memory and compares ranks, upper-lap
 * averages, cruise speeds, miss times and leg difficulties with values worked out by hand. Event
 * builds classes and runners from laps in seconds, and its Analyze returns a set that has already
 * been executed; tests that expect Execute to fail make their analyzer from the root instead.
 * Execute fills the records and a new general data object, and ExtraAnalyze then works on those
 * stored values, so it needs an Execute with the same leg count first. Several tests overwrite
 * stored values between the two steps to isolate one formula.
 */
#include <limits>

#include "analysis/AnalysisTestUtil.h"

namespace vesk {
namespace {

using namespace vesk::testing;

// The sort goes by result key, so 0:58:00 comes before 1:00:00 and DNF comes last. Equal keys come
// out in reverse of the order they had before the sort, which puts tied2 ahead of tied1. Both
// share place 2, and the DNF runner gets an empty place.
TEST(AnalyzerExecuteTest, ResultOrderAndRankInSet) {
  Event e;
  auto c = e.Class("M21", 0);
  Event::Runner(c, "dnf", {60}, "DNF");
  Event::Runner(c, "tied1", {60}, "1:00:00");
  Event::Runner(c, "tied2", {60}, "1:00:00");
  Event::Runner(c, "fast", {60}, "0:58:00");
  auto a = e.Analyze("M21");
  EXPECT_TRUE(a->IsExecuted());
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"fast", "tied2", "tied1", "dnf"}));
  const char* ranks[] = {"1", "2", "2", ""};
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(a->Item(i)->RankInDataSet(), ranks[i - 1]) << i;
    EXPECT_EQ(a->FullSetItem(i), a->Item(i)) << i;
  }
  // A second run reverses the tie in both sets; the DNF runner takes the rank of the first run.
  a->Execute();
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"fast", "tied1", "tied2", "dnf"}));
  EXPECT_EQ(a->FullSetItem(2)->RunnerName(), "tied1");
  EXPECT_EQ(a->Item(4)->RankInDataSet(), "");
}

// One own rank among four runners is dropped and places 1 to 4 are computed. With two among four
// the runners' own texts are shown, and those without one stay blank.
TEST(AnalyzerExecuteTest, RankSourceFollowsHowManyRunnersCarryARank) {
  struct Case {
    const char* title;
    std::vector<const char*> ownRanks;
    std::vector<const char*> shown;  // in result order
  };
  const Case cases[] = {
      {"one of four", {"7", "", "", ""}, {"1", "2", "3", "4"}},
      {"two of four", {"7", "", "9", ""}, {"7", "", "9", ""}},
  };
  for (const Case& c : cases) {
    Event e;
    auto cls = e.Class("M21", 0);
    for (int i = 0; i < 4; ++i) {
      // Results from 0:40:00 to 0:43:00 keep the result order equal to the creation order, so item
      // i matches entry i - 1 of the expected ranks.
      Event::Runner(cls, "r" + std::to_string(i), {60}, "0:4" + std::to_string(i) + ":00",
                    c.ownRanks[i]);
    }
    auto a = e.Analyze("M21");
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(a->Item(i)->Rank(), c.shown[i - 1]) << c.title;
  }
}

// An upper-lap average is the mean of the three fastest valid laps, or of fewer if there are no
// more: leg 1 gives (60 + 62 + 64) / 3 = 62 s and leg 2 gives (100 + 120) / 2 = 110 s. A missing
// lap gets rank 0 and takes no place in the upper-lap list.
TEST(AnalyzerExecuteTest, LapRanksAndUpperLapAverages) {
  Event e;
  auto c = e.Class("M21", 2);
  // Leg 1: 60, 62, 64, 70, 90 s. Leg 2: only two valid laps. Leg 3: two equal fastest laps.
  Event::Runner(c, "a", {90, 100, 50}, "0:10:00");
  Event::Runner(c, "b", {70, 120, 50}, "0:10:01");
  Event::Runner(c, "c", {64, NODATA, 40}, "0:10:02");
  Event::Runner(c, "d", {62, NODATA, 40}, "0:10:03");
  Event::Runner(c, "e", {60, NODATA, 45}, "0:10:04");
  auto a = e.Analyze("M21");
  auto g = a->GeneralData();
  EXPECT_NEAR(ToSec(g->UpperLapAverage(1)), 62, 1e-9);
  EXPECT_EQ(g->UpperLapObject(1, 1)->RunnerName(), "e");
  EXPECT_EQ(g->UpperLapObject(1, 4)->RunnerName(), "b");
  EXPECT_EQ(g->UpperLapObject(1, 5)->RunnerName(), "a");
  EXPECT_FALSE(g->IsUpperLapExists(1, 6));

  EXPECT_EQ(Find(*a, "a")->LapRank(2), 1);
  EXPECT_EQ(Find(*a, "b")->LapRank(2), 2);
  EXPECT_EQ(Find(*a, "c")->LapRank(2), 0);
  EXPECT_NEAR(ToSec(g->UpperLapAverage(2)), 110, 1e-9);
  EXPECT_FALSE(g->IsUpperLapExists(2, 3));

  // The laps 50, 50, 40, 40, 45 rank as 4, 4, 1, 1, 3: a tie shares the better rank, and the ranks
  // it covers are skipped.
  const int32_t leg3[] = {4, 4, 1, 1, 3};
  const char* names[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Find(*a, names[i])->LapRank(3), leg3[i]) << names[i];
  // The runner added later comes first among equal keys.
  EXPECT_EQ(g->UpperLapObject(3, 1)->RunnerName(), "d");

  EXPECT_NEAR(ToSec(g->UpperLapTotal()), 62 + 110 + (40 + 40 + 45) / 3.0, 1e-9);
  float shares = 0;
  // A leg's length is its share of the upper-lap total, here 62 + 110 + 41.67 = 213.67 s, so the
  // shares add up to 1 and leg 1 gets about 0.29.
  for (int32_t l = 1; l <= 3; ++l) shares += g->LegLength(l);
  EXPECT_NEAR(shares, 1, 1e-6);
  EXPECT_EQ(g->LegLength(1), static_cast<float>(g->UpperLapAverage(1) / g->UpperLapTotal()));

  // The split becomes invalid after the missing lap: no split rank from there on.
  auto rc = Find(*a, "c");
  // After leg 1 the runner has 64 s, behind 60 s and 62 s.
  EXPECT_EQ(rc->SplitRank(1), 3);
  EXPECT_EQ(rc->SplitRank(2), 0);
  EXPECT_EQ(rc->SplitRank(3), 0);
  // 240 s each: a tie shares the rank.
  EXPECT_EQ(Find(*a, "a")->SplitRank(3), 1);
  EXPECT_EQ(Find(*a, "b")->SplitRank(3), 1);
}

// With no valid lap the upper-lap total is 0 and cannot serve as a divisor. The legs then get
// equal shares, the cruise speed stays 0, and the miss times keep their no-data mark.
TEST(AnalyzerExecuteTest, NoValidLapAnywhere) {
  Event e;
  auto c = e.Class("M21", 2);
  auto r = Event::Runner(c, "A", {SKIP, SKIP, SKIP}, "DNF");
  auto a = e.Analyze("M21");
  auto g = a->GeneralData();
  EXPECT_EQ(g->UpperLapTotal(), 0);
  for (int32_t l = 1; l <= 3; ++l) {
    EXPECT_EQ(g->UpperLapAverage(l), 0);
    EXPECT_EQ(g->LegLength(l), 1.0f / 3);
  }
  auto rec = a->Item(1);
  EXPECT_EQ(rec->CruiseSpeed(), 0);
  for (int32_t l = 1; l <= 3; ++l) {
    EXPECT_EQ(r->LapTime(l), 0) << l;  // intake turned the skips into no data
    EXPECT_EQ(rec->LapRelative(l), 0) << l;
    EXPECT_EQ(rec->MissTime(l), -10) << l;
  }
  EXPECT_EQ(rec->MissTimeTotal(), -10);
}

TEST(AnalyzerExecuteTest, EmptySetAndOneRunner) {
  Event e;
  e.Class("Empty", 3);
  auto empty = e.Analyze("Empty");
  EXPECT_TRUE(empty->IsExecuted());
  EXPECT_EQ(empty->Count(), 0);
  // Three controls make four legs, and a quarter is exact in a float, so the plain comparison
  // holds.
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(empty->GeneralData()->LegLength(l), 0.25f);
  empty->ExtraAnalyze();
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(empty->GeneralData()->LegDifficulty(l), 1.0f);

  auto c = e.Class("One", 1);
  Event::Runner(c, "A", {100, 200}, "0:05:00");
  auto one = e.Analyze("One");
  auto rec = one->Item(1);
  // A lone runner sets the upper-lap averages alone, so every ratio is 1 and no time counts as
  // missed.
  EXPECT_EQ(rec->CruiseSpeed(), 1.0f);
  EXPECT_EQ(rec->MissTime(1), 0);
  EXPECT_EQ(rec->MissTime(2), 0);
  EXPECT_EQ(rec->MissTimeTotal(), 0);
  EXPECT_EQ(rec->MissRate(), 0);
  EXPECT_EQ(rec->TotalTimeWithoutMiss(), Sec(300));
  EXPECT_EQ(rec->TotalTimeRelative(), 1.0f);
  one->ExtraAnalyze();
  EXPECT_EQ(rec->FirstHalfCruiseSpeed(), 1.0f);
  EXPECT_EQ(rec->SecondHalfCruiseSpeed(), 1.0f);
  // One runner shows no spread and gives difficulty 1, whereas several equal runners give 0, as
  // AllEqualTimesOnALeg shows.
  EXPECT_EQ(one->GeneralData()->LegDifficulty(1), 1.0f);
}

// Three reference runners set the upper-lap averages; the runner under test comes last.
std::shared_ptr<clsVeskAnalyzer> WithReferences(Event& e, std::initializer_list<double> Reference,
                                                std::initializer_list<double> Laps,
                                                const std::string& Result) {
  auto c = e.Class("M21", static_cast<int32_t>(Reference.size()) - 1);
  // With three equal runners the mean of the three fastest laps is the reference lap itself. This
  // holds only while X is no faster than the reference on a leg; a faster X would enter the
  // average and shift every expected value.
  for (int i = 0; i < 3; ++i) Event::Runner(c, "ref" + std::to_string(i), Reference, "0:20:00");
  Event::Runner(c, "X", Laps, Result);
  return e.Analyze("M21");
}

TEST(AnalyzerExecuteTest, CruiseSpeedAndMissTimes) {
  Event e;
  auto a = WithReferences(e, {100, 300, 100, 300}, {120, 330, 150, 300}, "0:15:00");
  auto g = a->GeneralData();
  // The upper-lap total is 800 s, so 100 s is a share of 0.125 and 300 s one of 0.375.
  const float shares[] = {0.125f, 0.375f, 0.125f, 0.375f};
  for (int32_t l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(g->LegLength(l), shares[l - 1]) << l;
  auto x = Find(*a, "X");
  // Each ratio is the lap divided by the leg's average, such as 330 / 300 = 1.1. The two smallest
  // are on legs 4 and 2, and those legs decide the cruise speed.
  const float relative[] = {1.2f, 1.1f, 1.5f, 1.0f};
  for (int32_t l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(x->LapRelative(l), relative[l - 1]) << l;
  // Legs 4 and 2 cover three quarters: 630 s against 600 s.
  EXPECT_FLOAT_EQ(x->CruiseSpeed(), 1.05f);
  EXPECT_EQ(x->CruiseSpeedToString(), "105");
  // A miss time is the lap minus cruise speed times average: 120 - 1.05 x 100 = 15 s on leg 1, and
  // 300 - 1.05 x 300 = -15 s on leg 4. The total adds only the positive ones, 15 + 15 + 45 = 75 s,
  // so a gain on one leg does not cancel a loss on another.
  const double miss[] = {15, 15, 45, -15};
  for (int32_t l = 1; l <= 4; ++l) EXPECT_NEAR(ToSec(x->MissTime(l)), miss[l - 1], 1e-3) << l;
  EXPECT_NEAR(ToSec(x->MissTimeTotal()), 75, 1e-3);
  EXPECT_FLOAT_EQ(x->MissRate(), 75.0f / 900);
  // 900 s less the 75 s missed.
  EXPECT_NEAR(ToSec(x->TotalTimeWithoutMiss()), 825, 1e-3);
  EXPECT_EQ(x->TotalTimeWithoutMissToString(), "0:13:45");
  EXPECT_FLOAT_EQ(x->TotalTimeRelative(), 900.0f / 800);

  // The stored values follow the rules operation by operation, in the stated precisions.
  const double cruise = x->CruiseSpeed();
  EXPECT_EQ(x->MissTime(3), x->LapTime(3) - cruise * g->UpperLapAverage(3));
  const double lapSum =
      x->ModifiedLapTime(1) + x->ModifiedLapTime(2) + x->ModifiedLapTime(3) + x->ModifiedLapTime(4);
  // Leg 4 is left out because its miss time is negative.
  const double missSum = x->MissTime(1) + x->MissTime(2) + x->MissTime(3);
  EXPECT_EQ(x->MissRate(), static_cast<float>(missSum / lapSum));
  // The formula takes the miss rate after its rounding to float, so the exact value can differ
  // slightly from 900 s minus the sum of the misses.
  EXPECT_EQ(x->TotalTimeWithoutMiss(), (1 - static_cast<double>(x->MissRate())) * Sec(900));

  // Without spans the modified ranks are the plain ranks.
  for (int32_t i = 1; i <= a->Count(); ++i) {
    for (int32_t l = 1; l <= 4; ++l) {
      EXPECT_EQ(a->Item(i)->ModifiedLapRank(l), a->Item(i)->LapRank(l));
      EXPECT_EQ(a->Item(i)->ModifiedSplitRank(l), a->Item(i)->SplitRank(l));
      EXPECT_EQ(a->Item(i)->ModifiedSplitTime(l), a->Item(i)->SplitTime(l));
    }
  }
}

// The 200 s cover legs 2 and 3 together and are split in the ratio of their averages, 60 to 120,
// which gives 66.7 s and 133.3 s. Ratio and miss time are taken once for the whole span, against
// 60 + 120 = 180 s, and stored on its last leg; the skipped leg gets the mark -1. Plain ranks
// leave the skipped leg at 0, while modified ranks use the spread parts.
TEST(AnalyzerExecuteTest, SpanIsSpreadOverItsLegs) {
  Event e;
  auto a = WithReferences(e, {60, 60, 120}, {70, SKIP, 200}, "0:04:30");
  auto x = Find(*a, "X");
  EXPECT_NEAR(ToSec(x->ModifiedLapTime(2)), 200.0 / 3, 1e-6);
  EXPECT_NEAR(ToSec(x->ModifiedLapTime(3)), 400.0 / 3, 1e-6);
  EXPECT_EQ(x->LapRelative(2), -1);
  EXPECT_EQ(x->LapRelativeToString(2), "+");
  EXPECT_FLOAT_EQ(x->LapRelative(3), 200.0f / 180);
  EXPECT_EQ(x->MissTime(2), -1);
  EXPECT_NEAR(ToSec(x->MissTime(3)), 200 - static_cast<double>(x->CruiseSpeed()) * 180, 1e-4);
  // The spread parts are ranked: 66.7 s is slower than the references' 60 s on leg 2.
  EXPECT_EQ(x->ModifiedLapRank(2), 4);
  EXPECT_EQ(x->LapRank(2), 0);
  EXPECT_NEAR(ToSec(x->ModifiedSplitTime(2)), 70 + 200.0 / 3, 1e-6);
  // The spread split is 136.7 s against the references' 120 s.
  EXPECT_EQ(x->ModifiedSplitRank(2), 4);
  EXPECT_EQ(x->SplitRank(2), 0);
  EXPECT_EQ(x->ModifiedSplitRank(3), 4);
}

// Cruise speed and the miss time of each leg need only laps, so a DNF runner still gets them. The
// totals need a finishing time; without one the miss total stays at -10 and the rate and the time
// without misses stay 0.
TEST(AnalyzerExecuteTest, UnfinishedRunnerKeepsNoDataTotals) {
  Event e;
  auto a = WithReferences(e, {100, 100}, {110, 120}, "DNF");
  auto x = Find(*a, "X");
  EXPECT_GT(x->CruiseSpeed(), 1);
  EXPECT_NEAR(ToSec(x->MissTime(2)), 120 - x->CruiseSpeed() * 100.0, 1e-6);
  EXPECT_EQ(x->MissTimeTotal(), -10);
  EXPECT_EQ(x->MissRate(), 0);
  EXPECT_EQ(x->TotalTimeWithoutMiss(), 0);
  EXPECT_EQ(x->MissRateToString(), "-");
}

TEST(AnalyzerExecuteTest, RecordWithFewerLegsThanTheSet) {
  Event e;
  auto c = e.Class("M21", 1);
  Event::Runner(c, "A", {60, 60}, "0:02:00");
  auto a = e.root->NewAnalyzer();
  a->AddClass("M21");
  // Raising the control count by hand makes the set expect three legs while the runner has two.
  // Execute must refuse before it marks the set as executed or selects anyone.
  a->ControlCount = 2;
  EXPECT_VESK_ERROR(a->Execute(), VeskErrorCode::SubscriptOutOfRange,
                    "Execute: runner \"A\" has 2 legs, the set 3");
  EXPECT_FALSE(a->IsExecuted());
  EXPECT_EQ(a->Count(), 0);
  EXPECT_VESK_ERROR(a->ExtraAnalyze(), VeskErrorCode::SubscriptOutOfRange,
                    "ExtraAnalyze: runner \"A\" has 2 legs, the set 3");
  // The runner fits again, but no Execute has succeeded, so the general data is still without legs
  // and ExtraAnalyze has nothing to read.
  a->ControlCount = 1;
  // Without an Execute the leg values hold no legs yet.
  EXPECT_VESK_ERROR(a->ExtraAnalyze(), VeskErrorCode::SubscriptOutOfRange,
                    "ExtraAnalyze: the leg values hold 0 legs, the set 2 (Execute first)");
  a->Execute();
  EXPECT_TRUE(a->IsExecuted());
  // The upper limit on legs is tested before the runners are: runner "A" would not fit either, yet
  // the message is about the limit.
  a->ControlCount = 100000;
  EXPECT_VESK_ERROR(a->Execute(), VeskErrorCode::SubscriptOutOfRange,
                    "Execute: 100001 legs are more than any runner can have");
}

// Every stored number of the set is finite.
void ExpectAllFinite(const clsVeskAnalyzer& A, int32_t Legs) {
  // The walk goes over the full set, because a failed Execute can leave the selection empty and
  // the check would then pass without looking at any record.
  for (int32_t i = 1; i <= A.FullSetCount(); ++i) {
    auto r = A.FullSetItem(i);
    for (int32_t l = 0; l <= Legs; ++l) {
      for (double v : {r->SplitTime(l), r->ModifiedLapTime(l), r->ModifiedSplitTime(l),
                       r->MissTime(l), static_cast<double>(r->LapRelative(l))}) {
        EXPECT_TRUE(std::isfinite(v)) << r->RunnerName() << " leg " << l;
      }
    }
    for (double v :
         {r->MissTimeTotal(), r->TotalTimeWithoutMiss(), static_cast<double>(r->MissRate()),
          static_cast<double>(r->CruiseSpeed()), static_cast<double>(r->TotalTimeRelative())}) {
      EXPECT_TRUE(std::isfinite(v)) << r->RunnerName();
    }
  }
  auto g = A.GeneralData();
  EXPECT_TRUE(std::isfinite(g->UpperLapTotal()));
  for (int32_t l = 0; l <= Legs; ++l) {
    EXPECT_TRUE(std::isfinite(g->UpperLapAverage(l)));
    EXPECT_TRUE(std::isfinite(g->LegLength(l)));
    EXPECT_TRUE(std::isfinite(g->LegDifficulty(l)));
  }
}

TEST(AnalyzerExecuteTest, OverflowStopsWithoutStoringInfinity) {
  struct Case {
    const char* title;
    std::vector<std::vector<double>> laps;  // raw time values
  };
  const double big = 1e308;
  const double tiny = 1e-300;
  // The largest double is about 1.8e308. Two laps of 1e308 exceed it while one leg is summed. With
  // 1.5e308 on each of two legs, both averages are finite but their total is not. In the last case
  // three tiny laps hold the average at 1e-300, so the fourth runner's ratio would be 1e600.
  const Case cases[] = {
      {"upper-lap sum", {{big, 1e-3}, {big, 1e-3}}},
      {"upper-lap total", {{1.5e308, NODATA}, {NODATA, 1.5e308}}},
      {"relative lap time", {{tiny, 1e-3}, {tiny, 1e-3}, {tiny, 1e-3}, {1e300, 1e-3}}},
  };
  for (const Case& c : cases) {
    Event e;
    auto cls = e.Class("M21", 1);
    for (const auto& laps : c.laps) {
      auto r = Event::Runner(cls, "r", {});
      r->SetLegCount(2);
      // The raw values go straight into the runner, since they are not seconds to be converted.
      r->SetLapTime(1, laps[0]);
      r->SetLapTime(2, laps[1]);
    }
    auto a = e.root->NewAnalyzer();
    a->AddClass("M21");
    // Intake has to accept these laps; otherwise the error expected from Execute would come from
    // the wrong step.
    ASSERT_EQ(a->FullSetCount(), static_cast<int32_t>(c.laps.size())) << c.title;
    EXPECT_VESK_ERROR(a->Execute(), VeskErrorCode::Overflow,
                      std::string("analysis: ") + c.title + " overflows");
    EXPECT_FALSE(a->IsExecuted()) << c.title;
    ExpectAllFinite(*a, 2);
  }
}

TEST(AnalyzerExecuteTest, AllEqualTimesOnALeg) {
  Event e;
  auto c = e.Class("M21", 1);
  // Each lap equals its average, so the cruise speed is 1 and the miss time is 100 - 1 x 100 = 0.
  for (int i = 0; i < 4; ++i) Event::Runner(c, "r" + std::to_string(i), {100, 100}, "0:03:20");
  auto a = e.Analyze("M21");
  a->ExtraAnalyze();
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(a->Item(i)->LapRank(1), 1);
    EXPECT_EQ(a->Item(i)->RankInDataSet(), "1");
    EXPECT_EQ(a->Item(i)->MissTime(1), 0);
  }
  // No spread anywhere: every leg has difficulty 0, and the mean is taken as 1.
  EXPECT_EQ(a->GeneralData()->LegDifficulty(1), 0);
  EXPECT_EQ(a->GeneralData()->LegDifficulty(2), 0);
  ExpectAllFinite(*a, 2);
}

// Every value Execute and ExtraAnalyze give the runners of A, runner by runner in result order.
std::vector<double> AnalysedValues(const clsVeskAnalyzer& A, int32_t Legs) {
  std::vector<double> values;
  for (int32_t i = 1; i <= A.Count(); ++i) {
    const auto r = A.Item(i);
    values.insert(values.end(), {r->CruiseSpeed(), r->FirstHalfCruiseSpeed(),
                                 r->SecondHalfCruiseSpeed(), r->MissTimeTotal(), r->MissRate()});
    for (int32_t l = 1; l <= Legs; ++l) {
      values.insert(values.end(),
                    {double(r->LapRank(l)), double(r->SplitRank(l)), double(r->ModifiedLapRank(l)),
                     double(r->ModifiedSplitRank(l)), r->ModifiedLapTime(l),
                     r->ModifiedSplitTime(l), r->MissTime(l), r->LapRelative(l)});
    }
  }
  return values;
}

// The analyzers of a root share their working memory: analysing another class in between, larger
// or smaller, must leave the results of each as they are alone.
TEST(AnalyzerExecuteTest, AnalyzersOfOneRootKeepTheirOwnResults) {
  const auto fill = [](Event& e) {
    auto big = e.Class("Big", 3);
    // The results within a class must differ: each Execute reverses the order of a tie, and the
    // second round would then list the runners differently from the baseline.
    Event::Runner(big, "a", {100, 120, 90, 80}, "0:06:30");
    Event::Runner(big, "b", {110, SKIP, 200, 85}, "0:06:35");
    Event::Runner(big, "c", {95, 130, 100, 95}, "0:07:00");
    Event::Runner(big, "d", {105, 125, SKIP, 170}, "0:08:20");
    auto small = e.Class("Small", 1);
    Event::Runner(small, "x", {300, 50}, "0:05:50");
    Event::Runner(small, "y", {SKIP, 400}, "0:06:40");
  };
  const auto analyse = [](clsVeskAnalyzer& a, int32_t legs) {
    a.Execute();
    a.ExtraAnalyze();
    return AnalysedValues(a, legs);
  };
  const auto analyser = [](Event& e, const std::string& name) {
    auto a = e.root->NewAnalyzer();
    a->AddClass(name);
    return a;
  };
  Event bigRoot;
  Event smallRoot;
  fill(bigRoot);
  fill(smallRoot);
  const std::vector<double> big = analyse(*analyser(bigRoot, "Big"), 4);
  const std::vector<double> small = analyse(*analyser(smallRoot, "Small"), 2);

  Event shared;
  fill(shared);
  auto a = analyser(shared, "Big");
  auto b = analyser(shared, "Small");
  // The first round goes from the larger set to the smaller one, and the second round also covers
  // the step back to the larger.
  for (int round = 1; round <= 2; ++round) {
    EXPECT_EQ(analyse(*a, 4), big) << "round " << round;
    EXPECT_EQ(analyse(*b, 2), small) << "round " << round;
  }
}

TEST(AnalyzerExtraTest, PartsOfTheCourse) {
  Event e;
  auto c = e.Class("M21", 3);
  Event::Runner(c, "X", {100, 100, 100, 100}, "0:06:40");
  Event::Runner(c, "Y", {100, 100, 100, 100}, "0:06:40");
  auto a = e.Analyze("M21");
  auto g = a->GeneralData();
  const float shares[] = {0.125f, 0.25f, 0.375f, 0.25f};
  // Shares and averages are written over the stored ones after Execute. Another Execute would make
  // a new general data object, and these settings on g would no longer count.
  for (int32_t l = 1; l <= 4; ++l) {
    g->SetLegLength(l, shares[l - 1]);
    g->SetUpperLapAverage(l, Sec(100));
  }
  // Ratios per leg; the first part is legs 1..3, the last part legs 2..4.
  const double x[] = {1.4, 1.3, 1.2, 1.5};
  const double y[] = {1.4, 1.0, 1.2, 1.5};
  for (int32_t l = 1; l <= 4; ++l) {
    Find(*a, "X")->SetModifiedLapTime(l, Sec(100 * x[l - 1]));
    Find(*a, "Y")->SetModifiedLapTime(l, Sec(100 * y[l - 1]));
  }
  // ExtraAnalyze selects the whole set itself, so an empty selection beforehand must not leave
  // runners out.
  a->SelectNone();
  a->ExtraAnalyze();
  EXPECT_EQ(a->Count(), a->FullSetCount());
  EXPECT_FLOAT_EQ(Find(*a, "X")->FirstHalfCruiseSpeed(), 1.2f);
  EXPECT_FLOAT_EQ(Find(*a, "X")->SecondHalfCruiseSpeed(), 1.2f);
  EXPECT_FLOAT_EQ(Find(*a, "Y")->FirstHalfCruiseSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(Find(*a, "Y")->SecondHalfCruiseSpeed(), 1.0f);

  // No modified lap time in the first part: no data.
  for (int32_t l = 1; l <= 3; ++l) Find(*a, "X")->SetModifiedLapTime(l, 0);
  a->ExtraAnalyze();
  EXPECT_EQ(Find(*a, "X")->FirstHalfCruiseSpeed(), 0);
  EXPECT_EQ(Find(*a, "X")->FirstHalfCruiseSpeedToString(), "-");
  EXPECT_FLOAT_EQ(Find(*a, "X")->SecondHalfCruiseSpeed(), 1.5f);
}

TEST(AnalyzerExtraTest, LegDifficultyFromTheSpreadOfMissTimes) {
  Event e;
  auto c = e.Class("M21", 3);
  for (int i = 0; i < 5; ++i) Event::Runner(c, "r" + std::to_string(i), {60, 60, 60, 60}, "");
  auto a = e.Analyze("M21");
  // Miss times relative to a final split of one day; every runner ranks first on every leg.
  const double miss[4][5] = {
      {0, 0, 0, 0, 0}, {1, -1, 1, -1, 0}, {2, -2, 2, -2, 0}, {5, 0, 0, 0, 0}};
  for (int32_t i = 1; i <= 5; ++i) {
    auto r = a->FullSetItem(i);
    // A final split of 1 makes each miss time its own ratio, so the table can be read directly as
    // the values whose spread is taken.
    r->SetSplitTime(4, 1);
    for (int32_t l = 1; l <= 4; ++l) {
      r->SetMissTime(l, miss[l - 1][i - 1]);
      r->SetLapRank(l, 1);
    }
  }
  // On leg 4 only one runner ranks within the best 80 % (5 x 0.8 > rank): spread 1.
  for (int32_t i = 2; i <= 5; ++i) a->FullSetItem(i)->SetLapRank(4, 4);
  a->ExtraAnalyze();
  // Spreads 0, sqrt(0.8), 2 sqrt(0.8), 1; their mean is 0.75 sqrt(0.8) + 0.25.
  const double spread[] = {0, std::sqrt(0.8), 2 * std::sqrt(0.8), 1};
  // The mean is about 0.921, so the difficulties are 0, 0.971, 1.943 and 1.086, which average 1
  // again.
  const double mean = (spread[0] + spread[1] + spread[2] + spread[3]) / 4;
  for (int32_t l = 1; l <= 4; ++l) {
    EXPECT_NEAR(a->GeneralData()->LegDifficulty(l), spread[l - 1] / mean, 1e-6) << l;
  }
}

TEST(AnalyzerExtraTest, OneLegCourse) {
  Event e;
  auto c = e.Class("M21", 0);
  Event::Runner(c, "a", {100}, "0:01:40");
  Event::Runner(c, "b", {125}, "0:02:05");
  auto a = e.Analyze("M21");
  a->ExtraAnalyze();
  // Both parts consist of the single leg. Its average is (100 + 125) / 2 = 112.5 s, and 125 /
  // 112.5 = 1.1111.
  EXPECT_FLOAT_EQ(Find(*a, "b")->FirstHalfCruiseSpeed(), 1.1111112f);
  EXPECT_EQ(Find(*a, "b")->FirstHalfCruiseSpeed(), Find(*a, "b")->SecondHalfCruiseSpeed());
}

}  // namespace
}  // namespace vesk
