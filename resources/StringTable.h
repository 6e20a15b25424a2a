// The string table of the system: the texts shown to users, in English and Japanese, loaded by
// number. The user's language (platform/UserLanguage.h) chooses the table at every call.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// String Number (101..118) of the user's table, UTF-8; empty text for any other number.
std::string LoadResString(int32_t Number);

}  // namespace vesk
