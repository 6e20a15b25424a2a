#include "analysis/AnalysisHelpers.h"

#include "foundation/TextHelpers.h"
#include "foundation/TimeText.h"
#include "foundation/Utf16.h"
#include "platform/VariantConversions.h"
#include "resources/StringTable.h"

namespace vesk {
namespace {

constexpr int32_t kResClimb = 101;
constexpr int32_t kResLength = 102;

constexpr double kKeyMispunch = 50;
constexpr double kKeyDidNotFinish = 90;
constexpr double kKeyClosed = 91;
constexpr double kKeyNotQualified = 92;
constexpr double kKeyDisqualified = 93;
constexpr double kKeyUnreadable = 98;
constexpr double kKeyDidNotStart = 99;

// "?CL": one character (one UTF-16 code unit) followed by "CL".
bool IsClosedCode(std::string_view Text) {
  if (Text.size() < 3 || Text.substr(Text.size() - 2) != "CL") return false;
  return ToUtf16(Text.substr(0, Text.size() - 2)).size() == 1;
}

}  // namespace

std::string DataSetClassInfo(int32_t Length, int32_t Climb) {
  if (Length == 0) return std::string();
  std::string info = LoadResString(kResLength) + std::to_string(Length) + "m";
  if (Climb != 0) info += " " + LoadResString(kResClimb) + std::to_string(Climb) + "m";
  return TrimSpaces(info);
}

double ResultTextSortKey(std::string_view Text) {
  constexpr TimeValue kNoTime = -1;
  const TimeValue time = ParseTimeText(Text, kNoTime);
  if (time != kNoTime) return time > 0 && time < 1 ? time : kKeyUnreadable;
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
  if (IsClosedCode(Text)) return kKeyClosed;
  if (Text == "DNQ") return kKeyNotQualified;
  if (Text.front() == 'D') return kKeyDisqualified;
  return kKeyUnreadable;
}

int32_t ObjectKeyToLong(const VeskObjectKeyValue& Key) {
  if (std::holds_alternative<std::monostate>(Key)) return 0;
  if (const int32_t* number = std::get_if<int32_t>(&Key)) return *number;
  if (const double* number = std::get_if<double>(&Key)) return RoundToInt32(*number);
  if (const std::string* text = std::get_if<std::string>(&Key)) {
    if (IsNumericText(*text)) return RoundToInt32(LeadingNumber(*text));
  }
  throw VeskError(VeskErrorCode::TypeMismatch, "contents key: course number is not a number");
}

}  // namespace vesk
