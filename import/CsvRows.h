// The rows of a delimited text as OE/OS and the programs that reopen their exports write them:
// fields split at one separator (";" as OE and OS write, "," or a tab after a spreadsheet saved
// the file), a field in double quotes may hold the separator, line breaks and doubled quotes.
// Every row knows its line, so that messages can name it. The text may come in pieces, a row at a
// time leaving the splitter, so that a file of any size is never held as fields; the cost is linear
// in the text's size.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct CsvRow {
  long Line = 0;  // the line the row starts on, from 1
  std::vector<std::string> Fields;
};

// The most fields a row may have: the widest export of the longest course the system takes (four
// columns for each of 9,999 controls) stays well below it.
inline constexpr size_t kMaxCsvFields = 50000;

// The separator of a text whose first line is Line: whichever of ";", "," and tab stands most
// often outside quotes; ";" when none does or on a tie with it, as the exports write it.
char CsvSeparatorOf(std::string_view Line);

// Splits a text handed over in pieces into rows, handing each on as soon as it ends; blank lines
// are left out.
class CsvRowSplitter {
 public:
  using RowHandler = std::function<void(CsvRow&)>;

  CsvRowSplitter(char Separator, RowHandler Handler);

  // Throws FaultError for a row of more than kMaxCsvFields fields, naming its line.
  void Feed(std::string_view Piece);
  // The end of the text. Throws FaultError for a quoted field that is not closed, naming the line
  // where it starts.
  void Finish();

 private:
  enum class State { kField, kQuoted, kQuoteInQuoted, kAfterReturn };

  void Take(char c);
  void EndField();
  void EndRow();

  char separator_;
  RowHandler handler_;
  State state_ = State::kField;
  CsvRow row_;
  std::string field_;
  bool fieldBlank_ = true;  // only blanks in the field so far: a quote there opens a quoted field
  bool rowHasText_ = false;
  long line_ = 1;
  long quoteOpened_ = 0;
};

// The rows of a whole text split at Separator; blank lines are left out. Throws as the splitter.
std::vector<CsvRow> SplitCsvRows(std::string_view text, char Separator);

}  // namespace vesk
