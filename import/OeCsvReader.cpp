#include "import/OeCsvReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "import/CsvLayout.h"
#include "import/CsvRows.h"
#include "import/DecodedText.h"
#include "import/DurationText.h"
#include "import/IofXmlElements.h"
#include "platform/TextEncoding.h"
#include "text/AsciiText.h"
#include "text/TextFields.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where a row's warnings point: its line, its class and its runner, as far as they are known.
struct RowPlace {
  std::vector<ImportWarning>& Warnings;
  long Line = 0;
  std::string ClassName;
  std::string RunnerName;

  void Warn(std::string text) const {
    Warnings.push_back({Line, ClassName, RunnerName, std::move(text)});
  }
};

// Trimmed field at column; empty beyond the row's end or for a field the layout lacks.
std::string Field(const CsvRow& row, long column) {
  if (column < 0 || static_cast<size_t>(column) >= row.Fields.size()) return std::string();
  return TrimSpaces(row.Fields[static_cast<size_t>(column)]);
}

std::string Field(const CsvRow& row, const CsvLayout& layout, CsvField field) {
  return Field(row, layout.Column(field));
}

// A run of dashes ("-----") is how the exports mark a punch or a time that is missing.
bool IsMissingMark(std::string_view text) {
  return !text.empty() && text.find_first_not_of('-') == std::string_view::npos;
}

// A duration cell read: its seconds, or the fault of a cell that is neither a time nor empty nor
// a missing mark ("\"12x\" is no time").
struct CellTime {
  std::optional<int32_t> Seconds;
  std::string Fault;
};

// "17:49", "264:00", "0:51:41", "17:49,3".
CellTime TimeOfCell(const std::string& text) {
  const DurationText read = ReadDurationText(text, false);
  if (read.kind == DurationText::Kind::Seconds) return {read.Seconds, std::string()};
  if (read.kind == DurationText::Kind::Empty || IsMissingMark(text)) return {};
  return {std::nullopt, DurationFault(read, text)};
}

// The seconds of a start or a running time, with a warning "<what> <fault>: <outcome>".
std::optional<int32_t> SecondsOf(const std::string& text, std::string_view what,
                                 std::string_view outcome, const RowPlace& place) {
  const CellTime read = TimeOfCell(text);
  if (!read.Fault.empty()) {
    place.Warn(std::string(what) + " " + read.Fault + ": " + std::string(outcome));
  }
  return read.Seconds;
}

// A status written as a word in the place or the classifier column ("dsq", "n/c", "mp").
std::optional<ImportedStatus> StatusOfWord(std::string_view text) {
  const std::string word = LowerAscii(text);
  if (word == "ok") return ImportedStatus::OK;
  if (word == "mp") return ImportedStatus::MissingPunch;
  if (word == "dsq" || word == "disq" || word == "dq") return ImportedStatus::Disqualified;
  if (word == "dnf" || word == "ret") return ImportedStatus::DidNotFinish;
  if (word == "dns") return ImportedStatus::DidNotStart;
  if (word == "ot") return ImportedStatus::OverTime;
  if (word == "n/c" || word == "nc") return ImportedStatus::NotCompeting;
  return std::nullopt;
}

// The status word old OE exports append to the name of a runner without a place ("Craig Thomson
// ret"): taken off the name and returned. Only the words those exports write count, after a
// space, so that no name loses a part of its own.
std::optional<ImportedStatus> TakeStatusFromName(std::string& name) {
  const size_t space = name.find_last_of(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::string word = LowerAscii(std::string_view(name).substr(space + 1));
  static constexpr std::string_view kWords[] = {"mp", "dsq", "disq", "ret", "dnf", "dns", "n/c"};
  if (std::find(std::begin(kWords), std::end(kWords), word) == std::end(kWords)) {
    return std::nullopt;
  }
  const auto status = StatusOfWord(word);
  name = TrimSpaces(std::string_view(name).substr(0, space));
  return status;
}

// The classifier of OE: 0 OK, 1 DNS, 2 DNF, 3 MP, 4 DISQ, 5 OT; a status word is read too.
std::optional<ImportedStatus> StatusOfClassifier(const std::string& code, const RowPlace& place) {
  static constexpr ImportedStatus kCodes[] = {
      ImportedStatus::OK,           ImportedStatus::DidNotStart,  ImportedStatus::DidNotFinish,
      ImportedStatus::MissingPunch, ImportedStatus::Disqualified, ImportedStatus::OverTime};
  if (code.empty()) return std::nullopt;
  if (code.size() == 1 && code[0] >= '0' && code[0] <= '5') return kCodes[code[0] - '0'];
  if (const auto word = StatusOfWord(code)) return word;
  place.Warn("classifier \"" + code.substr(0, 40) +
             "\" is none of 0 to 5: the status is told from the place and the punches");
  return std::nullopt;
}

// The position a place cell gives ("3", "3."); 0 for anything else (empty, "dsq", "n/c").
int32_t PositionOf(const std::string& place) {
  if (place.find_first_not_of("0123456789.") != std::string::npos) return 0;
  return LeadingWholeNumber(place);
}

// The status and the place, from the classifier where there is one, else from the place column,
// a status word after the name, and last from the punches and the time.
void ReadStatus(const CsvRow& row, const CsvLayout& layout, const RowPlace& place,
                ImportedRunner& runner, std::optional<ImportedStatus> nameStatus) {
  const std::string placeText = Field(row, layout, CsvField::Place);
  const int32_t position = PositionOf(placeText);
  const bool numericPlace = position > 0;
  bool missing = false, punched = false;
  for (const ImportedSplit& split : runner.Splits) {
    (split.Seconds ? punched : missing) = true;
  }
  if (const auto status = StatusOfClassifier(Field(row, layout, CsvField::Classifier), place)) {
    runner.Status = *status;
  } else if (numericPlace) {
    runner.Status = ImportedStatus::OK;
  } else if (const auto word = StatusOfWord(placeText)) {
    runner.Status = *word;
  } else if (nameStatus) {
    runner.Status = *nameStatus;
  } else if (!punched && !runner.TimeSeconds) {
    runner.Status = ImportedStatus::DidNotStart;
  } else if (!runner.TimeSeconds) {
    runner.Status = ImportedStatus::DidNotFinish;
  } else if (missing) {
    runner.Status = ImportedStatus::MissingPunch;
  }
  if (numericPlace) runner.Position = position;
  const std::string notCompeting = Field(row, layout, CsvField::NotCompeting);
  if (runner.Status == ImportedStatus::OK && !notCompeting.empty() && notCompeting != "0") {
    runner.Status = ImportedStatus::NotCompeting;
  }
}

// "M" or "F"; the exports write the languages' initials too (Herren/Damen, Kvinna, Nainen, Žena).
std::string SexOfCell(const std::string& text) {
  if (std::string sex = SexOf(text); !sex.empty()) return sex;
  const std::string upper = UpperAscii(text);
  if (upper == "H") return "M";
  if (upper == "W" || upper == "D" || upper == "K" || upper == "N" || text == "Ž" || text == "ž") {
    return "F";
  }
  return std::string();
}

std::string NameOf(const CsvRow& row, const CsvLayout& layout) {
  const std::string surname = Field(row, layout, CsvField::Surname);
  const std::string firstName = Field(row, layout, CsvField::FirstName);
  if (firstName.empty()) return surname;
  if (surname.empty()) return firstName;
  return firstName + " " + surname;
}

// A runner's faulty splits beyond this many share one warning: required, so that the warnings,
// each of which names the runner, stay linear in the file's size however long a row is.
constexpr size_t kSplitWarningsPerRunner = 5;

void ReadControls(const CsvRow& row, const CsvLayout& layout, const RowPlace& place,
                  ImportedRunner& runner) {
  if (layout.Width == 0) return;
  // Punches beyond the course's controls follow them in some exports; they belong to no leg.
  const int32_t courseControls = LeadingWholeNumber(Field(row, layout, CsvField::CourseControls));
  size_t faults = 0;
  for (size_t column = layout.FirstCode; column < row.Fields.size(); column += layout.Width) {
    if (courseControls > 0 && runner.Splits.size() >= static_cast<size_t>(courseControls)) break;
    std::string code = Field(row, static_cast<long>(column));
    if (code.empty()) break;
    const CellTime punch = TimeOfCell(Field(row, static_cast<long>(column) + layout.PunchFromCode));
    if (!punch.Fault.empty() && ++faults <= kSplitWarningsPerRunner) {
      place.Warn("split " + std::to_string(runner.Splits.size() + 1) + " " + punch.Fault +
                 ": no data");
    }
    runner.Splits.push_back({std::move(code), punch.Seconds});
  }
  // Every runner is held until the whole file is read: without the room the vector grew into.
  runner.Splits.shrink_to_fit();
  if (faults > kSplitWarningsPerRunner) {
    place.Warn(std::to_string(faults - kSplitWarningsPerRunner) +
               " more splits are no time or 24 hours or more: no data");
  }
}

ImportedRunner RunnerOf(const CsvRow& row, const CsvLayout& layout, RowPlace& place,
                        bool relayLeg) {
  ImportedRunner runner;
  runner.Line = row.Line;
  runner.Name = NameOf(row, layout);
  const bool placed = PositionOf(Field(row, layout, CsvField::Place)) > 0;
  const std::optional<ImportedStatus> nameStatus =
      placed ? std::nullopt : TakeStatusFromName(runner.Name);
  place.RunnerName = runner.Name;
  const std::string teamName = Field(row, layout, CsvField::TeamName);
  if (relayLeg && !teamName.empty()) {
    runner.Club = teamName;
  } else {
    const std::string clubName = Field(row, layout, CsvField::ClubName);
    const std::string city = Field(row, layout, CsvField::City);
    runner.Club = TrimSpaces(clubName + (clubName.empty() || city.empty() ? "" : " ") + city);
  }
  runner.StartNumber = NumberOrZero(Field(row, layout, CsvField::StartNumber));
  if (runner.StartNumber == 0) {
    runner.StartNumber = NumberOrZero(Field(row, layout, CsvField::TeamNumber));
  }
  runner.Ecard = NumberOrZero(Field(row, layout, CsvField::Card));
  runner.Sex = SexOfCell(Field(row, layout, CsvField::Sex));
  runner.StartSeconds = SecondsOf(Field(row, layout, CsvField::Start), "start", "dropped", place);
  runner.TimeSeconds = SecondsOf(Field(row, layout, CsvField::Time), "time", "no data", place);
  ReadControls(row, layout, place, runner);
  ReadStatus(row, layout, place, runner, nameStatus);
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
    if (field.find_first_not_of(" \t") != std::string::npos) return false;
  }
  return true;
}

// The first line of text, leading line breaks passed over: it chooses the separator.
std::string_view FirstLine(std::string_view text) {
  const size_t start = std::min(text.find_first_not_of("\r\n"), text.size());
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of("\r\n"));
}

// The separator of the text, from its first line (or the first megabyte of a longer one).
char SeparatorOf(DecodedText& text) {
  constexpr size_t kLongestHeader = 1 << 20;
  std::string head, piece;
  while (text.Next(piece)) {
    head += piece;
    const size_t start = head.find_first_not_of("\r\n");
    if (start != std::string::npos && head.find_first_of("\r\n", start) != std::string::npos) break;
    if (head.size() > kLongestHeader) break;
  }
  text.Rewind();
  return CsvSeparatorOf(FirstLine(head));
}

// The rows the layout is told by: the header, the first rows after it and the first row with
// controls (CsvLayout.h).
std::vector<CsvRow> LayoutRows(DecodedText& text, char separator) {
  std::vector<CsvRow> rows;
  bool shapeFound = false;
  CsvRowSplitter splitter(separator, [&](CsvRow& row) {
    const bool enough = rows.size() > kCsvRowsForLayout && shapeFound;
    if (enough) return;
    const bool shaped = !rows.empty() && !shapeFound && ControlShapeOf(row).has_value();
    if (rows.size() <= kCsvRowsForLayout || shaped) rows.push_back(std::move(row));
    shapeFound = shapeFound || shaped;
  });
  std::string piece;
  while (!(rows.size() > kCsvRowsForLayout && shapeFound) && text.Next(piece)) splitter.Feed(piece);
  if (!(rows.size() > kCsvRowsForLayout && shapeFound)) splitter.Finish();
  text.Rewind();
  return rows;
}

}  // namespace

bool HasOeCsvHeader(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] == '<') return false;
  text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
  const size_t headerEnd = std::min(text.find_first_of("\r\n"), text.size());
  const std::string header = DecodeCsvText(text.substr(0, headerEnd));
  const char separator = CsvSeparatorOf(header);
  // The row after the header counts only for a header of placeholder names; a fault in it is the
  // reader's to report.
  const auto rowsOf = [separator](const std::string& line) {
    try {
      return SplitCsvRows(line, separator);
    } catch (const FaultError&) {
      return std::vector<CsvRow>();
    }
  };
  const std::vector<CsvRow> headerRows = rowsOf(header);
  if (headerRows.empty()) return false;
  std::string_view rest = text.substr(headerEnd);
  rest.remove_prefix(std::min(rest.find_first_not_of("\r\n"), rest.size()));
  const std::vector<CsvRow> dataRows =
      rowsOf(DecodeCsvText(rest.substr(0, rest.find_first_of("\r\n"))));
  return IsOeCsvHeader(headerRows.front(), dataRows.empty() ? nullptr : &dataRows.front());
}

ImportedEvent ReadOeCsv(DecodedText& Text, const ImportProgress& Progress) {
  const char separator = SeparatorOf(Text);
  const CsvLayout layout = CsvLayoutOf(LayoutRows(Text, separator));
  ImportedEvent event;
  std::map<std::string, size_t> classIndex;
  int32_t reported = -1;
  bool header = true;
  CsvRowSplitter splitter(separator, [&](const CsvRow& row) {
    if (std::exchange(header, false) || IsBlankRow(row)) return;
    RowPlace place{event.Warnings, row.Line, std::string(), std::string()};
    std::string className = Field(row, layout, CsvField::ShortClass);
    if (className.empty()) className = Field(row, layout, CsvField::LongClass);
    if (className.empty()) {
      place.RunnerName = NameOf(row, layout);
      place.Warn("no class: the row is left out");
      return;
    }
    const std::string leg = Field(row, layout, CsvField::Leg);
    if (!leg.empty()) className += "-" + leg;
    place.ClassName = className;
    auto [it, added] = classIndex.emplace(className, event.Classes.size());
    if (added) {
      ImportedClass read;
      read.Name = className;
      read.RelayLeg = !leg.empty();
      read.Length = MetresOf(Field(row, layout, CsvField::Kilometres), 1000);
      read.Climb = MetresOf(Field(row, layout, CsvField::Climb), 1);
      event.Classes.push_back(std::move(read));
    }
    event.Classes[it->second].Runners.push_back(RunnerOf(row, layout, place, !leg.empty()));
  });
  std::string piece;
  while (Text.Next(piece)) {
    splitter.Feed(piece);
    if (Progress && Text.Percent() != reported) Progress(reported = Text.Percent());
  }
  splitter.Finish();
  if (Progress && reported != 100) Progress(100);
  return event;
}

ImportedEvent ReadOeCsv(std::string_view Text, const ImportProgress& Progress) {
  DecodedText text(Text);
  return ReadOeCsv(text, Progress);
}

}  // namespace vesk
