// What the three programs share on their command line: the form of --help and --version, of a usage
// error and of a failed load, and the exit codes. A user meets one program's messages in the
// others.
//
//   program --version        "VeskConvert 2.00"
//   a usage error            "VeskConvert: unknown option --x (see --help)", exit 1
//   a failed load            "VeskConvert: results.xml: line 12: <Time> ...", exit 1
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vesk {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

// "program 2.00", the version of the build.
std::string VersionLine(std::string_view Program);

// Prints "program: message (see --help)" and returns kExitFailure.
int UsageError(std::ostream& Err, std::string_view Program, std::string_view Message);

// Prints "program: what" and returns kExitFailure.
int Failure(std::ostream& Err, std::string_view Program, std::string_view What);

// Text from a file made safe for a terminal line: control characters (C0, DEL, and the C1 range
// of UTF-8) written as \xNN, so that a class or runner name cannot move the cursor, clear the
// screen or end the line.
std::string TerminalText(std::string_view Text);

// A failed load's error comment (a first line, then the reason after CR LF) on one line that names
// the file once: "results.xml: line 12: <Time> "12x" is no time", "results.csv: Unknown format
// (Files read: ...)". A reason that names the file already keeps its own form.
std::string LoadErrorText(const std::string& File, const std::string& ErrorComment);

}  // namespace vesk
