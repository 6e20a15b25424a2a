// An HTML page read the way the split lists of SportIdent's software lay out their figures: the
// lines of its <pre> blocks as a browser shows them (tags left out, entities decoded, tabs
// expanded), so that columns count characters as the writer counted them, and its table rows and
// blocks of text outside tables as rows of cells. Any text is taken, what is no markup being text,
// in one pass; nothing in it can fail.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// One line of a <pre> block as shown; Line is the line of the file where it begins.
struct HtmlLine {
  long Line = 0;
  std::string Text;
};

// A table row (a cell per <td> or <th>) or a block of text outside tables (one cell). Blanks are
// collapsed and trimmed; a <br> in a cell stays a line break. Rows without any text are left out.
struct HtmlRow {
  long Line = 0;
  std::vector<std::string> Cells;
};

struct HtmlPage {
  std::string Title;         // of <title>
  std::string FirstHeading;  // of the first <h1> to <h6>
  std::vector<HtmlLine> PreLines;
  std::vector<HtmlRow> Rows;
};

// The page of Text (UTF-8). Progress, when given, hears how many bytes are scanned now and then.
HtmlPage ScanHtml(std::string_view Text, const std::function<void(size_t Done)>& Progress);

// True when Text begins as an HTML page: after a byte order mark, blanks, comments and an XML
// declaration, a document type of HTML or a first element <html>, <head>, <body>, <pre> or <table>.
bool BeginsAsHtml(std::string_view Text);

}  // namespace vesk
