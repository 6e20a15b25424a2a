/*
 * Turns the page's rows into courses and runners, for lists with one table for all runners and for
 * those with one table per runner. Each row is tried in turn as a course heading, a row of
 * controls, a control written down the page, and last as a runner or times. The reader holds one
 * open course, its control columns and one open runner, whose cells gather as text over several
 * rows. A new heading or runner, a row of controls after times, or the end closes that runner, and
 * ReadSiRunner then makes the splits and the result.
 */
#include "import/SiHtmlTables.h"

#include <algorithm>
#include <optional>

#include "import/SiHtmlCells.h"

namespace vesk {
namespace {

// Control indexes count from 0, so -1 cannot be one of them.
constexpr int kFinish = -1;

// The columns of a row of controls: from cell First on, each a control (its index on the course)
// or the finish.
struct ControlColumns {
  size_t First = 0;
  // Parallel to the row's cells from First on. Codes leaves the finish out, so with a finish this
  // is one longer than Codes.
  std::vector<int> Kinds;
  std::vector<std::string> Codes;
};

// Begins at the first cell numbered 1 and goes on while the numbers rise by one, ending with the
// finish or at the first cell that breaks the sequence. With the cells "", "Name", "1(101)",
// "2(102)", "F", First is 2 and Kinds is 0, 1, -1.
std::optional<ControlColumns> ControlColumnsOf(const HtmlRow& row) {
  const std::vector<std::string>& cells = row.Cells;
  size_t first = 0;
  for (; first < cells.size(); ++first) {
    const auto cell = ReadControlCell(SingleSpaced(cells[first]));
    if (cell && cell->Number == 1) break;
  }
  ControlColumns columns{first, {}, {}};
  for (size_t j = first; j < cells.size(); ++j) {
    const std::string text = SingleSpaced(cells[j]);
    if (IsFinishCell(text)) {
      columns.Kinds.push_back(kFinish);
      break;
    }
    const auto cell = ReadControlCell(text);
    if (!cell || cell->Number != static_cast<int32_t>(columns.Codes.size() + 1)) break;
    columns.Kinds.push_back(static_cast<int>(columns.Codes.size()));
    columns.Codes.push_back(cell->Code);
  }
  // A lone "1(101)" is refused here, so that Read can pass it to ReadDownRow as the first control
  // of a column.
  if (columns.Kinds.size() < 2) return std::nullopt;
  return columns;
}

// A heading may be spread over several cells; joined, it reads as one text.
std::string JoinedText(const HtmlRow& row) {
  std::string text;
  for (const std::string& cell : row.Cells) {
    if (!cell.empty()) text += (text.empty() ? "" : " ") + cell;
  }
  return text;
}

// The first line of a cell that holds a cumulative time over a leg time.
std::string FirstLine(const std::string& cell) { return cell.substr(0, cell.find('\n')); }

// Both bounds are cut to the row's length, so a row shorter than the controls gives an empty range
// and false.
bool AnyName(const std::vector<std::string>& cells, size_t begin, size_t end) {
  return std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(std::min(begin, cells.size())),
                     cells.begin() + static_cast<std::ptrdiff_t>(std::min(end, cells.size())),
                     [](const std::string& cell) { return IsNameText(FirstLine(cell)); });
}

class TableReader {
 public:
  TableReader(std::vector<SiCourse>& courses, std::vector<ImportWarning>& warnings)
      : courses_(courses), warnings_(warnings) {}

  void Read(const HtmlRow& row) {
    if (const auto heading = ReadCourseHeading(JoinedText(row));
        heading && (heading->Runners || heading->Length > 0)) {
      // Must come before StartCourse, which moves course_ on: the open runner would otherwise be
      // filed under the new course.
      FinishRunner();
      StartCourse(row.Line, *heading);
    } else if (auto columns = ControlColumnsOf(row)) {
      ReadControls(row.Line, std::move(*columns));
    } else if (!ReadDownRow(row)) {
      ReadFigures(row);
    }
  }

  void End() { FinishRunner(); }

 private:
  // Needs course_ to be set. It is an index because courses_ grows, which can move its elements.
  SiCourse& Course() { return courses_[*course_]; }

  void StartCourse(long line, const CourseHeading& heading) {
    SiCourse course;
    course.Line = line;
    course.Class.Name = heading.Name;
    course.Class.Length = heading.Length;
    course.Class.Climb = heading.Climb;
    course.ListedRunners = heading.Runners;
    course.ListedControls = heading.Controls;
    course_ = courses_.size();
    courses_.push_back(std::move(course));
    // The columns of the last course must not place the times of this one.
    controls_.reset();
  }

  void ReadControls(long line, ControlColumns columns) {
    // A runner still without times stays open, since in a table per runner the row of controls
    // stands between the runner's row and the times.
    if (runner_ && timesRead_) FinishRunner();
    if (!course_) {
      CourseHeading unnamed;
      unnamed.Name = "Course " + std::to_string(courses_.size() + 1);
      StartCourse(line, unnamed);
      warnings_.push_back(
          {line, std::string(), std::string(),
           "a row of controls without a course heading: named \"" + unnamed.Name + "\""});
    }
    if (!Course().FoundControls) {
      Course().FoundControls = static_cast<int32_t>(columns.Codes.size());
    }
    controls_ = std::move(columns);
  }

  // A runner's row, a row of times, or other text (labels, notes), which is passed over.
  void ReadFigures(const HtmlRow& row) {
    const std::vector<std::string>& cells = row.Cells;
    const size_t first = controls_ ? controls_->First : cells.size();
    const size_t last = controls_ ? first + controls_->Kinds.size() : cells.size();
    // One table for all runners: the runner's times stand in the columns of the controls.
    const bool timesInRow = controls_ && AnyName(cells, 0, first) && !AnyName(cells, first, last);
    size_t frontEnd = timesInRow ? std::min(first, cells.size()) : cells.size();
    while (frontEnd > 0 && cells[frontEnd - 1].empty()) --frontEnd;
    if (ReadRunnerRow(row, frontEnd, timesInRow)) return;
    if (!controls_ || AnyName(cells, first, last)) return;
    const bool times =
        std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(std::min(first, cells.size())),
                    cells.begin() + static_cast<std::ptrdiff_t>(std::min(last, cells.size())),
                    [](const std::string& cell) { return !cell.empty(); });
    if (!times) return;
    // After a runner's row the first row of times is the cumulative one and the second the leg
    // times, which only set a flag.
    if (runner_ && !timesRead_) {
      ReadTimes(row);
    } else if (runner_ && !legsRead_) {
      legsRead_ = true;
      // The leg times' row may hold the club under the name.
      if (timesInRunnerRow_ && runner_->Club.empty() && timesInRow) {
        std::vector<std::string> texts;
        for (size_t j = 0; j < frontEnd; ++j) {
          if (!cells[j].empty()) texts.push_back(cells[j]);
        }
        if (texts.size() == 1 && IsNameText(texts.front())) runner_->Club = texts.front();
      }
    } else {
      Warn(row.Line, std::string(), "a row of times without a runner: left out");
    }
  }

  // One table per runner written down the page: a row per control, "3(103)" or "F", then its
  // cumulative time (and its leg time, which is not read).
  bool ReadDownRow(const HtmlRow& row) {
    const std::vector<std::string>& cells = row.Cells;
    const auto first = std::find_if(cells.begin(), cells.end(),
                                    [](const std::string& cell) { return !cell.empty(); });
    if (first == cells.end()) return false;
    const std::string text = SingleSpaced(*first);
    const auto control = ReadControlCell(text);
    if (!control && !IsFinishCell(text)) return false;
    if (!runner_) {
      Warn(row.Line, std::string(), "a row of times without a runner: left out");
      return true;
    }
    // A runner whose times came from a row across the page takes no more controls here; the row
    // goes on to ReadFigures.
    if (timesRead_ && !down_) return false;
    std::optional<SiCell> time;
    if (first + 1 != cells.end() && !first[1].empty()) {
      time = SiCell{SingleSpaced(FirstLine(first[1])), row.Line};
    }
    if (control) {
      runner_->Codes.push_back(control->Code);
      // A blank time is added too, so that Splits keeps step with Codes.
      runner_->Splits.push_back(std::move(time));
    } else {
      runner_->Finish = std::move(time);
    }
    timesRead_ = down_ = true;
    return true;
  }

  // Reads the row as a runner's when it is one: a name, with a place before it or a time or status
  // after it.
  bool ReadRunnerRow(const HtmlRow& row, size_t frontEnd, bool timesInRow) {
    const std::vector<std::string>& cells = row.Cells;
    size_t at = 0;
    std::string place;
    // An empty first cell is taken as an empty place, and a row of one cell has no place.
    if (frontEnd >= 2 && (cells[0].empty() || PlaceOf(cells[0]) > 0 || StatusWordOf(cells[0]))) {
      place = cells[0];
      at = 1;
    }
    while (at < frontEnd && cells[at].empty()) ++at;
    if (at == frontEnd || !IsNameText(cells[at])) return false;
    const size_t name = at;
    // The last text is the result unless it is words: then it is the club, and no result is given.
    const bool result = frontEnd - 1 > name && !IsNameText(cells[frontEnd - 1]);
    const bool placed = PlaceOf(place) > 0 || StatusWordOf(place);
    // Without a place, only a last cell that reads as a result makes this a runner; this passes
    // over rows of labels.
    if (!placed && !(result && IsResultText(SingleSpaced(cells[frontEnd - 1])))) return false;
    // Also clears the flags of the runner before, so it must precede ReadTimes, which sets
    // timesRead_ for the new one.
    FinishRunner();
    if (!course_) {
      Warn(row.Line, cells[name], "a runner before any course heading: left out");
      return true;
    }
    ++Course().FoundRunners;
    SiRunnerCells runner;
    runner.Line = row.Line;
    runner.Place = place;
    runner.Name = SingleSpaced(cells[name]);
    for (size_t j = name + 1; j < (result ? frontEnd - 1 : frontEnd); ++j) {
      if (!cells[j].empty())
        runner.Club += (runner.Club.empty() ? "" : " ") + SingleSpaced(cells[j]);
    }
    if (result) runner.Result = SingleSpaced(cells[frontEnd - 1]);
    runner_ = std::move(runner);
    if (timesInRow) {
      ReadTimes(row);
      timesInRunnerRow_ = true;
    }
    return true;
  }

  // Needs both runner_ and controls_. Cell First + k belongs to Kinds[k]: with First 4 and Kinds
  // 0, 1, -1, cells 4 and 5 are the splits and 6 the finish. Controls past the end of a short row
  // stay blank.
  void ReadTimes(const HtmlRow& row) {
    SiRunnerCells& runner = *runner_;
    runner.Codes = controls_->Codes;
    runner.Splits.assign(runner.Codes.size(), std::nullopt);
    for (size_t k = 0; k < controls_->Kinds.size() && controls_->First + k < row.Cells.size();
         ++k) {
      std::string text = SingleSpaced(FirstLine(row.Cells[controls_->First + k]));
      if (text.empty()) continue;
      SiCell cell{std::move(text), row.Line};
      if (controls_->Kinds[k] == kFinish) {
        runner.Finish = std::move(cell);
      } else {
        runner.Splits[static_cast<size_t>(controls_->Kinds[k])] = std::move(cell);
      }
    }
    timesRead_ = true;
  }

  // Files the open runner under the current course and clears the flags; with no runner open it
  // only clears them. ReadRunnerRow opens a runner only when a course is set, so Course() holds
  // here.
  void FinishRunner() {
    if (runner_) {
      // A runner without times still gets the course's controls, each with a blank split.
      if (!timesRead_ && controls_) {
        runner_->Codes = controls_->Codes;
        runner_->Splits.assign(runner_->Codes.size(), std::nullopt);
      }
      // Controls written down the page give no row to count, so the first such runner's controls
      // give the course's number.
      if (down_ && !Course().FoundControls) {
        Course().FoundControls = static_cast<int32_t>(runner_->Codes.size());
      }
      if (auto read = ReadSiRunner(*runner_, Course().Class.Name, warnings_)) {
        Course().Class.Runners.push_back(std::move(*read));
      }
    }
    runner_.reset();
    timesRead_ = legsRead_ = timesInRunnerRow_ = down_ = false;
  }

  void Warn(long line, const std::string& runner, std::string text) {
    warnings_.push_back(
        {line, course_ ? Course().Class.Name : std::string(), runner, std::move(text)});
  }

  std::vector<SiCourse>& courses_;
  std::vector<ImportWarning>& warnings_;
  std::optional<size_t> course_;
  std::optional<ControlColumns> controls_;
  std::optional<SiRunnerCells> runner_;
  bool timesRead_ = false;
  bool legsRead_ = false;
  bool timesInRunnerRow_ = false;
  bool down_ = false;  // the runner's controls are rows of their own
};

}  // namespace

// The two numbered rows must follow each other directly, as any other row between them sets the
// count back to 0.
bool HasSiTableCourse(const std::vector<HtmlRow>& Rows) {
  // A row of controls, or the first two rows of controls written down the page.
  int32_t downRows = 0;
  for (const HtmlRow& row : Rows) {
    if (ControlColumnsOf(row)) return true;
    const auto cell = row.Cells.empty() ? std::nullopt : ReadControlCell(row.Cells.front());
    if (cell && cell->Number == downRows + 1) {
      if (++downRows == 2) return true;
    } else {
      downRows = 0;
    }
  }
  return false;
}

// Adds one entry to Courses per heading, also where a name repeats, and leaves the entries already
// there as they are.
void ReadSiTables(const std::vector<HtmlRow>& Rows, std::vector<SiCourse>& Courses,
                  std::vector<ImportWarning>& Warnings) {
  TableReader reader(Courses, Warnings);
  for (const HtmlRow& row : Rows) reader.Read(row);
  // No row follows the last runner to close it, so without this call it would be lost.
  reader.End();
}

}  // namespace vesk
