// clsVeskRunnerData is one runner of one class: identity fields, a start time, one lap time per leg
// and a result text from which a numeric sort key is derived. Hosts create runners with
// std::make_shared, or through a class's AddLap; a runner joins a class through the class
// (clsVeskClassData::AddLap, AddLapObject), which gives it its class name and a serial number
// unique within the root. The runner is shared, never copied: it sits in its class and in every
// analysis data set and result set that took it.
//
// Lap times are time values: a positive value is a time, VESK_TIME_NODATA, VESK_TIME_SKIP and
// VESK_TIME_DISQ are the marks of legs without one. Legs are numbered from 1; index 0 exists once
// the lap storage does. Results sort by ResultSortKey: times under 24 hours by themselves, "P" +
// number by the number, "MP" 50, "DNF" 90, "?CL" 91, "DNQ" 92, other "D..." 93, empty or unreadable
// 98, "DNS" 99.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapTimeConst.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

struct clsVeskRunnerDataImpl;

class VESK_EXPORT clsVeskRunnerData {
 public:
  clsVeskRunnerData();
  // A copy holds the same values and its own lap storage.
  clsVeskRunnerData(const clsVeskRunnerData& Other);
  clsVeskRunnerData& operator=(const clsVeskRunnerData& Other);
  ~clsVeskRunnerData();

  // Legs beyond this number cannot be stored; no course has that many controls.
  static constexpr int32_t kMaxLegCount = 10000;

  std::string RunnerName;
  std::string ClubName;
  std::string Rank;
  int32_t StartNumber = 0;
  int32_t Ecard = 0;
  TimeValue StartTime = 0;
  std::string RankFix;
  std::string Seed;
  std::string Age;
  std::string Sex;

  // Unique within one root; 0 until the runner joins a class.
  int32_t SerialNum() const;
  const std::string& ClassName() const;

  // The time of leg Index; 0 for an Index above the leg count. A negative Index, or Index 0 while
  // no lap storage exists, fails with the subscript-out-of-range error.
  TimeValue LapTime(int32_t Index) const;
  std::string LapTimeToString(int32_t Index, std::string_view FormatExpression = "h\\:nn\\:ss",
                              bool Compact = false, std::string_view NoDataValue = "-",
                              std::string_view SkipValue = "+",
                              std::string_view DisqValue = "X") const;
  // Stores the time of leg Index; an Index above the leg count makes it the leg count, keeping the
  // stored times. Fails with the subscript-out-of-range error for a negative Index, Index 0 while
  // no lap storage exists, or an Index above kMaxLegCount; the record keeps its state.
  void SetLapTime(int32_t Index, TimeValue Value);
  // Sets the leg count and discards every stored lap time. A count below 0 or above kMaxLegCount
  // fails with the subscript-out-of-range error.
  void SetLegCount(int32_t Value);
  int32_t LegCount() const;

  // The result text as stored: made half-width and upper case.
  const std::string& Result() const;
  // Stores the normalised text and derives the sort key; never fails.
  void SetResult(std::string_view Text);
  double ResultSortKey() const;

  std::string StartTimeToString() const;

 private:
  friend struct clsVeskRunnerDataImpl;

  std::unique_ptr<clsVeskRunnerDataImpl> impl_;
};

}  // namespace vesk
