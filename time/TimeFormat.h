// Text forms of lap times, ranks and ratios, as every ...ToString getter of the records hands them
// out.
//
// Times are shown as a time of day to whole seconds (rounded to the nearest second, the one split
// of time values that DecodeOleDate and TimeOfDaySeconds make); whole days are not shown, so a
// duration of 24 hours or more wraps. The special lap-time values (no data, skipped, disqualified)
// and the special ratios (0 and -2 no data, -1 skipped) are shown as the texts the caller passes. A
// value outside the range of time values (NaN and infinities included) gives an empty text. None of
// these routines fails.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Value == NoDataTime: NoDataValue; -2: DisqValue; -1: SkipValue; Compact:
// FormatCompactTime(Value). FormatExpression "plane" writes digits without separators: minutes of
// the day and two-digit seconds from one minute up (83 min 5 s: "8305"), else the seconds alone
// ("45"); a negative value always takes the seconds form ("-30" for minus 90 seconds). Any other
// picture formats the time of day of the absolute value, with "-" in front of a negative value:
// "-0:01:30".
std::string FormatLapTime(TimeValue Value, std::string_view FormatExpression, bool Compact,
                          std::string_view NoDataValue, std::string_view SkipValue,
                          std::string_view DisqValue, TimeValue NoDataTime = 0);

// "h:nn:ss" from one hour up, "nn:ss" from ten minutes, else "n:ss"; "-" in front of a negative
// value unless the text is "0:00".
std::string FormatCompactTime(TimeValue Value);

// The rank in decimal; 0 is "-" when UseHyphen, else empty. UseParentheses appends ")" to a
// non-empty text: "5)", "-)".
std::string FormatRank(int32_t Rank, bool UseHyphen, bool UseParentheses);

// Value x 100 (in single precision) through the number picture: 1.052 with "#0" gives "105".
std::string FormatRatio(float Value, std::string_view FormatExpression,
                        std::string_view NoDataValue, std::string_view SkipValue);

// Hour of the day x 60 + minute of the hour of the rounded time of day; 0 for a value that is no
// number.
int32_t MinutesOfDay(TimeValue Value);

}  // namespace vesk
