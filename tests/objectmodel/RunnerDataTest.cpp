/*
 * Checks the runner record: how a result text is stored and turned into a numeric sort key, how
 * the lap storage grows, clears and refuses indices, and how times become text. The tests work on
 * a bare clsVeskRunnerData, except for the copy test, which takes its record from a class so that
 * it has a serial number and a class name. The order of calls matters in the lap tests: lap 0
 * fails before any storage exists and reads as 0 afterwards.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskRunnerData.h>
#include <vesk/clsVeskSystem.h>

#include <memory>
#include <string>

#include "testutil.h"

namespace vesk {
namespace {

TEST(RunnerDataTest, ResultIsNormalisedAndCodedIntoSortKey) {
  struct Case {
    const char* text;
    const char* stored;
    double key;
  };
  // A time is keyed as a fraction of a day: 1:23:45 is 5025 seconds, and 5025 / 86400 is about
  // 0.058, below every other key here. P with digits gives the number itself, so P3 sorts before
  // P12, which a comparison as text would reverse. 98 is the key of text that fits no code, and
  // only DNS, at 99, comes after it.
  const Case cases[] = {
      {"1:23:45", "1:23:45", (3600.0 + 23 * 60 + 45) / 86400},
      {"dnf", "DNF", 90},
      {"ＤＮＳ", "DNS", 99},
      {"DNS", "DNS", 99},
      {"P3", "P3", 3},
      {"p12", "P12", 12},
      {"P", "P", 98},
      {"PX", "PX", 98},
      {"MP", "MP", 50},
      {"OCL", "OCL", 91},
      {"XCL", "XCL", 91},
      {"ÖCL", "ÖCL", 91},    // one character, two bytes
      {"XXCL", "XXCL", 98},  // "?CL" is one character only
      {"DNQ", "DNQ", 92},
      {"DSQ", "DSQ", 93},
      {"DISQ", "DISQ", 93},
      {"0", "0", 98},        // a time of zero
      {" DNF", " DNF", 98},  // codes are compared exactly: no trimming
      {"", "", 98},
      {"rubbish", "RUBBISH", 98},
      {"\xff\xfe", "\uFFFD\uFFFD", 98},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so that no key can be left over from the case before.
    clsVeskRunnerData runner;
    runner.SetResult(c.text);
    EXPECT_EQ(runner.Result(), c.stored) << c.text;
    EXPECT_DOUBLE_EQ(runner.ResultSortKey(), c.key) << c.text;
  }
}

TEST(RunnerDataTest, NewRunnerSortsLikeAnEmptyResult) {
  clsVeskRunnerData runner;
  EXPECT_EQ(runner.ResultSortKey(), 98);
  EXPECT_EQ(runner.LegCount(), 0);
  EXPECT_EQ(runner.SerialNum(), 0);
  EXPECT_EQ(runner.ClassName(), "");
  // The empty text has to bring the key back to 98 instead of leaving the 90 of DNF.
  runner.SetResult("DNF");
  runner.SetResult("");
  EXPECT_EQ(runner.ResultSortKey(), 98);
}

TEST(RunnerDataTest, ResultSetterTakesAnyText) {
  clsVeskRunnerData runner;
  // About a million nines: as a number this is far above the largest double, so P with these
  // digits gets the key of unreadable text.
  const std::string huge(1 << 20, '9');
  runner.SetResult(std::string("P") + huge);  // beyond every range of numbers
  EXPECT_EQ(runner.ResultSortKey(), 98);
  // The length 3 keeps the NUL and the X in the string, which a plain literal would cut off after
  // the D. The key is 93, as for DSQ and DISQ, not the 98 of unknown text.
  runner.SetResult(std::string("D\0X", 3));
  EXPECT_EQ(runner.ResultSortKey(), 93);
  runner.SetResult(huge);
  EXPECT_EQ(runner.Result().size(), huge.size());
}

TEST(RunnerDataTest, LapTimesGrowAndClear) {
  clsVeskRunnerData runner;
  EXPECT_VESK_ERROR(runner.LapTime(0), VeskErrorCode::SubscriptOutOfRange,
                    "runner: lap index (no lap times yet) 0 out of range");  // no storage yet
  EXPECT_VESK_ERROR(runner.SetLapTime(0, 1), VeskErrorCode::SubscriptOutOfRange,
                    "runner: lap index (no lap times yet) 0 out of range");
  EXPECT_EQ(runner.LapTime(1), VESK_TIME_NODATA);  // above the leg count
  runner.SetLegCount(3);
  for (int32_t i = 1; i <= 3; ++i) runner.SetLapTime(i, i * kOneSecond);
  // Writing lap 5 raises the leg count from 3 to 5. Lap 4, which was passed over, reads as no
  // data, and laps 1 to 3 keep their times.
  runner.SetLapTime(5, VESK_TIME_SKIP);
  EXPECT_EQ(runner.LegCount(), 5);
  EXPECT_EQ(runner.LapTime(2), 2 * kOneSecond);
  EXPECT_EQ(runner.LapTime(3), 3 * kOneSecond);
  EXPECT_EQ(runner.LapTime(4), VESK_TIME_NODATA);
  EXPECT_EQ(runner.LapTime(5), VESK_TIME_SKIP);
  EXPECT_EQ(runner.LapTime(10), VESK_TIME_NODATA);
  EXPECT_EQ(runner.LapTime(0), 0);  // the storage exists now
  // Setting the leg count clears the laps that stay within it: laps 1 and 2 held one and two
  // seconds and now read 0, not VESK_TIME_NODATA. A caller therefore sets the count first and the
  // laps after it.
  runner.SetLegCount(3);
  EXPECT_EQ(runner.LegCount(), 3);
  EXPECT_EQ(runner.LapTime(1), 0);
  EXPECT_EQ(runner.LapTime(2), 0);
}

TEST(RunnerDataTest, BadLegIndicesFailAndKeepTheRecord) {
  clsVeskRunnerData runner;
  // Gives the refused calls below a leg count and a time to spoil; both are checked at the end.
  runner.SetLapTime(2, 7 * kOneSecond);
  EXPECT_VESK_ERROR(runner.LapTime(-1), VeskErrorCode::SubscriptOutOfRange,
                    "runner: lap index -1 out of range");
  EXPECT_VESK_ERROR(runner.SetLapTime(-1, 1), VeskErrorCode::SubscriptOutOfRange,
                    "runner: lap index -1 out of range");
  // A write above the leg count normally grows the record, so an index this large has to be
  // refused. Reading the same index only gives no data.
  EXPECT_VESK_ERROR(runner.SetLapTime(INT32_MAX, 1), VeskErrorCode::SubscriptOutOfRange,
                    "runner: lap index 2147483647 out of range");
  EXPECT_VESK_ERROR(runner.SetLegCount(-1), VeskErrorCode::SubscriptOutOfRange,
                    "runner: leg count -1 out of range");
  EXPECT_VESK_ERROR(runner.SetLegCount(INT32_MAX), VeskErrorCode::SubscriptOutOfRange,
                    "runner: leg count 2147483647 out of range");
  EXPECT_EQ(runner.LegCount(), 2);
  EXPECT_EQ(runner.LapTime(2), 7 * kOneSecond);
  EXPECT_EQ(runner.LapTime(INT32_MAX), VESK_TIME_NODATA);
}

TEST(RunnerDataTest, TimesAsText) {
  clsVeskRunnerData runner;
  runner.SetLegCount(3);
  // 3723 seconds as a fraction of a day, which must come back as 1:02:03 without losing a second
  // to rounding.
  runner.SetLapTime(1, (3600.0 + 2 * 60 + 3) / 86400);
  runner.SetLapTime(2, VESK_TIME_SKIP);
  runner.SetLapTime(3, VESK_TIME_DISQ);
  EXPECT_EQ(runner.LapTimeToString(1), "1:02:03");
  EXPECT_EQ(runner.LapTimeToString(2), "+");
  EXPECT_EQ(runner.LapTimeToString(3), "X");
  EXPECT_EQ(runner.LapTimeToString(4), "-");
  // The last argument replaces the dash that stands for a lap without data.
  EXPECT_EQ(runner.LapTimeToString(4, "h\\:nn\\:ss", false, "none"), "none");
  EXPECT_EQ(runner.StartTimeToString(), "");
  // Half a day is noon. Until a start time is set the text is empty, not midnight.
  runner.StartTime = 0.5;
  EXPECT_EQ(runner.StartTimeToString(), "12:00:00");
}

// A copy is a record of its own: every value comes along, with the serial number and class name the
// class gave, and a change to one record leaves the other as it was.
TEST(RunnerDataTest, CopiesHoldTheirOwnValues) {
  auto root = clsVeskSystem::Create();
  std::shared_ptr<clsVeskRunnerData> original = root->NewClass("M21")->AddLap();
  original->RunnerName = "Ann";
  original->ClubName = "OK Lynx";
  original->Rank = "1";
  original->StartNumber = 7;
  original->Ecard = 1234;
  original->StartTime = 0.5;
  original->RankFix = "x";
  original->Seed = "2";
  original->Age = "21";
  original->Sex = "F";
  original->SetLegCount(2);
  original->SetLapTime(1, 60 * kOneSecond);
  original->SetResult("dnf");

  const auto expectLikeOriginal = [](const clsVeskRunnerData& r, const char* which) {
    // Names the record in each failure message, as the same checks run for several records.
    SCOPED_TRACE(which);
    EXPECT_EQ(r.RunnerName, "Ann");
    EXPECT_EQ(r.ClubName, "OK Lynx");
    EXPECT_EQ(r.Rank, "1");
    EXPECT_EQ(r.StartNumber, 7);
    EXPECT_EQ(r.Ecard, 1234);
    EXPECT_EQ(r.StartTime, 0.5);
    EXPECT_EQ(r.RankFix, "x");
    EXPECT_EQ(r.Seed, "2");
    EXPECT_EQ(r.Age, "21");
    EXPECT_EQ(r.Sex, "F");
    EXPECT_EQ(r.SerialNum(), 1);
    EXPECT_EQ(r.ClassName(), "M21");
    EXPECT_EQ(r.LegCount(), 2);
    EXPECT_EQ(r.LapTime(1), 60 * kOneSecond);
    EXPECT_EQ(r.Result(), "DNF");
    EXPECT_EQ(r.ResultSortKey(), 90);
  };

  clsVeskRunnerData copy(*original);
  expectLikeOriginal(copy, "copy");
  clsVeskRunnerData assigned;
  assigned = *original;
  expectLikeOriginal(assigned, "assigned");

  // One record grows and the other loses its laps, while the original must keep two legs and its
  // first lap time. Lap storage shared between the records would show here.
  copy.RunnerName = "Bea";
  copy.SetLapTime(3, 5 * kOneSecond);
  copy.SetResult("P3");
  assigned.SetLegCount(0);
  expectLikeOriginal(*original, "original");
  EXPECT_EQ(copy.LegCount(), 3);
  EXPECT_EQ(copy.ResultSortKey(), 3);
}

}  // namespace
}  // namespace vesk
