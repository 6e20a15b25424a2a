// The table layouts of SportIdent's split lists. A course is a heading ("White (4) 1.400 km 45 m
// 9 C", a block of text or a row of its own) and a row of controls: cells "1(118)" ... "F" after
// any label cells ("Pl", "Name", "Time"). Two shapes of runners are read:
//
// - one table for all runners: a row of place, name, club (optional) and result, then the
//   cumulative time of each control and of the finish in the columns of the row of controls; an
//   optional second row holds the leg times, and the club when the first row has none;
// - one table per runner: a row of place, name, club (optional) and result, the row of controls
//   (repeated for every runner), then a row of cumulative times in its columns and an optional row
//   of leg times; or, written down the page, after the runner's row a row per control and one for
//   the finish: "1(118)" (or "F"), the cumulative time and the leg time.
//
// Rows are told apart by what they hold: a runner's row has a name (the first text of words) with
// a result after it or a place before it; a row of times has no name. A cell that holds two lines
// (a cumulative and a leg time) gives its first. The leg times are not read: the cumulative times
// give them. Cells after the finish's column are punches of controls off the course, left out.
#pragma once

#include <vector>

#include "import/ImportedEvent.h"
#include "import/SiHtmlRunner.h"
#include "import/SiHtmlScan.h"

namespace vesk {

// True when Rows hold a row of controls ("1(118)", "2(108)", ...) or two rows that begin with the
// first two controls.
bool HasSiTableCourse(const std::vector<HtmlRow>& Rows);

// The courses of Rows, appended to Courses; what cannot be read costs that value or that runner,
// with a warning in Warnings.
void ReadSiTables(const std::vector<HtmlRow>& Rows, std::vector<SiCourse>& Courses,
                  std::vector<ImportWarning>& Warnings);

}  // namespace vesk
