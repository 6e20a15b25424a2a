// The private state of an analysis's per-leg values (clsVeskAnalyzedGeneralData): its analyzer, the
// leg count and the tables of fastest runners, upper-lap averages, leg shares and difficulties.
// Every object is made as this derived object (NewAnalyzedGeneralData), so the analysis reaches the
// state through ImplOf without a further pointer.
#pragma once

#include <vesk/clsVeskAnalyzedGeneralData.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

class clsVeskAnalyzer;

class clsVeskAnalyzedGeneralDataImpl final : public clsVeskAnalyzedGeneralData {
 public:
  // Stores n and sizes every array to 0..n, all values 0 or none. A negative n counts as 0.
  void SetLegCount(int32_t Value);
  void SetUpperLapObject(int32_t LegIndex, int32_t RankIndex,
                         std::shared_ptr<clsVeskAnalyzedRunnerData> Value);
  // Upper-lap averages of the three fastest lap times per leg, their total, and the leg shares.
  // Fails with the overflow error when a sum leaves the range of time values.
  void CalcUpperLapAverage();

  int32_t LegCount() const { return legCount_; }
  // LegIndex when it lies in 0..LegCount, else the subscript-out-of-range error.
  size_t CheckedLeg(int32_t LegIndex) const;

  std::weak_ptr<clsVeskAnalyzer> analyzer_;
  int32_t legCount_ = 0;
  // (leg count + 1) x (kUpperLapRanks + 1), row by leg.
  // Sized for leg 0 from the start, so that the values of a set never executed answer leg 0 (with
  // nothing) as the checked index promises, rather than read an empty array.
  std::vector<std::shared_ptr<clsVeskAnalyzedRunnerData>> upperLapObjects_ =
      std::vector<std::shared_ptr<clsVeskAnalyzedRunnerData>>(
          clsVeskAnalyzedGeneralData::kUpperLapRanks + 1);
  std::vector<TimeValue> upperLapAverage_ = std::vector<TimeValue>(1);
  TimeValue upperLapTotal_ = 0;
  std::vector<float> legLength_ = std::vector<float>(1);
  std::vector<float> legDifficulty_ = std::vector<float>(1);
};

// New per-leg values of Analyzer, which they refer to without keeping it alive.
inline std::shared_ptr<clsVeskAnalyzedGeneralDataImpl> NewAnalyzedGeneralData(
    const std::weak_ptr<clsVeskAnalyzer>& Analyzer) {
  auto general = std::make_shared<clsVeskAnalyzedGeneralDataImpl>();
  general->analyzer_ = Analyzer;
  return general;
}

inline clsVeskAnalyzedGeneralDataImpl& ImplOf(clsVeskAnalyzedGeneralData& General) {
  return static_cast<clsVeskAnalyzedGeneralDataImpl&>(General);
}
inline const clsVeskAnalyzedGeneralDataImpl& ImplOf(const clsVeskAnalyzedGeneralData& General) {
  return static_cast<const clsVeskAnalyzedGeneralDataImpl&>(General);
}

}  // namespace vesk
