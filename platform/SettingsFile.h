// The machine-wide settings file that takes the place of the registry key of the original platform.
//
// Location: /etc/xdg/Halvik/TolvaroSuite.conf, or the file that the environment variable
// VESK_SETTINGS_FILE names (read at every call). Missing folders are created on the first write.
//
// Format: UTF-8 text in sections named by the registry sub-key, one "NAME=value" line per value:
//
//   [SOFTWARE\Halvik\TolvaroSuite]
//   LAST FOLDER=/home/anna/events
//   NOTE=first line\nsecond line
//
// Section headers stand as they are (a sub-key may not hold a line break). Names and values escape
// "\" as "\\", line feed, carriage return and tab as "\n", "\r", "\t", spaces at either end as
// "\s", other control characters and bytes that are not UTF-8 as "\xHH", "=" in a name as "\=", and
// a
// "#", ";" or "[" opening a name with a backslash; any other "\c" reads as c. So every text,
// including NUL characters and invalid UTF-8, round-trips byte for byte, with no length limit
// (values of 1024 bytes and more are stored whole), and the file stays valid UTF-8. Readers drop
// spaces and tabs around names and values, lines starting with "#" or ";", blank lines and lines
// without "=", and accept CRLF line ends. Section and value names match without regard to case; the
// first match wins.
//
// Writing rewrites the whole file under an advisory lock (flock on "<file>.lock" beside it, which
// the rename never replaces): read, change one line, write a temporary file in the same folder,
// fsync, rename over the file. Concurrent writers in several processes therefore lose nothing, and
// readers see the old or the new file, never a part. Other sections, comments and unknown lines are
// kept. The file keeps its permissions; a new one gets 0644, as the settings are shared by all
// users.
//
// Neither routine reports a failure: a missing or unreadable file reads as empty text, and a write
// that cannot be done (no rights, a path through a regular file) is dropped silently.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// The settings file in use: VESK_SETTINGS_FILE when set and not empty, else the machine-wide file.
std::string SettingsFilePath();

// The text of value ValueName in section SubKey; empty when the file, section or value is missing.
std::string ReadRegistryText(std::string_view SubKey, std::string_view ValueName);

// Sets value ValueName of section SubKey to Text, creating file, section and value as needed.
void WriteRegistryText(std::string_view SubKey, std::string_view ValueName, std::string_view Text);

}  // namespace vesk
