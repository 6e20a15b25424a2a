/*
 * Renders a time value by walking the picture once, left to right: h, n and s become the fields
 * that DecodeOleDate splits off, a backslash lets the next character through as it stands, and
 * other characters are copied.
 */
#include "platform/Pictures.h"

#include <cmath>
#include <cstdio>

#include "platform/OleDate.h"

namespace vesk {
namespace {

std::string TwoDigits(int32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

std::string FormatDateTimePicture(double Value, std::string_view Picture) {
  const auto fields = DecodeOleDate(Value);
  if (!fields) return std::string();
  std::string out;
  for (size_t i = 0; i < Picture.size(); ++i) {
    const char c = Picture[i];
    // Looks one character ahead, so at 9:05 the picture "hh:n" gives "09:5"; the second letter of
    // a pair is skipped below.
    const bool doubled = i + 1 < Picture.size() && Picture[i + 1] == c;
    if (c == '\\' && i + 1 < Picture.size()) {
      out.push_back(Picture[++i]);
    } else if (c == 'h' || c == 'n' || c == 's') {
      const int32_t v = c == 'h' ? fields->hour : c == 'n' ? fields->minute : fields->second;
      out += doubled ? TwoDigits(v) : std::to_string(v);
      if (doubled) ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FormatNumberPicture(double Value, std::string_view, bool) {
  return std::to_string(static_cast<long long>(std::llround(Value)));
}

}  // namespace vesk
