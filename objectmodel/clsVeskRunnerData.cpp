#include <vesk/VeskError.h>
#include <vesk/clsVeskRunnerData.h>

#include <cmath>

#include "foundation/TextHelpers.h"
#include "time/TimeFormat.h"
#include "time/TimeText.h"
#include "objectmodel/ResultSortKey.h"

namespace vesk {
namespace {

[[noreturn]] void ThrowLegIndex(int32_t Index, const char* what) {
  throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                  std::string("runner: ") + what + " " + std::to_string(Index) + " out of range");
}

}  // namespace

TimeValue clsVeskRunnerData::LapTime(int32_t Index) const {
  if (Index < 0) ThrowLegIndex(Index, "lap index");
  if (Index > legCount_) return VESK_TIME_NODATA;
  if (lapTimes_.empty()) ThrowLegIndex(Index, "lap index (no lap times yet)");
  return lapTimes_[static_cast<size_t>(Index)];
}

std::string clsVeskRunnerData::LapTimeToString(int32_t Index, std::string_view FormatExpression,
                                               bool Compact, std::string_view NoDataValue,
                                               std::string_view SkipValue,
                                               std::string_view DisqValue) const {
  return FormatLapTime(LapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

void clsVeskRunnerData::SetLapTime(int32_t Index, TimeValue Value) {
  if (Index < 0 || Index > kMaxLegCount) ThrowLegIndex(Index, "lap index");
  if (lapTimes_.empty() && Index == 0) ThrowLegIndex(Index, "lap index (no lap times yet)");
  if (Index > legCount_) {
    lapTimes_.resize(static_cast<size_t>(Index) + 1, VESK_TIME_NODATA);
    legCount_ = Index;
  }
  lapTimes_[static_cast<size_t>(Index)] = Value;
}

void clsVeskRunnerData::SetLegCount(int32_t Value) {
  if (Value < 0 || Value > kMaxLegCount) ThrowLegIndex(Value, "leg count");
  lapTimes_.assign(static_cast<size_t>(Value) + 1, VESK_TIME_NODATA);
  legCount_ = Value;
}

void clsVeskRunnerData::SetResult(std::string_view Text) {
  std::string normalised = NarrowText(Text, true, true, true, true, true, false);
  double key = kUnreadableResultKey;
  try {
    key = ResultTextSortKey(normalised);
  } catch (...) {
    // Unreadable text keeps the key of an unreadable result.
  }
  result_ = std::move(normalised);
  resultSortKey_ = key;
}

std::string clsVeskRunnerData::StartTimeToString() const {
  return FormatLapTime(StartTime, "h\\:nn\\:ss", false, "", "", "");
}

}  // namespace vesk
