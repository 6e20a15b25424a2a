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
#include <vector>

namespace vesk {

class clsVeskAnalyzer;
struct AnalysisTestPeer;

class VESK_EXPORT clsVeskAnalyzedGeneralData {
 public:
  // Positions 1..kUpperLapRanks of each leg's lap-time order are kept.
  static constexpr int32_t kUpperLapRanks = 6;

  float LegDifficulty(int32_t LegIndex) const;
  void SetLegDifficulty(int32_t LegIndex, float Value);
  bool IsUpperLapExists(int32_t LegIndex, int32_t RankIndex) const;
  TimeValue UpperLapAverage(int32_t LegIndex) const;
  void SetUpperLapAverage(int32_t LegIndex, TimeValue Value);
  float LegLength(int32_t LegIndex) const;
  void SetLegLength(int32_t LegIndex, float Value);
  TimeValue UpperLapTotal() const { return upperLapTotal_; }
  void SetUpperLapTotal(TimeValue Value) { upperLapTotal_ = Value; }
  // The runner at RankIndex of leg LegIndex's lap-time order (1 = fastest), or nullptr.
  std::shared_ptr<clsVeskAnalyzedRunnerData> UpperLapObject(int32_t LegIndex,
                                                            int32_t RankIndex) const;

 private:
  friend class clsVeskAnalyzer;
  friend struct AnalysisTestPeer;

  clsVeskAnalyzedGeneralData() = default;
  static std::shared_ptr<clsVeskAnalyzedGeneralData> Create();

  void AttachAnalyzer(const std::weak_ptr<clsVeskAnalyzer>& Analyzer) { analyzer_ = Analyzer; }
  // Stores n and sizes every array to 0..n, all values 0 or none. A negative n counts as 0.
  void SetLegCount(int32_t Value);
  void SetUpperLapObject(int32_t LegIndex, int32_t RankIndex,
                         std::shared_ptr<clsVeskAnalyzedRunnerData> Value);
  // Upper-lap averages of the three fastest lap times per leg, their total, and the leg shares.
  // Fails with the overflow error when a sum leaves the range of time values.
  void CalcUpperLapAverage();

  int32_t LegCount() const { return legCount_; }
  size_t CheckedLeg(int32_t LegIndex) const;

  std::weak_ptr<clsVeskAnalyzer> analyzer_;
  int32_t legCount_ = 0;
  // (leg count + 1) x (kUpperLapRanks + 1), row by leg.
  std::vector<std::shared_ptr<clsVeskAnalyzedRunnerData>> upperLapObjects_;
  std::vector<TimeValue> upperLapAverage_;
  TimeValue upperLapTotal_ = 0;
  std::vector<float> legLength_;
  std::vector<float> legDifficulty_;
};

}  // namespace vesk
