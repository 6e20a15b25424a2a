// clsVeskAnalyzedGeneralData holds the per-leg values of one analysis of a data set: the six
// fastest runners of every leg, the average of the three fastest lap times (upper-lap average) and
// its sum over the course, each leg's share of the course in the fastest runners' time (LegLength,
// the shares sum to 1), and the difficulty figure of every leg. An analyzer (clsVeskAnalyzer) makes
// a new one at Clear and at every Execute; an object obtained earlier keeps its values. It refers
// to its analyzer without keeping it alive and holds the runners of its fastest-runner table
// shared.
//
// Legs are 1..n (index 0 exists and is unused), ranks 1..6 (0 exists and is unused); an index
// outside fails with the subscript-out-of-range error and changes nothing.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapTimeConst.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>

#include <cstdint>
#include <memory>

namespace vesk {

class clsVeskAnalyzedGeneralDataImpl;

class VESK_EXPORT clsVeskAnalyzedGeneralData {
 public:
  clsVeskAnalyzedGeneralData(const clsVeskAnalyzedGeneralData&) = delete;
  clsVeskAnalyzedGeneralData& operator=(const clsVeskAnalyzedGeneralData&) = delete;

  // Positions 1..kUpperLapRanks of each leg's lap-time order are kept.
  static constexpr int32_t kUpperLapRanks = 6;

  float LegDifficulty(int32_t LegIndex) const;
  void SetLegDifficulty(int32_t LegIndex, float Value);
  bool IsUpperLapExists(int32_t LegIndex, int32_t RankIndex) const;
  TimeValue UpperLapAverage(int32_t LegIndex) const;
  void SetUpperLapAverage(int32_t LegIndex, TimeValue Value);
  float LegLength(int32_t LegIndex) const;
  void SetLegLength(int32_t LegIndex, float Value);
  TimeValue UpperLapTotal() const;
  void SetUpperLapTotal(TimeValue Value);
  // The runner at RankIndex of leg LegIndex's lap-time order (1 = fastest), or nullptr.
  std::shared_ptr<clsVeskAnalyzedRunnerData> UpperLapObject(int32_t LegIndex,
                                                            int32_t RankIndex) const;

 private:
  friend class clsVeskAnalyzedGeneralDataImpl;

  clsVeskAnalyzedGeneralData() = default;
};

}  // namespace vesk
