// Reading a lap data file (.tvx) into a system root. The reader fills the root's records, classes
// and courses as the load mode says and reports its progress in percent through Progress.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vesk {

// Reads the file FileName, or the document text FileData when that is not empty, into System.
// False when the document could not be read or is of another kind; the root's error comment then
// says why. What was read before a failure stays in the root.
bool ReadTolvaro2File(clsVeskSystem& System, const std::string& FileName, int32_t LoadMode,
                      const std::string& FileData, const std::function<void(int32_t)>& Progress);

}  // namespace vesk
