// Conversions between texts and numbers or time values, as the hosts' variant conversions make
// them.
//
// - Numeric text: the whole text is a decimal number (surrounding spaces, sign, digits with an
//   optional "." part, optional exponent). Thousands separators, currency signs, parentheses,
//   trailing signs, "&H" prefixes and the locale's decimal comma are not accepted, so results do
//   not depend on the machine. A number beyond the range of a double is no numeric text.
// - The leading number of a text (the hosts' Val): full-width forms are narrowed first, leading
//   spaces skipped, then the longest leading number is read; no number reads as 0.
// - Rounding to integers: to the nearest, an exact half to the even neighbour; a result out of the
//   integer's range fails with the overflow error.
// - Clock text: a clock time, a calendar date in the locale's order, or a date and a clock time.
// "."
//   is always a time separator, never a date separator.
//
// The predicates take the text as it stands: callers narrow full-width forms before asking.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk {

// True when the whole of Text is a decimal number: optional spaces and sign, digits with an
// optional "." and digits (or "." and digits), an optional exponent, optional spaces.
bool IsNumericText(std::string_view Text);

// The number at the start of Text (after narrowing full-width forms and skipping spaces): sign,
// digits, "." and digits, exponent. 0 when there is none; +-infinity when it lies beyond the
// range of a double. Never fails.
double LeadingNumber(std::string_view Text);

// Rounded half to even. Fails with VeskError Overflow when the result does not fit (NaN never
// fits).
int32_t RoundToInt32(double Value);
int16_t RoundToInt16(double Value);

// The order of the three fields of a numeric date.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order of the short date of a locale name such as "ja_JP.UTF-8", "en_GB" or "C" (the
// encoding and modifier are ignored; "C", "POSIX" and an empty name read as en_US).
DateOrder DateOrderOfLocale(std::string_view LocaleName);

// The date order of the current time locale: the first non-empty of LC_ALL, LC_TIME and LANG.
DateOrder LocaleDateOrder();

// The time value of clock text, nullopt when Text is no clock text.
//
// Grammar (surrounding spaces allowed):
//   time:  H sep M [sep S] [spaces] [AM|PM|A|P]   sep ":" or "."; fields of one or two digits;
//                                                 H <= 23, M, S <= 59 before AM/PM applies
//   date:  F sep F sep F                          sep "/" or "-" (the same twice); fields of one
//                                                 to four digits, in the locale's order; when that
//                                                 gives no valid date, month/day/year, day/month/
//                                                 year and year/month/day are tried in turn
//   date spaces time
// A time alone gives the fraction of a day, a date its midnight, a date and time that instant.
// Years 0-29 read as 2000-2029 and 30-99 as 1930-1999.
std::optional<double> ParseClockText(std::string_view Text);
std::optional<double> ParseClockText(std::string_view Text, DateOrder Order);

inline bool IsClockText(std::string_view Text) { return ParseClockText(Text).has_value(); }

}  // namespace vesk
