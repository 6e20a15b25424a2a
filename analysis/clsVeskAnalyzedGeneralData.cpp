/*
 * Keeps the values an analysis holds per leg and derives the reference times from them. The
 * fastest records of each leg are put into a flat table by leg and rank; CalcUpperLapAverage then
 * turns that table into averages, their total and each leg's share of it. SetLegCount must come
 * first, because it sizes all the arrays and wipes them. The public accessors reach the state
 * through ImplOf and check their indices, while the calculation indexes directly within the leg
 * count.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzedGeneralData.h>

#include "analysis/AnalysisHelpers.h"
#include "analysis/clsVeskAnalyzedGeneralDataImpl.h"
#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"

namespace vesk {
namespace {

// Only the three fastest lap times of a leg make its upper-lap average.
constexpr int32_t kAveragedRanks = 3;

}  // namespace

// Leg 0 is accepted although the calculations start at leg 1, because every array has an element
// for it. With 5 legs the indices 0..5 pass.
size_t clsVeskAnalyzedGeneralDataImpl::CheckedLeg(int32_t LegIndex) const {
  if (LegIndex < 0 || LegIndex > legCount_) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "analysis general data: leg " + std::to_string(LegIndex) + " out of range 0.." +
                        std::to_string(legCount_));
  }
  return static_cast<size_t>(LegIndex);
}

namespace {

// The check matters beyond the array bounds: in the flat table a rank that is too large would
// silently land in the row of the next leg.
size_t CheckedRank(int32_t RankIndex) {
  if (RankIndex < 0 || RankIndex > clsVeskAnalyzedGeneralData::kUpperLapRanks) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "analysis general data: rank " + std::to_string(RankIndex) +
                        " out of range 0.." +
                        std::to_string(clsVeskAnalyzedGeneralData::kUpperLapRanks));
  }
  return static_cast<size_t>(RankIndex);
}

// Width of one leg's row; the extra element is for rank 0.
constexpr size_t kRowSize = clsVeskAnalyzedGeneralData::kUpperLapRanks + 1;

}  // namespace

void clsVeskAnalyzedGeneralDataImpl::SetLegCount(int32_t Value) {
  legCount_ = Value < 0 ? 0 : Value;
  const size_t size = static_cast<size_t>(legCount_) + 1;
  // This also releases the table's hold on the records of an earlier run.
  upperLapObjects_.assign(size * kRowSize, nullptr);
  upperLapAverage_.assign(size, 0);
  upperLapTotal_ = 0;
  legLength_.assign(size, 0);
  legDifficulty_.assign(size, 0);
}

TimeValue clsVeskAnalyzedGeneralData::UpperLapTotal() const { return ImplOf(*this).upperLapTotal_; }
void clsVeskAnalyzedGeneralData::SetUpperLapTotal(TimeValue Value) {
  ImplOf(*this).upperLapTotal_ = Value;
}

float clsVeskAnalyzedGeneralData::LegDifficulty(int32_t LegIndex) const {
  auto& d = ImplOf(*this);
  return d.legDifficulty_[d.CheckedLeg(LegIndex)];
}
void clsVeskAnalyzedGeneralData::SetLegDifficulty(int32_t LegIndex, float Value) {
  auto& d = ImplOf(*this);
  d.legDifficulty_[d.CheckedLeg(LegIndex)] = Value;
}

// Bad indices raise the range error here too; false only means that the place in the table is
// empty.
bool clsVeskAnalyzedGeneralData::IsUpperLapExists(int32_t LegIndex, int32_t RankIndex) const {
  return UpperLapObject(LegIndex, RankIndex) != nullptr;
}

TimeValue clsVeskAnalyzedGeneralData::UpperLapAverage(int32_t LegIndex) const {
  auto& d = ImplOf(*this);
  return d.upperLapAverage_[d.CheckedLeg(LegIndex)];
}
void clsVeskAnalyzedGeneralData::SetUpperLapAverage(int32_t LegIndex, TimeValue Value) {
  auto& d = ImplOf(*this);
  d.upperLapAverage_[d.CheckedLeg(LegIndex)] = Value;
}

float clsVeskAnalyzedGeneralData::LegLength(int32_t LegIndex) const {
  auto& d = ImplOf(*this);
  return d.legLength_[d.CheckedLeg(LegIndex)];
}
void clsVeskAnalyzedGeneralData::SetLegLength(int32_t LegIndex, float Value) {
  auto& d = ImplOf(*this);
  d.legLength_[d.CheckedLeg(LegIndex)] = Value;
}

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzedGeneralData::UpperLapObject(
    int32_t LegIndex, int32_t RankIndex) const {
  auto& d = ImplOf(*this);
  const size_t leg = d.CheckedLeg(LegIndex);
  return d.upperLapObjects_[leg * kRowSize + CheckedRank(RankIndex)];
}

void clsVeskAnalyzedGeneralDataImpl::SetUpperLapObject(
    int32_t LegIndex, int32_t RankIndex, std::shared_ptr<clsVeskAnalyzedRunnerData> Value) {
  const size_t leg = CheckedLeg(LegIndex);
  upperLapObjects_[leg * kRowSize + CheckedRank(RankIndex)] = std::move(Value);
}

// Works from the table alone, so the ranks must be filled in before the call. Setting an average
// by hand afterwards leaves the total and the shares as they were.
void clsVeskAnalyzedGeneralDataImpl::CalcUpperLapAverage() {
  const int32_t legs = legCount_;
  for (int32_t l = 1; l <= legs; ++l) {
    TimeValue sum = 0;
    int32_t summed = 0;
    for (int32_t k = 1; k <= kAveragedRanks; ++k) {
      // Indexed without CheckedRank, which holds only while kAveragedRanks does not exceed
      // kUpperLapRanks.
      const auto& record = upperLapObjects_[static_cast<size_t>(l) * kRowSize + k];
      // The ranks must be filled from 1 without a gap, as a record behind an empty place is not
      // counted.
      if (!record) break;
      sum = CheckedNumber(sum + ImplOf(*record).LapTime(l), "upper-lap sum");
      ++summed;
    }
    // The divisor is the number of records found: laps 100, 110 and 120 give 110, and 100 and 110
    // alone give 105. A leg without records gets 0, which BestShareCruiseSpeed takes as a reason
    // to pass over it.
    upperLapAverage_[l] = summed == 0 ? 0 : sum / summed;
  }
  TimeValue total = 0;
  for (int32_t l = 1; l <= legs; ++l) {
    total = CheckedNumber(total + upperLapAverage_[l], "upper-lap total");
  }
  upperLapTotal_ = total;
  // Averages of 110 and 90 give shares of 0.55 and 0.45. When the total is 0 the legs share
  // equally, 0.25 each for four legs. Without legs the loop does not run, so 1.0 / legs never
  // divides by 0.
  for (int32_t l = 1; l <= legs; ++l) {
    legLength_[l] = total != 0 ? ToSingle(upperLapAverage_[l] / total, "leg share")
                               : ToSingle(1.0 / legs, "leg share");
  }
}

}  // namespace vesk
