/*
 * Picks a locale setting from the environment, where a variable set to an empty text counts as
 * unset, and turns such settings into an ICU name or a language choice.
 */
#include "text/UserLanguage.h"

#include <cstdlib>

namespace vesk {

std::string LocaleSetting(const char* CategoryVariable) {
  for (const char* name : {"LC_ALL", CategoryVariable, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return std::string();
}

std::string IcuLocaleId(std::string_view Setting) {
  // The codeset is cut first, so "C.UTF-8" also compares equal to "C".
  const std::string_view base = Setting.substr(0, Setting.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en_US_POSIX";
  return std::string(base);
}

bool IsJapaneseUser() { return LocaleSetting("LC_MESSAGES").starts_with("ja"); }

int32_t UserLocaleId() { return IsJapaneseUser() ? 1041 : 1033; }

}  // namespace vesk
