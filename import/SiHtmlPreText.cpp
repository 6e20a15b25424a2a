#include "import/SiHtmlPreText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "import/SiHtmlCells.h"

namespace vesk {
namespace {

// The place stands in the first columns, before the name's (so that a club "1066 OC" under a
// name is no place).
constexpr size_t kPlaceColumns = 6;

// A word of a line and the columns it fills, [Begin, End), counted in characters.
struct Token {
  std::string_view Text;
  size_t Begin = 0, End = 0;
};

std::vector<Token> TokensOf(std::string_view line) {
  std::vector<Token> tokens;
  size_t column = 0, at = 0;
  while (at < line.size()) {
    if (static_cast<unsigned char>(line[at]) <= ' ') {
      ++at;
      ++column;
      continue;
    }
    Token token;
    token.Begin = column;
    const size_t from = at;
    for (; at < line.size() && static_cast<unsigned char>(line[at]) > ' '; ++at) {
      if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80) ++column;
    }
    token.Text = line.substr(from, at - from);
    token.End = column;
    tokens.push_back(token);
  }
  return tokens;
}

// The text from the first token to the last of Tokens, single spaced: a name or a club.
std::string TextOf(const std::vector<Token>& tokens, size_t first, size_t last) {
  if (first >= last) return std::string();
  const char* begin = tokens[first].Text.data();
  const char* end = tokens[last - 1].Text.data() + tokens[last - 1].Text.size();
  return SingleSpaced(std::string_view(begin, static_cast<size_t>(end - begin)));
}

struct CodeColumn {
  size_t End = 0;
  int Control = -1;  // the control's index on the course; -1: the finish
};

// The rows of controls of a course and where its figures begin.
struct CodeRows {
  std::vector<std::vector<CodeColumn>> Rows;
  std::vector<std::string> Codes;
  size_t FrontEnd = 0;  // the column where the first control begins
  bool Finished = false;
};

// Adds Line to Codes when it is a row of controls that goes on from them (the first row begins
// with control 1 and has two columns at least); false, Codes unchanged, for any other line.
bool ReadCodeLine(std::string_view line, CodeRows& codes) {
  const std::vector<Token> tokens = TokensOf(line);
  if (tokens.empty() || codes.Finished) return false;
  std::vector<CodeColumn> row;
  std::vector<std::string> found;
  bool finished = false;
  for (const Token& token : tokens) {
    if (finished) return false;
    if (IsFinishCell(token.Text)) {
      finished = true;
      row.push_back({token.End, -1});
      continue;
    }
    const auto cell = ReadControlCell(token.Text);
    const size_t index = codes.Codes.size() + found.size();
    if (!cell || cell->Number != static_cast<int32_t>(index + 1)) return false;
    row.push_back({token.End, static_cast<int>(index)});
    found.push_back(cell->Code);
  }
  if (codes.Rows.empty()) {
    if (found.empty() || row.size() < 2) return false;
    codes.FrontEnd = tokens.front().Begin;
  }
  codes.Rows.push_back(std::move(row));
  codes.Codes.insert(codes.Codes.end(), found.begin(), found.end());
  codes.Finished = finished;
  return true;
}

bool IsBlankLine(const HtmlLine& line) {
  return std::all_of(line.Text.begin(), line.Text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Where a course stands among the lines.
struct CoursePlace {
  size_t Heading = SIZE_MAX;  // SIZE_MAX: no heading line
  size_t CodesBegin = 0, CodesEnd = 0;
  CodeRows Codes;
};

std::vector<CoursePlace> FindCourses(const std::vector<HtmlLine>& lines) {
  std::vector<CoursePlace> courses;
  for (size_t i = 0; i < lines.size(); ++i) {
    CodeRows codes;
    if (!ReadCodeLine(lines[i].Text, codes)) continue;
    size_t end = i + 1;
    while (end < lines.size() && ReadCodeLine(lines[end].Text, codes)) ++end;
    CoursePlace place{SIZE_MAX, i, end, std::move(codes)};
    const size_t free = courses.empty() ? 0 : courses.back().CodesEnd;
    if (i > free && !IsBlankLine(lines[i - 1])) place.Heading = i - 1;
    courses.push_back(std::move(place));
    i = end - 1;
  }
  return courses;
}

// What the columns before the controls hold on a runner's first line.
struct Front {
  std::string Place, Name, Result;
  bool Runner = false;  // the shape of a runner's line: a result, or a place, after the name
};

class CourseReader {
 public:
  CourseReader(const std::vector<HtmlLine>& lines, const CodeRows& codes, SiCourse& course,
               std::vector<ImportWarning>& warnings)
      : lines_(lines), codes_(codes), course_(course), warnings_(warnings) {}

  void Read(size_t begin, size_t end) {
    resultEnd_ = ResultColumn(begin, end);
    size_t i = begin;
    while (i < end) {
      const std::vector<Token> tokens = TokensOf(lines_[i].Text);
      const size_t frontCount = FrontCount(tokens);
      if (tokens.empty()) {
        ++i;
        continue;
      }
      if (frontCount == 0) {
        Warn(lines_[i].Line, "times without a runner: left out");
        ++i;
        continue;
      }
      const Front front = FrontOf(tokens, frontCount);
      if (!front.Runner) {
        Warn(lines_[i].Line, "\"" + SingleSpaced(lines_[i].Text).substr(0, 40) +
                                 "\" is no runner's line: left out");
        ++i;
        continue;
      }
      i = ReadRunner(i, end, tokens, front);
    }
  }

 private:
  size_t FrontCount(const std::vector<Token>& tokens) const {
    return static_cast<size_t>(std::count_if(
        tokens.begin(), tokens.end(), [&](const Token& t) { return t.End <= codes_.FrontEnd; }));
  }

  // The column where the results end: that of the first line whose words before the controls
  // end in a result, so that a result that is no time is still told from the name.
  std::optional<size_t> ResultColumn(size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i) {
      const std::vector<Token> tokens = TokensOf(lines_[i].Text);
      const size_t count = FrontCount(tokens);
      if (count >= 2 && IsResultText(tokens[count - 1].Text)) return tokens[count - 1].End;
    }
    return std::nullopt;
  }

  Front FrontOf(const std::vector<Token>& tokens, size_t count) const {
    Front front;
    size_t first = 0, last = count;
    if (count >= 2 && tokens[0].End <= kPlaceColumns &&
        (PlaceOf(tokens[0].Text) > 0 || StatusWordOf(tokens[0].Text))) {
      front.Place = tokens[0].Text;
      first = 1;
    }
    const Token& end = tokens[count - 1];
    // A word that ends elsewhere than the course's results is a name's.
    const bool result =
        first < last && (resultEnd_ ? end.End == *resultEnd_ : IsResultText(end.Text));
    if (result) {
      front.Result = end.Text;
      --last;
    }
    front.Name = TextOf(tokens, first, last);
    front.Runner = result || !front.Place.empty();
    return front;
  }

  bool IsRunnerLine(size_t i) const {
    const std::vector<Token> tokens = TokensOf(lines_[i].Text);
    const size_t count = FrontCount(tokens);
    return count > 0 && FrontOf(tokens, count).Runner;
  }

  // Reads the runner whose first line is lines_[first] and the lines that go with it; the index
  // of the line after them.
  size_t ReadRunner(size_t first, size_t end, const std::vector<Token>& tokens,
                    const Front& front) {
    ++course_.FoundRunners;
    SiRunnerCells runner;
    runner.Line = lines_[first].Line;
    runner.Place = front.Place;
    runner.Name = front.Name;
    runner.Result = front.Result;
    runner.Codes = codes_.Codes;
    runner.Splits.resize(codes_.Codes.size());
    PlaceTimes(tokens, 0, lines_[first].Line, runner);
    size_t i = first + 1;
    if (i < end && !IsRunnerLine(i)) {
      const std::vector<Token> second = TokensOf(lines_[i].Text);
      runner.Club = TextOf(second, 0, FrontCount(second));
      ++i;
    }
    // Pairs of lines that hold times only: a wrapped course, punches off the course.
    for (size_t row = 1; i < end; ++row) {
      const std::vector<Token> more = TokensOf(lines_[i].Text);
      if (more.empty() || FrontCount(more) > 0) break;
      PlaceTimes(more, row, lines_[i].Line, runner);
      ++i;
      if (i < end && !IsRunnerLine(i)) ++i;
    }
    if (auto read = ReadSiRunner(runner, course_.Class.Name, warnings_)) {
      course_.Class.Runners.push_back(std::move(*read));
    }
    return i;
  }

  // Puts the times of Tokens on the Row-th line of a runner into the columns of its controls.
  void PlaceTimes(const std::vector<Token>& tokens, size_t row, long line,
                  SiRunnerCells& runner) const {
    if (row >= codes_.Rows.size()) return;
    const std::vector<CodeColumn>& columns = codes_.Rows[row];
    size_t taken = SIZE_MAX;
    bool takenExact = false;
    std::string_view takenText;
    for (const Token& token : tokens) {
      if (token.End <= codes_.FrontEnd) continue;
      const auto column =
          std::lower_bound(columns.begin(), columns.end(), token.End,
                           [](const CodeColumn& c, size_t tokenEnd) { return c.End < tokenEnd; });
      // Beyond the last column: a punch of a control off the course.
      if (column == columns.end()) continue;
      const auto index = static_cast<size_t>(column - columns.begin());
      const bool exact = column->End == token.End;
      if (index == taken) {
        // Of two words in one column, the one that ends with the column is the control's.
        std::string_view stray = token.Text;
        if (exact && !takenExact) {
          stray = takenText;
          Put(*column, token, line, runner);
        }
        Warn(line,
             "\"" + std::string(stray.substr(0, 40)) +
                 "\" shares a control's column with another time: left out",
             runner.Name);
        continue;
      }
      taken = index;
      takenExact = exact;
      takenText = token.Text;
      Put(*column, token, line, runner);
    }
  }

  static void Put(const CodeColumn& column, const Token& token, long line, SiRunnerCells& runner) {
    SiCell cell{std::string(token.Text), line};
    if (column.Control < 0) {
      runner.Finish = std::move(cell);
    } else {
      runner.Splits[static_cast<size_t>(column.Control)] = std::move(cell);
    }
  }

  void Warn(long line, std::string text, const std::string& runner = std::string()) const {
    warnings_.push_back({line, course_.Class.Name, runner, std::move(text)});
  }

  const std::vector<HtmlLine>& lines_;
  const CodeRows& codes_;
  SiCourse& course_;
  std::vector<ImportWarning>& warnings_;
  std::optional<size_t> resultEnd_;
};

}  // namespace

bool HasSiPreCourse(const std::vector<HtmlLine>& Lines) {
  return std::any_of(Lines.begin(), Lines.end(), [](const HtmlLine& line) {
    CodeRows codes;
    return ReadCodeLine(line.Text, codes);
  });
}

void ReadSiPreText(const std::vector<HtmlLine>& Lines, std::vector<SiCourse>& Courses,
                   std::vector<ImportWarning>& Warnings) {
  const std::vector<CoursePlace> places = FindCourses(Lines);
  for (size_t k = 0; k < places.size(); ++k) {
    const CoursePlace& place = places[k];
    SiCourse course;
    const size_t first = place.Heading != SIZE_MAX ? place.Heading : place.CodesBegin;
    course.Line = Lines[first].Line;
    if (place.Heading != SIZE_MAX) {
      const std::string& text = Lines[place.Heading].Text;
      if (const auto heading = ReadCourseHeading(text)) {
        course.Class.Name = heading->Name;
        course.Class.Length = heading->Length;
        course.Class.Climb = heading->Climb;
        course.ListedRunners = heading->Runners;
        course.ListedControls = heading->Controls;
      } else {
        course.Class.Name = SingleSpaced(text);
      }
    } else {
      course.Class.Name = "Course " + std::to_string(Courses.size() + 1);
      Warnings.push_back(
          {course.Line, std::string(), std::string(),
           "a row of controls without a course heading: named \"" + course.Class.Name + "\""});
    }
    course.FoundControls = static_cast<int32_t>(place.Codes.Codes.size());
    const size_t end = k + 1 < places.size()
                           ? std::min(places[k + 1].Heading, places[k + 1].CodesBegin)
                           : Lines.size();
    CourseReader(Lines, place.Codes, course, Warnings).Read(place.CodesEnd, end);
    Courses.push_back(std::move(course));
  }
}

}  // namespace vesk
