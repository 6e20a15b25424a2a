// The folder routines of the export program: whether a folder exists, making a folder with every
// missing parent, and the user's special folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Name, a name taken from a file (a page name, an event's file name), as one step of a path inside
// a folder, so that no name from data leads out of it: each "/" and "\" and each control character
// becomes "_", and a name of dots only ("." or "..") has each dot made "_". Other names stay.
std::string SafePathStep(std::string_view Name);

// The name of a class's page (without extension) from the class's file name: SafePathStep, and a
// name too long for a file system (more than kMaxPageNameBytes bytes, which 51 CJK characters
// written as u+hex pass) cut at a character and ended by "-" and 16 hex digits of a hash of the
// whole name, so that long names stay apart.
inline constexpr size_t kMaxPageNameBytes = 240;
std::string PageFileName(std::string_view FileName);

// False for an empty path; otherwise true when RemovePathSeparator(Path) is a folder. Any error
// counts as false.
bool FolderExists(const std::string& Path);

// Creates the folder Path and every missing folder above it, walking the path from its first part
// on ("\" and "/" both separate). The first folder that cannot be created ends the walk silently.
void MakeFolderPath(const std::string& Path);

constexpr int32_t kDesktopFolder = 0;

// The path of a special folder; FolderId 0, the desktop, is the only one known. The desktop is the
// user's XDG desktop folder when it exists, else the home folder; the empty string when there is
// neither or for any other id.
std::string GetSpecialFolderPath(int32_t FolderId);

}  // namespace vesk
