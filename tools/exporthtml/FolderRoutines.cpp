/*
 * Makes names from data usable as path steps, and finds or creates folders through
 * std::filesystem. PageFileName builds on SafePathStep; MakeFolderPath asks FolderExists about a
 * prefix before creating it. Failures come back as false, an empty string or silence, so a caller
 * of MakeFolderPath has to ask FolderExists afterwards to learn the outcome.
 */
#include "tools/exporthtml/FolderRoutines.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "foundation/TextHelpers.h"
#include "text/TextHash.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
  // System calls stop at a NUL, so a path with one inside would be tested as its shorter
  // beginning.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  return fs::is_directory(path, error) && !error;
}

// XDG_DESKTOP_DIR of the user's user-dirs.dirs, with $HOME expanded; empty when it is not set.
std::string XdgDesktop(const std::string& home) {
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (!home.empty()) {
    config = home + "/.config";
  } else {
    return std::string();
  }
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // With home /home/u, $HOME/Desktop becomes /home/u/Desktop; 5 is the length of $HOME.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return std::string();
}

}  // namespace

std::string SafePathStep(std::string_view Name) {
  std::string step(Name);
  for (char& c : step) {
    // As a signed char, a byte of a UTF-8 character would be negative and pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  if (!step.empty() && step.find_first_not_of('.') == std::string::npos) {
    step.assign(step.size(), '_');
  }
  return step;
}

std::string PageFileName(std::string_view FileName) {
  std::string name = SafePathStep(FileName);
  if (name.size() <= kMaxPageNameBytes) return name;
  const uint64_t hash = TextHash(name);
  // 17 is the "-" and the 16 hex digits: a name of 300 bytes keeps at most 223 of them and ends at
  // 240 or less.
  constexpr size_t kKept = kMaxPageNameBytes - 17;
  // name[cut] is the first byte dropped. A three-byte character starting at 222 moves cut from 223
  // back to 222, so it goes as a whole.
  size_t cut = kKept;
  // Not inside a character: continuation bytes of UTF-8 are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  static constexpr char kHex[] = "0123456789abcdef";
  name.resize(cut);
  name += '-';
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 15];
  return name;
}

bool FolderExists(const std::string& Path) {
  if (Path.empty()) return false;
  const std::string target = RemovePathSeparator(Path);
  return IsFolder(target.empty() ? Path : target);
}

void MakeFolderPath(const std::string& Path) {
  const std::string whole = RemovePathSeparator(Path);
  if (whole.empty() || whole.find('\0') != std::string::npos) return;
  // An absolute path starts at the root folder, which always exists; its empty first part is no
  // folder to create.
  std::string prefix;
  size_t start = 0;
  if (whole.front() == '/' || whole.front() == '\\') {
    prefix = "/";
    start = 1;
  }
  // out//a\b gives the parts out, nothing, a and b, and so the folders out, out/a and out/a/b.
  while (start <= whole.size()) {
    size_t end = whole.find_first_of("\\/", start);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(start, end - start);
    // Moved on before the continue below, else an empty part would be read again for ever.
    start = end + 1;
    if (part.empty()) continue;  // doubled separators
    prefix += (prefix.empty() || prefix.back() == '/') ? part : "/" + part;
    if (FolderExists(prefix)) continue;
    std::error_code error;
    if (!fs::create_directory(prefix, error) || error) return;
  }
}

std::string GetSpecialFolderPath(int32_t FolderId) {
  if (FolderId != kDesktopFolder) return std::string();
  const char* homeVariable = std::getenv("HOME");
  const std::string home = homeVariable != nullptr ? homeVariable : "";
  const std::string desktop = XdgDesktop(home);
  // A desktop that is not set is an empty string, which IsFolder refuses, so the search goes on to
  // the next choice.
  if (IsFolder(desktop)) return desktop;
  if (IsFolder(home + "/Desktop")) return home + "/Desktop";
  if (IsFolder(home)) return home;
  return std::string();
}

}  // namespace vesk
