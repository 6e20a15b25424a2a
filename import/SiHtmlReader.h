// The reader of the HTML split lists that SportIdent's event software publishes (common at UK
// clubs): the preformatted-text layout (a <pre> block, a header line per course, two lines per
// runner), the layout of one table for all runners and the layout of one table per runner. Every
// course becomes a class.
#pragma once

#include <string_view>

#include "import/ImportedEvent.h"

namespace vesk {

// True when the beginning of a (decoded) text is such a split list.
bool HasSiHtmlSplits(std::string_view Head);

// Reads the decoded text (UTF-8). What cannot be read in a runner or a course costs that value or
// that runner, with a warning in the event; ImportError (naming the line) only when the text holds
// no split list at all.
ImportedEvent ReadSiHtml(std::string_view Text, const ImportProgress& Progress);

}  // namespace vesk
