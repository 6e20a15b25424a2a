/*
 * Rebuilds lap and split statistics for a set of runners, so that a second implementation can be
 * compared with them value by value. Runners enter through AddLap, which turns raw lap times into
 * a record with split times, validity flags and spans over skipped controls. Execute then ranks
 * the records, derives a reference time and a share of the course for each leg, spreads span times
 * over their legs and estimates time lost. ExtraAnalyze builds on the shares, ranks and miss times
 * that Execute left behind, so it has to come after it. The steps pass data through the shared
 * records, the per-leg values and the two id lists, full and selected.
 */
#include "analysis/ReferenceAnalysis.h"

#include <vesk/VeskError.h>
#include <vesk/clsVeskRunnerData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "objectmodel/ResultSortKey.h"
#include "time/TimeFormat.h"
#include "time/TimeText.h"

namespace vesk::testing::reference {
namespace {

constexpr TimeValue kSkip = VESK_TIME_SKIP;
constexpr TimeValue kNoData = VESK_TIME_NODATA;
constexpr TimeValue kDisq = VESK_TIME_DISQ;
// Equals the default missTime in Leg, so a leg without an estimate reads the same before and after
// a run.
constexpr TimeValue kNoMissTime = -10;

[[noreturn]] void Overflow(const char* What) {
  throw VeskError(VeskErrorCode::Overflow, std::string("reference: ") + What + " overflows");
}

// A time value, or the overflow error when the arithmetic left the finite numbers.
TimeValue Time(double Value, const char* What) {
  if (!std::isfinite(Value)) Overflow(What);
  return Value;
}

// Value in single precision, or the overflow error when its magnitude is beyond the largest single
// (or it is no number).
float Single(double Value, const char* What) {
  if (!(std::fabs(Value) <= std::numeric_limits<float>::max())) Overflow(What);
  return static_cast<float>(Value);
}

// A sum of two single-precision numbers, in single precision.
float SingleSum(float A, float B, const char* What) {
  const float sum = A + B;
  if (!std::isfinite(sum)) Overflow(What);
  return sum;
}

// One entry of a ranking: its key, what it stands for, and its competition rank once ranked.
struct Entry {
  double key;
  size_t item;
  int32_t rank = 0;
};

// Numbers in their order, and no number after every number.
bool KeyBefore(double A, double B) {
  // Without a fixed place for NaN the comparison would not be a strict weak ordering, which
  // std::stable_sort requires. Two NaN keys count as equal and share a rank.
  if (std::isnan(A)) return false;
  if (std::isnan(B)) return true;
  return A < B;
}

// The entries, given in the order they were added, in the order of the library's sorter: ascending
// keys, and among equal keys the entry added last first; with competition ranks (1, 2, 2, 4).
std::vector<Entry> Ranked(std::vector<Entry> Added) {
  // Reversing first lets the stable sort put later additions ahead among equal keys. Keys 5(a),
  // 3(b), 5(c), 7(d) reverse to d, c, a, b and sort to b, c, a, d, with ranks 1, 2, 2, 4.
  std::reverse(Added.begin(), Added.end());
  std::stable_sort(Added.begin(), Added.end(),
                   [](const Entry& a, const Entry& b) { return KeyBefore(a.key, b.key); });
  for (size_t i = 0; i < Added.size(); ++i) {
    // After sorting, the previous key cannot be greater, so "not before" means equal here.
    const bool tied = i > 0 && !KeyBefore(Added[i - 1].key, Added[i].key);
    Added[i].rank = tied ? Added[i - 1].rank : static_cast<int32_t>(i + 1);
  }
  return Added;
}

}  // namespace

// Guards the upper end alone; Index must not be negative. Index 0 reads the unused first element.
TimeValue Runner::LapTime(int32_t Index) const {
  return Index > LegCount() ? kNoData : laps[static_cast<size_t>(Index)];
}

// Each vector has one element more than there are legs, so leg numbers index it directly and
// element 0 stays unused. LegCount must not be negative.
General::General(int32_t LegCount)
    : legCount(LegCount),
      upperLap(static_cast<size_t>(LegCount) + 1,
               {kNone, kNone, kNone, kNone, kNone, kNone, kNone}),
      upperLapAverage(static_cast<size_t>(LegCount) + 1, 0),
      legLength(static_cast<size_t>(LegCount) + 1, 0),
      legDifficulty(static_cast<size_t>(LegCount) + 1, 0) {}

void Analysis::AddClass(int32_t ClassControlCount) {
  if (ClassControlCount != 0) controlCount = ClassControlCount;
  for (size_t r = 0; r < runners.size(); ++r) {
    // The catch sits inside the loop, so one refused runner does not stop the ones after it.
    try {
      AddLap(r, ClassControlCount);
    } catch (const VeskError& e) {
      leftOut.push_back(e.what());
    }
  }
}

void Analysis::AddLap(size_t R, int32_t ClassControlCount) {
  Runner& runner = runners[R];
  const int32_t legCount = runner.LegCount();
  if (legCount == 0) return;
  // The class's control count is taken only while the set's is 0; otherwise the runner's own.
  controlCount = controlCount != 0 ? legCount - 1 : ClassControlCount;
  // Widened to 64 bits so that adding 1 to the largest 32-bit count cannot overflow.
  const int64_t legs = static_cast<int64_t>(controlCount) + 1;
  // When the runner's own count was taken above, legs equals legCount and this passes. It can fail
  // just when the class's count was taken: 6 controls need 7 legs, so a runner with 5 is refused.
  if (legs < 0 || legs > legCount) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange, "reference: fewer legs than the set");
  }
  const int32_t n = static_cast<int32_t>(legs);

  Record a;
  a.runner = R;
  a.legCount = legCount;
  a.result = runner.result;
  a.resultSortKey = runner.resultSortKey;
  a.legs.assign(static_cast<size_t>(legCount) + 1, Leg());
  a.legs[0].missTime = 0;

  // The lap times as the runner holds them during the intake: a skipped control without a later
  // real time becomes no data. The runner itself is changed once the record is added.
  std::vector<TimeValue> held(static_cast<size_t>(n) + 1, kNoData);
  for (int32_t i = 1; i <= n; ++i) held[i] = runner.LapTime(i);
  std::vector<int32_t> becameNoData;

  TimeValue total = 0;
  for (int32_t i = 1; i <= n; ++i) {
    TimeValue lap = held[i];
    // A skip opens a span unless an earlier one already covers this leg. With laps 60, skip, skip,
    // 200, leg 2 finds the real time on leg 4 and marks legs 2 to 4; leg 3 then has totalLapFrom 2
    // and does not search again.
    if (a.legs[i].totalLapFrom == 0 && lap == kSkip) {
      int32_t j = 0;
      for (int32_t k = i + 1; k <= n; ++k) {
        if (held[k] > 0) {
          j = k;
          break;
        }
      }
      if (j != 0) {
        for (int32_t k = i; k <= j; ++k) {
          a.legs[k].totalLapFrom = i;
          a.legs[k].totalLapTo = j;
        }
      } else {
        held[i] = kNoData;
        becameNoData.push_back(i);
        lap = kNoData;
      }
    }
    Leg& leg = a.legs[i];
    // Split validity is a chain: a no-data or disqualified leg breaks it for every later leg,
    // while a skipped one passes it on.
    const bool splitBefore = i == 1 || a.legs[i - 1].isValidSplitTime;
    if (lap > 0) {
      total = Time(total + lap, "split time");
      leg.splitTime = total;
      // A lap after a skipped control covers more than its own leg, so it is not valid as a lap,
      // though its split can still be.
      leg.isValidLapTime = i == 1 || held[i - 1] >= 0;
      leg.isValidSplitTime = splitBefore;
    } else if (lap == kSkip) {
      // The running total is left alone, so for 60, skip, 200 the third split is 260.
      leg.splitTime = kSkip;
      leg.isValidLapTime = false;
      leg.isValidSplitTime = splitBefore;
    } else if (lap == kNoData) {
      leg.splitTime = 0;
      leg.isValidLapTime = false;
      leg.isValidSplitTime = false;
    } else if (lap == kDisq) {
      leg.splitTime = kDisq;
      leg.isValidLapTime = false;
      leg.isValidSplitTime = false;
    }
    // Any other negative value writes nothing.
  }

  // A valid split on the last leg is a real time: a skip there has no later time, so it has
  // already become no data and lost its validity.
  if (a.result.empty() && n >= 1 && a.legs[n].isValidSplitTime) {
    a.result = FormatLapTime(a.legs[n].splitTime, "h\\:nn\\:ss", false, "-", "+", "X");
    a.resultSortKey =
        a.result == runner.result ? runner.resultSortKey : ResultTextSortKey(a.result);
  }

  // Done after the calls that can report an overflow or a bad leg count, so a refused runner keeps
  // its skips.
  for (int32_t i : becameNoData) runner.laps[static_cast<size_t>(i)] = kNoData;
  // The id is the index the record is about to get, so this has to precede the push into records.
  full.push_back(records.size());
  records.push_back(std::move(a));
  executed = false;
}

// The steps that follow index legs 1..Legs of each record in full without further bounds checks
// and rely on this one.
void Analysis::CheckLegs(int32_t Legs) const {
  if (Legs > clsVeskRunnerData::kMaxLegCount) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange, "reference: more legs than any runner");
  }
  for (size_t id : full) {
    if (records[id].legCount < Legs) {
      throw VeskError(VeskErrorCode::SubscriptOutOfRange, "reference: a record with fewer legs");
    }
  }
}

// The order matters: lap ranks fill upperLap, its averages give the leg shares, the shares divide
// the spans, and the miss estimate needs both the averages and the divided laps.
void Analysis::Execute() {
  const int32_t n = Legs();
  CheckLegs(n);
  executed = false;
  general = General(n);
  ++generalRuns;
  RankResults();
  RankLaps(n);
  CalcUpperLapAverage(n);
  RankSplits(n);
  const bool spans = ModifyLapTimes(n);
  RankModifiedLaps(n, spans);
  RankModifiedSplits(n, spans);
  for (size_t id : selected) EstimateMistakes(records[id], n);
  // The next run adds records in this result order, so records with equal keys trade places then,
  // while their ranks stay equal.
  full = selected;
  executed = true;
}

void Analysis::RankResults() {
  std::vector<Entry> added;
  // The key comes from the runner, not from the record, whose own key may have been derived from
  // the last split.
  for (size_t id : full) added.push_back({runners[records[id].runner].resultSortKey, id});
  selected.clear();
  for (const Entry& e : Ranked(added)) {
    Record& a = records[e.item];
    // A result code or a placing without a time keeps the rank of the previous run.
    a.rankInDataSet = e.key >= 1 ? a.rank : std::to_string(e.rank);
    selected.push_back(e.item);
  }
  size_t withOwnRank = 0;
  for (size_t id : selected) {
    if (!runners[records[id].runner].rank.empty()) ++withOwnRank;
  }
  // The computed ranks are used when fewer than half the records have a runner's rank. With 5
  // records, 2 own ranks give 2.5 > 2 and the computed ranks win; with 3, each record takes its
  // runner's text, even an empty one.
  const bool setsOwnRanks =
      static_cast<double>(full.size()) * 0.5 > static_cast<double>(withOwnRank);
  for (size_t id : selected) {
    Record& a = records[id];
    a.rank = setsOwnRanks ? a.rankInDataSet : runners[a.runner].rank;
  }
}

// Legs without a valid lap are not entered and keep the lapRank they had.
void Analysis::RankLaps(int32_t Legs) {
  for (int32_t l = 1; l <= Legs; ++l) {
    std::vector<Entry> added;
    for (size_t id : selected) {
      if (records[id].legs[l].isValidLapTime) added.push_back({LapTime(records[id], l), id});
    }
    const std::vector<Entry> ranked = Ranked(added);
    for (size_t k = 0; k < ranked.size(); ++k) {
      records[ranked[k].item].legs[l].lapRank = ranked[k].rank;
      // Positions follow the sorted order, not the rank, so tied laps fill separate positions.
      // They start at 1; position 0 stays kNone.
      if (k < General::kUpperRanks) {
        general.upperLap[l][k + 1] = static_cast<int32_t>(ranked[k].item);
      }
    }
  }
}

// Averages up to three of the fastest valid laps: 60, 66, 75 and 90 give 201 / 3 = 67. A leg with
// no valid lap gets 0.
void Analysis::CalcUpperLapAverage(int32_t Legs) {
  for (int32_t l = 1; l <= Legs; ++l) {
    TimeValue sum = 0;
    int32_t summed = 0;
    for (int32_t k = 1; k <= 3; ++k) {
      const int32_t id = general.upperLap[l][k];
      // Positions are filled without gaps, so the first kNone ends the list.
      if (id == General::kNone) break;
      sum = Time(sum + LapTime(records[static_cast<size_t>(id)], l), "upper-lap sum");
      ++summed;
    }
    general.upperLapAverage[l] = summed == 0 ? 0 : sum / summed;
  }
  TimeValue total = 0;
  for (int32_t l = 1; l <= Legs; ++l) total = Time(total + general.upperLapAverage[l], "total");
  general.upperLapTotal = total;
  for (int32_t l = 1; l <= Legs; ++l) {
    // Averages of 60, 90 and 150 give shares of 0.2, 0.3 and 0.5. With a total of 0 the legs share
    // equally, which avoids a division by zero.
    general.legLength[l] = total != 0 ? Single(general.upperLapAverage[l] / total, "leg share")
                                      : Single(1.0 / Legs, "leg share");
  }
}

void Analysis::RankSplits(int32_t Legs) {
  for (int32_t l = 1; l <= Legs; ++l) {
    std::vector<Entry> added;
    for (size_t id : selected) {
      const Leg& leg = records[id].legs[l];
      // A skipped leg can have a valid split that holds the skip code, hence the second test.
      if (leg.isValidSplitTime && leg.splitTime > 0) added.push_back({leg.splitTime, id});
    }
    for (const Entry& e : Ranked(added)) records[e.item].legs[l].splitRank = e.rank;
  }
}

// Returns whether any span was divided. If none was, the two ranking steps for modified times can
// copy the plain ranks.
bool Analysis::ModifyLapTimes(int32_t Legs) {
  bool spans = false;
  for (size_t id : selected) {
    Record& a = records[id];
    for (int32_t l = 1; l <= Legs; ++l) {
      const Leg& leg = a.legs[l];
      if (leg.isValidLapTime) {
        a.legs[l].modifiedLapTime = LapTime(a, l);
      } else if (leg.totalLapTo == l) {
        spans = true;
        const int32_t s = leg.totalLapFrom;
        float weight = 0;
        for (int32_t j = s; j <= l; ++j) weight = SingleSum(weight, general.legLength[j], "weight");
        const TimeValue lap = LapTime(a, l);
        for (int32_t k = s; k <= l; ++k) {
          a.legs[k].modifiedLapTime =
              weight == 0 ? lap / (l - s + 1)
                          : Time(static_cast<double>(general.legLength[k]) * lap / weight,
                                 "modified lap time");
        }
      }
    }
  }
  return spans;
}

void Analysis::RankModifiedLaps(int32_t Legs, bool Spans) {
  if (!Spans) {
    for (size_t id : selected) {
      for (int32_t l = 1; l <= Legs; ++l) {
        records[id].legs[l].modifiedLapRank = records[id].legs[l].lapRank;
      }
    }
    return;
  }
  for (int32_t l = 1; l <= Legs; ++l) {
    std::vector<Entry> added;
    for (size_t id : selected) {
      const TimeValue modified = records[id].legs[l].modifiedLapTime;
      // Legs filled from a span compete here with directly timed ones, which is why these ranks
      // can differ from lapRank.
      if (modified > 0) added.push_back({modified, id});
    }
    for (const Entry& e : Ranked(added)) records[e.item].legs[l].modifiedLapRank = e.rank;
  }
}

void Analysis::RankModifiedSplits(int32_t Legs, bool Spans) {
  if (!Spans) {
    for (size_t id : selected) {
      for (int32_t l = 1; l <= Legs; ++l) {
        Leg& leg = records[id].legs[l];
        if (leg.splitTime > 0) leg.modifiedSplitTime = leg.splitTime;
        leg.modifiedSplitRank = leg.splitRank;
      }
    }
    return;
  }
  // Legs must be the outer loop in ascending order, because a skipped leg's split builds on the
  // modified split of the leg before.
  for (int32_t l = 1; l <= Legs; ++l) {
    std::vector<Entry> added;
    for (size_t id : selected) {
      Record& a = records[id];
      Leg& leg = a.legs[l];
      if (!leg.isValidSplitTime) continue;
      if (leg.splitTime > 0) {
        leg.modifiedSplitTime = leg.splitTime;
      } else {
        if (leg.totalLapFrom < 1) continue;
        // For laps 60, skip, 200 with the span divided into 75 and 125, leg 2 gets 60 + 75 = 135;
        // leg 3 keeps its real split of 260, which equals 135 + 125.
        leg.modifiedSplitTime =
            l == 1 ? a.legs[1].modifiedLapTime
                   : Time(leg.modifiedLapTime + a.legs[l - 1].modifiedSplitTime, "modified split");
      }
      added.push_back({leg.modifiedSplitTime, id});
    }
    for (const Entry& e : Ranked(added)) records[e.item].legs[l].modifiedSplitRank = e.rank;
  }
}

// Pace relative to the upper-lap averages over a runner's best legs, taken by ascending ratio
// until their shares reach StopShare. With averages 60, 90, 150, shares 0.2, 0.3, 0.5, laps 72,
// 90, 165 and a stop at 0.5, legs 2 and 3 are used: 255 / 240 = 1.0625. An empty range, or one
// with no usable leg, gives 0.
float Analysis::BestShareCruiseSpeed(const Record& A, int32_t First, int32_t Last,
                                     double StopShare) const {
  std::vector<Entry> added;
  for (int32_t l = First; l <= Last; ++l) {
    const TimeValue modified = A.legs[l].modifiedLapTime;
    const TimeValue upper = general.upperLapAverage[l];
    if (modified > 0 && upper != 0) {
      // Here the entry's item is a leg number, not a record id.
      added.push_back({Time(modified / upper, "lap ratio"), static_cast<size_t>(l)});
    }
  }
  float share = 0;
  TimeValue modifiedSum = 0;
  TimeValue upperSum = 0;
  for (const Entry& e : Ranked(added)) {
    share = SingleSum(share, general.legLength[e.item], "share");
    modifiedSum = Time(modifiedSum + A.legs[e.item].modifiedLapTime, "modified lap sum");
    upperSum = Time(upperSum + general.upperLapAverage[e.item], "upper-lap sum");
    if (!(StopShare > share)) break;
  }
  return upperSum != 0 ? Single(modifiedSum / upperSum, "cruise speed") : 0;
}

void Analysis::EstimateMistakes(Record& A, int32_t Legs) {
  const std::vector<TimeValue>& upperLap = general.upperLapAverage;
  for (int32_t l = 1; l <= Legs; ++l) {
    Leg& leg = A.legs[l];
    const TimeValue lap = LapTime(A, l);
    float relative = 0;
    if (lap > 0 && leg.isValidLapTime) {
      if (upperLap[l] != 0) relative = Single(lap / upperLap[l], "relative lap time");
    } else if (lap > 0 && leg.totalLapTo != 0) {
      TimeValue upper = 0;
      for (int32_t k = leg.totalLapFrom; k <= leg.totalLapTo; ++k) {
        // A span that the intake found on more legs than the set now has ends beyond the per-leg
        // values, whose legs run to the set's.
        if (k > general.legCount) {
          throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                          "reference: a span beyond the per-leg values");
        }
        upper = Time(upper + upperLap[k], "span's upper-lap sum");
      }
      if (upper != 0) relative = Single(lap / upper, "relative lap time");
    } else if (lap == kSkip) {
      relative = -1;
    }
    leg.lapRelative = relative;
  }

  // Legs may be 0; element 0 exists in every record, and the test on Legs below keeps it from
  // being used as a result.
  const Leg& last = A.legs[Legs];
  A.totalTimeRelative =
      Legs >= 1 && general.upperLapTotal != 0 && last.splitTime > 0 && last.isValidSplitTime
          ? Single(last.splitTime / general.upperLapTotal, "relative total time")
          : 0;

  // Needs the modified laps and shares of this run, and must precede the loop below, which
  // measures each leg against this speed.
  A.cruiseSpeed = BestShareCruiseSpeed(A, 1, Legs, 0.5);

  const double cruise = A.cruiseSpeed;
  TimeValue missSum = 0;
  TimeValue lapSum = 0;
  for (int32_t l = 1; l <= Legs; ++l) {
    Leg& leg = A.legs[l];
    TimeValue miss = 0;
    if (leg.isValidLapTime) {
      // The time beyond what the cruise speed predicts: a lap of 72 at speed 1.0625 and average 60
      // gives 72 - 63.75 = 8.25. A faster lap gives a negative value, which is stored but not
      // added to missSum.
      miss = Time(LapTime(A, l) - cruise * upperLap[l], "miss time");
      leg.missTime = miss;
    } else if (leg.totalLapTo == l) {
      // The miss of a span is booked once, on its last leg; the skipped legs inside it get the
      // skip code.
      for (int32_t j = leg.totalLapFrom; j <= l; ++j) {
        if (upperLap[j] != 0) {
          miss = Time(miss + A.legs[j].modifiedLapTime - cruise * upperLap[j], "miss time");
        }
      }
      leg.missTime = miss;
    } else if (LapTime(A, l) == kSkip) {
      leg.missTime = kSkip;
    } else {
      leg.missTime = kNoMissTime;
    }
    lapSum = Time(lapSum + leg.modifiedLapTime, "modified lap sum");
    if (miss > 0) missSum = Time(missSum + miss, "miss total");
  }

  const TimeValue result = ParseTimeText(A.result, -1);
  // Without a usable result time the three totals keep their former values. Otherwise, a miss sum
  // of 30 over laps of 300 gives a rate of 0.1, and a result of 300 becomes 270.
  if (result != -1 && lapSum != 0) {
    A.missTimeTotal = missSum;
    A.missRate = Single(missSum / lapSum, "miss rate");
    A.totalTimeWithoutMiss =
        Time((1 - static_cast<double>(A.missRate)) * result, "time without miss");
  }
}

void Analysis::ExtraAnalyze() {
  const int32_t n = Legs();
  CheckLegs(n);
  // Runners added since the last Execute can raise the leg count beyond the per-leg values it
  // produced.
  if (general.legCount < n) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange, "reference: no leg values for the set");
  }
  // The first part ends where the shares reach 0.4; the last part begins one leg before they reach
  // 0.6, or at leg 1.
  int32_t firstEnd = 0;
  int32_t lastBegin = 0;
  float share = 0;
  // With shares 0.2, 0.3 and 0.5 the sum is 0.5 at leg 2, so firstEnd is 2, and 1.0 at leg 3, so
  // lastBegin is 2: the parts may overlap.
  for (int32_t l = 1; l <= n; ++l) {
    share = SingleSum(share, general.legLength[l], "share");
    if (firstEnd == 0 && !(0.4 > share)) firstEnd = l;
    if (!(0.6 > share)) {
      lastBegin = l - 1;
      break;
    }
  }
  // Covers both 0.6 being reached on leg 1 and its not being reached at all.
  if (lastBegin == 0) lastBegin = 1;

  for (size_t id : full) {
    Record& a = records[id];
    a.firstHalfCruiseSpeed = BestShareCruiseSpeed(a, 1, firstEnd, 0.2);
    a.secondHalfCruiseSpeed = BestShareCruiseSpeed(a, lastBegin, n, 0.2);
  }
  selected = full;

  const double runners80 = static_cast<double>(full.size()) * 0.8;
  float difficultySum = 0;
  for (int32_t l = 1; l <= n; ++l) {
    float sum = 0;
    float squares = 0;
    int32_t count = 0;
    for (size_t id : full) {
      const Record& a = records[id];
      const TimeValue finalSplit = a.legs[n].splitTime;
      // The rank limit leaves out the slower laps: with 10 records it is 8, so ranks 1 to 7 count.
      if (a.legs[l].isValidLapTime && runners80 > a.legs[l].lapRank && finalSplit != 0) {
        const double v = Time(a.legs[l].missTime / finalSplit, "relative miss time");
        // Both sums are rounded to single precision after each addition, so the order of full can
        // affect the last digits.
        sum = Single(static_cast<double>(sum) + v, "relative miss sum");
        squares = Single(static_cast<double>(squares) + v * v, "relative miss squares");
        ++count;
      }
    }
    double variance = 1;
    if (count >= 2) {
      const double c = count;
      // Mean of the squares minus the square of the mean. Values 0.1 and 0.3 give (0.1 * 2 - 0.16)
      // / 4 = 0.01, a deviation of 0.1. Fewer than two values leave the variance at 1, as does a
      // negative result, which rounding can produce.
      variance = (static_cast<double>(squares) * c - static_cast<double>(sum) * sum) / (c * c);
      if (variance < 0) variance = 1;
    }
    general.legDifficulty[l] = Single(std::sqrt(variance), "leg difficulty");
    difficultySum = SingleSum(difficultySum, general.legDifficulty[l], "difficulty sum");
  }
  // If every deviation is 0, this avoids dividing 0 by 0 below, and the difficulties stay 0.
  if (difficultySum == 0) difficultySum = 1;
  const double mean = static_cast<double>(difficultySum) / n;
  for (int32_t l = 1; l <= n; ++l) {
    // Scales the difficulties to an average of 1: deviations 0.1 and 0.3 have the mean 0.2 and
    // become 0.5 and 1.5.
    general.legDifficulty[l] = Single(general.legDifficulty[l] / mean, "leg difficulty");
  }
}

}  // namespace vesk::testing::reference
