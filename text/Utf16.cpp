/*
 * Converts between UTF-8 and UTF-16 by way of code points. ToUtf16 lets DecodeOne read and advance
 * through the bytes, then splits large code points into surrogate pairs; ToUtf8 joins the pairs
 * again and writes bytes through AppendUtf8. Malformed input is replaced and the loop goes on, so
 * both directions reach the end of the text.
 */
#include "text/Utf16.h"

#include <cstdint>

namespace vesk {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; returns the code point and advances i, or returns -1 and
// advances i by one byte when the sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
int32_t DecodeOne(std::string_view text, size_t& i) {
  // The cast keeps bytes from 0x80 up positive where char is signed; the range tests below depend
  // on it.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length;
  int32_t code;
  int32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return -1;
  }
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so a good character after a broken sequence survives: E3
      // 81 41 gives two replacements and then "A".
      ++i;
      return -1;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<size_t>(length);
  return code;
}

// Callers keep surrogates out. U+3042 takes the three-byte branch and becomes E3 81 82.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: no sequence yields more units than it has bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const int32_t code = DecodeOne(text, i);
    if (code < 0) {
      out.push_back(kReplacement);
    } else if (code < 0x10000) {
      out.push_back(static_cast<char16_t>(code));
    } else {
      // U+1F600 leaves v = 0xF600, which gives the pair D83D DE00.
      const int32_t v = code - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                          (static_cast<uint32_t>(text[i + 1]) - 0xDC00));
      // The low half is used up as well; the loop's own step passes only the high half.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace vesk
