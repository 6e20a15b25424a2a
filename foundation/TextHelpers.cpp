/*
 * Takes paths and names apart, checks paths against the file system and turns text into keys for
 * file names. The functions build on one another: GetFileExtension asks PathExists, which strips a
 * trailing separator first, and MakeFileNameKey chains CleanFileName, EscapeWideChars and
 * RemoveBlanks. Apart from the two that look at the disk, results depend on the text alone.
 */
#include "foundation/TextHelpers.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <system_error>

#include "text/AsciiText.h"
#include "text/Utf16.h"

namespace vesk {

std::string AddPathSeparator(std::string_view Path) {
  if (!Path.empty() && (Path.back() == '\\' || Path.back() == '/')) return std::string(Path);
  return std::string(Path) + "/";
}

std::string RemovePathSeparator(std::string_view Path) {
  if (!Path.empty() && (Path.back() == '\\' || Path.back() == '/')) {
    return std::string(Path.substr(0, Path.size() - 1));
  }
  return std::string(Path);
}

bool PathExists(std::string_view Path) {
  if (Path.empty() || Path.find('\0') != std::string_view::npos) return false;
  std::string target = RemovePathSeparator(Path);
  if (target.empty()) target = std::string(Path);  // the root folder "/"
  std::error_code error;
  // Looks at the entry itself without following a symbolic link, so a link whose target is gone
  // still counts as existing.
  const auto status = std::filesystem::symlink_status(target, error);
  return !error && std::filesystem::exists(status);
}

std::string GetFileNamePart(std::string_view Path) {
  // The separators are tried in this order, not by position: a backslash decides before a slash is
  // looked for, so "a\b/c" gives "b/c".
  for (char separator : {'\\', '/', ':'}) {
    const size_t at = Path.rfind(separator);
    if (at != std::string_view::npos) return std::string(Path.substr(at + 1));
  }
  return std::string(Path);
}

std::string GetFolderPart(std::string_view Path) {
  for (char separator : {'\\', ':'}) {
    const size_t at = Path.rfind(separator);
    if (at != std::string_view::npos) return std::string(Path.substr(0, at + 1));
  }
  return std::string();
}

std::string GetFileExtension(std::string_view Path) {
  const std::string path = RemoveQuotes(Path);
  // A folder has no extension even when its name holds a dot. A pattern with wildcards is not
  // looked up on the disk.
  if (!path.empty() && path.find_first_of("?*") == std::string::npos && PathExists(path)) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::string();
  }
  // The last dot counts only when no separator follows it: "a.b/c" has no extension, "x.tar.GZ"
  // gives "gz".
  const size_t at = path.find_last_of(".\\/:");
  if (at == std::string::npos || path[at] != '.') return std::string();
  const std::string extension = path.substr(at + 1);
  if (IsAscii(extension)) return LowerAscii(extension);
  std::string lower;
  icu::UnicodeString::fromUTF8(extension).toLower(icu::Locale::getRoot()).toUTF8String(lower);
  return lower;
}

std::string CleanFileName(std::string_view Path) {
  std::string name = GetFileNamePart(Path);
  const std::string folder = GetFolderPart(Path);
  std::erase_if(
      name, [](char c) { return std::string_view(":/|><'\"").find(c) != std::string_view::npos; });
  return folder.empty() ? name : AddPathSeparator(folder) + name;
}

std::string EscapeWideChars(std::string_view Text) {
  if (IsAscii(Text)) return std::string(Text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out;
  for (char16_t c : ToUtf16(Text)) {
    // U+3042 becomes "u3042"; a character beyond U+FFFF is two code units and so gives two such
    // groups.
    if (c < 256) {
      out.push_back(c);
      continue;
    }
    out.push_back(u'u');
    for (int shift = 12; shift >= 0; shift -= 4)
      out.push_back(static_cast<char16_t>(kHex[(c >> shift) & 0xF]));
  }
  return ToUtf8(out);
}

std::string RemoveBlanks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == ' ' || Text[i] == '\0') continue;
    if (Text.substr(i, 3) == "\xE3\x80\x80") {  // U+3000, the ideographic space
      // Skips two of the three bytes; the loop's own step skips the other.
      i += 2;
      continue;
    }
    out.push_back(Text[i]);
  }
  return out;
}

std::string MakeFileNameKey(std::string_view Text) {
  return RemoveBlanks(
      EscapeWideChars(CleanFileName(NarrowText(Text, true, true, true, true, false, true))));
}

}  // namespace vesk
