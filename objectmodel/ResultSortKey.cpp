/*
 * Turns a result text into one number to order by: the text is tried as a time first, and only a
 * text that is no time is looked up as a result code. An accepted time is a fraction of a day
 * below 1, so it sorts ahead of MP at 50 and of the codes from 90 up.
 */
#include "objectmodel/ResultSortKey.h"

#include <cmath>

#include "foundation/TextHelpers.h"
#include "text/Utf16.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

// Sort keys of the result codes.
constexpr double kKeyMispunch = 50;
constexpr double kKeyDidNotFinish = 90;
constexpr double kKeyClosed = 91;  // "?CL": OCL, XCL and the like
constexpr double kKeyNotQualified = 92;
constexpr double kKeyDisqualified = 93;
constexpr double kKeyUnreadable = kUnreadableResultKey;
constexpr double kKeyDidNotStart = 99;

// "?CL": any one character (one UTF-16 code unit) followed by "CL".
bool IsClosedCode(std::string_view Text) {
  // The length test comes first because the unsigned size() - 2 would wrap on a shorter text.
  if (Text.size() < 3 || Text.substr(Text.size() - 2) != "CL") return false;
  return ToUtf16(Text.substr(0, Text.size() - 2)).size() == 1;
}

double SortKeyOfCode(std::string_view Text) {
  if (Text.empty()) return kKeyUnreadable;
  if (Text == "DNS") return kKeyDidNotStart;
  if (Text.front() == 'P') {
    const std::string rest = RemoveLeadingText(Text, 1);
    if (!IsNumericText(rest)) return kKeyUnreadable;
    const double number = LeadingNumber(rest);
    return std::isfinite(number) ? number : kKeyUnreadable;
  }
  if (Text == "MP") return kKeyMispunch;
  if (Text == "DNF") return kKeyDidNotFinish;
  // This must come before the general "D" test: "DCL" is 91 here and would otherwise be 93. DNS,
  // DNF and DNQ are likewise compared before it.
  if (IsClosedCode(Text)) return kKeyClosed;
  if (Text == "DNQ") return kKeyNotQualified;
  if (Text.front() == 'D') return kKeyDisqualified;
  return kKeyUnreadable;
}

}  // namespace

double ResultTextSortKey(std::string_view Text) {
  constexpr TimeValue kNoTime = -1;
  const TimeValue time = ParseTimeText(Text, kNoTime);
  // A text that parses as a time never falls through to the codes: 6:00:00 gives 0.25, while zero
  // or 24 hours and more count as unreadable.
  if (time != kNoTime) return time > 0 && time < 1 ? time : kKeyUnreadable;
  return SortKeyOfCode(Text);
}

}  // namespace vesk
