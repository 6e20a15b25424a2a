// The reader of the semicolon-separated result exports of OE and OS: the OE2003 layout (one name
// column, or surname and first name) and the OE2010/OS2010 layout, with headers in any language.
//
// Columns are found by position, anchored on the first control group: the first two header cells
// that both end in the number 1 ("Control1;Punch1", "Posten1;Stempel1", "Poste1;Poinçon1") start
// the controls, the next cell ending in 2 gives the width of a group (two or four columns: the
// control code, the punch time since the start, then what the layout adds), and where the anchor
// stands tells the layout: column 45 (OE2003, one name), 47 (OE2003, surname and first name) or 61
// (OE2010/OS2010).
#pragma once

#include <string>
#include <string_view>

#include "import/ImportedEvent.h"
#include "import/IofXmlElements.h"

namespace vesk {

// The file's bytes as UTF-8: UTF-8 with or without a byte order mark as it stands, anything else
// read as Windows-1252.
std::string DecodeCsvText(std::string_view bytes);

// True when the first line of text has the control columns of an OE/OS export.
bool HasOeCsvHeader(std::string_view text);

// Reads the decoded text. Throws ImportError naming the line of the first fault.
ImportedEvent ReadOeCsv(std::string_view text, const ImportProgress& Progress);

}  // namespace vesk
