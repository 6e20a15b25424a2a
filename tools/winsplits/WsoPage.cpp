/*
 * Decodes the service's answer, tells a class page from its two fixed replies, and parses a class
 * page in one pass. The title line, which also carries the first header row, gives the names, the
 * date and the column of each leg; the "ClubClub" row closes the header and checks it; after that
 * the lines are read in pairs through those columns. The parser splits at carriage returns alone,
 * so it expects text whose line feeds DecodeServicePage has removed. Malformed pages throw
 * FaultError, with the line number where one applies.
 */
#include "tools/winsplits/WsoPage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/TextHelpers.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr std::string_view kFailureStart = "Could not open the split time file";
constexpr std::string_view kNoMoreClasses = "The class does not exist in this event.";
constexpr std::string_view kTitleOpen = "<TITLE>";
constexpr std::string_view kTitleClose = "</TITLE>";
constexpr std::string_view kPreOpen = "<PRE>";
constexpr std::string_view kPreClose = "</PRE>";
constexpr std::string_view kServiceName = "WinSplits Online -";
constexpr int32_t kMaxLeg = 100;  // legs 0..100 have a column

// Blank lines are dropped while splitting, so each line carries its own number for the fault
// messages.
struct Line {
  int32_t Number;  // 1-based, counting the page's carriage returns
  std::string Text;
};

// Empty cells are kept so that positions match the header: "a", two tabs and "b" give three cells,
// a trailing tab gives an empty last cell, and an empty row gives one empty cell.
std::vector<std::string> SplitCells(std::string_view Row) {
  std::vector<std::string> cells;
  std::string_view::size_type start = 0;
  while (true) {
    const auto tab = Row.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.emplace_back(Row.substr(start));
      return cells;
    }
    cells.emplace_back(Row.substr(start, tab - start));
    start = tab + 1;
  }
}

// Drops the first Count characters of a UTF-8 text (continuation bytes go with their lead byte).
std::string DropCharacters(std::string_view Text, int32_t Count) {
  // The bytes C3 A9 count as one character. A Count beyond the end gives an empty text.
  std::string_view::size_type at = 0;
  for (int32_t i = 0; i < Count && at < Text.size(); ++i) {
    ++at;
    while (at < Text.size() && (static_cast<unsigned char>(Text[at]) & 0xC0) == 0x80) ++at;
  }
  return std::string(Text.substr(at));
}

// The leg number of a header cell that is a plain number, -1 when it is none.
int32_t LegNumberOf(const std::string& Cell, int32_t LineNumber) {
  if (!IsNumericText(Cell)) return -1;
  const double value = std::nearbyint(LeadingNumber(Cell));
  // The result indexes legColumn_, so a number outside it throws rather than passing as "no
  // number". The negated test also catches a value that is not a number.
  if (!(value >= 0 && value <= kMaxLeg)) {
    throw FaultError(LineNumber, "control number \"" + Cell + "\" in the header is outside 0.." +
                                     std::to_string(kMaxLeg));
  }
  return static_cast<int32_t>(value);
}

// Holds the state of one page, which Parse moves out at the end, so each page needs a new parser.
class ClassPageParser {
 public:
  WsoClassPage Parse(std::string_view Text) {
    const std::vector<Line> lines = SplitLines(Text);
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
      if (lines[i].Text.find(kTitleOpen) != std::string::npos) break;
    }
    if (i == lines.size()) throw FaultError(Fault::Of("the page has no title line"));
    ReadTitleLine(lines[i]);

    for (++i; i < lines.size() && !headerSeen_; ++i) {
      RejectSecondTitle(lines[i]);
      // Taking out the tabs makes the test independent of how many columns lie between the two
      // club headings.
      if (ReplaceAll(lines[i].Text, "\t", "") == "ClubClub") {
        headerSeen_ = true;
        CheckHeader(lines[i].Number);
      }
    }
    if (!headerSeen_)
      throw FaultError(Fault::Of("the page has no second header row (\"ClubClub\")"));

    while (i < lines.size()) {
      RejectSecondTitle(lines[i]);
      // The closing tag stands alone: it advances by one line, not two, so the pairing resumes
      // with the next line.
      if (lines[i].Text.find(kPreClose) != std::string::npos) {
        ++i;
        continue;
      }
      const bool runner = ReadFirstRow(lines[i]);
      // The last line has no partner. That is an error only for a runner, whose club would be
      // missing.
      if (i + 1 == lines.size()) {
        if (runner) {
          throw FaultError(lines[i].Number, "the runner's row is the last line of the page");
        }
        break;
      }
      if (runner) ReadSecondRow(lines[i + 1]);
      // A first line that made no runner is skipped together with the line after it.
      i += 2;
    }
    return std::move(page_);
  }

 private:
  static std::vector<Line> SplitLines(std::string_view Text) {
    std::vector<Line> lines;
    int32_t number = 0;
    std::string_view::size_type start = 0;
    while (start <= Text.size()) {
      auto end = Text.find('\r', start);
      if (end == std::string_view::npos) end = Text.size();
      ++number;
      std::string line = TrimSpaces(Text.substr(start, end - start));
      if (!line.empty()) lines.push_back(Line{number, std::move(line)});
      start = end + 1;
    }
    return lines;
  }

  void RejectSecondTitle(const Line& L) const {
    if (L.Text.find(kTitleOpen) != std::string::npos) {
      throw FaultError(L.Number, "a second title line");
    }
  }

  // The title "WinSplits Online - Cup [3/11/2009] - H21" gives the event "Cup", the date
  // "3/11/2009" and the class "H21": after the bracket stands " - H21", two characters are dropped
  // and the rest is trimmed.
  void ReadTitleLine(const Line& L) {
    const std::string& text = L.Text;
    const auto open = text.find(kTitleOpen);
    const auto close = text.find(kTitleClose, open);
    if (close == std::string::npos) throw FaultError(L.Number, "the title has no end tag");
    const auto pre = text.find(kPreOpen, close);
    if (pre == std::string::npos) {
      throw FaultError(L.Number, "no <PRE> after the title on the title line");
    }

    const std::string title = TrimSpaces(ReplaceAll(
        text.substr(open + kTitleOpen.size(), close - open - kTitleOpen.size()), kServiceName, ""));
    // The last bracket pair is the date, so the event's own name may contain brackets.
    const auto bracketClose = title.rfind(']');
    if (bracketClose == std::string::npos) {
      throw FaultError(L.Number, "the title \"" + title + "\" has no date in brackets");
    }
    // The class follows the date's "]" and a " -" separator.
    page_.ClassName = ReplaceAll(
        TrimSpaces(DropCharacters(std::string_view(title).substr(bracketClose + 1), 2)), ",", " ");
    if (page_.ClassName.empty()) {
      throw FaultError(L.Number, "the title \"" + title + "\" names no class");
    }
    const std::string eventPart = TrimSpaces(std::string_view(title).substr(0, bracketClose + 1));
    const auto bracketOpen = eventPart.rfind('[');
    if (bracketOpen == std::string::npos) {
      throw FaultError(L.Number, "the title \"" + title + "\" has no date in brackets");
    }
    // eventPart ends in "]", so the 2 takes off both brackets: "Cup [3/11/2009]" has 15 characters
    // with "[" at 4, leaving 9 for the date.
    page_.DateText = eventPart.substr(bracketOpen + 1, eventPart.size() - bracketOpen - 2);
    page_.EventName = TrimSpaces(std::string_view(eventPart).substr(0, bracketOpen));

    // Column 0 begins right after the tag, so the header's cells are counted as the cells of the
    // runners' rows are.
    const std::vector<std::string> cells =
        SplitCells(std::string_view(text).substr(pre + kPreOpen.size()));
    for (std::size_t k = 0; k < cells.size(); ++k) {
      ReadHeaderCell(TrimSpaces(cells[k]), static_cast<int32_t>(k), L.Number);
    }
  }

  void ReadHeaderCell(const std::string& Cell, int32_t Column, int32_t LineNumber) {
    if (Cell == "F") return MapFinish(Column, LineNumber);
    if (Cell == "Pos") {
      positionColumn_ = Column;
      return;
    }
    if (Cell == "Name") {
      // The header names this column twice. The first is where the name and club are read; the
      // second serves to recognise a runner's row.
      if (firstNameColumn_ == -1) {
        firstNameColumn_ = Column;
      } else {
        secondNameColumn_ = Column;
      }
      return;
    }
    if (Cell == "Finish time") {
      resultColumn_ = Column;
      return;
    }
    int32_t leg = LegNumberOf(Cell, LineNumber);
    // Such a cell is judged by its second field: "2-3(45)" becomes "2-3-45)" and gives leg 3, and
    // "5-F" is the finish. Cells that fit neither form are ignored.
    if (leg < 0) {
      // Control cells may carry the control's code: "1(101)" and the like.
      const std::string field = TrimSpaces(GetField(ReplaceAll(Cell, "(", "-"), 2, "-"));
      if (field == "F") return MapFinish(Column, LineNumber);
      leg = LegNumberOf(field, LineNumber);
      if (leg < 0) return;
    }
    legColumn_[leg] = Column;
    lastControlNumber_ = std::max(lastControlNumber_, leg);
  }

  void MapFinish(int32_t Column, int32_t LineNumber) {
    // The finish takes the slot after the last control, and the highest slot is 100, so 99
    // controls is the limit.
    if (lastControlNumber_ + 1 > kMaxLeg) {
      throw FaultError(LineNumber, "the finish follows control " +
                                       std::to_string(lastControlNumber_) +
                                       ", more controls than a class can have");
    }
    // Counts the controls seen so far, so the finish cell must follow them: after controls 1 to 12
    // the finish becomes leg 13.
    page_.ControlCount = lastControlNumber_;
    legColumn_[page_.ControlCount + 1] = Column;
    finishSeen_ = true;
  }

  // Once this has passed, each leg from 1 to the finish has a column, so the row readers can index
  // by legColumn_ without testing for -1.
  void CheckHeader(int32_t LineNumber) {
    if (firstNameColumn_ == -1) {
      throw FaultError(LineNumber, "the header has no \"Name\" column");
    }
    if (!finishSeen_) throw FaultError(LineNumber, "the header has no finish column");
    for (int32_t leg = 1; leg <= page_.ControlCount + 1; ++leg) {
      if (legColumn_[leg] < 0) {
        throw FaultError(LineNumber, "the header has no column for leg " + std::to_string(leg));
      }
    }
    // Column 0 stands for "no such column" here.
    page_.HasResultColumn = resultColumn_ != 0;
    // The rightmost column in use sets the least row length: column 14 needs 15 cells.
    neededCells_ =
        std::max({positionColumn_, resultColumn_, firstNameColumn_, secondNameColumn_}) + 1;
    for (int32_t leg = 1; leg <= page_.ControlCount + 1; ++leg) {
      neededCells_ = std::max(neededCells_, legColumn_[leg] + 1);
    }
  }

  // A runner's first row: true when it made a runner.
  bool ReadFirstRow(const Line& L) {
    const std::vector<std::string> c = SplitCells(L.Text);
    const auto count = static_cast<int32_t>(c.size());
    // Comes before the name cells are indexed; a row too short to hold them is no runner.
    if (count <= std::max(firstNameColumn_, secondNameColumn_)) return false;
    const std::string& name = c[firstNameColumn_];
    // A runner's row repeats the name in both name columns. Other rows are passed over without a
    // fault.
    if (name.empty() || c[secondNameColumn_] != name) return false;
    // From here on the row is known to be a runner's, so missing cells are an error; the check
    // keeps the reads below in range.
    if (count < neededCells_) {
      throw FaultError(L.Number, "the runner's row has " + std::to_string(count) +
                                     " cells, the header needs " + std::to_string(neededCells_));
    }
    WsoRunnerRow row;
    row.Rank = TrimSpaces(c[positionColumn_]);
    row.RunnerName = TrimSpaces(name);
    if (page_.HasResultColumn) row.ResultCell = c[resultColumn_];
    // Stored in leg order with the finish last, whatever the order of the columns; AddClassPage
    // numbers the legs by position.
    for (int32_t leg = 1; leg <= page_.ControlCount + 1; ++leg) {
      row.LapCells.push_back(c[legColumn_[leg]]);
    }
    page_.Runners.push_back(std::move(row));
    return true;
  }

  // The club stands under the first name column. Called only after ReadFirstRow has added a
  // runner, so back() has an element.
  void ReadSecondRow(const Line& L) {
    const std::vector<std::string> c = SplitCells(L.Text);
    if (static_cast<int32_t>(c.size()) <= firstNameColumn_) {
      throw FaultError(L.Number, "the runner's second row has no club cell");
    }
    page_.Runners.back().ClubName = TrimSpaces(c[firstNameColumn_]);
  }

  WsoClassPage page_;
  // Indexed by leg number. -1 marks a leg without a column, as 0 is a real column.
  std::array<int32_t, kMaxLeg + 1> legColumn_ = [] {
    std::array<int32_t, kMaxLeg + 1> columns{};
    columns.fill(-1);
    return columns;
  }();
  int32_t positionColumn_ = 0;
  int32_t firstNameColumn_ = -1;
  int32_t secondNameColumn_ = 0;
  int32_t resultColumn_ = 0;
  int32_t lastControlNumber_ = 0;  // the highest control number so far
  int32_t neededCells_ = 0;
  bool finishSeen_ = false;
  bool headerSeen_ = false;
};

}  // namespace

// Takes each byte from 0x80 up as the character of that number and writes it as two UTF-8 bytes:
// 0xE9 becomes C3 A9. Dropping line feeds leaves one carriage return for each CR LF pair.
std::string DecodeServicePage(std::string_view Bytes) {
  std::string text;
  text.reserve(Bytes.size());
  for (const char ch : Bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == '\n') continue;
    if (byte < 0x80) {
      text.push_back(ch);
    } else {
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

WsoAnswer ClassifyServicePage(std::string_view Text) {
  // Only the start is compared, so any text may follow; the other sentence must be the whole
  // answer apart from trailing blanks.
  if (Text.substr(0, kFailureStart.size()) == kFailureStart) return WsoAnswer::Failure;
  // A line end after the sentence does not make it a class page.
  const auto end = Text.find_last_not_of("\r \t");
  // An empty or blank answer counts as a class page, and ParseClassPage then reports that it has
  // no title line.
  if (end != std::string_view::npos && Text.substr(0, end + 1) == kNoMoreClasses) {
    return WsoAnswer::NoMoreClasses;
  }
  return WsoAnswer::ClassPage;
}

WsoClassPage ParseClassPage(std::string_view Text) { return ClassPageParser().Parse(Text); }

}  // namespace vesk
