// Result files as the file manager meets them: which kind a file is, judged by its content, and
// loading one into a system root completely or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/IofXmlElements.h"

namespace vesk {

class clsVeskSystem;

// True for the file types of published result files (IOF XML 3.0, 2.0.3, OE/OS CSV, SportIdent
// HTML split lists).
bool IsResultFileType(int32_t LapFileType);

// The type of a result file from the beginning of its content: an XML document whose root is an
// IOF ResultList (3.0 by its namespace or version, else 2.0.3), or a text whose first line has the
// control columns of an OE/OS export. VESK_FILETYPE_UNKNOWN for anything else.
int32_t ResultFileTypeOfContent(std::string_view Head);

// The type of the file FileName, or of FileData when that is not empty, by its content;
// VESK_FILETYPE_UNKNOWN when it is no result file or cannot be read.
int32_t DetectResultFileType(const std::string& FileName, const std::string& FileData);

// Reads the result file FileName (or the text FileData when that is not empty) of type
// LapFileType, and only when all of it could be read changes System: in VESK_LOADMODE_NORMAL it
// clears it first and rebuilds the segments afterwards; in every mode the runners are sorted.
// Race chooses the race of a file of several races (0: the first). On failure System is as it
// was, and Reason holds the fault: the file and the line (and column, for XML). Warnings gets the
// repairs and skips of a file that was read, one text each.
bool LoadResultFile(clsVeskSystem& System, const std::string& FileName, const std::string& FileData,
                    int32_t LapFileType, int32_t LoadMode, int32_t Race,
                    const ImportProgress& Progress, Fault& Reason,
                    std::vector<std::string>& Warnings);

}  // namespace vesk
