// The analysis of a filled data set: Execute (result order and ranks, lap and split ranks, the
// fastest runners' averages and leg shares, modified times, cruise speed and miss times) and
// ExtraAnalyze (part cruise speeds, leg difficulty).
//
// Every ranking goes through one CclsSort, cleared for each use: ascending keys, the entry added
// last first among equal keys, competition ranks. Time values are doubles; ratios are computed in
// double precision and stored in single precision, and shares are summed in single precision. The
// order of the operations below is part of the results: the build keeps the compiler from fusing
// them (-ffp-contract=off).
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>

#include <cmath>

#include "analysis/AnalysisHelpers.h"
#include "analysis/clsVeskAnalyzerImpl.h"
#include "foundation/CclsSort.h"
#include "time/TimeText.h"

namespace vesk {
namespace {

using Record = clsVeskAnalyzedRunnerDataImpl;
using RecordPtr = clsVeskAnalyzerImpl::RecordPtr;

// The records of the sorter's list, in its order.
template <class F>
void ForEachLine(const CclsSort& sorter, F&& f) {
  for (const auto& line : *sorter.LineSet())
    f(*line, line->ItemObject<clsVeskAnalyzedRunnerData>());
}

// The runner's pace over its relatively best legs of First..Last: the legs with a modified lap time
// and an upper-lap average, taken from the smallest ratio of the two (among equal ratios the later
// leg first) until their shares reach StopShare. 0 when no leg qualifies.
float BestShareCruiseSpeed(CclsSort& sorter, const Record& a,
                           const clsVeskAnalyzedGeneralData& general, int32_t First, int32_t Last,
                           double StopShare) {
  sorter.Clear();
  for (int32_t l = First; l <= Last; ++l) {
    const TimeValue modified = a.ModifiedLapTime(l);
    const TimeValue upper = general.UpperLapAverage(l);
    if (modified > 0 && upper != 0) {
      sorter.AddLong(CheckedNumber(modified / upper, "relative lap time"), l);
    }
  }
  float share = 0;
  TimeValue modifiedSum = 0;
  TimeValue upperSum = 0;
  for (const auto& line : *sorter.LineSet()) {
    const int32_t l = std::get<int32_t>(line->Item);
    share = share + general.LegLength(l);
    modifiedSum = CheckedNumber(modifiedSum + a.ModifiedLapTime(l), "modified lap sum");
    upperSum = CheckedNumber(upperSum + general.UpperLapAverage(l), "upper-lap sum");
    if (!(StopShare > share)) break;
  }
  return upperSum != 0 ? ToSingle(modifiedSum / upperSum, "cruise speed") : 0;
}

}  // namespace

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

void clsVeskAnalyzerImpl::RankResults(CclsSort& sorter) {
  sorter.Clear();
  for (const RecordPtr& record : full_)
    sorter.AddObject(record->OtherData()->ResultSortKey(), record);
  sorter.CalcRankOrder();
  std::vector<RecordPtr> ordered;
  ordered.reserve(full_.size());
  ForEachLine(sorter, [&](const CclsSortLine& line, RecordPtr record) {
    // A result code or a placing without a time keeps the rank text of the previous run.
    Record& a = ImplOf(*record);
    if (std::get<double>(line.SortKey) >= 1) {
      a.rankInDataSet_ = a.rank_;
    } else {
      a.rankInDataSet_ = std::to_string(line.RankOrder);
    }
    ordered.push_back(std::move(record));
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

void clsVeskAnalyzerImpl::RankLaps(CclsSort& sorter, int32_t legs) {
  clsVeskAnalyzedGeneralDataImpl& general = General();
  for (int32_t l = 1; l <= legs; ++l) {
    sorter.Clear();
    for (const RecordPtr& record : selected_) {
      const Record& a = ImplOf(*record);
      if (a.legs_[l].isValidLapTime) sorter.AddObject(a.LapTime(l), record);
    }
    sorter.CalcRankOrder();
    int32_t position = 0;
    ForEachLine(sorter, [&](const CclsSortLine& line, RecordPtr record) {
      ImplOf(*record).legs_[l].lapRank = line.RankOrder;
      if (++position <= clsVeskAnalyzedGeneralData::kUpperLapRanks) {
        general.SetUpperLapObject(l, position, std::move(record));
      }
    });
  }
}

void clsVeskAnalyzerImpl::RankSplits(CclsSort& sorter, int32_t legs) {
  for (int32_t l = 1; l <= legs; ++l) {
    sorter.Clear();
    for (const RecordPtr& record : selected_) {
      // A split at a skipped control (-1) is valid but has no time to rank.
      const Record& a = ImplOf(*record);
      if (a.legs_[l].isValidSplitTime && a.legs_[l].splitTime > 0) {
        sorter.AddObject(a.legs_[l].splitTime, record);
      }
    }
    sorter.CalcRankOrder();
    ForEachLine(sorter, [&](const CclsSortLine& line, const RecordPtr& record) {
      ImplOf(*record).legs_[l].splitRank = line.RankOrder;
    });
  }
}

bool clsVeskAnalyzerImpl::ModifyLapTimes(int32_t legs) {
  const clsVeskAnalyzedGeneralData& general = *generalData_;
  bool spans = false;
  for (const RecordPtr& record : selected_) {
    Record& a = ImplOf(*record);
    for (int32_t l = 1; l <= legs; ++l) {
      if (a.legs_[l].isValidLapTime) {
        a.legs_[l].modifiedLapTime = a.LapTime(l);
      } else if (a.legs_[l].totalLapTo == l) {
        // The last leg of a span: its lap time covers legs s..l and is spread over them in
        // proportion to their shares, or evenly when the shares are all 0.
        spans = true;
        const int32_t s = a.legs_[l].totalLapFrom;
        float weight = 0;
        for (int32_t j = s; j <= l; ++j) weight = weight + general.LegLength(j);
        const TimeValue lap = a.LapTime(l);
        for (int32_t k = s; k <= l; ++k) {
          a.legs_[k].modifiedLapTime =
              weight == 0 ? lap / (l - s + 1)
                          : CheckedNumber(general.LegLength(k) * lap / weight, "modified lap time");
        }
      }
    }
  }
  return spans;
}

void clsVeskAnalyzerImpl::RankModifiedTimes(CclsSort& sorter, int32_t legs, bool spans) {
  if (!spans) {
    for (const RecordPtr& record : selected_) {
      Record& a = ImplOf(*record);
      for (int32_t l = 1; l <= legs; ++l) {
        if (a.legs_[l].splitTime > 0) a.legs_[l].modifiedSplitTime = a.legs_[l].splitTime;
        a.legs_[l].modifiedLapRank = a.legs_[l].lapRank;
        a.legs_[l].modifiedSplitRank = a.legs_[l].splitRank;
      }
    }
    return;
  }
  for (int32_t l = 1; l <= legs; ++l) {
    sorter.Clear();
    for (const RecordPtr& record : selected_) {
      const Record& a = ImplOf(*record);
      if (a.legs_[l].modifiedLapTime > 0) sorter.AddObject(a.legs_[l].modifiedLapTime, record);
    }
    sorter.CalcRankOrder();
    ForEachLine(sorter, [&](const CclsSortLine& line, const RecordPtr& record) {
      ImplOf(*record).legs_[l].modifiedLapRank = line.RankOrder;
    });
  }
  for (int32_t l = 1; l <= legs; ++l) {
    sorter.Clear();
    for (const RecordPtr& record : selected_) {
      Record& a = ImplOf(*record);
      if (!a.legs_[l].isValidSplitTime) continue;
      if (a.legs_[l].splitTime > 0) {
        a.legs_[l].modifiedSplitTime = a.legs_[l].splitTime;
      } else {
        // A skipped control: its split is built from the spread lap times.
        if (a.legs_[l].totalLapFrom < 1) continue;
        a.legs_[l].modifiedSplitTime =
            l == 1 ? a.legs_[1].modifiedLapTime
                   : CheckedNumber(a.legs_[l].modifiedLapTime + a.legs_[l - 1].modifiedSplitTime,
                                   "modified split time");
      }
      sorter.AddObject(a.legs_[l].modifiedSplitTime, record);
    }
    sorter.CalcRankOrder();
    ForEachLine(sorter, [&](const CclsSortLine& line, const RecordPtr& record) {
      ImplOf(*record).legs_[l].modifiedSplitRank = line.RankOrder;
    });
  }
}

void clsVeskAnalyzerImpl::EstimateMistakes(CclsSort& sorter, int32_t legs) {
  const clsVeskAnalyzedGeneralData& general = *generalData_;
  const TimeValue upperTotal = general.UpperLapTotal();
  for (const RecordPtr& record : selected_) {
    Record& a = ImplOf(*record);

    for (int32_t l = 1; l <= legs; ++l) {
      const TimeValue lap = a.LapTime(l);
      float relative = 0;
      if (lap > 0 && a.legs_[l].isValidLapTime) {
        const TimeValue upper = general.UpperLapAverage(l);
        if (upper != 0) relative = ToSingle(lap / upper, "relative lap time");
      } else if (lap > 0 && a.legs_[l].totalLapTo != 0) {
        TimeValue upper = 0;
        for (int32_t k = a.legs_[l].totalLapFrom; k <= a.legs_[l].totalLapTo; ++k) {
          upper = CheckedNumber(upper + general.UpperLapAverage(k), "upper-lap sum");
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

    a.cruiseSpeed_ = BestShareCruiseSpeed(sorter, a, general, 1, legs, 0.5);

    // Miss times against the runner's own pace, read back as stored.
    const double cruise = a.cruiseSpeed_;
    TimeValue missSum = 0;
    TimeValue lapSum = 0;
    for (int32_t l = 1; l <= legs; ++l) {
      TimeValue miss = 0;
      if (a.legs_[l].isValidLapTime) {
        miss = CheckedNumber(a.LapTime(l) - cruise * general.UpperLapAverage(l), "miss time");
        a.legs_[l].missTime = miss;
      } else if (a.legs_[l].totalLapTo == l) {
        // The whole span's loss is booked on its last leg.
        for (int32_t j = a.legs_[l].totalLapFrom; j <= l; ++j) {
          const TimeValue upper = general.UpperLapAverage(j);
          if (upper != 0) {
            miss = CheckedNumber(miss + a.legs_[j].modifiedLapTime - cruise * upper, "miss time");
          }
        }
        a.legs_[l].missTime = miss;
      } else if (a.LapTime(l) == kTimeSkip) {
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
}

void clsVeskAnalyzer::Execute() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  const int32_t legs = ControlCount < 0 ? 0 : ControlCount + 1;
  d.CheckRecordLegs(legs, "Execute");
  d.executed_ = false;

  const std::shared_ptr<clsVeskAnalyzedGeneralDataImpl> general =
      NewAnalyzedGeneralData(weak_from_this());
  general->SetLegCount(legs);
  d.generalData_ = general;

  CclsSort sorter;
  d.RankResults(sorter);
  d.RankLaps(sorter, legs);
  general->CalcUpperLapAverage();
  d.RankSplits(sorter, legs);
  const bool spans = d.ModifyLapTimes(legs);
  d.RankModifiedTimes(sorter, legs, spans);
  d.EstimateMistakes(sorter, legs);

  d.full_ = d.selected_;
  d.executed_ = true;
}

void clsVeskAnalyzer::ExtraAnalyze() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  const int32_t legs = ControlCount < 0 ? 0 : ControlCount + 1;
  d.CheckRecordLegs(legs, "ExtraAnalyze");
  clsVeskAnalyzedGeneralDataImpl& general = d.General();
  if (general.LegCount() < legs) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "ExtraAnalyze: the leg values hold " + std::to_string(general.LegCount()) +
                        " legs, the set " + std::to_string(legs) + " (Execute first)");
  }

  // The first part ends where the shares reach 0.4; the last part begins one leg before they
  // reach 0.6 (leg 1 when they never do).
  int32_t firstEnd = 0;
  int32_t lastBegin = 0;
  float share = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    share = share + general.LegLength(l);
    if (firstEnd == 0 && !(0.4 > share)) firstEnd = l;
    if (!(0.6 > share)) {
      lastBegin = l - 1;
      break;
    }
  }
  if (lastBegin < 1) lastBegin = 1;

  CclsSort sorter;
  for (const RecordPtr& record : d.full_) {
    Record& a = ImplOf(*record);
    a.firstHalfCruiseSpeed_ = BestShareCruiseSpeed(sorter, a, general, 1, firstEnd, 0.2);
    a.secondHalfCruiseSpeed_ = BestShareCruiseSpeed(sorter, a, general, lastBegin, legs, 0.2);
  }
  d.selected_ = d.full_;

  // Leg difficulty: the spread of the better runners' miss times relative to their total time,
  // then scaled so that the mean leg has difficulty 1.
  const double runners = static_cast<double>(d.full_.size());
  float difficultySum = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    float sum = 0;
    float squares = 0;
    int32_t count = 0;
    for (const RecordPtr& record : d.full_) {
      const Record& a = ImplOf(*record);
      const TimeValue finalSplit = a.legs_[legs].splitTime;
      if (a.legs_[l].isValidLapTime && runners * 0.8 > a.legs_[l].lapRank && finalSplit != 0) {
        const double v = CheckedNumber(a.legs_[l].missTime / finalSplit, "relative miss time");
        sum = ToSingle(sum + v, "relative miss sum");
        squares = ToSingle(squares + v * v, "relative miss squares");
        ++count;
      }
    }
    double variance = 1;
    if (count >= 2) {
      const double c = count;
      variance = (static_cast<double>(squares) * c - static_cast<double>(sum) * sum) / (c * c);
      if (variance < 0) variance = 1;
    }
    const float difficulty = ToSingle(std::sqrt(variance), "leg difficulty");
    general.legDifficulty_[l] = difficulty;
    difficultySum = ToSingle(static_cast<double>(difficultySum + difficulty), "difficulty sum");
  }
  if (difficultySum == 0) difficultySum = 1;
  if (legs >= 1) {
    const double mean = static_cast<double>(difficultySum) / legs;
    for (int32_t l = 1; l <= legs; ++l) {
      general.legDifficulty_[l] = ToSingle(general.legDifficulty_[l] / mean, "leg difficulty");
    }
  }
}

}  // namespace vesk
