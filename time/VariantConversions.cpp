/*
 * Reads numbers and clock times out of text with small scanners that walk an index forward, on
 * which the public functions build. A number is handled in two steps, first its extent and then
 * its value, so the whole-text test and the leading-number reader share one grammar. Clock text is
 * split on whether it opens with a date: without one the whole text must be a time, with one the
 * three fields are tried in several orders and a time may follow. Unreadable text gives false, 0
 * or nullopt, while rounding throws. The date order of the last locale asked for is kept between
 * calls.
 */
#include "time/VariantConversions.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <vesk/VeskError.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "text/AsciiText.h"
#include "text/Narrowing.h"
#include "text/TextFields.h"
#include "time/OleDate.h"

namespace vesk {
namespace {

size_t SkipSpaces(std::string_view text, size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  return i;
}

// The extent of the decimal number that starts at text[begin] (sign included): end is begin when
// there is none.
struct NumberSpan {
  size_t begin = 0;
  size_t end = 0;
};

// Takes the longest number it can and leaves the rest to the caller: "1.5e3x" gives the span of
// "1.5e3", and a lone "+" gives an empty span.
NumberSpan ScanNumber(std::string_view text, size_t begin) {
  size_t i = begin;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t wholeEnd = SkipDigits(text, i);
  size_t end = wholeEnd;
  bool digits = wholeEnd > i;
  if (end < text.size() && text[end] == '.') {
    const size_t fractionEnd = SkipDigits(text, end + 1);
    // The point needs a digit on at least one side, so "5." and ".5" are numbers and "." is not.
    if (digits || fractionEnd > end + 1) {
      digits = true;
      end = fractionEnd;
    }
  }
  if (!digits) return {begin, begin};
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t k = end + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    const size_t exponentEnd = SkipDigits(text, k);
    // An exponent mark without digits stays outside the number: "12e" and "12e+" both end after
    // "12".
    if (exponentEnd > k) end = exponentEnd;
  }
  return {begin, end};
}

// The value of a span found by ScanNumber. from_chars reads without regard to the C locale; a
// value beyond the range of a double becomes +-infinity, one below its smallest magnitude 0.
double ValueOfSpan(std::string_view text, NumberSpan span) {
  std::string_view number = text.substr(span.begin, span.end - span.begin);
  const bool negative = !number.empty() && number.front() == '-';
  // from_chars accepts no leading plus, so the sign comes off here and a minus is put back at the
  // end. The magnitude code below also relies on the text starting with a digit or point.
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  // The error code is the same for too large and too small, so the text itself has to decide.
  // "1e999" has one whole digit plus exponent 999, magnitude 1000, and becomes infinity;
  // "0.001e-400" has two zeros after the point, magnitude -402, and becomes 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Decimal magnitude: position of the first significant digit plus the exponent, saturated.
    const size_t point = number.find('.');
    const size_t mantissaEnd = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, mantissaEnd);
    const std::string_view whole = mantissa.substr(0, point);
    int64_t magnitude;
    const size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
      magnitude = static_cast<int64_t>(whole.size() - firstWhole);
    } else {
      const std::string_view fraction =
          point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
      const size_t firstFraction = fraction.find_first_not_of('0');
      if (firstFraction == std::string_view::npos) return 0.0;
      magnitude = -static_cast<int64_t>(firstFraction);
    }
    if (mantissaEnd != std::string_view::npos) {
      std::string_view exponent = number.substr(mantissaEnd + 1);
      const bool exponentNegative = !exponent.empty() && exponent.front() == '-';
      if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
      }
      int64_t e = 0;
      // The cap of 2^40 is applied at each digit, so e * 10 stays far inside 64 bits however long
      // the exponent is, and is still large enough to decide the sign of the magnitude for
      // ordinary texts.
      for (char c : exponent) e = std::min<int64_t>(e * 10 + (c - '0'), int64_t{1} << 40);
      magnitude += exponentNegative ? -e : e;
    }
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4. The range is tested after rounding, so for 16 bits 32767.4 fits, while 32767.5 becomes 32768
// and throws.
template <class Int>
Int RoundChecked(double value, const char* what) {
  const double rounded = std::nearbyint(value);
  // Written as a negated "in range" so that NaN, which fails every comparison, also throws. The
  // test must stay ahead of the cast, which is undefined for a value that does not fit.
  if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
    throw VeskError(VeskErrorCode::Overflow,
                    "overflow: " + std::to_string(value) + " does not fit " + what);
  }
  return static_cast<Int>(rounded);
}

// --- Clock text --------------------------------------------------------------------------------

// Reads a field of one to maxDigits digits at text[i]; advances i.
std::optional<int32_t> ReadField(std::string_view text, size_t& i, size_t maxDigits) {
  const size_t end = SkipDigits(text, i);
  // The whole run of digits is measured before the limit applies, so "123" with a limit of 2 fails
  // instead of reading as 12. On failure i stays where it was.
  if (end == i || end - i > maxDigits) return std::nullopt;
  int32_t value = 0;
  for (size_t k = i; k < end; ++k) value = value * 10 + (text[k] - '0');
  i = end;
  return value;
}

bool IsTimeSeparator(char c) { return c == ':' || c == '.'; }

// Hours run from 0 to 23, with any AM or PM already applied.
struct ClockTime {
  int32_t hours, minutes, seconds;
};

// A clock time from text[i] to the end of text (trailing spaces allowed).
std::optional<ClockTime> ParseTimePart(std::string_view text, size_t i) {
  // Seconds keep this 0 when the text has only hours and minutes.
  std::array<int32_t, 3> fields{0, 0, 0};
  size_t count = 0;
  while (true) {
    const auto field = ReadField(text, i, 2);
    if (!field) return std::nullopt;
    if (count == fields.size()) return std::nullopt;  // four or more fields
    fields[count++] = *field;
    if (i < text.size() && IsTimeSeparator(text[i])) {
      // A separator obliges another field to follow: "12:30:" fails because the next ReadField
      // finds no digit.
      ++i;
      continue;
    }
    break;
  }
  // A single field such as "12" is no time; at least hours and minutes are needed.
  if (count < 2) return std::nullopt;
  int32_t hours = fields[0];
  // The ranges are checked on the hours as written, before the marker changes them.
  if (hours > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  i = SkipSpaces(text, i);
  if (i < text.size()) {
    // Clearing bit 0x20 folds an ASCII letter to upper case. The spaces before the marker are
    // optional, so "7:05pm" gives 19:05.
    const char marker = static_cast<char>(text[i] & ~0x20);
    if (marker != 'A' && marker != 'P') return std::nullopt;
    ++i;
    if (i < text.size() && (text[i] & ~0x20) == 'M') ++i;
    // Twelve needs its own treatment: "12:10 PM" stays 12:10 and "12:10 AM" becomes 0:10. Hours
    // above 12 pass unchanged, so "13:00 PM" is still 13:00.
    if (marker == 'P' && hours < 12) hours += 12;
    if (marker == 'A' && hours == 12) hours = 0;
    i = SkipSpaces(text, i);
    if (i < text.size()) return std::nullopt;
  }
  return ClockTime{hours, fields[1], fields[2]};
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table and must be 1 to 12; DateInOrder checks it before the call.
int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day number of the three date fields read in one order; nullopt when they make no date.
std::optional<double> DateInOrder(const std::array<int32_t, 3>& f, DateOrder order) {
  int32_t year, month, day;
  switch (order) {
    case DateOrder::MonthDayYear:
      month = f[0], day = f[1], year = f[2];
      break;
    case DateOrder::DayMonthYear:
      day = f[0], month = f[1], year = f[2];
      break;
    case DateOrder::YearMonthDay:
    default:
      year = f[0], month = f[1], day = f[2];
      break;
  }
  // The year is expanded before the day is checked because the length of February depends on it.
  year = ExpandTwoDigitYear(year);
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return DateSerial(year, month, day);
}

// The name of the time locale: the first non-empty of LC_ALL, LC_TIME and LANG.
std::string TimeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return std::string();
}

// A date begins with digits and a date separator.
bool StartsWithDate(std::string_view text, size_t i) {
  // Looks only at the first field and the character after it: "1/x" counts as a date here and is
  // refused later by the reader, while "10:30" goes to the time branch.
  const size_t afterField = SkipDigits(text, i);
  return afterField > i && afterField < text.size() &&
         (text[afterField] == '/' || text[afterField] == '-');
}

}  // namespace

bool IsNumericText(std::string_view Text) {
  const size_t begin = SkipSpaces(Text, 0);
  const NumberSpan span = ScanNumber(Text, begin);
  if (span.end == span.begin || SkipSpaces(Text, span.end) != Text.size()) return false;
  // "1e999" has the form of a number but reads as infinity, so it is refused; "1e-999" reads as 0
  // and is accepted.
  return std::isfinite(ValueOfSpan(Text, span));
}

// Whatever follows the number is ignored, so "12 km" gives 12.
double LeadingNumber(std::string_view Text) {
  const std::string narrow = NarrowText(Text, true, true, true, true, false, false);
  const NumberSpan span = ScanNumber(narrow, SkipSpaces(narrow, 0));
  if (span.end == span.begin) return 0.0;
  return ValueOfSpan(narrow, span);
}

int32_t RoundToInt32(double Value) { return RoundChecked<int32_t>(Value, "a 32-bit integer"); }

int16_t RoundToInt16(double Value) { return RoundChecked<int16_t>(Value, "a 16-bit integer"); }

DateOrder DateOrderOfLocale(std::string_view LocaleName) {
  std::string name(LocaleName.substr(0, LocaleName.find_first_of(".@")));
  if (name.empty() || name == "C" || name == "POSIX") return DateOrder::MonthDayYear;
  const icu::Locale locale(name.c_str());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  // The cast of a null pointer is null, so a format that could not be created is caught by the
  // first test below, before format is dereferenced.
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
  // ICU answers a locale it does not know with its default locale or the root locale, whose orders
  // are not what such users write: they get the day-first order of most of the world.
  if (simple == nullptr ||
      std::string_view(format->getLocale(ULOC_ACTUAL_LOCALE, status).getLanguage()) !=
          std::string_view(locale.getLanguage())) {
    return DateOrder::DayMonthYear;
  }
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  int32_t year = -1, month = -1, day = -1;
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      // Quoted stretches of a pattern are literal text whose letters are no fields. A doubled
      // quote toggles twice and leaves the state as it was.
      quoted = !quoted;
    } else if (!quoted) {
      if ((c == u'y' || c == u'Y' || c == u'u') && year < 0) year = i;
      if ((c == u'M' || c == u'L') && month < 0) month = i;
      if (c == u'd' && day < 0) day = i;
    }
  }
  if (year < 0 || month < 0 || day < 0) return DateOrder::DayMonthYear;
  // The first position of each letter gives the order: "y/M/d" has 0, 2, 4 and is year first,
  // "M/d/yy" has the month before the day, "dd.MM.yy" the day before the month.
  if (year < month && year < day) return DateOrder::YearMonthDay;
  if (month < day) return DateOrder::MonthDayYear;
  return DateOrder::DayMonthYear;
}

DateOrder LocaleDateOrder() {
  // Asking ICU costs tens of microseconds; the answer is kept for as long as the locale stays.
  struct Cache {
    std::string name;
    // These initial values agree with what DateOrderOfLocale gives for an empty name, so a first
    // call with no locale set is answered correctly without filling the cache.
    DateOrder order = DateOrder::MonthDayYear;
  };
  static Cache cache;
  const std::string name = TimeLocaleName();
  if (name != cache.name) cache = Cache{name, DateOrderOfLocale(name)};
  return cache.order;
}

std::optional<double> ParseClockText(std::string_view Text) {
  // The locale is only consulted for texts that hold a date.
  const bool date = StartsWithDate(Text, SkipSpaces(Text, 0));
  // The order passed for a text without a date is a filler: the overload below returns from its
  // time branch before reading it.
  return ParseClockText(Text, date ? LocaleDateOrder() : DateOrder::MonthDayYear);
}

std::optional<double> ParseClockText(std::string_view Text, DateOrder Order) {
  size_t i = SkipSpaces(Text, 0);
  if (!StartsWithDate(Text, i)) {
    const auto time = ParseTimePart(Text, i);
    if (!time) return std::nullopt;
    return TimeSerial(time->hours, time->minutes, time->seconds);
  }

  std::array<int32_t, 3> fields{};
  // StartsWithDate has established that a separator stands here. The second one must match it, so
  // "1/2-2024" is refused.
  const char separator = Text[SkipDigits(Text, i)];
  for (size_t k = 0; k < fields.size(); ++k) {
    const auto field = ReadField(Text, i, 4);
    if (!field) return std::nullopt;
    fields[k] = *field;
    if (k + 1 < fields.size()) {
      if (i >= Text.size() || Text[i] != separator) return std::nullopt;
      ++i;
    }
  }
  std::optional<double> day;
  // The wanted order comes first, then the fixed ones, one of which repeats it without effect.
  // With month/day/year, "25/12/2024" fails on month 25 and is then read as day/month/year, 25
  // December.
  for (DateOrder order :
       {Order, DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    day = DateInOrder(fields, order);
    if (day) break;
  }
  if (!day) return std::nullopt;

  const size_t afterDate = SkipSpaces(Text, i);
  if (afterDate == Text.size()) return EncodeContinuousDays(*day);
  if (afterDate == i) return std::nullopt;  // a time must be set apart by spaces
  const auto time = ParseTimePart(Text, afterDate);
  if (!time) return std::nullopt;
  // Date and time are added as continuous days and encoded only afterwards, because an OLE date
  // before day 0 counts its fraction forward from midnight: day -1 at 6:00 is -0.75 as a sum but
  // -1.25 when encoded. ParseTimePart has already limited the time fields, so TimeSerial's result
  // is used without a test.
  const double instant = *day + *TimeSerial(time->hours, time->minutes, time->seconds);
  if (!IsValidOleDate(EncodeContinuousDays(instant))) return std::nullopt;
  return EncodeContinuousDays(instant);
}

}  // namespace vesk
