// The private state of an analysed runner record (clsVeskAnalyzedRunnerData): the runner it wraps,
// its result text and key, its ranks, the values of every leg and the whole-course figures. Every
// record is made as this derived object (NewAnalyzedRunnerData), so the analysis reaches the state
// of any record through ImplOf without a further pointer: the passes read and write it leg by leg
// across the data set.
#pragma once

#include <vesk/VeskLapTimeConst.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisHelpers.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"

namespace vesk {

class clsVeskAnalyzedRunnerDataImpl final : public clsVeskAnalyzedRunnerData {
 public:
  // The values of one leg, kept together: the analysis reads them leg by leg across the set.
  struct LegValues {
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

  // Stores the runner and copies its result text and key.
  void AttachRunner(const std::shared_ptr<clsVeskRunnerData>& Runner);
  // Sizes every array to 0..the runner's LegCount: 0 or false, miss times -10 from index 1.
  void PrepareLegs();
  // Stores Text unchanged and derives the record's sort key from it (the runner's key when Text is
  // the runner's own result).
  void SetResult(std::string_view Text);

  int32_t LegCount() const { return legCount_; }
  // The runner's own lap time (0 above its legs), read without a detour through the runner record.
  TimeValue LapTime(int32_t Index) const {
    return runnerState_ ? runnerState_->LapTime(Index) : kTimeNoData;
  }
  // Index when it lies in 0..LegCount, else the subscript-out-of-range error naming what.
  size_t Checked(int32_t Index, const char* what) const;

  std::shared_ptr<clsVeskRunnerData> runner_;
  const clsVeskRunnerDataImpl* runnerState_ = nullptr;  // the state of runner_, which keeps it
  int32_t legCount_ = 0;
  std::string result_;
  double resultSortKey_ = 0;
  std::string rank_;
  std::string rankInDataSet_;
  std::vector<LegValues> legs_;  // indices 0..legCount_
  TimeValue missTimeTotal_ = -10;
  float missRate_ = 0;
  TimeValue totalTimeWithoutMiss_ = 0;
  float totalTimeRelative_ = 0;
  float cruiseSpeed_ = 0;
  float firstHalfCruiseSpeed_ = 0;
  float secondHalfCruiseSpeed_ = 0;
};

inline std::shared_ptr<clsVeskAnalyzedRunnerDataImpl> NewAnalyzedRunnerData() {
  return std::make_shared<clsVeskAnalyzedRunnerDataImpl>();
}

inline clsVeskAnalyzedRunnerDataImpl& ImplOf(clsVeskAnalyzedRunnerData& Record) {
  return static_cast<clsVeskAnalyzedRunnerDataImpl&>(Record);
}
inline const clsVeskAnalyzedRunnerDataImpl& ImplOf(const clsVeskAnalyzedRunnerData& Record) {
  return static_cast<const clsVeskAnalyzedRunnerDataImpl&>(Record);
}

}  // namespace vesk
