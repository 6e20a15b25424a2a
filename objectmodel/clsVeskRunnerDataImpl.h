// The private state of a runner record (clsVeskRunnerData): the serial number and class name that
// only its class gives it, the lap storage and the result with its sort key. Hosts create runners
// themselves, so the record owns this state through a pointer; the library reaches it through
// ImplOf. The state lives as long as its record and never moves, so a pointer to it may be kept
// beside a shared pointer to the record.
#pragma once

#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct clsVeskRunnerDataImpl {
  static clsVeskRunnerDataImpl& Of(clsVeskRunnerData& Runner) { return *Runner.impl_; }
  static const clsVeskRunnerDataImpl& Of(const clsVeskRunnerData& Runner) { return *Runner.impl_; }

  void SetSerialNum(int32_t Value) { serialNum_ = Value; }
  void SetClassName(std::string_view Value) { className_.assign(Value); }

  // See clsVeskRunnerData::LapTime; inline for the analysis, which reads every lap many times.
  TimeValue LapTime(int32_t Index) const {
    if (Index < 0) ThrowLegIndex(Index, "lap index");
    if (Index > legCount_) return VESK_TIME_NODATA;
    if (lapTimes_.empty()) ThrowLegIndex(Index, "lap index (no lap times yet)");
    return lapTimes_[static_cast<size_t>(Index)];
  }
  // The lap times of legs 1 and up for reading many legs in a row: LapTime(l) for l >= 1 is
  // Laps[l] up to l == *Count and no data beyond. Fails as LapTime(1) fails.
  const TimeValue* LapTimesFromLeg1(int32_t* Count) const {
    *Count = legCount_ < 1 ? 0 : legCount_;
    if (*Count == 0) return nullptr;
    if (lapTimes_.empty()) ThrowLegIndex(1, "lap index (no lap times yet)");
    return lapTimes_.data();
  }
  // The subscript-out-of-range error for a leg index or count.
  [[noreturn]] static void ThrowLegIndex(int32_t Index, const char* what);

 private:
  friend class clsVeskRunnerData;

  int32_t serialNum_ = 0;
  std::string className_;
  int32_t legCount_ = 0;
  std::vector<TimeValue> lapTimes_;  // empty until the storage exists, else legCount_ + 1 entries
  std::string result_;
  double resultSortKey_ = 98;
};

inline clsVeskRunnerDataImpl& ImplOf(clsVeskRunnerData& Runner) {
  return clsVeskRunnerDataImpl::Of(Runner);
}
inline const clsVeskRunnerDataImpl& ImplOf(const clsVeskRunnerData& Runner) {
  return clsVeskRunnerDataImpl::Of(Runner);
}

}  // namespace vesk
