// The analysis of a filled data set, Execute: result order and ranks, lap and split ranks, the
// fastest runners' averages and leg shares, modified times, cruise speed and miss times.
//
// Every ranking keeps the order of the library's sorter (foundation/FlatRanking.h): ascending keys,
// the entry added last first among equal keys, competition ranks. The rankings of a leg run over
// the leg columns (LegColumns.h); the values of one record are computed record by record, where its
// legs lie together. Time values are doubles; ratios are computed in double precision and stored in
// single precision, and shares are summed in single precision. The order of the operations below
// is part of the results: the build keeps the compiler from fusing them (-ffp-contract=off).
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/AnalysisHelpers.h"
#include "analysis/BestShareCruiseSpeed.h"
#include "analysis/clsVeskAnalyzerImpl.h"
#include "foundation/FlatRanking.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "time/TimeText.h"

namespace vesk {
namespace {

using Record = clsVeskAnalyzedRunnerDataImpl;
using RecordPtr = clsVeskAnalyzerImpl::RecordPtr;

// The entries of a sorted leg ranking whose key is a number above 0: keys of 0 and below come
// first, NaN last.
std::pair<const RankEntry*, const RankEntry*> PositiveKeys(const RankEntry* First,
                                                           const RankEntry* Last) {
  const uint64_t zero = OrderedKeyBits(0);
  const uint64_t nan = OrderedKeyBits(std::nan(""));
  while (First != Last && First->key <= zero) ++First;
  while (Last != First && (Last - 1)->key == nan) --Last;
  return {First, Last};
}

// Calls Copy(blockBegin, blockEnd) for the blocks of rows [begin, end), in order. The copies
// between the records and the leg columns go leg by leg within a block, so that they fill the
// columns' cache lines and stay on the same few pages for a while, rather than stepping through
// every leg's column for each row.
constexpr size_t kRowBlock = 16;

template <class F>
void ForEachRowBlock(size_t begin, size_t end, F&& Copy) {
  for (; begin < end; begin += kRowBlock) Copy(begin, std::min(end, begin + kRowBlock));
}

// Runs Store and then Work on blocks of rows [begin, end) in order. When Work fails, Store still
// runs for the rows after the block before the error goes on: every value that an earlier step
// computed is stored, as when the steps run one after the other over all records.
template <class S, class W>
void StoreThenWork(size_t rows, S&& Store, W&& Work) {
  size_t done = 0;
  try {
    ForEachRowBlock(0, rows, [&](size_t begin, size_t end) {
      done = end;
      Store(begin, end);
      Work(begin, end);
    });
  } catch (...) {
    Store(done, rows);
    throw;
  }
}

// Fills the leg columns' entries with the rows of leg l for which Takes(at) holds, keyed by
// Key(at), in row order; at is the rows' place in the columns.
template <class T, class K>
void CollectRows(LegColumns& c, int32_t l, T&& Takes, K&& Key) {
  c.entries.resize(c.rows);
  size_t taken = 0;
  for (size_t r = 0, at = c.At(l, 0); r < c.rows; ++r, ++at) {
    if (Takes(at)) c.entries[taken++] = {OrderedKeyBits(Key(at)), static_cast<int32_t>(r)};
  }
  c.entries.resize(taken);
}

// Sorts the collected entries into Order from position next on, where the ranking of the leg is
// kept, and moves next past them; returns the sorted entries.
std::span<const RankEntry> SortInto(LegColumns& c, Column<RankEntry>& order, size_t& next) {
  RankEntry* sorted = order.data() + next;
  c.sorter.SortNewestFirst(c.entries, sorted);
  next += c.entries.size();
  return {sorted, c.entries.size()};
}

// Ranks the sorted entries of leg l into Ranks, by row.
void StoreRanks(std::span<const RankEntry> sorted, const LegColumns& c, int32_t l,
                Column<int32_t>& ranks) {
  int32_t* const legRanks = ranks.data() + c.At(l, 0);
  ForEachCompetitionRank(
      sorted, [&](const RankEntry& entry, int32_t rankOrder) { legRanks[entry.item] = rankOrder; });
}

// Ranks the entries of leg l in the order of a sorted ranking merged with more sorted entries,
// which were added to the ranking after its own, into Ranks, by row.
void StoreMergedRanks(const RankEntry* ranked, size_t rankedCount,
                      const std::vector<RankEntry>& more, const LegColumns& c, int32_t l,
                      Column<int32_t>& ranks) {
  int32_t* const legRanks = ranks.data() + c.At(l, 0);
  ForEachMergedCompetitionRank(
      ranked, rankedCount, more.data(), more.size(),
      [&](const RankEntry& entry, int32_t rank) { legRanks[entry.item] = rank; });
}

}  // namespace

void clsVeskAnalyzerImpl::AttachWorkspace() {
  const std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) {
    if (!workspace_) workspace_ = std::make_shared<LegColumns>();
    return;
  }
  std::shared_ptr<LegColumns>& shared = ImplOf(*system).AnalysisWorkspace();
  if (!shared) shared = std::make_shared<LegColumns>();
  workspace_ = shared;
}

void clsVeskAnalyzerImpl::CheckRecordLegs(int32_t LegCount, const char* operation) const {
  if (LegCount > clsVeskRunnerData::kMaxLegCount) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    std::string(operation) + ": " + std::to_string(LegCount) +
                        " legs are more than any runner can have");
  }
  for (const RecordPtr& record : full_) {
    if (ImplOf(*record).LegCount() < LegCount) {
      throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                      std::string(operation) + ": runner \"" + record->RunnerName() + "\" has " +
                          std::to_string(ImplOf(*record).LegCount()) + " legs, the set " +
                          std::to_string(LegCount));
    }
  }
}

void clsVeskAnalyzerImpl::RankResults() {
  std::vector<RankEntry>& entries = Columns().entries;
  entries.clear();
  for (size_t i = 0; i < full_.size(); ++i) {
    const double key = full_[i]->OtherData()->ResultSortKey();
    entries.push_back({OrderedKeyBits(key), static_cast<int32_t>(i)});
  }
  Columns().sorter.SortNewestFirst(entries);
  std::vector<RecordPtr> ordered;
  ordered.reserve(full_.size());
  ForEachCompetitionRank(entries, [&](const RankEntry& entry, int32_t rankOrder) {
    // A result code or a placing without a time keeps the rank text of the previous run.
    const RecordPtr& record = full_[static_cast<size_t>(entry.item)];
    Record& a = ImplOf(*record);
    if (record->OtherData()->ResultSortKey() >= 1) {
      a.rankInDataSet_ = a.rank_;
    } else {
      a.rankInDataSet_ = std::to_string(rankOrder);
    }
    ordered.push_back(record);
  });
  selected_ = std::move(ordered);

  // The runners' own ranks are shown when at least half of the set carries one.
  size_t withOwnRank = 0;
  for (const RecordPtr& record : selected_) {
    if (!record->ResultRank().empty()) ++withOwnRank;
  }
  const bool ownRanks =
      !(static_cast<double>(full_.size()) * 0.5 > static_cast<double>(withOwnRank));
  for (const RecordPtr& record : selected_) {
    Record& a = ImplOf(*record);
    a.rank_ = ownRanks ? a.ResultRank() : a.rankInDataSet_;
  }
}

void clsVeskAnalyzerImpl::GatherLegColumns(int32_t legs) {
  rows_.clear();
  for (const RecordPtr& record : selected_) rows_.push_back(&ImplOf(*record));
  LegColumns& c = Columns();
  c.Resize(legs, rows_.size());
  ForEachRowBlock(0, rows_.size(), [&](size_t begin, size_t end) {
    // The block's lap times are looked up once per row, in row order as the first leg would; the
    // legs then read them without LapTime's checks.
    const TimeValue* laps[kRowBlock] = {};
    int32_t lapCount[kRowBlock] = {};
    for (size_t r = begin; legs >= 1 && r < end; ++r) {
      const clsVeskRunnerDataImpl* runner = rows_[r]->runnerState_;
      if (runner) laps[r - begin] = runner->LapTimesFromLeg1(&lapCount[r - begin]);
    }
    for (int32_t l = 1; l <= legs; ++l) {
      for (size_t r = begin; r < end; ++r) {
        const Record& a = *rows_[r];
        const Record::LegValues& v = a.legs_[l];
        const size_t at = c.At(l, r);
        c.lapTime[at] = l <= lapCount[r - begin] ? laps[r - begin][l] : kTimeNoData;
        c.splitTime[at] = v.splitTime;
        c.totalLapFrom[at] = v.totalLapFrom;
        c.modifiedLapTime[at] = v.modifiedLapTime;
        c.modifiedSplitTime[at] = v.modifiedSplitTime;
        c.flags[at] = static_cast<uint8_t>((v.isValidLapTime ? LegColumns::kValidLap : 0) |
                                           (v.isValidSplitTime ? LegColumns::kValidSplit : 0) |
                                           (v.totalLapTo == l ? LegColumns::kSpanEnd : 0));
      }
    }
  });
}

void clsVeskAnalyzerImpl::RankLaps(int32_t legs) {
  clsVeskAnalyzedGeneralDataImpl& general = General();
  LegColumns& c = Columns();
  size_t next = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    std::fill_n(c.lapRank.begin() + c.At(l, 0), c.rows, 0);
    CollectRows(
        c, l, [&](size_t at) { return (c.flags[at] & LegColumns::kValidLap) != 0; },
        [&](size_t at) { return c.lapTime[at]; });
    c.lapBegin[l] = next;
    const std::span<const RankEntry> sorted = SortInto(c, c.lapOrder, next);
    StoreRanks(sorted, c, l, c.lapRank);
    const size_t upper =
        std::min<size_t>(sorted.size(), clsVeskAnalyzedGeneralData::kUpperLapRanks);
    for (size_t k = 0; k < upper; ++k) {
      general.SetUpperLapObject(l, static_cast<int32_t>(k + 1),
                                selected_[static_cast<size_t>(sorted[k].item)]);
    }
  }
  c.lapBegin[static_cast<size_t>(legs) + 1] = next;
}

void clsVeskAnalyzerImpl::RankSplits(int32_t legs) {
  LegColumns& c = Columns();
  size_t next = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    std::fill_n(c.splitRank.begin() + c.At(l, 0), c.rows, 0);
    // A split at a skipped control (-1) is valid but has no time to rank.
    CollectRows(
        c, l,
        [&](size_t at) { return (c.flags[at] & LegColumns::kValidSplit) && c.splitTime[at] > 0; },
        [&](size_t at) { return c.splitTime[at]; });
    c.splitBegin[l] = next;
    StoreRanks(SortInto(c, c.splitOrder, next), c, l, c.splitRank);
  }
  c.splitBegin[static_cast<size_t>(legs) + 1] = next;
}

namespace {

// The lap and split ranks of the columns' entry at into v, where the rankings gave them.
inline void StoreLapAndSplitRank(const LegColumns& c, size_t at, Record::LegValues& v) {
  if (c.lapRank[at] != 0) v.lapRank = c.lapRank[at];
  if (c.splitRank[at] != 0) v.splitRank = c.splitRank[at];
}

}  // namespace

void clsVeskAnalyzerImpl::StoreLapAndSplitRanks(size_t begin, size_t end, int32_t legs) {
  const LegColumns& c = Columns();
  ForEachRowBlock(begin, end, [&](size_t blockBegin, size_t blockEnd) {
    for (int32_t l = 1; l <= legs; ++l) {
      for (size_t r = blockBegin; r < blockEnd; ++r) {
        Record::LegValues& v = rows_[r]->legs_[l];
        const size_t at = c.At(l, r);
        StoreLapAndSplitRank(c, at, v);
      }
    }
  });
}

// Spreads the lap time of every span over its legs in the leg columns, leg by leg across the rows;
// until then the columns hold the records' own modified lap times. Sets Spans when any row has a
// span. False, with the spreading left unfinished, when a spread leaves the range of time values or
// a span is said to start below leg 1, outside the columns: such sets go record by record.
bool clsVeskAnalyzerImpl::SpreadSpans(int32_t legs, bool& Spans) {
  const float* legLength = General().legLength_.data();
  LegColumns& c = Columns();
  Spans = false;
  for (int32_t l = 1; l <= legs; ++l) {
    for (size_t r = 0, at = c.At(l, 0); r < c.rows; ++r, ++at) {
      if (c.flags[at] & LegColumns::kValidLap) {
        c.modifiedLapTime[at] = c.lapTime[at];
      } else if (c.flags[at] & LegColumns::kSpanEnd) {
        // The last leg of a span: as in ModifyLapTimes.
        Spans = true;
        const int32_t s = c.totalLapFrom[at];
        if (s < 1) return false;
        float weight = 0;
        for (int32_t j = s; j <= l; ++j) weight = weight + legLength[j];
        const TimeValue lap = c.lapTime[at];
        for (int32_t k = s; k <= l; ++k) {
          const TimeValue modified = weight == 0 ? lap / (l - s + 1) : legLength[k] * lap / weight;
          if (weight != 0 && !std::isfinite(modified)) return false;
          c.modifiedLapTime[c.At(k, r)] = modified;
        }
      }
    }
  }
  return true;
}

// Spreads the lap time of every span over its legs, in the record. True when the record has a span.
bool clsVeskAnalyzerImpl::ModifyLapTimes(size_t r, int32_t legs) {
  const float* legLength = General().legLength_.data();
  const LegColumns& c = Columns();
  Record& a = *rows_[r];
  bool spans = false;
  for (int32_t l = 1; l <= legs; ++l) {
    if (a.legs_[l].isValidLapTime) {
      a.legs_[l].modifiedLapTime = c.lapTime[c.At(l, r)];
    } else if (a.legs_[l].totalLapTo == l) {
      // The last leg of a span: its lap time covers legs s..l and is spread over them in
      // proportion to their shares, or evenly when the shares are all 0.
      spans = true;
      const int32_t s = a.legs_[l].totalLapFrom;
      float weight = 0;
      for (int32_t j = s; j <= l; ++j) weight = weight + legLength[j];
      const TimeValue lap = c.lapTime[c.At(l, r)];
      for (int32_t k = s; k <= l; ++k) {
        a.legs_[k].modifiedLapTime =
            weight == 0 ? lap / (l - s + 1)
                        : CheckedNumber(legLength[k] * lap / weight, "modified lap time");
      }
    }
  }
  return spans;
}

// Copies the modified times of rows [begin, end) into the leg columns for their rankings.
void clsVeskAnalyzerImpl::GatherModifiedTimes(size_t begin, size_t end, int32_t legs) {
  LegColumns& c = Columns();
  ForEachRowBlock(begin, end, [&](size_t blockBegin, size_t blockEnd) {
    for (int32_t l = 1; l <= legs; ++l) {
      for (size_t r = blockBegin; r < blockEnd; ++r) {
        const Record::LegValues& v = rows_[r]->legs_[l];
        const size_t at = c.At(l, r);
        c.modifiedLapTime[at] = v.modifiedLapTime;
        c.modifiedSplitTime[at] = v.modifiedSplitTime;
      }
    }
  });
}

// The modified lap times of valid laps are their lap times, ranked already in the same order: the
// ranking of a leg is that of its lap times above 0, merged with the estimated parts of spans and
// whatever other positive modified lap times the records hold.
void clsVeskAnalyzerImpl::RankModifiedLaps(int32_t legs) {
  LegColumns& c = Columns();
  for (int32_t l = 1; l <= legs; ++l) {
    c.entries.clear();
    for (size_t r = 0; r < c.rows; ++r) {
      const size_t at = c.At(l, r);
      c.modifiedLapRank[at] = 0;
      if (!(c.flags[at] & LegColumns::kValidLap) && c.modifiedLapTime[at] > 0) {
        c.entries.push_back({OrderedKeyBits(c.modifiedLapTime[at]), static_cast<int32_t>(r)});
      }
    }
    c.sorter.SortNewestFirst(c.entries);
    const auto [first, last] =
        PositiveKeys(c.lapOrder.data() + c.lapBegin[l], c.lapOrder.data() + c.lapBegin[l + 1]);
    StoreMergedRanks(first, static_cast<size_t>(last - first), c.entries, c, l, c.modifiedLapRank);
  }
}

// A valid split with a time is its own modified split, ranked already in the split ranking; the
// splits at skipped controls inside spans are built from the spread lap times and merged into it.
// When a sum overflows, the values of the legs before, and of the records before on this leg, are
// stored as they would be had the legs been done one at a time.
void clsVeskAnalyzerImpl::RankModifiedSplits(int32_t legs) {
  LegColumns& c = Columns();
  for (int32_t l = 1; l <= legs; ++l) {
    for (size_t r = 0; r < c.rows; ++r) c.modifiedSplitRank[c.At(l, r)] = 0;
  }
  try {
    for (int32_t l = 1; l <= legs; ++l) {
      c.entries.clear();
      for (size_t r = 0; r < c.rows; ++r) {
        const size_t at = c.At(l, r);
        if (!(c.flags[at] & LegColumns::kValidSplit)) continue;
        if (c.splitTime[at] > 0) {
          c.modifiedSplitTime[at] = c.splitTime[at];
        } else {
          // A skipped control: its split is built from the spread lap times.
          if (c.totalLapFrom[at] < 1) continue;
          c.modifiedSplitTime[at] =
              l == 1 ? c.modifiedLapTime[at]
                     : CheckedNumber(c.modifiedLapTime[at] + c.modifiedSplitTime[c.At(l - 1, r)],
                                     "modified split time");
          c.entries.push_back({OrderedKeyBits(c.modifiedSplitTime[at]), static_cast<int32_t>(r)});
        }
        c.flags[at] |= LegColumns::kModifiedSplitWritten;
      }
      c.sorter.SortNewestFirst(c.entries);
      StoreMergedRanks(c.splitOrder.data() + c.splitBegin[l], c.splitBegin[l + 1] - c.splitBegin[l],
                       c.entries, c, l, c.modifiedSplitRank);
    }
  } catch (const VeskError&) {
    StoreLegValues(0, c.rows, legs, true);
    throw;
  }
}

// Stores what the rankings and the spreading of spans found into the records of rows
// [begin, end): the lap and split ranks, the modified lap times, and the modified ranks and split
// times: those of the modified rankings when the set has spans, else the lap and split ranks and
// split times themselves.
void clsVeskAnalyzerImpl::StoreLegValues(size_t begin, size_t end, int32_t legs, bool spans) {
  const LegColumns& c = Columns();
  ForEachRowBlock(begin, end, [&](size_t blockBegin, size_t blockEnd) {
    for (int32_t l = 1; l <= legs; ++l) {
      for (size_t r = blockBegin; r < blockEnd; ++r) {
        Record::LegValues& v = rows_[r]->legs_[l];
        const size_t at = c.At(l, r);
        StoreLapAndSplitRank(c, at, v);
        v.modifiedLapTime = c.modifiedLapTime[at];
        if (!spans) {
          if (v.splitTime > 0) v.modifiedSplitTime = v.splitTime;
          v.modifiedLapRank = v.lapRank;
          v.modifiedSplitRank = v.splitRank;
          continue;
        }
        if (c.modifiedLapRank[at] != 0) v.modifiedLapRank = c.modifiedLapRank[at];
        if (c.flags[at] & LegColumns::kModifiedSplitWritten) {
          v.modifiedSplitTime = c.modifiedSplitTime[at];
        }
        if (c.modifiedSplitRank[at] != 0) v.modifiedSplitRank = c.modifiedSplitRank[at];
      }
    }
  });
}

void clsVeskAnalyzerImpl::EstimateMistakes(size_t r, int32_t legs) {
  const clsVeskAnalyzedGeneralDataImpl& general = General();
  const TimeValue* upperLap = general.upperLapAverage_.data();
  const TimeValue upperTotal = general.upperLapTotal_;
  const LegColumns& c = Columns();
  Record& a = *rows_[r];
  for (int32_t l = 1; l <= legs; ++l) {
    const TimeValue lap = c.lapTime[c.At(l, r)];
    float relative = 0;
    if (lap > 0 && a.legs_[l].isValidLapTime) {
      const TimeValue upper = upperLap[l];
      if (upper != 0) relative = ToSingle(lap / upper, "relative lap time");
    } else if (lap > 0 && a.legs_[l].totalLapTo != 0) {
      // A span taken in at intake may end beyond the set when the host lowered its control count
      // since: those legs have no average to read.
      if (a.legs_[l].totalLapTo > legs) general.CheckedLeg(a.legs_[l].totalLapTo);
      TimeValue upper = 0;
      for (int32_t k = a.legs_[l].totalLapFrom; k <= a.legs_[l].totalLapTo; ++k) {
        upper = CheckedNumber(upper + upperLap[k], "upper-lap sum");
      }
      if (upper != 0) relative = ToSingle(lap / upper, "relative lap time");
    } else if (lap == kTimeSkip) {
      relative = -1;
    }
    a.legs_[l].lapRelative = relative;
  }

  const TimeValue finalSplit = a.legs_[legs].splitTime;
  a.totalTimeRelative_ = upperTotal != 0 && finalSplit > 0 && a.legs_[legs].isValidSplitTime
                             ? ToSingle(finalSplit / upperTotal, "relative total time")
                             : 0;

  a.cruiseSpeed_ =
      BestShareCruiseSpeed(a, general, 1, legs, 0.5, Columns().entries, Columns().sorter);

  // Miss times against the runner's own pace, read back as stored.
  const double cruise = a.cruiseSpeed_;
  TimeValue missSum = 0;
  TimeValue lapSum = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    TimeValue miss = 0;
    const TimeValue lap = c.lapTime[c.At(l, r)];
    if (a.legs_[l].isValidLapTime) {
      miss = CheckedNumber(lap - cruise * upperLap[l], "miss time");
      a.legs_[l].missTime = miss;
    } else if (a.legs_[l].totalLapTo == l) {
      // The whole span's loss is booked on its last leg.
      for (int32_t j = a.legs_[l].totalLapFrom; j <= l; ++j) {
        const TimeValue upper = upperLap[j];
        if (upper != 0) {
          miss = CheckedNumber(miss + a.legs_[j].modifiedLapTime - cruise * upper, "miss time");
        }
      }
      a.legs_[l].missTime = miss;
    } else if (lap == kTimeSkip) {
      a.legs_[l].missTime = kTimeSkip;
    } else {
      a.legs_[l].missTime = -10;
    }
    lapSum = CheckedNumber(lapSum + a.legs_[l].modifiedLapTime, "modified lap sum");
    if (miss > 0) missSum = CheckedNumber(missSum + miss, "miss time total");
  }

  constexpr TimeValue kNoTime = -1;
  const TimeValue result = ParseTimeText(a.Result(), kNoTime);
  if (result != kNoTime && lapSum != 0) {
    a.missTimeTotal_ = missSum;
    a.missRate_ = ToSingle(missSum / lapSum, "miss rate");
    a.totalTimeWithoutMiss_ =
        CheckedNumber((1 - static_cast<double>(a.missRate_)) * result, "time without miss");
  }
}

void clsVeskAnalyzer::Execute() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  const int32_t legs = ControlCount < 0 ? 0 : ControlCount + 1;
  d.CheckRecordLegs(legs, "Execute");
  d.AttachWorkspace();
  d.executed_ = false;

  const std::shared_ptr<clsVeskAnalyzedGeneralDataImpl> general =
      NewAnalyzedGeneralData(weak_from_this());
  general->SetLegCount(legs);
  d.generalData_ = general;

  // The rankings run leg by leg over the columns; each pass over the records stores what the
  // rankings before it found and goes on with the record's own values.
  d.RankResults();
  d.GatherLegColumns(legs);
  const size_t rows = d.rows_.size();
  d.RankLaps(legs);
  try {
    general->CalcUpperLapAverage();
  } catch (const VeskError&) {
    // The lap ranks are stored; the split ranks are not made yet.
    std::fill(d.Columns().splitRank.begin(), d.Columns().splitRank.end(), 0);
    d.StoreLapAndSplitRanks(0, rows, legs);
    throw;
  }
  d.RankSplits(legs);
  // The spans are spread in the columns, and the pass below stores every value into the records.
  // A set whose spreading cannot be done there goes record by record instead, storing the ranks
  // and spreading the spans of each record in turn, so that a failure leaves the records as it
  // always has.
  bool spans = false;
  if (!d.SpreadSpans(legs, spans)) {
    spans = false;
    StoreThenWork(
        rows, [&](size_t begin, size_t end) { d.StoreLapAndSplitRanks(begin, end, legs); },
        [&](size_t begin, size_t end) {
          for (size_t r = begin; r < end; ++r) spans = d.ModifyLapTimes(r, legs) || spans;
          d.GatherModifiedTimes(begin, end, legs);
        });
  }
  if (spans) {
    d.RankModifiedLaps(legs);
    d.RankModifiedSplits(legs);
  }
  StoreThenWork(
      rows, [&](size_t begin, size_t end) { d.StoreLegValues(begin, end, legs, spans); },
      [&](size_t begin, size_t end) {
        for (size_t r = begin; r < end; ++r) d.EstimateMistakes(r, legs);
      });

  d.full_ = d.selected_;
  d.rows_.clear();
  d.executed_ = true;
}

}  // namespace vesk
