// Where the export program finds its style sheet, Analysis.xsl, when none is named: beside the
// program (the build tree, a program copied with its style sheet), else in the data folder of the
// installation the program belongs to (<prefix>/share/VeskSystem beside <prefix>/bin).
#pragma once

#include <string>
#include <vector>

namespace vesk {

// The places looked at, in order, for a program that lies in ProgramFolder.
std::vector<std::string> StyleSheetCandidates(const std::string& ProgramFolder);

// The first candidate that is a regular file, or an empty text when there is none.
std::string FindStyleSheet(const std::string& ProgramFolder);

}  // namespace vesk
