#include <vesk/VeskError.h>
#include <vesk/clsVeskRunnerData.h>

#include <cmath>

#include "foundation/TextHelpers.h"
#include "foundation/TimeFormat.h"
#include "foundation/TimeText.h"
#include "foundation/Utf16.h"
#include "platform/VariantConversions.h"

namespace vesk {
namespace {

// Sort keys of the result codes.
constexpr double kKeyMispunch = 50;
constexpr double kKeyDidNotFinish = 90;
constexpr double kKeyClosed = 91;  // "?CL": OCL, XCL and the like
constexpr double kKeyNotQualified = 92;
constexpr double kKeyDisqualified = 93;
constexpr double kKeyUnreadable = 98;
constexpr double kKeyDidNotStart = 99;

[[noreturn]] void ThrowLegIndex(int32_t Index, const char* what) {
  throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                  std::string("runner: ") + what + " " + std::to_string(Index) + " out of range");
}

// "?CL": any one character (one UTF-16 code unit) followed by "CL".
bool IsClosedCode(const std::string& Text) {
  if (Text.size() < 3 || Text.compare(Text.size() - 2, 2, "CL") != 0) return false;
  return ToUtf16(std::string_view(Text).substr(0, Text.size() - 2)).size() == 1;
}

double SortKeyOfCode(const std::string& Text) {
  if (Text.empty()) return kKeyUnreadable;
  if (Text == "DNS") return kKeyDidNotStart;
  if (Text.front() == 'P') {
    const std::string rest = RemoveLeadingText(Text, 1);
    if (!IsNumericText(rest)) return kKeyUnreadable;
    const double number = LeadingNumber(rest);
    return std::isfinite(number) ? number : kKeyUnreadable;
  }
  if (Text == "MP") return kKeyMispunch;
  if (Text == "DNF") return kKeyDidNotFinish;
  if (IsClosedCode(Text)) return kKeyClosed;
  if (Text == "DNQ") return kKeyNotQualified;
  if (Text.front() == 'D') return kKeyDisqualified;
  return kKeyUnreadable;
}

double SortKeyOfResult(const std::string& Text) {
  constexpr TimeValue kNoTime = -1;
  const TimeValue time = ParseTimeText(Text, kNoTime);
  if (time != kNoTime) return time > 0 && time < 1 ? time : kKeyUnreadable;
  return SortKeyOfCode(Text);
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
  double key = kKeyUnreadable;
  try {
    key = SortKeyOfResult(normalised);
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
