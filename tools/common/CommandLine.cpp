/*
 * Forms the one-line messages of the command-line programs and the exit code that goes with them.
 * The two printing functions write to the stream they are given and return the failure code, so a
 * caller can end with their result. They print their text as it stands; a caller quoting file
 * content passes it through TerminalText first.
 */
#include "tools/common/CommandLine.h"

#include "VeskVersion.h"
#include "text/Fault.h"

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

std::string TerminalText(std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(Text.size());
  const auto escape = [&out](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  };
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(Text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      escape(byte);
    } else if (byte == 0xc2 && i + 1 < Text.size() &&
               static_cast<unsigned char>(Text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(Text[i + 1]) < 0xa0) {
      // U+0080..U+009F, which terminals read as controls too.
      escape(byte);
      // The second byte is consumed together with the first, so U+0085 (C2 85) comes out as
      // \xc2\x85. Other UTF-8, such as C3 A9, passes through unchanged.
      escape(static_cast<unsigned char>(Text[++i]));
    } else {
      out += Text[i];
    }
  }
  return out;
}

std::string LoadErrorText(const std::string& File, const std::string& ErrorComment) {
  // Without a CR LF the whole comment becomes the head and the reason stays empty.
  const size_t split = ErrorComment.find("\r\n");
  const std::string head = ErrorComment.substr(0, split);
  // The reason's own line breaks become spaces.
  std::string reason;
  if (split != std::string::npos) {
    for (size_t at = split + 2; at < ErrorComment.size(); ++at) {
      const bool lineBreak = ErrorComment.compare(at, 2, "\r\n") == 0;
      reason += lineBreak ? ' ' : ErrorComment[at];
      // Steps over the LF of the pair, so "a", CR LF, "b" becomes "a b" with one space.
      at += lineBreak ? 1 : 0;
    }
  }
  if (reason.empty()) return FormatFault(Fault::Of(head).InFile(File));
  // A reason that only says more about the kind of file stays behind the first line.
  if (reason.find(File) == std::string::npos && reason.rfind("line ", 0) != 0) {
    return FormatFault(Fault::Of(head + " (" + reason + ")").InFile(File));
  }
  // Here the reason names the file or starts with "line ", and the head is dropped because the
  // reason says enough alone.
  return reason.find(File) != std::string::npos ? reason
                                                : FormatFault(Fault::Of(reason).InFile(File));
}

}  // namespace vesk
