// Whole files: read at once, and written so that they are complete or absent.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// Writes text to path through a temporary file in the same folder, flushed to disk and renamed over
// the target only when everything is written. On any failure it returns false, leaves an existing
// file untouched and removes the temporary file; error then tells why, naming the path.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

// Reads the whole file at path into text. On failure returns false and error names the path and why.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

}  // namespace vesk
