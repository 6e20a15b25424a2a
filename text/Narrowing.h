// Full-width forms to their ASCII forms, wherever texts are compared or read as numbers or times.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// Full-width letters, digits, the ideographic space and full-width punctuation to ASCII, each class
// switched separately, with optional ASCII case folding. U+FFE5 becomes "\"; U+FF3C never changes.
std::string NarrowText(std::string_view Text, bool Letters, bool Digits, bool Space, bool Symbols,
                       bool ToUpper, bool ToLower);
std::u16string NarrowText16(std::u16string_view Text, bool Letters, bool Digits, bool Space,
                            bool Symbols, bool ToUpper, bool ToLower);

}  // namespace vesk
