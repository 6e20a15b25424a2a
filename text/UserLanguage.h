// The user's language and locale as the environment gives them, in place of the user locale of the
// original platform. A locale category is taken from the first non-empty of LC_ALL, the category's
// own variable (LC_MESSAGES, LC_COLLATE, LC_TIME) and LANG; LANGUAGE is ignored. Nothing is cached:
// every call reads the environment again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The raw setting of a locale category ("ja_JP.UTF-8"); empty when none of the variables is set.
// CategoryVariable is the category's variable name, for instance "LC_COLLATE".
std::string LocaleSetting(const char* CategoryVariable);

// The ICU locale id of a POSIX locale setting: codeset and modifier dropped ("ja_JP.UTF-8" ->
// "ja_JP"); an empty setting, "C" and "POSIX" (with or without codeset) give "en_US_POSIX".
std::string IcuLocaleId(std::string_view Setting);

// True when the messages locale (LC_ALL, LC_MESSAGES, LANG) starts with "ja": the user reads the
// Japanese string table.
bool IsJapaneseUser();

// The user's locale identifier as the original platform numbers it: 1041 for a Japanese user, else
// 1033 (English, United States).
int32_t UserLocaleId();

}  // namespace vesk
