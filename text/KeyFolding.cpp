// Key comparison of KeyedList: Unicode full case folding, then exact comparison (no width folding).
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vesk/KeyedList.h>

#include <string>

#include "text/AsciiText.h"

namespace vesk {

std::string FoldKeyCase(std::string_view key) {
  if (IsAscii(key)) return LowerAscii(key);
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<int32_t>(key.size())))
      .foldCase(U_FOLD_CASE_DEFAULT)
      .toUTF8String(out);
  return out;
}

}  // namespace vesk
