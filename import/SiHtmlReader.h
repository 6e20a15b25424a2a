// The reader of the HTML split lists that SportIdent's event software publishes (OE2002 and
// OE2003 "SPORTident results", common at UK clubs) in three layouts: preformatted text (a <pre>
// block, a heading line and a row of controls per course, two lines per runner:
// SiHtmlPreText.h), one table for all runners and one table per runner (SiHtmlTables.h). Every
// course becomes a class named by its heading, with the length and climb the heading gives;
// courses of the same name are one class. The event is named by the page's title (less the
// writer's "- SPORTident results") or else its first heading.
//
// Place and result give the status ("mp", "dnf"/"ret", "dsq"/"disq", "dns" in either) and the
// official position; a status in the result leaves the running time to the finish cell. A blank
// or "-----" cell is a control not punched; a cell that is no time, or a time that cannot be true
// (SiHtmlRunner.h says which), is no data, with a warning.
#pragma once

#include <string_view>

#include "import/ImportedEvent.h"

namespace vesk {

// True when the beginning of a (decoded) text is such a split list: an HTML page (not XML of
// another root) with a row of controls "1(101) 2(102) ... F" in a <pre> block or a table.
bool HasSiHtmlSplits(std::string_view Head);

// Reads the decoded text (UTF-8). What cannot be read in a runner or a course costs that value or
// that runner, with a warning in the event; FaultError (naming the line) only when the text holds
// no split list at all. Linear in the text's size.
ImportedEvent ReadSiHtml(std::string_view Text, const ImportProgress& Progress);

}  // namespace vesk
