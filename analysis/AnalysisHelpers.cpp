/*
 * Builds the length-and-climb text from string resources, raises the overflow errors behind the
 * header's inline range checks, and turns contents-key values into course numbers. The functions
 * share no state, so they can be called in any order.
 */
#include "analysis/AnalysisHelpers.h"

#include "foundation/TextHelpers.h"
#include "resources/StringTable.h"
#include "text/Utf16.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr int32_t kResClimb = 101;
constexpr int32_t kResLength = 102;

}  // namespace

std::string DataSetClassInfo(int32_t Length, int32_t Climb) {
  // A climb without a length is dropped too: Length 0 with Climb 120 gives an empty text.
  if (Length == 0) return std::string();
  std::string info = LoadResString(kResLength) + std::to_string(Length) + "m";
  if (Climb != 0) info += " " + LoadResString(kResClimb) + std::to_string(Climb) + "m";
  return TrimSpaces(info);
}

void ThrowOverflow(const char* what) {
  throw VeskError(VeskErrorCode::Overflow, std::string("analysis: ") + what + " overflows");
}

void ThrowSingleOverflow(const char* what) {
  throw VeskError(VeskErrorCode::Overflow,
                  std::string("analysis: ") + what + " overflows single precision");
}

int32_t ObjectKeyToLong(const VeskObjectKeyValue& Key) {
  if (std::holds_alternative<std::monostate>(Key)) return 0;
  if (const int32_t* number = std::get_if<int32_t>(&Key)) return *number;
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  if (const double* number = std::get_if<double>(&Key)) return RoundToInt32(*number);
  if (const std::string* text = std::get_if<std::string>(&Key)) {
    // Text failing this test falls through to the type mismatch below instead of counting as 0
    // like an empty key.
    if (IsNumericText(*text)) return RoundToInt32(LeadingNumber(*text));
  }
  throw VeskError(VeskErrorCode::TypeMismatch, "contents key: course number is not a number");
}

}  // namespace vesk
