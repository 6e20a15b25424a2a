#include "import/CsvLayout.h"

#include <algorithm>
#include <string>

#include "import/DurationText.h"
#include "import/ImportedEvent.h"

namespace vesk {
namespace {

// A header cell folded, and split into its word and the number it ends with ("punch12": "punch",
// 12; no number: -1).
struct HeaderCell {
  std::string Folded;
  std::string Stem;
  int Number = -1;
};

// Numbers of more digits end no control column's word.
constexpr size_t kMaxNumberDigits = 4;
// The widest control group read; the layouts have two or four columns.
constexpr size_t kMaxGroupWidth = 6;

std::vector<HeaderCell> HeaderCellsOf(const CsvRow& header) {
  std::vector<HeaderCell> cells;
  cells.reserve(header.Fields.size());
  for (const std::string& field : header.Fields) {
    HeaderCell cell;
    cell.Folded = FoldCsvHeaderCell(field);
    size_t digits = cell.Folded.size();
    while (digits > 0 && cell.Folded[digits - 1] >= '0' && cell.Folded[digits - 1] <= '9') {
      --digits;
    }
    const size_t count = cell.Folded.size() - digits;
    if (count > 0 && count <= kMaxNumberDigits) {
      cell.Number = 0;
      for (size_t i = digits; i < cell.Folded.size(); ++i) {
        cell.Number = cell.Number * 10 + (cell.Folded[i] - '0');
      }
      cell.Stem = cell.Folded.substr(0, digits);
      while (!cell.Stem.empty() && cell.Stem.back() == ' ') cell.Stem.pop_back();
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

struct Group {
  size_t Start;
  size_t Width;
};

bool IsNumberedWord(const HeaderCell& cell, int number) {
  return cell.Number == number && !cell.Stem.empty();
}

// The first control group of the header: a run of words ending in 1 that the words ending in 2
// repeat in order, where the header goes on with them.
std::optional<Group> HeaderGroupOf(const std::vector<HeaderCell>& cells) {
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    if (!IsNumberedWord(cells[i], 1) || !IsNumberedWord(cells[i + 1], 1)) continue;
    size_t width = 2;
    while (width <= kMaxGroupWidth && i + width < cells.size() &&
           IsNumberedWord(cells[i + width], 1)) {
      ++width;
    }
    if (width > kMaxGroupWidth) continue;
    // The header may end within the second group.
    bool repeated = true;
    if (i + width < cells.size() && cells[i + width].Number == 2) {
      for (size_t m = 0; m < width && repeated; ++m) {
        const size_t next = i + width + m;
        if (next >= cells.size() || cells[next].Folded.empty()) break;
        repeated = IsNumberedWord(cells[next], 2) && cells[next].Stem == cells[i + m].Stem;
      }
    }
    if (repeated) return Group{i, width};
  }
  return std::nullopt;
}

// "Column1;Column2;...": one word numbered on from 0 or 1, empty cells at the end.
bool IsPlaceholderHeader(const std::vector<HeaderCell>& cells) {
  size_t count = cells.size();
  while (count > 0 && cells[count - 1].Folded.empty()) --count;
  if (count < 2 || cells[0].Stem.empty() || cells[0].Number > 1) return false;
  for (size_t i = 0; i < count; ++i) {
    if (cells[i].Stem != cells[0].Stem ||
        cells[i].Number != cells[0].Number + static_cast<int>(i)) {
      return false;
    }
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A control code as the exports write it: a whole number from 1, of at most four digits.
bool IsCodeCell(std::string_view cell) {
  cell = Trimmed(cell);
  if (cell.empty() || cell.size() > 4) return false;
  for (const char c : cell) {
    if (c < '0' || c > '9') return false;
  }
  return cell.find_first_not_of('0') != std::string_view::npos;
}

bool IsTimeCell(std::string_view cell) {
  return ReadDurationText(cell, false).kind == DurationText::Kind::Seconds;
}

std::optional<ControlShape> FirstControlShape(const std::vector<CsvRow>& rows) {
  for (size_t r = 1; r < rows.size(); ++r) {
    if (auto shape = ControlShapeOf(rows[r])) return shape;
  }
  return std::nullopt;
}

// Which columns of the group hold the code and the punch time: by their words, else by which
// column holds times in the first rows (the code stands before it), else as OE writes them.
std::pair<size_t, size_t> CodeAndPunchOf(const std::vector<HeaderCell>& cells, const Group& group,
                                         const std::vector<CsvRow>& rows) {
  std::optional<size_t> code, punch;
  for (size_t m = 0; m < group.Width; ++m) {
    const CsvControlRole role = CsvControlRoleOfWord(cells[group.Start + m].Stem);
    if (role == CsvControlRole::Code && !code) code = m;
    if (role == CsvControlRole::Punch && !punch) punch = m;
  }
  if (code && punch && *code != *punch) return {*code, *punch};
  if (!punch) {
    std::vector<size_t> times(group.Width, 0);
    for (size_t r = 1; r < rows.size() && r <= kCsvRowsForLayout; ++r) {
      for (size_t m = 0; m < group.Width; ++m) {
        const size_t column = group.Start + m;
        if (column < rows[r].Fields.size() && IsTimeCell(rows[r].Fields[column])) ++times[m];
      }
    }
    const auto most = std::max_element(times.begin(), times.end());
    if (*most > 0) punch = static_cast<size_t>(most - times.begin());
  }
  if (punch && !code) code = *punch > 0 ? *punch - 1 : 1;
  if (code && !punch) punch = *code + 1 < group.Width ? *code + 1 : 0;
  if (code && punch && *code != *punch) return {*code, *punch};
  // "Control1;Punch1", and "No1;Control1;Punch1;Pl1" of the wider groups.
  return group.Width == 2 ? std::pair<size_t, size_t>{0, 1} : std::pair<size_t, size_t>{1, 2};
}

// Where an OE layout keeps the fields before the controls (0-based; -1: not in it), told apart by
// the column of the first control code. The course's length, climb and control count and the
// place stand just before the controls in each: 6, 5, 4 and 3 columns before the first code.
struct PositionTable {
  size_t FirstCode;
  int StartNumber, Card, Surname, FirstName, Sex, NotCompeting, Start, Time, Classifier, ClubName,
      City, ShortClass, LongClass;
};
constexpr PositionTable kOe2003OneName = {44, 0, 1, 3, -1, -1, 6, 7, 9, 10, 12, 13, 16, 17};
constexpr PositionTable kOe2003TwoNames = {46, 0, 1, 3, 4, 6, 8, 9, 11, 12, 14, 15, 18, 19};
constexpr PositionTable kOe2010 = {60, 1, 3, 5, 6, 8, 10, 11, 13, 14, 19, 20, 25, 26};

int PositionOf(const PositionTable& table, CsvField field) {
  const int firstCode = static_cast<int>(table.FirstCode);
  switch (field) {
    case CsvField::StartNumber:
      return table.StartNumber;
    case CsvField::Card:
      return table.Card;
    case CsvField::Surname:
      return table.Surname;
    case CsvField::FirstName:
      return table.FirstName;
    case CsvField::Sex:
      return table.Sex;
    case CsvField::NotCompeting:
      return table.NotCompeting;
    case CsvField::Start:
      return table.Start;
    case CsvField::Time:
      return table.Time;
    case CsvField::Classifier:
      return table.Classifier;
    case CsvField::ClubName:
      return table.ClubName;
    case CsvField::City:
      return table.City;
    case CsvField::ShortClass:
      return table.ShortClass;
    case CsvField::LongClass:
      return table.LongClass;
    case CsvField::Kilometres:
      return firstCode - 6;
    case CsvField::Climb:
      return firstCode - 5;
    case CsvField::CourseControls:
      return firstCode - 4;
    case CsvField::Place:
      return firstCode - 3;
    default:
      return -1;
  }
}

// Each field named by a word takes the first column that names it; known[i]: the word of column i
// is known, whatever it names.
void ReadWords(const std::vector<HeaderCell>& cells, size_t frontEnd, CsvLayout& layout,
               std::vector<bool>& known) {
  for (size_t i = 0; i < frontEnd; ++i) {
    const std::vector<CsvField>& fields = CsvFieldsOfWord(cells[i].Folded);
    known[i] = !fields.empty();
    for (const CsvField field : fields) {
      if (field == CsvField::Other) break;
      int& column = layout.Columns[static_cast<size_t>(field)];
      if (column < 0) {
        column = static_cast<int>(i);
        break;
      }
    }
  }
}

// Fields no word named take their places in the OE layout of the same first control code, where
// the header's word there is not known and no other field has the column.
void FallBackOnPlaces(CsvLayout& layout, const std::vector<bool>& known) {
  if (layout.Width == 0) return;
  const PositionTable* table = nullptr;
  for (const PositionTable* candidate : {&kOe2003OneName, &kOe2003TwoNames, &kOe2010}) {
    if (candidate->FirstCode == layout.FirstCode) table = candidate;
  }
  if (!table) return;
  std::vector<bool> taken(layout.FirstCode, false);
  for (const int column : layout.Columns) {
    if (column >= 0 && static_cast<size_t>(column) < taken.size()) taken[column] = true;
  }
  for (size_t f = 0; f < kCsvFieldCount; ++f) {
    if (layout.Columns[f] >= 0) continue;
    const int column = PositionOf(*table, static_cast<CsvField>(f));
    if (column < 0 || taken[column]) continue;
    if (static_cast<size_t>(column) < known.size() && known[column]) continue;
    layout.Columns[f] = column;
    taken[column] = true;
  }
}

}  // namespace

std::optional<ControlShape> ControlShapeOf(const CsvRow& Row) {
  const std::vector<std::string>& cells = Row.Fields;
  for (size_t c = 0; c + 3 < cells.size(); ++c) {
    if (!IsCodeCell(cells[c]) || !IsTimeCell(cells[c + 1])) continue;
    for (const size_t width : {size_t{2}, size_t{4}}) {
      if (c + width + 1 < cells.size() && IsCodeCell(cells[c + width]) &&
          IsTimeCell(cells[c + width + 1])) {
        return ControlShape{c, width};
      }
    }
  }
  return std::nullopt;
}

bool IsOeCsvHeader(const CsvRow& Header, const CsvRow* FirstData) {
  if (Header.Fields.size() < 2) return false;
  const std::vector<HeaderCell> cells = HeaderCellsOf(Header);
  if (HeaderGroupOf(cells)) return true;
  return FirstData && IsPlaceholderHeader(cells) && ControlShapeOf(*FirstData);
}

CsvLayout CsvLayoutOf(const std::vector<CsvRow>& Rows) {
  if (Rows.empty()) throw FaultError(1, "the file is empty");
  const CsvRow& header = Rows.front();
  if (header.Fields.size() < 2) {
    throw FaultError(header.Line,
                     "no header of CSV columns: the first line has no \";\", \",\" or tab");
  }
  if (ControlShapeOf(header)) {
    throw FaultError(header.Line, "no header: the first line holds a runner's controls");
  }
  const std::vector<HeaderCell> cells = HeaderCellsOf(header);
  CsvLayout layout;
  layout.Columns.fill(-1);
  size_t frontEnd = cells.size();
  if (const auto group = HeaderGroupOf(cells)) {
    const auto [code, punch] = CodeAndPunchOf(cells, *group, Rows);
    frontEnd = group->Start;
    layout.FirstCode = group->Start + code;
    layout.Width = group->Width;
    layout.PunchFromCode = static_cast<int>(punch) - static_cast<int>(code);
  } else if (const auto shape = FirstControlShape(Rows)) {
    frontEnd = std::min(cells.size(), shape->FirstCode);
    layout.FirstCode = shape->FirstCode;
    layout.Width = shape->Width;
  }
  std::vector<bool> known(cells.size(), false);
  ReadWords(cells, frontEnd, layout, known);
  FallBackOnPlaces(layout, known);
  if (layout.Column(CsvField::ShortClass) < 0 && layout.Column(CsvField::LongClass) < 0) {
    throw FaultError(
        header.Line,
        "no class column: no word of the header names one, and " +
            (layout.Width == 0 ? std::string("no control columns tell the layout")
                               : "no layout known here has its first control code in column " +
                                     std::to_string(layout.FirstCode + 1)));
  }
  return layout;
}

}  // namespace vesk
