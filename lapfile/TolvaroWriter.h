// Writing a system root as a lap data file (.tvx).
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <string>

namespace vesk {

// Writes System to FileName as the save mode says; the file is complete or absent. False when the
// document could not be built or written.
bool WriteTolvaro2File(const clsVeskSystem& System, const std::string& FileName, int32_t SaveMode);

}  // namespace vesk
