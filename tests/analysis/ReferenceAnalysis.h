// A plain analysis of one class, for the tests to hold the analyzer against: what AddClass, Execute
// and ExtraAnalyze compute, written straight from the rules with ordinary loops and
// std::stable_sort, one step after the other over all records, and no care for speed.
//
// It keeps copies of its own: the runners as the class holds them, every analysed record and the
// per-leg values, with the same fields as the library's records. Each step writes into these as
// the rules say, so that a step a run does not reach, or a value a rule does not write, keeps what
// it held; an overflow throws VeskError(Overflow) at the operation that leaves the range of its
// type (a time value beyond every finite number, a ratio beyond single precision), with everything
// written before it kept. Where the rules leave a choice, the reference takes the one the library
// documents:
// - Execute and ExtraAnalyze first check that no record has fewer legs than the set; a record that
//   has fails with subscript-out-of-range before anything is written, the executed flag included.
//   A run that fails after that check leaves the flag false, even after an earlier complete run.
// - A sum that is stored (an upper-lap average, the upper-lap total) is built in a local and stored
//   when complete, so an overflow leaves the stored value as it was.
// - Arithmetic of single-precision values with 32-bit numbers is done in double precision, as the
//   platform's arithmetic does (the mean leg difficulty D / n, for one).
// - AddLap fails before it changes the runner: skipped controls become no data in the runner only
//   when the runner is added. The control count it set stays set.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::testing::reference {

// A runner as its class holds it: the lap times of legs 1..LegCount (index 0 unused), the stored
// result text with its sort key, and its own rank text.
struct Runner {
  std::string name;
  std::vector<TimeValue> laps{0};
  std::string result;
  double resultSortKey = 98;
  std::string rank;

  int32_t LegCount() const { return static_cast<int32_t>(laps.size()) - 1; }
  // 0 above the runner's legs.
  TimeValue LapTime(int32_t Index) const;
};

struct Leg {
  TimeValue splitTime = 0;
  TimeValue modifiedLapTime = 0;
  TimeValue modifiedSplitTime = 0;
  TimeValue missTime = -10;
  int32_t lapRank = 0;
  int32_t splitRank = 0;
  int32_t modifiedLapRank = 0;
  int32_t modifiedSplitRank = 0;
  int32_t totalLapFrom = 0;
  int32_t totalLapTo = 0;
  float lapRelative = 0;
  bool isValidLapTime = false;
  bool isValidSplitTime = false;
};

// One analysed record: the runner it wraps (a position in Analysis::runners) and every value.
struct Record {
  size_t runner = 0;
  int32_t legCount = 0;
  std::string result;
  double resultSortKey = 0;
  std::string rank;
  std::string rankInDataSet;
  std::vector<Leg> legs;  // 0..legCount; leg 0 keeps a miss time of 0
  TimeValue missTimeTotal = -10;
  float missRate = 0;
  TimeValue totalTimeWithoutMiss = 0;
  float totalTimeRelative = 0;
  float cruiseSpeed = 0;
  float firstHalfCruiseSpeed = 0;
  float secondHalfCruiseSpeed = 0;
};

// The per-leg values of one Execute.
struct General {
  static constexpr int32_t kUpperRanks = 6;
  static constexpr int32_t kNone = -1;

  int32_t legCount = 0;
  // Record ids at positions 0..6 of every leg's lap order; kNone where there is none.
  std::vector<std::array<int32_t, kUpperRanks + 1>> upperLap;
  std::vector<TimeValue> upperLapAverage;
  TimeValue upperLapTotal = 0;
  std::vector<float> legLength;
  std::vector<float> legDifficulty;

  explicit General(int32_t LegCount = 0);
};

class Analysis {
 public:
  // AddClass of a class whose control count is ClassControlCount and whose runners are all of
  // `runners`, in order: the control count joins the set when it is not 0, and every runner goes
  // to AddLap; a runner that AddLap refuses is left out.
  void AddClass(int32_t ClassControlCount);
  // AddLap of runners[Runner], whose class has ClassControlCount controls. Throws VeskError as the
  // analyzer's AddLap does.
  void AddLap(size_t Runner, int32_t ClassControlCount);
  void Execute();
  void ExtraAnalyze();

  TimeValue LapTime(const Record& A, int32_t Leg) const { return runners[A.runner].LapTime(Leg); }

  std::vector<Runner> runners;
  std::vector<Record> records;  // every record made, by id: the order in which they were added
  std::vector<size_t> full;     // record ids
  std::vector<size_t> selected;
  General general;
  int32_t controlCount = 0;
  bool executed = false;
  // How many times Execute has replaced the per-leg values.
  int32_t generalRuns = 0;
  // Why AddClass left runners out, one message per runner.
  std::vector<std::string> leftOut;

 private:
  int32_t Legs() const { return controlCount < 0 ? 0 : controlCount + 1; }
  void CheckLegs(int32_t Legs) const;
  void RankResults();
  void RankLaps(int32_t Legs);
  void CalcUpperLapAverage(int32_t Legs);
  void RankSplits(int32_t Legs);
  bool ModifyLapTimes(int32_t Legs);
  void RankModifiedLaps(int32_t Legs, bool Spans);
  void RankModifiedSplits(int32_t Legs, bool Spans);
  void EstimateMistakes(Record& A, int32_t Legs);
  float BestShareCruiseSpeed(const Record& A, int32_t First, int32_t Last, double StopShare) const;
};

}  // namespace vesk::testing::reference
