// Which file of the served folder a request names, and opening it so that nothing outside the
// folder is ever served. Two steps, both required:
//   1. PathOfTarget reads the request target as it came on the request line: the path is
//      percent-decoded once, and a path that could step out (a "." or ".." segment, however
//      encoded), that holds a control character (an encoded NUL among them) or a backslash (a
//      separator elsewhere, never in a page name the export writes) is refused before the file
//      system is asked anything.
//   2. OpenPage resolves the path inside the folder (links too), refuses what resolves outside it
//      or is no regular file (a folder is never listed), opens what was resolved, and checks that
//      the opened file is the one that was checked, so that a link put on the way between the
//      check and the open cannot lead out.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace vesk {

// The file a request target names, relative to the folder ("classes/h21.htm"); "/" names
// "index.htm", the front door. Status is 200 when Path is set, else the HTTP status of the refusal:
// 400 for a malformed target, 403 for one that tries to leave the folder or names what no page
// is called, 404 for a folder ("/classes/").
struct PageTarget {
  int Status = 200;
  std::string Path;
};
PageTarget PathOfTarget(std::string_view Target);

struct OpenedPage {
  FileHandle File;
  struct stat Stat {};
  std::string Path;  // the file's resolved path
};

// Opens Relative inside Folder, a canonical path (no link, no "." or ".."); nothing when the file
// is missing, unreadable, no regular file, or resolves to a place outside Folder.
std::optional<OpenedPage> OpenPage(const std::string& Folder, const std::string& Relative);

}  // namespace vesk
