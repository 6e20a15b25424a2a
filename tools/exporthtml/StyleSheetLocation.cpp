#include "tools/exporthtml/StyleSheetLocation.h"

#include <filesystem>
#include <system_error>

#include "foundation/TextHelpers.h"

// The data folder of the installation relative to the folder of the installed program, set by the
// build from the install layout.
#ifndef VESK_DATA_FROM_PROGRAM
#define VESK_DATA_FROM_PROGRAM "../share/VeskSystem"
#endif

namespace vesk {
namespace {

constexpr const char* kStyleSheetName = "Analysis.xsl";

}  // namespace

std::vector<std::string> StyleSheetCandidates(const std::string& ProgramFolder) {
  const std::filesystem::path installed =
      std::filesystem::path(ProgramFolder) / VESK_DATA_FROM_PROGRAM / kStyleSheetName;
  return {AddPathSeparator(ProgramFolder) + kStyleSheetName, installed.lexically_normal().string()};
}

std::string FindStyleSheet(const std::string& ProgramFolder) {
  for (const std::string& candidate : StyleSheetCandidates(ProgramFolder)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return "";
}

}  // namespace vesk
