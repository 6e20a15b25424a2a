/*
 * Turns time values, ranks and ratios into display text. Special values are matched first and
 * replaced by the caller's texts; the rest goes to the picture formatters or, for "plane" times,
 * is assembled digit by digit. Pictures receive the absolute time, so the sign is added
 * separately. Limits and signs follow the rounded seconds, which keeps them in step with the
 * digits shown.
 */
#include "time/TimeFormat.h"

#include <cmath>

#include "time/OleDate.h"
#include "time/Pictures.h"

namespace vesk {
namespace {

// Whole seconds of the absolute value after the one rounding of time values: the days and the time
// of day rounded to the nearest second. Limits such as "one minute" are compared with this figure,
// so that the limit and the text shown agree (59.6 seconds is shown and treated as 1:00).
double RoundedSeconds(TimeValue value) {
  return std::trunc(std::fabs(value)) * 86400.0 + TimeOfDaySeconds(value);
}

std::string SignOf(TimeValue value) { return value < 0 && RoundedSeconds(value) >= 1 ? "-" : ""; }

std::string PlaneTime(TimeValue value) {
  const int32_t secondOfMinute = TimeOfDaySeconds(value) % 60;
  std::string out = SignOf(value);
  // The limit counts whole days but the minutes do not: one day and 5 seconds gives "005".
  if (value > 0 && RoundedSeconds(value) >= 60) {
    out += std::to_string(MinutesOfDay(value));
    out.push_back(static_cast<char>('0' + secondOfMinute / 10));
    out.push_back(static_cast<char>('0' + secondOfMinute % 10));
  } else {
    out += std::to_string(secondOfMinute);
  }
  return out;
}

}  // namespace

std::string FormatLapTime(TimeValue Value, std::string_view FormatExpression, bool Compact,
                          std::string_view NoDataValue, std::string_view SkipValue,
                          std::string_view DisqValue, TimeValue NoDataTime) {
  // Tested first, so NoDataValue wins if NoDataTime equals a special value. All three tests must
  // precede formatting, which would treat these values as ordinary negative times.
  if (Value == NoDataTime) return std::string(NoDataValue);
  if (Value == static_cast<TimeValue>(VESK_TIME_DISQ)) return std::string(DisqValue);
  if (Value == static_cast<TimeValue>(VESK_TIME_SKIP)) return std::string(SkipValue);
  if (Compact) return FormatCompactTime(Value);
  if (!IsValidOleDate(Value)) return std::string();
  if (FormatExpression == "plane") return PlaneTime(Value);
  std::string text = FormatDateTimePicture(std::fabs(Value), FormatExpression);
  // Minus 0.4 seconds rounds to zero and gets no sign.
  if (Value < 0 && RoundedSeconds(Value) >= 1) text.insert(0, 1, '-');
  return text;
}

std::string FormatCompactTime(TimeValue Value) {
  if (!IsValidOleDate(Value)) return std::string();
  const TimeValue magnitude = std::fabs(Value);
  const double seconds = RoundedSeconds(magnitude);
  // 599.6 seconds rounds to 600 and gives "10:00"; a day and 5 seconds gives "0:00:05".
  const std::string_view picture = seconds >= 3600  ? "h\\:nn\\:ss"
                                   : seconds >= 600 ? "nn\\:ss"
                                                    : "n\\:ss";
  std::string text = FormatDateTimePicture(magnitude, picture);
  if (Value < 0 && text != "0:00") text.insert(0, 1, '-');
  return text;
}

std::string FormatRank(int32_t Rank, bool UseHyphen, bool UseParentheses) {
  std::string text = Rank != 0 ? std::to_string(Rank) : UseHyphen ? "-" : "";
  if (UseParentheses && !text.empty()) text.push_back(')');
  return text;
}

std::string FormatRatio(float Value, std::string_view FormatExpression,
                        std::string_view NoDataValue, std::string_view SkipValue) {
  if (Value == 0.0f || Value == -2.0f) return std::string(NoDataValue);
  if (Value == -1.0f) return std::string(SkipValue);
  const float percent = Value * 100.0f;
  // Seven significant digits hide the noise of widening a float, so 105.199997 is read as 105.2.
  return FormatNumberPicture(percent, FormatExpression, true);
}

// The remainder turns a full 86400 seconds into minute 0.
int32_t MinutesOfDay(TimeValue Value) { return TimeOfDaySeconds(Value) % 86400 / 60; }

}  // namespace vesk
