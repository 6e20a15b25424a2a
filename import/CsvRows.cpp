#include "import/CsvRows.h"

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
  if (commas > semicolons && commas >= tabs) return ',';
  if (tabs > semicolons && tabs > commas) return '\t';
  return ';';
}

std::vector<CsvRow> SplitCsvRows(std::string_view text, char Separator) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  // Only blanks in the field so far: a quote there opens a quoted field.
  bool fieldBlank = true;
  long line = 1;
  row.Line = 1;
  bool rowHasText = false;
  const auto endField = [&] {
    row.Fields.push_back(std::move(field));
    field.clear();
    fieldBlank = true;
  };
  const auto endRow = [&] {
    endField();
    if (rowHasText) rows.push_back(std::move(row));
    row = CsvRow();
    rowHasText = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == Separator) {
      endField();
      rowHasText = true;
    } else if (c == '"' && fieldBlank) {
      // A quoted field: everything up to the closing quote, "" standing for one quote.
      const long opened = line;
      field.clear();
      fieldBlank = false;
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
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      row.Line = ++line;
    } else {
      if (c != ' ' && c != '\t') {
        rowHasText = true;
        fieldBlank = false;
      }
      field += c;
    }
  }
  endRow();
  return rows;
}

}  // namespace vesk
