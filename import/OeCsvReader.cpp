#include "import/OeCsvReader.h"

#include <cmath>
#include <map>
#include <optional>

#include "import/CsvRows.h"
#include "platform/TextEncoding.h"
#include "text/TextFields.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where a layout keeps the fields before the controls (0-based); -1: the layout has none.
struct FrontColumns {
  int Stno, Card, Surname, FirstName, Sex, NotCompeting, Start, Time, Classifier, ClubName, City,
      ShortClass, LongClass;
};
// The fields just before the controls are the same in every layout, counted back from the anchor.
constexpr int kKilometresBack = 6, kClimbBack = 5, kControlCountBack = 4, kPlaceBack = 3;

struct Layout {
  size_t Anchor;  // the column of the first control code
  size_t Width;   // columns per control
  FrontColumns Front;
};

constexpr FrontColumns kOe2003OneName = {0, 1, 3, -1, -1, 6, 7, 9, 10, 12, 13, 16, 17};
constexpr FrontColumns kOe2003TwoNames = {0, 1, 3, 4, 6, 8, 9, 11, 12, 14, 15, 18, 19};
constexpr FrontColumns kOe2010 = {1, 3, 5, 6, 8, 10, 11, 13, 14, 19, 20, 25, 26};

// The number a header cell ends with ("Punch12" gives 12); nullopt when it ends in no digit.
std::optional<int> TrailingNumber(std::string_view cell) {
  cell = cell.substr(0, cell.find_last_not_of(' ') + 1);
  size_t digits = cell.size();
  while (digits > 0 && cell[digits - 1] >= '0' && cell[digits - 1] <= '9') --digits;
  if (digits == cell.size() || cell.size() - digits > 4) return std::nullopt;
  return std::stoi(std::string(cell.substr(digits)));
}

std::optional<size_t> AnchorOf(const std::vector<std::string>& header) {
  for (size_t i = 0; i + 1 < header.size(); ++i) {
    if (TrailingNumber(header[i]) == 1 && TrailingNumber(header[i + 1]) == 1) return i;
  }
  return std::nullopt;
}

Layout LayoutOf(const CsvRow& header) {
  const std::optional<size_t> anchor = AnchorOf(header.Fields);
  if (!anchor) {
    throw ImportError("line " + std::to_string(header.Line) +
                      ": no control columns (a pair such as \"Control1;Punch1\") in the header");
  }
  Layout layout{*anchor, 2, {}};
  for (size_t i = *anchor + 2; i < header.Fields.size(); ++i) {
    if (TrailingNumber(header.Fields[i]) == 2) {
      layout.Width = i - *anchor;
      break;
    }
  }
  if (layout.Width < 2 || layout.Width > 4) {
    throw ImportError("line " + std::to_string(header.Line) + ": a control takes " +
                      std::to_string(layout.Width) + " columns; the layouts read use 2 or 4");
  }
  switch (*anchor) {
    case 44:
      layout.Front = kOe2003OneName;
      break;
    case 46:
      layout.Front = kOe2003TwoNames;
      break;
    case 60:
      layout.Front = kOe2010;
      break;
    default:
      throw ImportError("line " + std::to_string(header.Line) + ": the controls begin in column " +
                        std::to_string(*anchor + 1) +
                        "; the layouts read have them in column 45 (OE2003, one name column), 47 "
                        "(OE2003, surname and first name) or 61 (OE2010/OS2010)");
  }
  return layout;
}

// Trimmed field at column; empty beyond the row's end or for a layout without it.
std::string Field(const CsvRow& row, int column) {
  if (column < 0 || static_cast<size_t>(column) >= row.Fields.size()) return std::string();
  return TrimSpaces(row.Fields[static_cast<size_t>(column)]);
}

// A duration in the forms of the exports ("17:49", "264:00", "0:51:41", "17:49,3"); nullopt for
// anything else ("-----", empty).
std::optional<double> SecondsOf(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  if (text.empty() || text.find(':') == std::string::npos) return std::nullopt;
  const TimeValue value = ParseTimeText(text, -1);
  if (value < 0) return std::nullopt;
  return value * 86400.0;
}

std::optional<ImportedStatus> StatusOfClassifier(std::string_view code) {
  static constexpr ImportedStatus kCodes[] = {
      ImportedStatus::OK,           ImportedStatus::DidNotStart,  ImportedStatus::DidNotFinish,
      ImportedStatus::MissingPunch, ImportedStatus::Disqualified, ImportedStatus::OverTime};
  if (code.size() != 1 || code[0] < '0' || code[0] > '5') return std::nullopt;
  return kCodes[code[0] - '0'];
}

// A place column holding a word instead of a number ("dsq", "n/c", "mp").
std::optional<ImportedStatus> StatusOfPlaceWord(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "mp") return ImportedStatus::MissingPunch;
  if (word == "dsq" || word == "disq" || word == "dq") return ImportedStatus::Disqualified;
  if (word == "dnf" || word == "ret") return ImportedStatus::DidNotFinish;
  if (word == "dns") return ImportedStatus::DidNotStart;
  if (word == "ot") return ImportedStatus::OverTime;
  if (word == "n/c" || word == "nc") return ImportedStatus::NotCompeting;
  return std::nullopt;
}

void ReadStatus(const CsvRow& row, const Layout& layout, ImportedRunner& runner) {
  const std::string place = Field(row, static_cast<int>(layout.Anchor) - kPlaceBack);
  const int32_t position = LeadingWholeNumber(place);
  const bool numericPlace =
      position > 0 && place.find_first_not_of("0123456789.") == std::string::npos;
  bool missing = false, punched = false;
  for (const ImportedSplit& split : runner.Splits) {
    (split.Seconds ? punched : missing) = true;
  }
  if (const auto status = StatusOfClassifier(Field(row, layout.Front.Classifier))) {
    runner.Status = *status;
  } else if (numericPlace) {
    runner.Status = ImportedStatus::OK;
  } else if (const auto word = StatusOfPlaceWord(place)) {
    runner.Status = *word;
  } else if (!punched && !runner.TimeSeconds) {
    runner.Status = ImportedStatus::DidNotStart;
  } else if (!runner.TimeSeconds) {
    runner.Status = ImportedStatus::DidNotFinish;
  } else if (missing) {
    runner.Status = ImportedStatus::MissingPunch;
  }
  if (numericPlace) runner.Position = position;
  const std::string notCompeting = Field(row, layout.Front.NotCompeting);
  if (runner.Status == ImportedStatus::OK && !notCompeting.empty() && notCompeting != "0") {
    runner.Status = ImportedStatus::NotCompeting;
  }
}

ImportedRunner RunnerOf(const CsvRow& row, const Layout& layout) {
  const FrontColumns& front = layout.Front;
  ImportedRunner runner;
  const std::string surname = Field(row, front.Surname);
  const std::string firstName = Field(row, front.FirstName);
  runner.Name = firstName.empty() ? surname
                : surname.empty() ? firstName
                                  : firstName + " " + surname;
  const std::string clubName = Field(row, front.ClubName);
  const std::string city = Field(row, front.City);
  runner.Club = TrimSpaces(clubName + (clubName.empty() || city.empty() ? "" : " ") + city);
  runner.StartNumber = NumberOrZero(Field(row, front.Stno));
  runner.Ecard = NumberOrZero(Field(row, front.Card));
  runner.Sex = SexOf(Field(row, front.Sex));
  runner.StartSeconds = SecondsOf(Field(row, front.Start));
  runner.TimeSeconds = SecondsOf(Field(row, front.Time));
  // Punches beyond the course's controls follow them in some exports; they belong to no leg.
  const int32_t courseControls =
      LeadingWholeNumber(Field(row, static_cast<int>(layout.Anchor) - kControlCountBack));
  for (size_t column = layout.Anchor; column < row.Fields.size(); column += layout.Width) {
    if (courseControls > 0 && runner.Splits.size() >= static_cast<size_t>(courseControls)) break;
    std::string code = Field(row, static_cast<int>(column));
    if (code.empty()) break;
    runner.Splits.push_back({std::move(code), SecondsOf(Field(row, static_cast<int>(column) + 1))});
  }
  ReadStatus(row, layout, runner);
  return runner;
}

int32_t MetresOf(std::string text, double factor) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const double value = LeadingNumber(text) * factor;
  return std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int32_t>(std::lround(value))
                                                        : 0;
}

bool IsBlankRow(const CsvRow& row) {
  for (const std::string& field : row.Fields) {
    if (field.find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::string DecodeCsvText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (IsWellFormedUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

bool HasOeCsvHeader(std::string_view text) {
  const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
  try {
    const std::vector<CsvRow> rows = SplitCsvRows(firstLine);
    return !rows.empty() && AnchorOf(rows.front().Fields).has_value();
  } catch (const ImportError&) {
    return false;
  }
}

ImportedEvent ReadOeCsv(std::string_view text, const ImportProgress& Progress) {
  const std::vector<CsvRow> rows = SplitCsvRows(text);
  if (rows.empty()) throw ImportError("line 1: the file is empty");
  const Layout layout = LayoutOf(rows.front());
  ImportedEvent event;
  std::map<std::string, size_t> classIndex;
  int32_t reported = -1;
  for (size_t i = 1; i < rows.size(); ++i) {
    const CsvRow& row = rows[i];
    if (IsBlankRow(row)) continue;
    std::string className = Field(row, layout.Front.ShortClass);
    if (className.empty()) className = Field(row, layout.Front.LongClass);
    if (className.empty()) {
      throw ImportError("line " + std::to_string(row.Line) + ": a runner without a class (" +
                        std::to_string(row.Fields.size()) + " columns)");
    }
    auto [it, added] = classIndex.emplace(className, event.Classes.size());
    if (added) {
      ImportedClass read;
      read.Name = className;
      const int anchor = static_cast<int>(layout.Anchor);
      read.Length = MetresOf(Field(row, anchor - kKilometresBack), 1000);
      read.Climb = MetresOf(Field(row, anchor - kClimbBack), 1);
      event.Classes.push_back(std::move(read));
    }
    event.Classes[it->second].Runners.push_back(RunnerOf(row, layout));
    const auto percent = static_cast<int32_t>(i * 100 / rows.size());
    if (Progress && percent != reported) {
      Progress(percent);
      reported = percent;
    }
  }
  if (Progress && reported != 100) Progress(100);
  return event;
}

}  // namespace vesk
