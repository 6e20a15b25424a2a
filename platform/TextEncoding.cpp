#include "platform/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <memory>
#include <new>

#include "text/Utf16.h"

namespace vesk {
namespace {

struct ConverterClose {
  void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterClose>;

}  // namespace

bool IsWellFormedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-1252", &status));
  if (U_FAILURE(status) || !converter) throw std::bad_alloc();
  // Every byte is one UTF-16 unit in this code page, so the output lines up with the input.
  std::u16string units(text.size() + 1, u'\0');
  const int32_t count =
      ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()), text.data(),
                    static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) throw std::bad_alloc();
  units.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < units.size() && i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // Windows reads the bytes the code page leaves undefined as the code points of their value.
    if (byte >= 0x80 && byte < 0xA0 && (units[i] == 0xFFFD || units[i] == 0x1A)) units[i] = byte;
  }
  return ToUtf8(units);
}

}  // namespace vesk
