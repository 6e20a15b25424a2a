/*
 * Splits delimited text with a state machine that takes one character at a time, so a piece may
 * end anywhere, even inside a quoted field or between "\r" and "\n". Characters gather in field_,
 * fields in row_, and a row that is not blank goes to the handler when its line ends. Finish must
 * follow the last Feed, as it hands on a last row that has no line break after it.
 */
#include "import/CsvRows.h"

#include <vesk/clsVeskCourseData.h>

#include "import/ImportedEvent.h"

namespace vesk {

char CsvSeparatorOf(std::string_view Line) {
  size_t semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (const char c : Line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    semicolons += c == ';';
    commas += c == ',';
    tabs += c == '\t';
  }
  // A comma wins a tie with tabs but must beat the semicolons outright: "a,b;c" is split at ";".
  if (commas > semicolons && commas >= tabs) return ',';
  if (tabs > semicolons && tabs > commas) return '\t';
  return ';';
}

CsvRowSplitter::CsvRowSplitter(char Separator, RowHandler Handler)
    : separator_(Separator), handler_(std::move(Handler)) {
  row_.Line = 1;
}

void CsvRowSplitter::Feed(std::string_view Piece) {
  for (const char c : Piece) Take(c);
}

void CsvRowSplitter::Take(char c) {
  switch (state_) {
    case State::kQuoted:
      // Everything up to the closing quote, "" standing for one quote.
      if (c == '"') {
        state_ = State::kQuoteInQuoted;
      } else {
        if (c == '\n') ++line_;
        field_ += c;
      }
      return;
    case State::kQuoteInQuoted:
      if (c == '"') {
        field_ += '"';
        state_ = State::kQuoted;
        return;
      }
      // The quote before c closed the quoted part; c is now taken as plain text, so "ab"c reads as
      // abc.
      state_ = State::kField;
      break;
    case State::kAfterReturn:
      state_ = State::kField;
      if (c == '\n') return;  // "\r\n" ends one line
      break;
    case State::kField:
      break;
  }
  if (c == separator_) {
    EndField();
    // A line of separators alone, such as ";;", is handed on as a row of empty fields.
    rowHasText_ = true;
  } else if (c == '"' && fieldBlank_) {
    quoteOpened_ = line_;
    // Blanks before the opening quote are dropped.
    field_.clear();
    fieldBlank_ = false;
    rowHasText_ = true;
    state_ = State::kQuoted;
  } else if (c == '\n' || c == '\r') {
    EndRow();
    row_.Line = ++line_;
    if (c == '\r') state_ = State::kAfterReturn;
  } else {
    if (c != ' ' && c != '\t') {
      rowHasText_ = true;
      fieldBlank_ = false;
    }
    field_ += c;
  }
}

void CsvRowSplitter::EndField() {
  if (row_.Fields.size() >= kMaxCsvFields) {
    throw FaultError(row_.Line, "a row of more than " + std::to_string(kMaxCsvFields) +
                                    " fields, more than any runner's controls (at most " +
                                    std::to_string(clsVeskCourseData::kMaxControlCount) + ") need");
  }
  row_.Fields.push_back(std::move(field_));
  field_.clear();
  fieldBlank_ = true;
}

void CsvRowSplitter::EndRow() {
  EndField();
  if (rowHasText_) handler_(row_);
  row_ = CsvRow();
  rowHasText_ = false;
}

void CsvRowSplitter::Finish() {
  if (state_ == State::kQuoted) {
    throw FaultError(quoteOpened_, "a quoted field is not closed");
  }
  EndRow();
  state_ = State::kField;
}

std::vector<CsvRow> SplitCsvRows(std::string_view text, char Separator) {
  std::vector<CsvRow> rows;
  CsvRowSplitter splitter(Separator, [&rows](CsvRow& row) { rows.push_back(std::move(row)); });
  splitter.Feed(text);
  splitter.Finish();
  return rows;
}

}  // namespace vesk
