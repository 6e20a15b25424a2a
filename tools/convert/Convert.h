// The converter between the files the system reads and writes:
//   VeskConvert [--race N] [--courses FILE] IN OUT
// reads IN (a lap data file, an IOF XML 3.0 or 2.0.3 result list, an OE/OS CSV export, a SportIdent
// HTML split list) and writes OUT as a lap data file (OUT ends in .tvx) or an IOF XML 3.0 result
// list (.xml), listing the repairs of the read on the error stream; with --courses, the classes
// without length or climb get those of their course in the course data file FILE first;
//   VeskConvert [--race N] [--courses FILE] --check IN
// reads IN, lists its repairs and prints a summary line, and writes nothing.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vesk {

std::string ConvertUsageText();

// Runs the command line (arguments after the program name); returns the exit status, 0 when OUT
// was written (with --check: when IN was read), 1 otherwise after one line on Err that says why.
// Progress and the repairs of the read go to Err, the summary of --check to Out.
int RunConvert(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err);

}  // namespace vesk
