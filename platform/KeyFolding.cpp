// Key comparison of KeyedList: Unicode full case folding, then exact comparison (no width folding).
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <string>

#include <vesk/KeyedList.h>

namespace vesk {

std::string FoldKeyCase(std::string_view key) {
  bool ascii = true;
  for (char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  std::string out;
  if (ascii) {
    out.assign(key);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<int32_t>(key.size())))
      .foldCase(U_FOLD_CASE_DEFAULT)
      .toUTF8String(out);
  return out;
}

}  // namespace vesk
