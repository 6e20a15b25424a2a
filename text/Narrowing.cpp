/*
 * Maps text one UTF-16 unit at a time: NarrowText16 hands each unit and the switches to
 * NarrowChar, and NarrowText wraps that in a UTF-8 round trip. One unit gives exactly one unit, so
 * length and positions in UTF-16 stay the same. A unit whose class is switched off, or that
 * belongs to no class, comes back unchanged.
 */
#include "text/Narrowing.h"

#include "text/AsciiText.h"
#include "text/Utf16.h"

namespace vesk {
namespace {

char16_t NarrowChar(char16_t c, bool letters, bool digits, bool space, bool symbols, bool toUpper,
                    bool toLower) {
  if (c >= 0xFF21 && c <= 0xFF3A) {
    // With letters off, a full-width letter keeps its case too; toUpper and toLower then reach
    // only the ASCII letters below.
    if (!letters) return c;
    return static_cast<char16_t>((toLower ? u'a' : u'A') + (c - 0xFF21));
  }
  if (c >= 0xFF41 && c <= 0xFF5A) {
    if (!letters) return c;
    return static_cast<char16_t>((toUpper ? u'A' : u'a') + (c - 0xFF41));
  }
  if (c >= u'A' && c <= u'Z') return toLower ? static_cast<char16_t>(c - u'A' + u'a') : c;
  if (c >= u'a' && c <= u'z') return toUpper ? static_cast<char16_t>(c - u'a' + u'A') : c;
  if (c >= 0xFF10 && c <= 0xFF19) return digits ? static_cast<char16_t>(u'0' + (c - 0xFF10)) : c;
  if (c == 0x3000) return space ? u' ' : c;
  const bool punctuation = (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                           c == 0xFF3B || (c >= 0xFF3D && c <= 0xFF40) ||
                           (c >= 0xFF5B && c <= 0xFF5E);
  // These forms lie 0xFEE0 above their ASCII partners: U+FF01 gives 0x21, "!".
  if (punctuation) return symbols ? static_cast<char16_t>(c - 0xFEE0) : c;
  if (c == 0xFFE5) return symbols ? u'\\' : c;
  return c;
}

}  // namespace

std::u16string NarrowText16(std::u16string_view Text, bool Letters, bool Digits, bool Space,
                            bool Symbols, bool ToUpper, bool ToLower) {
  std::u16string out(Text);
  for (char16_t& c : out) c = NarrowChar(c, Letters, Digits, Space, Symbols, ToUpper, ToLower);
  return out;
}

std::string NarrowText(std::string_view Text, bool Letters, bool Digits, bool Space, bool Symbols,
                       bool ToUpper, bool ToLower) {
  // The class switches have nothing to change in ASCII, so only case is left and both conversions
  // are saved.
  if (IsAscii(Text)) {
    if (ToUpper) return UpperAscii(Text);
    if (ToLower) return LowerAscii(Text);
    return std::string(Text);
  }
  return ToUtf8(NarrowText16(ToUtf16(Text), Letters, Digits, Space, Symbols, ToUpper, ToLower));
}

}  // namespace vesk
