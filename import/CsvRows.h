// The rows of a semicolon-separated text as OE/OS write them: fields split at ";", a field in
// double quotes may hold ";", line breaks and doubled quotes. Every row knows its line, so that
// messages can name it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct CsvRow {
  long Line = 0;  // the line the row starts on, from 1
  std::vector<std::string> Fields;
};

// The rows of text; blank lines are left out. Throws ImportError for a quoted field that is not
// closed, naming the line where it starts.
std::vector<CsvRow> SplitCsvRows(std::string_view text);

}  // namespace vesk
