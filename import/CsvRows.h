// The rows of a delimited text as OE/OS and the programs that reopen their exports write them:
// fields split at one separator (";" as OE and OS write, "," or a tab after a spreadsheet saved
// the file), a field in double quotes may hold the separator, line breaks and doubled quotes.
// Every row knows its line, so that messages can name it. The cost is linear in the text's size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct CsvRow {
  long Line = 0;  // the line the row starts on, from 1
  std::vector<std::string> Fields;
};

// The separator of a text whose first line is Line: whichever of ";", "," and tab stands most
// often outside quotes; ";" when none does or on a tie with it, as the exports write it.
char CsvSeparatorOf(std::string_view Line);

// The rows of text split at Separator; blank lines are left out. Throws ImportError for a quoted
// field that is not closed, naming the line where it starts.
std::vector<CsvRow> SplitCsvRows(std::string_view text, char Separator);

}  // namespace vesk
