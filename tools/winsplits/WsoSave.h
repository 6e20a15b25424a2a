// Saving a downloaded event: the root's file manager writes the lap data file.
#pragma once

#include <string>

namespace vesk {

class clsVeskSystem;

// Saves System as the lap data file FileName; false when the file could not be written.
bool SaveEventFile(clsVeskSystem& System, const std::string& FileName);

}  // namespace vesk
