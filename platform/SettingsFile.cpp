/*
 * Keeps named text values in the sections of a text file, which is parsed afresh by each read and
 * write, so no content is held between calls. A read walks the parsed lines to the first matching
 * section and entry. A write takes the lock, reads the file only then, changes or adds one entry
 * in the list of lines and hands the joined text to WriteFileAtomically. Escape and Unescape are a
 * pair: a change to one needs the matching change in the other, or stored values read back
 * differently.
 */
#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vesk/KeyedList.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileHandle.h"

namespace vesk {
namespace {

constexpr const char* kDefaultSettingsFile = "/etc/xdg/Halvik/TolvaroSuite.conf";

// Length of the well-formed UTF-8 sequence at text[i], 0 when it is malformed, overlong, a
// surrogate or beyond U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length;
  uint32_t code;
  // The smallest code point that needs this length; anything below it is an overlong form. The
  // bytes C0 AF decode to 0x2F, which is less than 0x80, and are refused.
  uint32_t minimum;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed, which also keeps the loop below
  // within the text.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendHexEscape(std::string& out, uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

std::string Escape(std::string_view text, bool isName) {
  std::string out;
  out.reserve(text.size() + 8);
  // Only spaces at the ends need escaping, because TrimBlanks would drop them on reading: " a b "
  // becomes "\sa b\s". A text of nothing but spaces gives npos here, and then each space is
  // escaped.
  const size_t firstNonSpace = text.find_first_not_of(' ');
  const size_t lastNonSpace = text.find_last_not_of(' ');
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const uint8_t byte = static_cast<uint8_t>(c);
    if (c == ' ' &&
        (firstNonSpace == std::string_view::npos || i < firstNonSpace || i > lastNonSpace)) {
      out += "\\s";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHexEscape(out, byte);
    } else if (isName && (c == '=' || (i == 0 && (c == '#' || c == ';' || c == '[')))) {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte >= 0x80) {
      // A malformed sequence gives up one byte at a time, and the scan goes on with the next byte.
      // The bytes E9 41 become "\xE9A", which reads back correctly because Unescape takes exactly
      // two hex digits.
      const size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        AppendHexEscape(out, byte);
      } else {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
    } else {
      out.push_back(c);
    }
    ++i;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Escape and also accepts text edited by hand: a lone backslash at the end stands for
// itself, and an unknown escape gives the character after the backslash.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 's':
        out.push_back(' ');
        break;
      case 'x':
        // i stands on the x, so i + 2 is the second digit and has to lie within the text. Without
        // two hex digits the x is kept as a plain letter.
        if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
          out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
          i += 2;
        } else {
          out.push_back('x');
        }
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One line of the file as read, with what it means.
struct Line {
  enum Kind { kOther, kSection, kEntry };
  std::string text;  // as in the file, without the line end
  Kind kind = kOther;
  std::string name;  // section name or decoded value name
  // Decoded like an entry's name; stays empty for other kinds of line.
  std::string value;
};

Line ParseLine(std::string_view raw) {
  Line line;
  line.text.assign(raw);
  // The carriage return is dropped for parsing only. line.text still has it, so a rewrite gives
  // untouched lines back with their CRLF ends.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  const std::string_view text = TrimBlanks(raw);
  if (text.empty() || text[0] == '#' || text[0] == ';') return line;
  if (text[0] == '[' && text.back() == ']' && text.size() >= 2) {
    line.kind = Line::kSection;
    // Taken without Unescape, since sub-keys contain backslashes: "[A\B]" names the section A\B.
    line.name.assign(text.substr(1, text.size() - 2));
    return line;
  }
  // Finds the first "=" that no backslash escapes by stepping over the character after each
  // backslash. The line "a\=b=c" thus becomes the entry "a=b" with the value "c".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '=') {
      line.kind = Line::kEntry;
      line.name = Unescape(TrimBlanks(text.substr(0, i)));
      line.value = Unescape(TrimBlanks(text.substr(i + 1)));
      return line;
    }
  }
  return line;
}

std::vector<Line> ParseFile(std::string_view content) {
  std::vector<Line> lines;
  size_t start = 0;
  // A line feed at the very end starts no further empty line, so parsing and rewriting a file
  // again and again does not make it grow.
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    lines.push_back(ParseLine(content.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

bool SameName(std::string_view left, std::string_view right) {
  // The exact comparison comes first and spares the case folding when the names are already
  // identical.
  return left == right || FoldKeyCase(left) == FoldKeyCase(right);
}

// The whole content of the settings file at path; nullopt when it cannot be read.
std::optional<std::string> ReadSettingsText(const std::string& path) {
  std::string content;
  Fault fault;
  if (!ReadWholeFile(path, content, fault)) return std::nullopt;
  return content;
}

// The file the settings path leads to: a symbolic link is followed, so that the rename replaces the
// file and not the link.
std::string ResolvedSettingsPath() {
  std::string path = SettingsFilePath();
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) path = resolved;
  }
  return path;
}

void MakeFolders(const std::string& path) {
  // Starts behind the leading slash: "/a/b/c.conf" makes "/a" and then "/a/b". The results are
  // ignored because the folders usually exist; a real failure shows when the lock file cannot be
  // opened.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

// content with value name of section subKey set to text.
std::string UpdatedContent(const std::string& content, std::string_view subKey,
                           std::string_view name, std::string_view text) {
  std::vector<Line> lines = ParseFile(content);
  const std::string entry = Escape(name, true) + "=" + Escape(text, false);
  // lines.size() stands for a section that was not found. The first match is taken, as in
  // ReadRegistryText, so that a value written is the one read back.
  size_t section = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && SameName(lines[i].name, subKey)) {
      section = i;
      break;
    }
  }
  std::vector<std::string> out;
  out.reserve(lines.size() + 3);
  for (const Line& line : lines) out.push_back(line.text);
  if (section == lines.size()) {
    // Sets the new section off with an empty line, unless the file is empty or already ends in a
    // blank one.
    if (!out.empty() && !TrimBlanks(out.back()).empty()) out.emplace_back();
    out.push_back("[" + std::string(subKey) + "]");
    out.push_back(entry);
  } else {
    // A new entry goes behind the section's last entry, or straight under the header when there is
    // none. Comments and blank lines that follow the last entry keep their place before the next
    // section.
    size_t insertAt = section + 1;
    bool replaced = false;
    for (size_t i = section + 1; i < lines.size() && lines[i].kind != Line::kSection; ++i) {
      if (lines[i].kind != Line::kEntry) continue;
      if (SameName(lines[i].name, name)) {
        // Up to the insertion below, out has the same indices as lines, so i names the same line
        // in both.
        out[i] = entry;
        replaced = true;
        break;
      }
      insertAt = i + 1;
    }
    if (!replaced) out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
  }
  std::string result;
  for (const std::string& line : out) {
    result += line;
    result += '\n';
  }
  return result;
}

bool Writable(std::string_view subKey) {
  // A line break would split the header in two, and the second part would be read as a line of its
  // own.
  return subKey.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::string SettingsFilePath() {
  const char* path = std::getenv("VESK_SETTINGS_FILE");
  return path != nullptr && path[0] != '\0' ? std::string(path) : std::string(kDefaultSettingsFile);
}

std::string ReadRegistryText(std::string_view SubKey, std::string_view ValueName) {
  const std::optional<std::string> content = ReadSettingsText(SettingsFilePath());
  if (!content) return std::string();
  bool inSection = false;
  for (const Line& line : ParseFile(*content)) {
    if (line.kind == Line::kSection) {
      // The next header ends the search even if a later section repeats the name, which matches
      // where UpdatedContent writes.
      if (inSection) break;
      inSection = SameName(line.name, SubKey);
    } else if (inSection && line.kind == Line::kEntry && SameName(line.name, ValueName)) {
      return line.value;
    }
  }
  return std::string();
}

void WriteRegistryText(std::string_view SubKey, std::string_view ValueName, std::string_view Text) {
  if (!Writable(SubKey)) return;
  const std::string path = ResolvedSettingsPath();
  MakeFolders(path);

  const std::string lockPath = path + ".lock";
  int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // The lock file may belong to another user, whose mode 0644 denies writing. A read-only
  // descriptor is enough for flock.
  if (lockFd < 0) lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  // Holds the lock until the function returns by whichever path; closing the descriptor releases
  // it.
  FileHandle lock(lockFd);
  if (!lock.ok()) return;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    // A signal may interrupt the wait, which then starts again; other errors give up the write.
    if (errno != EINTR) return;
  }

  // Looked up and read only under the lock. Content read earlier could miss another writer's
  // change, and the rewrite would undo it.
  struct stat info;
  const bool exists = ::stat(path.c_str(), &info) == 0;
  std::string content;
  if (exists) {
    std::optional<std::string> read = ReadSettingsText(path);
    // A file that exists but cannot be read is left alone rather than replaced by one value.
    if (!read) return;
    content = std::move(*read);
  }
  const std::string updated = UpdatedContent(content, SubKey, ValueName, Text);
  // Setting a value that already stands there in the same form leaves the file untouched.
  if (exists && updated == content) return;

  // Settings are shared by every user of the machine: a new file is readable by all; a rewritten
  // one keeps the permissions and, where the rights allow, the owner of the old one.
  Fault fault;
  AtomicWriteOptions options;
  options.NewFileMode = 0644;
  WriteFileAtomically(path, updated, fault, options);
}

}  // namespace vesk
