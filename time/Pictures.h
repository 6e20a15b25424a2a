// Format pictures of dates, times and numbers, as hosts know them.
//
// Date/time pictures: h hh n nn s ss (m and mm straight after h or hh are minutes), d dd m mm yy
// yyyy, AM/PM am/pm A/P a/p AMPM (any of them anywhere switches the hours to the 12-hour clock),
// the named forms "Long Date", "Short Date", "General Date" (names in any case; an empty picture is
// the general date), "\x" and "quoted" literals; an unescaped ":" or "/" is the time or date
// separator (always ":" and "/"). Also: ddd dddd mmm mmmm (the locale's day and month names), ddddd
// dddddd (short and long date), ttttt (time), c (general date), y (day of the year), w ww (weekday,
// week from Sunday), q. Tokens are read in any case; every other character stands for itself. The
// value is split into fields by DecodeOleDate: times are shown to whole seconds, rounded to the
// nearest second.
//
// Number pictures: 0 # . , % and literals; sections "positive;negative;zero" (the negative section
// shows the value without its sign). The value is first written with 15 significant digits (7 for a
// single-precision value), then rounded at the last shown place, halves away from zero. The sign is
// fixed before rounding, so -0.4 with "#0" gives "-0". "," between integer placeholders groups
// thousands; "," after the last one divides by a thousand. The decimal point is always ".".
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// An empty text when Value lies outside the range of time values (NaN and infinities included).
std::string FormatDateTimePicture(double Value, std::string_view Picture);

// An empty text for NaN and infinities. An empty picture writes the value as the platform writes a
// plain number ("105.2", "1E+15").
std::string FormatNumberPicture(double Value, std::string_view Picture, bool SinglePrecision);

}  // namespace vesk
