// The converter between the files the system reads and writes:
//   VeskConvert [--race N] IN OUT
// reads IN (a lap data file, an IOF XML 3.0 or 2.0.3 result list, an OE/OS CSV export) and writes
// OUT as a lap data file (OUT ends in .tvx) or an IOF XML 3.0 result list (.xml).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vesk {

std::string ConvertUsageText();

// Runs the command line (arguments after the program name); returns the exit status, 0 when OUT
// was written, 1 otherwise after one line on Err that says why. Progress goes to Err.
int RunConvert(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err);

}  // namespace vesk
