// The characters of an XML document as libxml2 will decode them, as far as markup needs them, read
// from its bytes piece by piece: ASCII characters as they are, every other character as kOther,
// and a character that XML does not allow as kForbidden. XmlAttributeBound reads documents through
// it.
//
// The form is told from the first four bytes as libxml2 tells it: UTF-16 by its byte order mark or
// by "<?" in 16-bit units, else bytes (UTF-8 and the encodings that keep ASCII as it is; a UTF-8
// byte order mark is passed over). UCS-4 and EBCDIC are told too, but not read: Form() names them
// and nothing is handed on.
//
// A forbidden character matters because libxml2 gives up a comment, CDATA section, processing
// instruction or quoted value at one and parses on from there as content; so the reader reports
// every character libxml2 refuses there (control characters, U+FFFE, U+FFFF, surrogates and code
// points beyond U+10FFFF in UTF-8, unpaired surrogates in UTF-16), and may report more: UTF-8
// sequences are decoded whatever the declared encoding, which only ever makes the scanner stricter.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vesk {

class XmlCharacterReader {
 public:
  static constexpr int kOther = 0x80;
  static constexpr int kForbidden = -1;

  enum class Form : uint8_t { kUnknown, kBytes, kUtf16Le, kUtf16Be, kUcs4, kEbcdic };

  // Hands each character of bytes, the next piece of the document, to emit(int). The first four
  // bytes are held until they tell the form.
  template <class Emit>
  void Read(std::string_view bytes, Emit&& emit);

  Form form() const { return form_; }
  bool Readable() const { return form_ != Form::kUcs4 && form_ != Form::kEbcdic; }
  // The name of an unreadable form, for messages.
  const char* FormName() const { return form_ == Form::kUcs4 ? "UCS-4" : "EBCDIC"; }

  // Whether this reader still reads the document right once libxml2 has taken in its XML
  // declaration naming encoding: in UTF-16, the names for which libxml2 keeps decoding as it does;
  // in bytes, those names and the encodings that keep ASCII as it is, have no multi-byte sequence
  // holding a byte below 0x40 and decode to no character that XML forbids but the controls.
  bool ReadsDeclaredEncoding(std::string_view encoding) const;

 private:
  static constexpr size_t kHeadBytes = 4;

  // Decides the form from head_ and returns how many of its bytes are a byte order mark.
  size_t Detect();
  int FromByte(uint8_t byte);
  template <class Emit>
  void FromUnitByte(uint8_t byte, Emit& emit);

  std::array<uint8_t, kHeadBytes> head_{};
  size_t headLength_ = 0;
  Form form_ = Form::kUnknown;
  // UTF-8: the code point in progress and the continuation bytes it still needs.
  uint32_t code_ = 0;
  int needed_ = 0;
  // UTF-16: the first byte of the unit in progress, and whether the unit before was a high
  // surrogate.
  int unitByte_ = -1;
  bool highSurrogate_ = false;
};

template <class Emit>
void XmlCharacterReader::Read(std::string_view bytes, Emit&& emit) {
  size_t at = 0;
  if (form_ == Form::kUnknown) {
    while (headLength_ < kHeadBytes && at < bytes.size()) {
      head_[headLength_++] = static_cast<uint8_t>(bytes[at++]);
    }
    if (headLength_ < kHeadBytes) return;
    const size_t mark = Detect();
    if (!Readable()) return;
    for (size_t i = mark; i < kHeadBytes; ++i) {
      if (form_ == Form::kBytes) {
        emit(FromByte(head_[i]));
      } else {
        FromUnitByte(head_[i], emit);
      }
    }
  }
  if (!Readable()) return;
  if (form_ == Form::kBytes) {
    for (; at < bytes.size(); ++at) emit(FromByte(static_cast<uint8_t>(bytes[at])));
  } else {
    for (; at < bytes.size(); ++at) FromUnitByte(static_cast<uint8_t>(bytes[at]), emit);
  }
}

template <class Emit>
void XmlCharacterReader::FromUnitByte(uint8_t byte, Emit& emit) {
  if (unitByte_ < 0) {
    unitByte_ = byte;
    return;
  }
  const auto first = static_cast<uint32_t>(unitByte_);
  unitByte_ = -1;
  const uint32_t unit =
      form_ == Form::kUtf16Le ? (uint32_t{byte} << 8 | first) : (first << 8 | uint32_t{byte});
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (highSurrogate_ && !low) emit(kForbidden);  // the high surrogate before had no partner
  if (low) {
    emit(highSurrogate_ ? kOther : kForbidden);
    highSurrogate_ = false;
    return;
  }
  highSurrogate_ = unit >= 0xD800 && unit <= 0xDBFF;
  if (unit < 0x80) {
    const bool control = unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r';
    emit(control ? kForbidden : static_cast<int>(unit));
  } else {
    emit(unit == 0xFFFE || unit == 0xFFFF ? kForbidden : kOther);
  }
}

}  // namespace vesk
