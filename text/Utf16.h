// Texts are held as UTF-8 std::string; the rules of the system count and index characters as UTF-16
// code units. These conversions never fail: a byte sequence that is not UTF-8 becomes U+FFFD for
// each bad byte, and a lone surrogate becomes U+FFFD on the way back.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace vesk
