// Format pictures of dates, times and numbers, as hosts know them.
//
// Date/time pictures: h hh n nn s ss (m and mm straight after h or hh are minutes), d dd m mm yy yyyy,
// AM/PM, the named forms "Long Date", "Short Date", "General Date", "\x" and "quoted" literals; an
// unescaped ":" or "/" is the time or date separator (always ":" and "/"). The value is split into
// fields by DecodeOleDate: times are shown to whole seconds, rounded to the nearest second.
//
// Number pictures: 0 # . , % and literals. The value is first written with 15 significant digits
// (7 for a single-precision value), then rounded at the last shown place, halves away from zero.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// An empty text when Value lies outside the range of time values.
std::string FormatDateTimePicture(double Value, std::string_view Picture);

std::string FormatNumberPicture(double Value, std::string_view Picture, bool SinglePrecision);

}  // namespace vesk
