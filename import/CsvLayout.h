// Where the fields and the controls of an OE/OS CSV export stand in its rows, found from the
// header and, where the header does not tell, from the shape of the data.
//
// The controls are groups of columns that repeat with a number: "Control1;Punch1" (OE2003), "No1;
// Control1;Punch1;Pl1" (OE2010), "Nro1;Rasti1;Leima1;Sij1" (OS2010). The first group is the first
// run of header cells ending in 1 that the cells ending in 2 repeat word for word; the role of
// each column in it (control code, punch time) comes from its word, else from which column holds
// times in the data. Rows go on with further groups beyond the header's last, as the exports end
// their header early ("(may be more) ...").
//
// A header of placeholder names ("Column1;Column2;..." as some programs write when they re-save a
// file) or one without control columns leaves the controls to the data: the first row with a
// control code and a punch time twice, two or four columns apart, tells where they start.
//
// The fields before the controls are found by the header's words (CsvColumns.h). A field no word
// names takes its place in the OE layout that has its first control code in the same column
// (column 45: OE2003 with one name column, 47: OE2003 with surname and first name, 61: OE2010),
// unless a known word names that column otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "import/CsvColumns.h"
#include "import/CsvRows.h"

namespace vesk {

struct CsvLayout {
  // The column of each field (0-based); -1: the file has none.
  std::array<int, kCsvFieldCount> Columns;
  // The controls: the code of control k (0-based) in column FirstCode + k * Width, its punch time
  // PunchFromCode columns from it. Width 0: the file has no controls.
  size_t FirstCode = 0;
  size_t Width = 0;
  int PunchFromCode = 1;

  int Column(CsvField field) const { return Columns[static_cast<size_t>(field)]; }
};

// Where a row holds controls by its shape: a control code (a whole number from 1) then a time,
// and another pair two or four columns on. The first code's column and the width.
struct ControlShape {
  size_t FirstCode;
  size_t Width;
};
std::optional<ControlShape> ControlShapeOf(const CsvRow& Row);

// True when Header (with FirstData, the row after it, for a header of placeholder names) is the
// header of an OE/OS export.
bool IsOeCsvHeader(const CsvRow& Header, const CsvRow* FirstData);

// The data rows after the header that tell the roles of a group's columns by their contents.
inline constexpr size_t kCsvRowsForLayout = 200;

// The layout of Rows, the header first: all the layout looks at is the header, the first
// kCsvRowsForLayout rows after it and the first row with controls. Throws FaultError naming line 1
// when the first line is no header (one field, or runner data) or neither the words nor a known
// layout give a class column.
CsvLayout CsvLayoutOf(const std::vector<CsvRow>& Rows);

}  // namespace vesk
