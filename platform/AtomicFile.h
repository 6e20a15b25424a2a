// Whole files: read at once, and written so that they are complete or absent.
//
// Files come from strangers, so reading takes regular files only (never a device, a named pipe or
// a socket, and it never blocks on opening one) and stops at kMaxReadFileBytes, far beyond any
// real event. Writing replaces the target by renaming a finished temporary file over it; the
// temporary files are named ".vesk-tmp-" + random letters and are locked while they are written,
// so that those a killed writer left behind are recognised and removed by the next write into
// their folder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"
#include "text/Fault.h"

namespace vesk {

inline constexpr int64_t kMaxReadFileBytes = int64_t{2} << 30;  // 2 GiB
inline constexpr std::string_view kTemporaryFilePrefix = ".vesk-tmp-";

struct AtomicWriteOptions {
  // The mode of a new file; unset: what a plainly created file would get (0666 less the umask).
  std::optional<mode_t> NewFileMode;
  // A symbolic link at the target is followed, right for a file the user names. Files a program
  // names itself in a folder (the pages of an export) set false: the link is replaced by the new
  // file, and nothing outside the folder is written.
  bool FollowLinks = true;
};

// Writes text to path through a temporary file in the target's folder, flushed to disk and renamed
// over the target only when everything is written. A symbolic link is followed unless the options
// say not to: the file it leads to is replaced, the link stays. An existing target keeps its mode
// and, where the rights allow, its owner; a read-only target (no write permission for anyone, or
// none for this process) and a target that is no regular file are refused. On any failure it
// returns false, leaves an existing file untouched and removes the temporary file; fault then tells
// why, naming the path.
bool WriteFileAtomically(const std::string& path, std::string_view text, Fault& fault,
                         const AtomicWriteOptions& options = AtomicWriteOptions());
// The same for a file made of parts, written one after the other, for a text never held whole.
bool WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts,
                         Fault& fault, const AtomicWriteOptions& options = AtomicWriteOptions());

// Opens path for reading when it is a regular file of at most kMaxReadFileBytes; size is its size.
// On failure returns false and fault names the path and why.
bool OpenFileForReading(const std::string& path, FileHandle& file, int64_t& size, Fault& fault);

// Reads the first maxBytes bytes of the file at path (all of a shorter file) into text, under the
// rules of OpenFileForReading. On failure returns false and fault names the path and why.
bool ReadFileHead(const std::string& path, size_t maxBytes, std::string& text, Fault& fault);

// Reads the whole file at path into text, under the rules of OpenFileForReading. On failure
// returns false and fault names the path and why.
bool ReadWholeFile(const std::string& path, std::string& text, Fault& fault);

// The name of a temporary file: the prefix, twelve random letters and four letters that check them,
// which tell this system's temporary files from others that merely share the prefix.
std::string TemporaryFileName(std::string_view RandomLetters);

// Removes the temporary files of this system in folder that a killed writer left behind: those
// named by TemporaryFileName, older than the running process, that no writer holds locked. Other
// files, whatever their names, are left alone. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace vesk
