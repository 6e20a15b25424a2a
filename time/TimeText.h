// Reading time values from text: the lap-time reader used for results and typed times, the
// normaliser underneath it that turns every accepted duration layout into "hh:nn:ss", and the
// signed date/time reader of the lap data file. None of them fails: a text that is no time gives
// the caller's default (callers that must tell a failed read from every time pass -1).
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <string>
#include <string_view>

namespace vesk {

// A lap, split or result time with optional fractions of a second: "5" (5 s), "123" (1:23),
// "12:34" (12 min 34 s, never hours and minutes), "1:23:45", "123:45", "1:23.45", "1:23:45 (3)",
// full-width forms. Only the first "." separates the fraction; one to three fraction digits count
// (tenths, hundredths, thousandths), further digits are ignored. A duration of 24 hours or more
// keeps its remainder below 24 hours. DefaultValue when Text is no time.
TimeValue ParseTimeText(std::string_view Text, TimeValue DefaultValue);

// A duration text of any accepted layout formatted with FormatExpression (callers pass
// "hh\:nn\:ss"). The text is first trimmed, narrowed to half-width and cut before "("; a text that
// is no time comes back in that prepared form.
std::string NormalizeTimeText(std::string_view Text, std::string_view FormatExpression);

// A date/time text with an optional leading "-" or "+": the value of the clock text (or, when
// AcceptNumber, of the number of days), negated for "-". Unless KeepWidth, full-width forms are
// narrowed first. DefaultValue, never negated, when the rest is no time.
TimeValue ParseSignedTimeText(std::string_view Text, bool AcceptNumber, bool KeepWidth,
                              TimeValue DefaultValue);

}  // namespace vesk
