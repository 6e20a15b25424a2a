// The repairs and skips of a result file's load as the programs show them on the error stream: one
// line each, "program: file: line 12, H21, Anna Berg: ...", and a count the caller prints last.
#pragma once

#include <vesk/clsVeskFileManager.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/common/CommandLine.h"

namespace vesk {

// Prints every warning of the last load of Manager; returns how many there were.
inline size_t PrintLoadWarnings(const clsVeskFileManager& Manager, std::ostream& Err,
                                const std::string& Program, const std::string& File) {
  const std::vector<std::string> warnings = Manager.LoadWarnings();
  for (const std::string& warning : warnings) {
    Err << Program << ": " << File << ": " << TerminalText(warning) << "\n";
  }
  return warnings.size();
}

// "3 warnings" or "1 warning".
inline std::string WarningCountText(size_t Count) {
  return std::to_string(Count) + (Count == 1 ? " warning" : " warnings");
}

}  // namespace vesk
