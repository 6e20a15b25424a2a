// Helpers for the ASCII part of texts. Texts are UTF-8; bytes of 0x80 and above are left alone.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// True when every byte of text is below 0x80.
bool IsAscii(std::string_view text);

// "0"-"9" only: digits of other scripts are narrowed first where they count.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "A"-"Z" to "a"-"z"; every other byte stays.
inline char LowerAsciiChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "a"-"z" to "A"-"Z" and back; every other byte stays.
std::string UpperAscii(std::string_view Text);
std::string LowerAscii(std::string_view Text);

// Text with every occurrence of From replaced by To, left to right without overlaps. An empty From
// leaves Text as it is.
std::string ReplaceAll(std::string_view Text, std::string_view From, std::string_view To);

}  // namespace vesk
