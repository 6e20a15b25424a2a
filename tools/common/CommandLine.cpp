#include "tools/common/CommandLine.h"

#include "VeskVersion.h"

namespace vesk {

std::string VersionLine(std::string_view Program) {
  return std::string(Program) + " " + VESK_VERSION_TEXT;
}

int UsageError(std::ostream& Err, std::string_view Program, std::string_view Message) {
  Err << Program << ": " << Message << " (see --help)\n";
  return kExitFailure;
}

int Failure(std::ostream& Err, std::string_view Program, std::string_view What) {
  Err << Program << ": " << What << "\n";
  return kExitFailure;
}

std::string LoadErrorText(const std::string& File, const std::string& ErrorComment) {
  const size_t split = ErrorComment.find("\r\n");
  const std::string head = ErrorComment.substr(0, split);
  std::string reason = split == std::string::npos ? std::string() : ErrorComment.substr(split + 2);
  for (size_t at; (at = reason.find("\r\n")) != std::string::npos;) reason.replace(at, 2, " ");
  if (reason.empty()) return File + ": " + head;
  // A reason that only says more about the kind of file stays behind the first line.
  if (reason.find(File) == std::string::npos && reason.rfind("line ", 0) != 0) {
    return File + ": " + head + " (" + reason + ")";
  }
  return reason.find(File) != std::string::npos ? reason : File + ": " + reason;
}

}  // namespace vesk
