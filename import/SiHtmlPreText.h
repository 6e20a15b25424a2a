// The preformatted layout of SportIdent's split lists, which OE2002 writes: one <pre> block in
// columns of fixed width. Each course is a heading line ("White  (4)  1.400 km  45 m   9 C") and
// a row of controls ("1(118)   2(108) ... F"), wrapped onto further lines for a long course, then
// two lines per runner: place, name, result and the cumulative time at each control and at the
// finish; then the club and the leg times. A runner of a wrapped course goes on in pairs of lines
// that hold times only, the n-th pair under the n-th line of controls.
//
// Columns decide, as the writer lays them out: a time belongs to the control whose code ends in
// the same column or is the next to end after it (a time too wide for its column spills left);
// what ends at or before the column where the first control begins is the place, the name and the
// result (or the club, on the second line); what stands after the finish column is a punch of a
// control off the course, left out. The place is a number or a status word in the first six
// columns, and the result the last word, ending in the column where the course's first result
// ends. A line in the place of a runner's that holds none of these is left out with a warning;
// the line after a runner's first line is its second unless it is a runner's line itself. The
// leg times are not read: the cumulative times give them.
#pragma once

#include <vector>

#include "import/ImportedEvent.h"
#include "import/SiHtmlRunner.h"
#include "import/SiHtmlScan.h"

namespace vesk {

// True when Lines hold a row of controls ("1(118) 2(108) ...").
bool HasSiPreCourse(const std::vector<HtmlLine>& Lines);

// The courses of Lines, appended to Courses; what cannot be read costs that value or that runner,
// with a warning in Warnings.
void ReadSiPreText(const std::vector<HtmlLine>& Lines, std::vector<SiCourse>& Courses,
                   std::vector<ImportWarning>& Warnings);

}  // namespace vesk
