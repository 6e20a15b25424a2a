// Conversion of texts in the legacy single-byte encoding of Western European Windows programs into
// the UTF-8 the system holds, over an ICU converter. Files of older event programs come in it.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// text read as Windows-1252, as UTF-8. The five bytes the code page leaves undefined become the
// control characters of the same value, as Windows itself reads them. Throws std::bad_alloc when
// ICU cannot open its converter.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace vesk
