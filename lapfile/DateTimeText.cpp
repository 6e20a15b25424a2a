/*
 * Turns date and time text into a time value. The separators present choose the reading: a space
 * means date then time, otherwise a slash means a date and a colon a time. Text with none of these
 * goes to the signed time parser.
 */
#include "lapfile/DateTimeText.h"

#include <array>
#include <optional>
#include <string>

#include "foundation/TextHelpers.h"
#include "time/OleDate.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

// The first three fields of text split at separator, each its leading number rounded to 16 bits.
// nullopt with fewer than three fields or a field beyond 16 bits.
std::optional<std::array<int32_t, 3>> ThreeFields(std::string_view text,
                                                  std::string_view separator) {
  std::array<int32_t, 3> fields{};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // A missing separator leaves start one past the end, where substr would throw: "1/2" has size
    // 3 and start becomes 4. "1/2/" passes with an empty third field, and text after a third
    // separator is ignored.
    if (start > text.size()) return std::nullopt;
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    try {
      fields[static_cast<size_t>(i)] = RoundToInt16(LeadingNumber(text.substr(start, end - start)));
    } catch (const VeskError&) {
      return std::nullopt;
    }
    start = end + separator.size();
  }
  return fields;
}

std::optional<double> DatePart(std::string_view text) {
  const auto f = ThreeFields(text, "/");
  if (!f) return std::nullopt;
  return DateSerial((*f)[0], (*f)[1], (*f)[2]);
}

std::optional<double> TimePart(std::string_view text) {
  const auto f = ThreeFields(text, ":");
  if (!f) return std::nullopt;
  return TimeSerial((*f)[0], (*f)[1], (*f)[2]);
}

}  // namespace

TimeValue ParseDateTimeText(std::string_view Text, TimeValue DefaultValue) {
  std::optional<double> days;
  if (Text.find(' ') != std::string_view::npos) {
    std::string datePart, timePart;
    SplitAtFirst(Text, " ", datePart, timePart, true);
    const auto date = DatePart(datePart);
    const auto time = TimePart(timePart);
    // Both halves must parse; one bad half gives DefaultValue, not a partial date.
    if (date && time) days = *date + *time;
  } else if (Text.find('/') != std::string_view::npos) {
    days = DatePart(Text);
  } else if (Text.find(':') != std::string_view::npos) {
    days = TimePart(Text);
  } else {
    // DefaultValue is not used on this path; 0 is passed instead.
    return ParseSignedTimeText(Text, false, false, 0);
  }
  if (!days) return DefaultValue;
  const double value = EncodeContinuousDays(*days);
  return IsValidOleDate(value) ? value : DefaultValue;
}

}  // namespace vesk
