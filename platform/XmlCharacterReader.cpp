#include "platform/XmlCharacterReader.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace vesk {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// name in capitals without its punctuation ("Shift_JIS" is "SHIFTJIS").
std::string Key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return key;
}

// The number after prefix in key ("ISO885915" after "ISO8859" is 15); -1 when there is none.
int NumberAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix) || key.size() == prefix.size() || key.size() > prefix.size() + 4) {
    return -1;
  }
  int number = 0;
  for (const char c : key.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The encodings read as bytes besides UTF-8: each keeps ASCII as it is (Shift_JIS makes "\" and
// "~" other signs, which markup does not use), no multi-byte character holds a byte below 0x40,
// and none decodes to a character XML forbids but the controls. Not GB18030, which has U+FFFF;
// not ISO-2022, UTF-7, EBCDIC or ISO 646, whose bytes are other characters than ASCII's.
bool IsAsciiBased(std::string_view encoding) {
  const std::string key = Key(encoding);
  for (const std::string_view name :
       {"USASCII",    "ASCII",  "MSANSI",    "MACINTOSH", "MACCYRILLIC", "KOI8R",  "KOI8U",
        "KOI8RU",     "TIS620", "SHIFTJIS",  "SJIS",      "MSKANJI",     "CP932",  "MS932",
        "WINDOWS31J", "EUCJP",  "EUCKR",     "EUCCN",     "EUCTW",       "GB2312", "GBK",
        "CP936",      "BIG5",   "BIG5HKSCS", "CP950",     "CP949",       "UHC"}) {
    if (key == name) return true;
  }
  const int iso = NumberAfter(key, "ISO8859");
  const int latin = NumberAfter(key, "LATIN");
  const int page =
      std::max({NumberAfter(key, "CP"), NumberAfter(key, "WINDOWS"), NumberAfter(key, "IBM")});
  const bool pcPage = page == 437 || page == 775 || page == 850 || page == 852 || page == 855 ||
                      page == 857 || (page >= 860 && page <= 863) || page == 865 || page == 866 ||
                      page == 869 || page == 1125;
  return (iso >= 1 && iso <= 16) || (latin >= 1 && latin <= 10) || (page >= 1250 && page <= 1258) ||
         pcPage;
}

}  // namespace

bool XmlCharacterReader::ReadsDeclaredEncoding(std::string_view encoding) const {
  // libxml2 keeps decoding as it does for these spellings exactly; another spelling of UTF-16 may
  // switch it to another decoder.
  for (const std::string_view same : {"UTF-8", "UTF8", "UTF-16", "UTF16"}) {
    if (SameLetters(encoding, same)) return true;
  }
  if (form_ == Form::kUtf16Le) return SameLetters(encoding, "UTF-16LE");
  if (form_ == Form::kUtf16Be) return SameLetters(encoding, "UTF-16BE");
  return IsAsciiBased(encoding);
}

size_t XmlCharacterReader::Detect() {
  const auto starts = [this](std::initializer_list<uint8_t> bytes) {
    return std::equal(bytes.begin(), bytes.end(), head_.begin());
  };
  // The order and the patterns are libxml2's (xmlDetectCharEncoding).
  form_ = Form::kBytes;
  if (starts({0x00, 0x00, 0x00, 0x3C}) || starts({0x3C, 0x00, 0x00, 0x00}) ||
      starts({0x00, 0x00, 0x3C, 0x00}) || starts({0x00, 0x3C, 0x00, 0x00})) {
    form_ = Form::kUcs4;
  } else if (starts({0x4C, 0x6F, 0xA7, 0x94})) {
    form_ = Form::kEbcdic;
  } else if (starts({0x3C, 0x00, 0x3F, 0x00})) {
    form_ = Form::kUtf16Le;
  } else if (starts({0x00, 0x3C, 0x00, 0x3F})) {
    form_ = Form::kUtf16Be;
  } else if (starts({0xEF, 0xBB, 0xBF})) {
    return 3;
  } else if (starts({0xFE, 0xFF})) {
    form_ = Form::kUtf16Be;
    return 2;
  } else if (starts({0xFF, 0xFE})) {
    form_ = Form::kUtf16Le;
    return 2;
  }
  return 0;
}

int XmlCharacterReader::FromByte(uint8_t byte) {
  if (byte < 0x80) {
    needed_ = 0;  // a sequence cut short: libxml2 reads on as Latin-1
    const bool control = byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    return control ? kForbidden : byte;
  }
  if (byte >= 0xC0) {
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    needed_ = length - 1;
    code_ = byte & (0x7F >> length);
    return kOther;
  }
  if (needed_ == 0) return kOther;
  code_ = code_ << 6 | (byte & 0x3F);
  if (--needed_ > 0) return kOther;
  const bool surrogate = code_ >= 0xD800 && code_ <= 0xDFFF;
  const bool forbidden = surrogate || code_ == 0xFFFE || code_ == 0xFFFF || code_ > 0x10FFFF;
  return forbidden ? kForbidden : kOther;
}

}  // namespace vesk
