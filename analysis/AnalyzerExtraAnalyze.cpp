// ExtraAnalyze of a data set that Execute has analysed: the cruise speeds of the first and the last
// part of the course, and the difficulty of every leg.
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>

#include <cmath>
#include <cstdint>

#include "analysis/AnalysisHelpers.h"
#include "analysis/BestShareCruiseSpeed.h"
#include "analysis/RecordPrefetch.h"
#include "analysis/clsVeskAnalyzerImpl.h"

namespace vesk {
namespace {

using Record = clsVeskAnalyzedRunnerDataImpl;
using RecordPtr = clsVeskAnalyzerImpl::RecordPtr;

// The spread of one leg's relative miss times, summed in single precision in the order of the
// records. An overflow is remembered rather than raised, so that the legs can be summed side by
// side and the error still comes from the first leg that has one.
struct LegSpread {
  float sum = 0;
  float squares = 0;
  int32_t count = 0;
  const char* overflow = nullptr;  // what overflowed first
  bool singleOverflow = false;     // beyond single precision rather than beyond time values

  void Add(double v) {
    if (overflow != nullptr) return;
    if (!std::isfinite(v)) {
      overflow = "relative miss time";
      return;
    }
    const double newSum = sum + v;
    if (!IsSingleRange(newSum)) {
      overflow = "relative miss sum";
      singleOverflow = true;
      return;
    }
    sum = static_cast<float>(newSum);
    const double newSquares = squares + v * v;
    if (!IsSingleRange(newSquares)) {
      overflow = "relative miss squares";
      singleOverflow = true;
      return;
    }
    squares = static_cast<float>(newSquares);
    ++count;
  }
};

}  // namespace

// For every record, the cruise speeds of the first and the last part of the course; then for every
// leg, the spread of the better runners' miss times relative to their total time, scaled so that
// the mean leg has difficulty 1. One pass over the records serves both: each leg's spread is summed
// apart, in the order of the records.
void clsVeskAnalyzerImpl::ExtraAnalyzeRecords(int32_t legs) {
  clsVeskAnalyzedGeneralDataImpl& general = General();
  // The first part ends where the shares reach 0.4; the last part begins one leg before they
  // reach 0.6 (leg 1 when they never do).
  int32_t firstEnd = 0;
  int32_t lastBegin = 0;
  float share = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    share = share + general.legLength_[static_cast<size_t>(l)];
    if (firstEnd == 0 && !(0.4 > share)) firstEnd = l;
    if (!(0.6 > share)) {
      lastBegin = l - 1;
      break;
    }
  }
  if (lastBegin < 1) lastBegin = 1;

  // A leg counts when its lap rank lies below 80 % of the runners; for whole ranks, that is below
  // the bound rounded up, compared without turning every rank into a double.
  const auto rankBound = static_cast<int64_t>(std::ceil(static_cast<double>(full_.size()) * 0.8));
  std::vector<LegSpread> spreads(static_cast<size_t>(legs) + 1);
  for (size_t i = 0; i < full_.size(); ++i) {
    Record& a = ImplOf(*full_[i]);
    if (i + 2 < full_.size()) PrefetchRecord(ImplOf(*full_[i + 2]));
    if (i + 1 < full_.size()) PrefetchAllLegs(ImplOf(*full_[i + 1]));
    a.firstHalfCruiseSpeed_ =
        BestShareCruiseSpeed(a, general, 1, firstEnd, 0.2, Columns().entries, Columns().sorter);
    a.secondHalfCruiseSpeed_ =
        BestShareCruiseSpeed(a, general, lastBegin, legs, 0.2, Columns().entries, Columns().sorter);
    if (legs < 1) continue;
    const TimeValue finalSplit = a.legs_[legs].splitTime;
    if (finalSplit == 0) continue;
    for (int32_t l = 1; l <= legs; ++l) {
      if (a.legs_[l].isValidLapTime && a.legs_[l].lapRank < rankBound) {
        spreads[static_cast<size_t>(l)].Add(a.legs_[l].missTime / finalSplit);
      }
    }
  }
  selected_ = full_;

  float difficultySum = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    const LegSpread& spread = spreads[static_cast<size_t>(l)];
    if (spread.overflow != nullptr) {
      if (spread.singleOverflow) ThrowSingleOverflow(spread.overflow);
      ThrowOverflow(spread.overflow);
    }
    double variance = 1;
    if (spread.count >= 2) {
      const double c = spread.count;
      variance =
          (static_cast<double>(spread.squares) * c - static_cast<double>(spread.sum) * spread.sum) /
          (c * c);
      if (variance < 0) variance = 1;
    }
    const float difficulty = ToSingle(std::sqrt(variance), "leg difficulty");
    general.legDifficulty_[static_cast<size_t>(l)] = difficulty;
    difficultySum = ToSingle(static_cast<double>(difficultySum + difficulty), "difficulty sum");
  }
  if (difficultySum == 0) difficultySum = 1;
  if (legs >= 1) {
    const double mean = static_cast<double>(difficultySum) / legs;
    for (int32_t l = 1; l <= legs; ++l) {
      general.legDifficulty_[static_cast<size_t>(l)] =
          ToSingle(general.legDifficulty_[static_cast<size_t>(l)] / mean, "leg difficulty");
    }
  }
}

void clsVeskAnalyzer::ExtraAnalyze() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  const int32_t legs = ControlCount < 0 ? 0 : ControlCount + 1;
  d.CheckRecordLegs(legs, "ExtraAnalyze");
  const clsVeskAnalyzedGeneralDataImpl& general = d.General();
  if (general.LegCount() < legs) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "ExtraAnalyze: the leg values hold " + std::to_string(general.LegCount()) +
                        " legs, the set " + std::to_string(legs) + " (Execute first)");
  }
  d.AttachWorkspace();
  d.ExtraAnalyzeRecords(legs);
}

}  // namespace vesk
