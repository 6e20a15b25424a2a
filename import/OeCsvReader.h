// The reader of the CSV result exports of OE and OS: the OE2003 layouts (one name column, or
// surname and first name), OE2010 and the relays of OS2010, with headers in any language, the
// fields separated by ";" as the programs write them or by "," or a tab after a spreadsheet
// re-saved the file. Where the columns stand is told by CsvLayout.h.
//
// Each row is a runner of the class its short class names (else its long one); a row of a relay
// (one with a leg) is a runner of the class "<class>-<leg>", marked as a relay leg, whose club is
// the team's name and whose start number, when it has none, is the team's.
//
// A fault of the file as a whole (no header, an unclosed quoted field, no class column) throws
// FaultError naming its line. Anything else costs only what it touches and leaves a warning
// naming the line, the class and the runner: a row without a class is skipped; a time that is no
// time, or of 24 hours or more, is no data; a row shorter than the header lacks only the fields
// it does not reach. The cost is linear in the size of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "import/DecodedText.h"
#include "import/ImportedEvent.h"

namespace vesk {

// True when the beginning of a file (its first 64 KiB, in any encoding) is an OE/OS export: its
// first line has control columns, or is a header of placeholder names ("Column1;Column2;...")
// over a row that has controls. Never true for a text that begins with markup ("<").
bool HasOeCsvHeader(std::string_view text);

// Reads the text row by row: the memory of the read is that of what it keeps. Throws FaultError
// naming the line of a fault of the file as a whole.
ImportedEvent ReadOeCsv(DecodedText& Text, const ImportProgress& Progress);
// The same for a text in memory, decoded as a file would be.
ImportedEvent ReadOeCsv(std::string_view Text, const ImportProgress& Progress);

}  // namespace vesk
