#include "import/CsvRows.h"

#include "import/ImportedEvent.h"

namespace vesk {

std::vector<CsvRow> SplitCsvRows(std::string_view text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  long line = 1;
  row.Line = 1;
  bool rowHasText = false;
  const auto endRow = [&] {
    row.Fields.push_back(std::move(field));
    field.clear();
    if (rowHasText) rows.push_back(std::move(row));
    row = CsvRow();
    rowHasText = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && field.find_first_not_of(' ') == std::string::npos) {
      // A quoted field: everything up to the closing quote, "" standing for one quote.
      const long opened = line;
      field.clear();
      for (++i;; ++i) {
        if (i >= text.size()) {
          throw ImportError("line " + std::to_string(opened) + ": a quoted field is not closed");
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            break;
          }
        } else {
          if (text[i] == '\n') ++line;
          field += text[i];
        }
      }
      rowHasText = true;
    } else if (c == ';') {
      row.Fields.push_back(std::move(field));
      field.clear();
      rowHasText = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      row.Line = ++line;
    } else {
      if (c != ' ' && c != '\t') rowHasText = true;
      field += c;
    }
  }
  endRow();
  return rows;
}

}  // namespace vesk
