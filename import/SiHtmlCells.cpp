/*
 * Turns the text of one cell or heading line into a value, or says which kind of text it is.
 * Lengths, climbs, counts, control numbers and places go through one strict digit reader, so a
 * stray character makes the value absent and not wrong. Headings are cut into words and consumed
 * from the end: measures first, then the runner count, and what is left is the name. The functions
 * share no state and can be called in any order; a text that does not fit comes back as nullopt,
 * false or 0, without an exception.
 */
#include "import/SiHtmlCells.h"

#include <algorithm>
#include <vector>

#include "import/DurationText.h"

namespace vesk {
namespace {

// More digits than any count or measure of a course has; it keeps the sums in range.
constexpr size_t kMaxDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only: a sign, a blank or an empty text gives nullopt. The limit of six digits keeps value
// below 1000000, so neither this loop nor the multiplication by 1000 for kilometres can overflow
// int32_t.
std::optional<int32_t> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "1.400" or "8,6" kilometres in metres; digits after the third decimal are cut.
std::optional<int32_t> KilometresInMetres(std::string_view text) {
  const size_t mark = text.find_first_of(".,");
  const auto whole = WholeNumber(text.substr(0, mark));
  if (!whole) return std::nullopt;
  int32_t metres = *whole * 1000;
  if (mark != std::string_view::npos) {
    const std::string_view decimals = text.substr(mark + 1);
    if (decimals.empty()) return std::nullopt;
    // Each decimal is worth a tenth of the one before: "8,65" gives 8000 + 600 + 50 = 8650. From
    // the fourth on scale is 0, so a digit adds nothing, but a character that is no digit still
    // rejects the text.
    int32_t scale = 100;
    for (const char c : decimals) {
      if (!IsDigit(c)) return std::nullopt;
      metres += (c - '0') * scale;
      scale /= 10;
    }
  }
  return metres;
}

// The words are views into text and hold only as long as its characters do.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(" \t\n", at);
    if (at == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The number and the unit of the measure that ends words ("45 m" or "45m"), taken off words;
// nullopt (words kept) when they end in none.
std::optional<std::pair<std::string_view, std::string_view>> TakeMeasure(
    std::vector<std::string_view>& words) {
  if (words.empty()) return std::nullopt;
  const std::string_view last = words.back();
  // Becomes the index just after the last digit: 2 for "45m", the full size for "45", which has no
  // unit, and 0 for "km", whose number must then be the word before.
  size_t unitAt = last.size();
  while (unitAt > 0 && !IsDigit(last[unitAt - 1])) --unitAt;
  if (unitAt > 0 && unitAt < last.size()) {
    words.pop_back();
    return std::make_pair(last.substr(0, unitAt), last.substr(unitAt));
  }
  if (unitAt == 0 && words.size() >= 2) {
    const std::string_view number = words[words.size() - 2];
    if (!number.empty() && IsDigit(number.back())) {
      words.resize(words.size() - 2);
      return std::make_pair(number, last);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CourseHeading> ReadCourseHeading(std::string_view Text) {
  std::vector<std::string_view> words = Words(Text);
  CourseHeading heading;
  bool any = false;
  // The measures stand at the end, in any order, each once.
  for (;;) {
    // Tried on a copy, because TakeMeasure also splits words that are no measure: the "(4)" of
    // "White (4) 9 C" comes off as "(4" and ")". That unit ends the loop, and words still holds
    // "White" and "(4)" for the runner count below.
    std::vector<std::string_view> rest = words;
    const auto measure = TakeMeasure(rest);
    if (!measure) break;
    const auto [number, unit] = *measure;
    if (unit == "km" && heading.Length == 0) {
      const auto metres = KilometresInMetres(number);
      if (!metres) break;
      heading.Length = *metres;
    } else if (unit == "m" && heading.Climb == 0) {
      const auto climb = WholeNumber(number);
      if (!climb) break;
      heading.Climb = *climb;
    } else if ((unit == "C" || unit == "P") && !heading.Controls) {
      heading.Controls = WholeNumber(number);
      if (!heading.Controls) break;
    } else {
      break;
    }
    words = std::move(rest);
    any = true;
  }
  // Brackets without a whole number inside, as in "Long (A)", stay part of the name.
  if (!words.empty() && words.back().size() > 2 && words.back().front() == '(' &&
      words.back().back() == ')') {
    heading.Runners = WholeNumber(words.back().substr(1, words.back().size() - 2));
    if (heading.Runners) words.pop_back();
  }
  if (words.empty() || (!any && !heading.Runners)) return std::nullopt;
  // A runner count alone must follow a name of words, not a figure.
  if (!any && !IsNameText(words.back())) return std::nullopt;
  for (const std::string_view word : words) {
    heading.Name += (heading.Name.empty() ? "" : " ") + std::string(word);
  }
  return heading;
}

std::optional<ControlCell> ReadControlCell(std::string_view Text) {
  const size_t open = Text.find('(');
  if (open == std::string_view::npos || Text.empty() || Text.back() != ')') return std::nullopt;
  std::string_view number = Text.substr(0, open);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  const auto value = WholeNumber(number);
  // Text ends in ')' and open is the first '(', so open + 2 is at most the size and the
  // subtraction cannot wrap. "12(118)" has open 2 and size 7, which leaves 3 characters of code.
  const std::string_view code = Text.substr(open + 1, Text.size() - open - 2);
  if (!value || code.empty()) return std::nullopt;
  for (const char c : code) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '(' || c == ')') return std::nullopt;
  }
  return ControlCell{*value, std::string(code)};
}

bool IsFinishCell(std::string_view Text) { return Text == "F"; }

std::optional<ImportedStatus> StatusWordOf(std::string_view Text) {
  if (Text.size() > 4) return std::nullopt;
  std::string word;
  for (const char c : Text) word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (word == "mp") return ImportedStatus::MissingPunch;
  if (word == "dnf" || word == "ret") return ImportedStatus::DidNotFinish;
  if (word == "dsq" || word == "disq" || word == "dq") return ImportedStatus::Disqualified;
  if (word == "dns") return ImportedStatus::DidNotStart;
  if (word == "ot") return ImportedStatus::OverTime;
  if (word == "n/c" || word == "nc") return ImportedStatus::NotCompeting;
  return std::nullopt;
}

// One mark is taken off at each end, so "=12." is 12 as well. A written "0" cannot be told from no
// place; callers test for more than 0.
int32_t PlaceOf(std::string_view Text) {
  if (Text.starts_with('=')) Text.remove_prefix(1);
  if (Text.ends_with('.') || Text.ends_with('=')) Text.remove_suffix(1);
  const auto place = WholeNumber(Text);
  return place ? *place : 0;
}

bool IsResultText(std::string_view Text) {
  return StatusWordOf(Text).has_value() ||
         ReadDurationText(Text, false).kind == DurationText::Kind::Seconds;
}

bool IsDashes(std::string_view Text) {
  return !Text.empty() && Text.find_first_not_of('-') == std::string_view::npos;
}

bool IsNameText(std::string_view Text) {
  size_t letters = 0, digits = 0;
  for (const char c : Text) {
    // Bytes from 0xC0 begin a multi-byte UTF-8 character, so an accented letter counts once; its
    // continuation bytes count as neither letter nor digit.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0xC0) {
      ++letters;
    } else if (IsDigit(c)) {
      ++digits;
    }
  }
  return letters > 0 && letters >= digits && !StatusWordOf(Text);
}

std::string TimeTextOf(int32_t Seconds) {
  const auto two = [](int32_t value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  };
  if (Seconds < 3600) return std::to_string(Seconds / 60) + ":" + two(Seconds % 60);
  // Minutes are padded only after an hour: 65 gives "1:05", 3809 gives "1:03:29".
  return std::to_string(Seconds / 3600) + ":" + two(Seconds / 60 % 60) + ":" + two(Seconds % 60);
}

std::string SingleSpaced(std::string_view Text) {
  std::string out;
  for (const std::string_view word : Words(Text)) {
    out += (out.empty() ? "" : " ") + std::string(word);
  }
  return out;
}

}  // namespace vesk
