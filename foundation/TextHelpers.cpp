#include "foundation/TextHelpers.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <system_error>

#include "foundation/Utf16.h"

namespace vesk {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char16_t NarrowChar(char16_t c, bool letters, bool digits, bool space, bool symbols, bool toUpper,
                    bool toLower) {
  if (c >= 0xFF21 && c <= 0xFF3A) {
    if (!letters) return c;
    return static_cast<char16_t>((toLower ? u'a' : u'A') + (c - 0xFF21));
  }
  if (c >= 0xFF41 && c <= 0xFF5A) {
    if (!letters) return c;
    return static_cast<char16_t>((toUpper ? u'A' : u'a') + (c - 0xFF41));
  }
  if (c >= u'A' && c <= u'Z') return toLower ? static_cast<char16_t>(c - u'A' + u'a') : c;
  if (c >= u'a' && c <= u'z') return toUpper ? static_cast<char16_t>(c - u'a' + u'A') : c;
  if (c >= 0xFF10 && c <= 0xFF19) return digits ? static_cast<char16_t>(u'0' + (c - 0xFF10)) : c;
  if (c == 0x3000) return space ? u' ' : c;
  const bool punctuation = (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                           c == 0xFF3B || (c >= 0xFF3D && c <= 0xFF40) ||
                           (c >= 0xFF5B && c <= 0xFF5E);
  if (punctuation) return symbols ? static_cast<char16_t>(c - 0xFEE0) : c;
  if (c == 0xFFE5) return symbols ? u'\\' : c;
  return c;
}

std::string MapAscii(std::string_view text, char from, char to, int shift) {
  std::string out(text);
  for (char& c : out) {
    if (c >= from && c <= to) c = static_cast<char>(c + shift);
  }
  return out;
}

}  // namespace

std::u16string NarrowText16(std::u16string_view Text, bool Letters, bool Digits, bool Space,
                            bool Symbols, bool ToUpper, bool ToLower) {
  std::u16string out(Text);
  for (char16_t& c : out) c = NarrowChar(c, Letters, Digits, Space, Symbols, ToUpper, ToLower);
  return out;
}

std::string NarrowText(std::string_view Text, bool Letters, bool Digits, bool Space, bool Symbols,
                       bool ToUpper, bool ToLower) {
  if (IsAscii(Text)) {
    if (ToUpper) return UpperAscii(Text);
    if (ToLower) return LowerAscii(Text);
    return std::string(Text);
  }
  return ToUtf8(NarrowText16(ToUtf16(Text), Letters, Digits, Space, Symbols, ToUpper, ToLower));
}

std::string UpperAscii(std::string_view Text) { return MapAscii(Text, 'a', 'z', 'A' - 'a'); }
std::string LowerAscii(std::string_view Text) { return MapAscii(Text, 'A', 'Z', 'a' - 'A'); }

std::string TrimSpaces(std::string_view Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = Text.find_last_not_of(' ');
  return std::string(Text.substr(first, last - first + 1));
}

std::string RemoveLeadingText(std::string_view Text, int32_t Count, std::string_view Prefix) {
  const std::u16string text = ToUtf16(Text);
  const size_t count = Count < 0 ? 0 : static_cast<size_t>(Count);
  if (text.size() >= count) {
    if (!Prefix.empty() && text.substr(0, count) != ToUtf16(Prefix)) return std::string(Text);
    return ToUtf8(std::u16string_view(text).substr(count));
  }
  return Prefix.empty() ? std::string() : std::string(Text);
}

void SplitAtFirst(std::string_view Text, std::string_view Delimiter, std::string& LeftPart,
                  std::string& RightPart, bool TrimParts) {
  const size_t at = Text.find(Delimiter);
  if (at != std::string_view::npos) {
    LeftPart = TrimSpaces(Text.substr(0, at));
    RightPart = TrimSpaces(Text.substr(at + Delimiter.size()));
  } else {
    LeftPart = std::string(Text);
    RightPart.clear();
  }
  if (TrimParts) {
    LeftPart = TrimSpaces(LeftPart);
    RightPart = TrimSpaces(RightPart);
  }
}

int32_t CountText(std::string_view Text, std::string_view Pattern) {
  // An empty pattern would match forever at the same place.
  if (Pattern.empty()) return 0;
  int32_t count = 0;
  for (size_t at = Text.find(Pattern); at != std::string_view::npos;
       at = Text.find(Pattern, at + Pattern.size())) {
    ++count;
  }
  return count;
}

std::string GetField(std::string_view Text, int32_t Index, std::string_view Delimiter) {
  if (Text.empty() || Delimiter.empty() || Index < 1) return std::string();
  size_t start = 0;
  for (int32_t field = 1; field < Index; ++field) {
    const size_t at = Text.find(Delimiter, start);
    if (at == std::string_view::npos) return std::string();
    start = at + Delimiter.size();
  }
  const size_t end = Text.find(Delimiter, start);
  return std::string(Text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string RemoveQuotes(std::string_view Text) {
  if (Text.empty() || Text.front() != '"' || Text.back() != '"') return std::string(Text);
  if (Text.size() == 1) {
    throw VeskError(VeskErrorCode::InvalidArgument, "a single double quote is not a quoted text");
  }
  return std::string(Text.substr(1, Text.size() - 2));
}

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
  const auto status = std::filesystem::symlink_status(target, error);
  return !error && std::filesystem::exists(status);
}

std::string GetFileNamePart(std::string_view Path) {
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
  if (!path.empty() && path.find_first_of("?*") == std::string::npos && PathExists(path)) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::string();
  }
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
  std::erase_if(name, [](char c) { return std::string_view(":/|><'\"").find(c) != std::string_view::npos; });
  return folder.empty() ? name : AddPathSeparator(folder) + name;
}

std::string EscapeWideChars(std::string_view Text) {
  if (IsAscii(Text)) return std::string(Text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out;
  for (char16_t c : ToUtf16(Text)) {
    if (c < 256) {
      out.push_back(c);
      continue;
    }
    out.push_back(u'u');
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(static_cast<char16_t>(kHex[(c >> shift) & 0xF]));
  }
  return ToUtf8(out);
}

std::string RemoveBlanks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == ' ' || Text[i] == '\0') continue;
    if (Text.substr(i, 3) == "\xE3\x80\x80") {  // U+3000, the ideographic space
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
