/*
 * Cuts and searches UTF-8 texts by bytes and returns copies. RemoveLeadingText alone goes through
 * UTF-16, because its Count is in code units. A delimiter or field that is not found gives an
 * empty text or the whole input, not an error.
 */
#include "text/TextFields.h"

#include <vesk/VeskError.h>

#include "text/Utf16.h"

namespace vesk {

std::string TrimSpaces(std::string_view Text) {
  const size_t first = Text.find_first_not_of(' ');
  // An empty text or one of spaces alone must leave here: substr at npos would throw.
  if (first == std::string_view::npos) return std::string();
  const size_t last = Text.find_last_not_of(' ');
  return std::string(Text.substr(first, last - first + 1));
}

std::string RemoveLeadingText(std::string_view Text, int32_t Count, std::string_view Prefix) {
  const std::u16string text = ToUtf16(Text);
  const size_t count = Count < 0 ? 0 : static_cast<size_t>(Count);
  if (text.size() >= count) {
    // The compared piece is exactly Count units long, so a Prefix of another length never matches.
    // A mismatch returns the input bytes as they came, without the UTF-16 round trip.
    if (!Prefix.empty() && text.substr(0, count) != ToUtf16(Prefix)) return std::string(Text);
    return ToUtf8(std::u16string_view(text).substr(count));
  }
  return Prefix.empty() ? std::string() : std::string(Text);
}

void SplitAtFirst(std::string_view Text, std::string_view Delimiter, std::string& LeftPart,
                  std::string& RightPart, bool TrimParts) {
  const size_t at = Text.find(Delimiter);
  if (at != std::string_view::npos) {
    // LeftPart is written before the right side is read, so Text must not view LeftPart. Both
    // sides are trimmed here, so TrimParts changes the result only when the delimiter is absent.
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
  // For "a,b,c" and Index 2, one pass moves start to 2; the next delimiter, at 3, then ends the
  // field "b".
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

}  // namespace vesk
