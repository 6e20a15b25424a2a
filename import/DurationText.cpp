#include "import/DurationText.h"

#include <algorithm>

namespace vesk {
namespace {

constexpr int64_t kTenthsPerDay = 864000;
// Beyond this many digits a number is no time of any race; it also keeps the sums below in range.
constexpr size_t kMaxDigits = 9;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<int64_t> DigitsValue(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The whole tenths of a fraction's digits; the digits after the first are cut, not rounded, so
// that a time rounds to the second by its true value (0.45 s down, 0.5 s up).
std::optional<int64_t> FractionTenths(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return digits[0] - '0';
}

// The tenths of "ss", "m:ss" or "h:mm:ss" with an optional fraction; nullopt for anything else.
std::optional<int64_t> TenthsOf(std::string_view text, bool plainSeconds) {
  int64_t fraction = 0;
  if (const size_t mark = text.find_first_of(".,"); mark != std::string_view::npos) {
    const auto tenths = FractionTenths(text.substr(mark + 1));
    if (!tenths) return std::nullopt;
    fraction = *tenths;
    text = text.substr(0, mark);
  }
  std::string_view fields[3];
  size_t count = 0;
  for (;;) {
    if (count == 3) return std::nullopt;
    const size_t colon = text.find(':');
    fields[count++] = text.substr(0, colon);
    if (colon == std::string_view::npos) break;
    text = text.substr(colon + 1);
  }
  if (count == 1 && !plainSeconds) return std::nullopt;
  int64_t values[3] = {0, 0, 0};
  for (size_t i = 0; i < count; ++i) {
    const auto value = DigitsValue(fields[i]);
    if (!value) return std::nullopt;
    // The fields after the first are minutes or seconds of two digits.
    if (i > 0 && (fields[i].size() != 2 || *value > 59)) return std::nullopt;
    values[i] = *value;
  }
  const int64_t seconds = count == 3   ? values[0] * 3600 + values[1] * 60 + values[2]
                          : count == 2 ? values[0] * 60 + values[1]
                                       : values[0];
  return seconds * 10 + fraction;
}

}  // namespace

DurationText ReadDurationText(std::string_view Text, bool PlainSeconds) {
  Text = Trimmed(Text);
  if (Text.empty()) return {};
  const std::optional<int64_t> tenths = TenthsOf(Text, PlainSeconds);
  if (!tenths) return {DurationText::Kind::NoTime, 0};
  // Halves up: 47.5 s is 48 s.
  const int64_t seconds = (*tenths + 5) / 10;
  if (seconds * 10 >= kTenthsPerDay) return {DurationText::Kind::TooLong, 0};
  return {DurationText::Kind::Seconds, static_cast<int32_t>(seconds)};
}

std::optional<int32_t> ReadClockSeconds(std::string_view Text) {
  Text = Trimmed(Text);
  if (const size_t t = Text.find('T'); t != std::string_view::npos) Text = Text.substr(t + 1);
  // A zone follows the time: "Z", "+01:00" or "-05:00".
  if (const size_t zone = Text.find_first_of("Z+-", 8); zone != std::string_view::npos) {
    Text = Text.substr(0, zone);
  }
  if (Text.size() < 8 || Text[2] != ':' || Text[5] != ':') return std::nullopt;
  const std::optional<int64_t> tenths = TenthsOf(Text, false);
  if (!tenths || *tenths >= kTenthsPerDay) return std::nullopt;
  // The last half second of a day stays in that day.
  return static_cast<int32_t>(std::min<int64_t>((*tenths + 5) / 10, 86399));
}

std::string DurationFault(const DurationText& Read, std::string_view Text) {
  const std::string quoted = "\"" + std::string(Trimmed(Text).substr(0, 40)) + "\"";
  switch (Read.kind) {
    case DurationText::Kind::NoTime:
      return quoted + " is no time";
    case DurationText::Kind::TooLong:
      return quoted + " is 24 hours or more";
    default:
      return std::string();
  }
}

}  // namespace vesk
