// The mapping rules every result file shares: laps from cumulative split times, results and ranks
// from statuses.
#include <gtest/gtest.h>

#include "import/ImportMapping.h"
#include "time/TimeFormat.h"

namespace vesk {
namespace {

// Runs LapTimesOf on one runner and joins the lap texts with spaces. Each split gets the same code
// "31", because these cases vary only times and status. A runner yields one lap per split plus the
// leg to the finish: splits 60 and 150 with a time of 200 give 60, 90 and 50 seconds.
std::string Laps(const std::vector<std::optional<int32_t>>& splits, std::optional<int32_t> time,
                 ImportedStatus status = ImportedStatus::OK) {
  ImportedRunner runner;
  runner.TimeSeconds = time;
  runner.Status = status;
  std::vector<ImportedSplit> read;
  for (const auto& seconds : splits) read.push_back({"31", seconds});
  std::string text;
  for (TimeValue lap : LapTimesOf(read, runner)) {
    // The mark texts make the kind of a lap visible in the result: "-" stands for a lap without
    // data, "+" for a missing split that has a later time. No expected text contains "X".
    text += (text.empty() ? "" : " ") + FormatLapTime(lap, "h\\:nn\\:ss", false, "-", "+", "X");
  }
  return text;
}

TEST(ImportMapping, LapsFromCumulativeSplits) {
  using S = std::optional<int32_t>;
  // A split without a time, as opposed to a split of 0 seconds.
  const S none;
  struct Case {
    const char* what;
    std::vector<S> splits;
    S time;
    ImportedStatus status;
    const char* laps;
  } cases[] = {
      {"plain", {60, 150}, 200, ImportedStatus::OK, "0:01:00 0:01:30 0:00:50"},
      {"missing split, later time",
       {60, none, 200},
       260,
       ImportedStatus::MissingPunch,
       "0:01:00 + 0:02:20 0:01:00"},
      {"the finish counts as a later time",
       {60, none},
       200,
       ImportedStatus::MissingPunch,
       "0:01:00 + 0:02:20"},
      {"nothing later: no data",
       {60, none, none},
       none,
       ImportedStatus::MissingPunch,
       "0:01:00 - - -"},
      {"a difference of 0 or less, measured on from it",
       {60, 60, 50, 120},
       180,
       ImportedStatus::OK,
       "0:01:00 - - 0:01:10 0:01:00"},
      {"no splits", {}, 1000, ImportedStatus::OK, "0:16:40"},
      {"the finish time of DNF is not used",
       {60, none},
       500,
       ImportedStatus::DidNotFinish,
       "0:01:00 - -"},
  };
  for (const Case& c : cases) EXPECT_EQ(Laps(c.splits, c.time, c.status), c.laps) << c.what;
}

TEST(ImportMapping, ResultsAndRanks) {
  struct Case {
    ImportedStatus status;
    std::optional<int32_t> time;
    int32_t position;
    const char* result;
    const char* rank;
  } cases[] = {
      {ImportedStatus::OK, 3725, 3, "1:02:05", "3"},
      {ImportedStatus::NotCompeting, 3725, 3, "1:02:05", ""},
      {ImportedStatus::MissingPunch, 3725, 3, "MP", ""},
      {ImportedStatus::DidNotFinish, std::nullopt, 0, "DNF", ""},
      {ImportedStatus::DidNotStart, std::nullopt, 0, "DNS", ""},
      {ImportedStatus::Disqualified, 3725, 0, "DISQ", ""},
      {ImportedStatus::OverTime, 9000, 0, "OT", ""},
  };
  // The status decides before the figures do: MissingPunch with time 3725 and position 3 still
  // gives "MP" and no rank, while NotCompeting keeps the time and loses only the rank. 3725
  // seconds is 1:02:05. The result text labels both checks.
  for (const Case& c : cases) {
    ImportedRunner runner;
    runner.Status = c.status;
    runner.TimeSeconds = c.time;
    runner.Position = c.position;
    EXPECT_EQ(ResultTextOf(runner), c.result) << c.result;
    EXPECT_EQ(RankTextOf(runner), c.rank) << c.result;
  }
}

// Positions a file took from tenths: two runners shown with one time share the better rank, so
// that the page never reads 1, 3, 2 however their equal times sort.
TEST(ImportMapping, EqualTimesShareTheirRank) {
  // Runners are added out of rank order, so sharing cannot rely on neighbours. Positions 3 and 2
  // both have 1801 seconds and become 2. The MissingPunch runner with the same time has position 0
  // and stays without a rank, and position 4 is not moved up.
  ImportedClass cls;
  const auto add = [&](int32_t seconds, int32_t position, ImportedStatus status) {
    ImportedRunner runner;
    runner.TimeSeconds = seconds;
    runner.Position = position;
    runner.Status = status;
    cls.Runners.push_back(runner);
  };
  add(1801, 3, ImportedStatus::OK);
  add(1800, 1, ImportedStatus::OK);
  add(1801, 2, ImportedStatus::OK);
  add(1801, 0, ImportedStatus::MissingPunch);
  add(1802, 4, ImportedStatus::OK);
  ShareRanksOfEqualTimes(cls);
  std::string ranks;
  // The comma after each rank keeps an empty one visible, as in "2,1,2,,4,".
  for (const ImportedRunner& runner : cls.Runners) ranks += RankTextOf(runner) + ",";
  EXPECT_EQ(ranks, "2,1,2,,4,");
}

}  // namespace
}  // namespace vesk
