// The --race option of the programs that read result files: the number of the race to read from a
// result file of several races.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// Reads "--race N" (Arguments[i] is "--race", N follows; i moves past it) or "--race=N". Returns
// false with Error set when the number is missing or no whole number from 1 up.
template <class Arguments>
bool ReadRaceOption(const Arguments& arguments, size_t& i, int32_t& Race, std::string& Error) {
  const std::string& option = arguments[i];
  std::string value;
  if (option == "--race") {
    if (i + 1 >= arguments.size()) {
      Error = "--race needs a race number";
      return false;
    }
    value = arguments[++i];
  } else {
    value = option.substr(option.find('=') + 1);
  }
  if (value.empty() || value.size() > 6 ||
      value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < 1) {
    Error = "--race needs a race number from 1 up, not \"" + value + "\"";
    return false;
  }
  Race = std::stoi(value);
  return true;
}

// True when argument is the --race option in either form.
inline bool IsRaceOption(const std::string& argument) {
  return argument == "--race" || argument.rfind("--race=", 0) == 0;
}

}  // namespace vesk
