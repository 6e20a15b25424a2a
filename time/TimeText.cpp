#include "time/TimeText.h"

#include <vesk/VeskError.h>

#include <cmath>
#include <optional>

#include "text/AsciiText.h"
#include "text/Narrowing.h"
#include "text/TextFields.h"
#include "text/Utf16.h"
#include "time/OleDate.h"
#include "time/Pictures.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr std::string_view kTimeExpression = "hh\\:nn\\:ss";

std::string HalfWidth(std::string_view text) {
  return NarrowText(text, true, true, true, true, false, false);
}

// The length in UTF-16 code units.
size_t CharacterCount(std::string_view text) {
  return IsAscii(text) ? text.size() : ToUtf16(text).size();
}

// Whether the whole of text matches a layout in which "#" stands for one digit and every other
// character for itself.
bool MatchesLayout(std::string_view text, std::string_view layout) {
  if (text.size() != layout.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = IsAsciiDigit(text[i]);
    if (layout[i] == '#' ? !digit : text[i] != layout[i]) return false;
  }
  return true;
}

// Clock text formatted with the expression; nullopt when the text is no time.
std::optional<std::string> FormatClockText(std::string_view text, std::string_view expression) {
  const auto value = ParseClockText(text);
  if (!value) return std::nullopt;
  return FormatDateTimePicture(*value, expression);
}

// An eight-character text "hh?nn?ss": the three two-character fields read as numbers and rounded,
// combined as seconds (fields above 59 carry into the next) and reduced to under 24 hours.
std::string FormatEightCharacterTime(std::string_view text, std::string_view expression) {
  std::string fields[3];
  if (IsAscii(text)) {
    for (size_t k = 0; k < 3; ++k) fields[k] = std::string(text.substr(3 * k, 2));
  } else {
    const std::u16string wide = ToUtf16(text);
    for (size_t k = 0; k < 3; ++k) fields[k] = ToUtf8(std::u16string_view(wide).substr(3 * k, 2));
  }
  // Two characters hold at most "99": neither the rounding nor the time can overflow.
  const int32_t hours = RoundToInt32(LeadingNumber(fields[0]));
  const int32_t minutes = RoundToInt32(LeadingNumber(fields[1]));
  const int32_t seconds = RoundToInt32(LeadingNumber(fields[2]));
  const double days = *TimeSerial(hours, minutes, seconds);
  return FormatDateTimePicture(days - std::trunc(days), expression);
}

// A numeric text rewritten by its length, digits read from the right: s, ss, m ss, mm ss, h mm ss,
// hh mm ss. Longer texts stay as they are.
std::string SpreadDigits(const std::string& t) {
  switch (t.size()) {
    case 1:
      return "00:00:0" + t;
    case 2:
      return "00:00:" + t;
    case 3:
      return "00:0" + t.substr(0, 1) + ":" + t.substr(1, 2);
    case 4:
      return "00:" + t.substr(0, 2) + ":" + t.substr(2, 2);
    case 5:
      return "0" + t.substr(0, 1) + ":" + t.substr(1, 2) + ":" + t.substr(3, 2);
    case 6:
      return t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
    default:
      return t;
  }
}

std::string DotsToColons(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ':';
  }
  return text;
}

bool EndsInDotAndDigit(std::string_view text) {
  const size_t n = text.size();
  return n >= 2 && text[n - 2] == '.' && IsAsciiDigit(text[n - 1]);
}

// Numeric text: digits spread into fields by their count, or a number of days.
std::string NormalizeNumber(std::string t, std::string_view expression) {
  const double value = LeadingNumber(t);
  if (value >= 0) t = SpreadDigits(t);
  if (t.size() == 8) return FormatEightCharacterTime(t, expression);
  if (!IsValidOleDate(value)) return t;
  return FormatDateTimePicture(value, expression);
}

// Clock text: m:ss and mm:ss are minutes and seconds, h.mm.ss.t drops its tenth.
std::string NormalizeClockText(const std::string& t, double value, std::string_view expression) {
  if (CountText(t, ":") == 1) return FormatClockText("0:" + t, expression).value_or(t);
  if (CountText(t, ".") == 2) {
    if (!EndsInDotAndDigit(t)) return t;
    std::string rewritten = DotsToColons(t.substr(0, t.size() - 2));
    if (CountText(rewritten, ":") == 1) rewritten = "0:" + rewritten;
    return FormatClockText(rewritten, expression).value_or(t);
  }
  return FormatDateTimePicture(value, expression);
}

// Texts that are neither numbers nor clock texts: the layouts of typed and imported durations.
std::string NormalizeLayout(std::string t, std::string_view expression) {
  if (MatchesLayout(t, "#:##")) {
    t = "00:0" + t;
  } else if (MatchesLayout(t, "##:##")) {
    t = "00:" + t;
  } else if (MatchesLayout(t, "#:##'##\"")) {
    t = "0" + t.substr(0, 1) + ":" + t.substr(2, 2) + ":" + t.substr(5, 2);
  } else if (MatchesLayout(t, "##:##'##\"")) {
    t = t.substr(0, 2) + ":" + t.substr(3, 2) + ":" + t.substr(6, 2);
  } else if (MatchesLayout(t, "###:##")) {
    const int32_t minutes = RoundToInt32(LeadingNumber(t.substr(0, 3)));
    const int32_t seconds = RoundToInt32(LeadingNumber(t.substr(4, 2)));
    t = FormatDateTimePicture(*TimeSerial(0, minutes, seconds), expression);
  } else if (MatchesLayout(t, "#:##.##.#")) {
    t = FormatClockText(DotsToColons(t.substr(0, t.size() - 2)), expression).value_or(t);
  }
  if (CharacterCount(t) == 8 && t.find(':') != std::string::npos) {
    return FormatEightCharacterTime(t, expression);
  }
  return FormatClockText(t, expression).value_or(t);
}

// The two digits at text[i], i + 1 as a number; nullopt when they are not both ASCII digits.
std::optional<int32_t> TwoDigits(std::string_view text, size_t i) {
  if (i + 2 > text.size() || !IsAsciiDigit(text[i]) || !IsAsciiDigit(text[i + 1])) {
    return std::nullopt;
  }
  return (text[i] - '0') * 10 + (text[i + 1] - '0');
}

// The forms in which results and laps are written, "h:mm:ss", "hh:mm:ss", "m:ss" and "mm:ss", with
// every field within its clock range: the general reading below gives these the plain value of
// their fields, through a normalised text that costs a hundred times more to make. nullopt for
// every other text.
std::optional<TimeValue> PlainClockTime(std::string_view text) {
  if (text.empty() || !IsAsciiDigit(text[0])) return std::nullopt;
  // The first field has one or two digits, every later one a colon and two digits.
  const size_t firstEnd = text.size() >= 2 && IsAsciiDigit(text[1]) ? 2 : 1;
  int32_t fields[3] = {firstEnd == 2 ? *TwoDigits(text, 0) : text[0] - '0', 0, 0};
  int32_t count = 1;
  for (size_t i = firstEnd; i < text.size(); i += 3) {
    if (count == 3 || text[i] != ':') return std::nullopt;
    const auto field = TwoDigits(text, i + 1);
    if (!field || *field > 59) return std::nullopt;
    fields[count++] = *field;
  }
  if (count == 2 && fields[0] <= 59) return TimeSerial(0, fields[0], fields[1]);
  if (count == 3 && fields[0] <= 23) return TimeSerial(fields[0], fields[1], fields[2]);
  return std::nullopt;
}

}  // namespace

std::string NormalizeTimeText(std::string_view Text, std::string_view FormatExpression) {
  // Trimmed before narrowing: a full-width space at either end becomes a space that stays.
  std::string t = HalfWidth(TrimSpaces(Text));
  const size_t bracket = t.find('(');
  if (bracket != std::string::npos) t.resize(bracket);

  if (IsNumericText(t)) return NormalizeNumber(std::move(t), FormatExpression);
  if (const auto value = ParseClockText(t)) return NormalizeClockText(t, *value, FormatExpression);
  return NormalizeLayout(std::move(t), FormatExpression);
}

TimeValue ParseTimeText(std::string_view Text, TimeValue DefaultValue) {
  if (const auto plain = PlainClockTime(Text)) return *plain;
  // Narrowed before the fraction is split off, so that a full-width full stop separates it too.
  std::string whole, fraction;
  SplitAtFirst(HalfWidth(Text), ".", whole, fraction, true);

  if (fraction.empty()) {
    return ParseClockText(NormalizeTimeText(whole, kTimeExpression)).value_or(DefaultValue);
  }
  if (!IsNumericText(fraction)) return DefaultValue;
  const auto time = ParseClockText(NormalizeTimeText(whole, kTimeExpression));
  if (!time) return DefaultValue;

  // Tenths, hundredths or thousandths; digits beyond the third are ignored.
  static constexpr double kDivisors[] = {10.0, 100.0, 1000.0};
  const size_t digits = fraction.size() < 3 ? fraction.size() : 3;
  int32_t count;
  try {
    count = RoundToInt32(LeadingNumber(std::string_view(fraction).substr(0, digits)));
  } catch (const VeskError&) {
    return DefaultValue;  // an exponent beyond every fraction, such as ".9e9"
  }
  return *time + count * kOneSecond / kDivisors[digits - 1];
}

TimeValue ParseSignedTimeText(std::string_view Text, bool AcceptNumber, bool KeepWidth,
                              TimeValue DefaultValue) {
  std::string t = KeepWidth ? std::string(Text) : HalfWidth(Text);
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    t = RemoveLeadingText(t, 1);
    negative = true;
  } else if (!t.empty() && t.front() == '+') {
    t = RemoveLeadingText(t, 1);
  }

  double value;
  if (AcceptNumber && IsNumericText(t)) {
    value = LeadingNumber(t);
  } else if (const auto clock = ParseClockText(t)) {
    value = *clock;
  } else {
    return DefaultValue;
  }
  return negative ? -value : value;
}

}  // namespace vesk
