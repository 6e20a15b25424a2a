/*
 * Changes and checks texts byte by byte. Every byte of a multi-byte UTF-8 character is 0x80 or
 * above, so the letter ranges cannot match inside one.
 */
#include "text/AsciiText.h"

namespace vesk {
namespace {

std::string MapAscii(std::string_view text, char from, char to, int shift) {
  std::string out(text);
  for (char& c : out) {
    if (c >= from && c <= to) c = static_cast<char>(c + shift);
  }
  return out;
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, 0xC3 would be -61 and pass as ASCII without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string UpperAscii(std::string_view Text) { return MapAscii(Text, 'a', 'z', 'A' - 'a'); }
std::string LowerAscii(std::string_view Text) { return MapAscii(Text, 'A', 'Z', 'a' - 'A'); }

std::string ReplaceAll(std::string_view Text, std::string_view From, std::string_view To) {
  // An empty From matches everywhere without moving start, so the loop would not end.
  if (From.empty()) return std::string(Text);
  std::string out;
  out.reserve(Text.size());
  size_t start = 0;
  for (size_t at = Text.find(From); at != std::string_view::npos; at = Text.find(From, start)) {
    out.append(Text.substr(start, at - start));
    out.append(To);
    // The search resumes behind the match in Text, so inserted text is not searched: "aaa" with
    // "aa" to "b" gives "ba".
    start = at + From.size();
  }
  out.append(Text.substr(start));
  return out;
}

}  // namespace vesk
