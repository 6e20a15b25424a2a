#include "import/SiHtmlScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vesk {
namespace {

// Longer than any entity this scanner decodes ("&#1114111;"), so that a stray "&" costs little.
constexpr size_t kMaxEntity = 12;
constexpr size_t kTabWidth = 8;
constexpr size_t kProgressStep = 64 * 1024;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (text.size() - std::min(at, text.size()) < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[at + i]) != prefix[i]) return false;
  }
  return true;
}

// Where prefix (lower case) next begins at or after at, in any case; npos when nowhere.
size_t FindNoCase(std::string_view text, size_t at, std::string_view prefix) {
  for (; at < text.size(); ++at) {
    if (Lower(text[at]) == prefix[0] && StartsWithNoCase(text, at, prefix)) return at;
  }
  return std::string_view::npos;
}

size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A character reference "&#233;" or "&#xE9;"; a number that is no character gives U+FFFD.
std::optional<std::string> NumericEntity(std::string_view name) {
  const bool hex = name.size() > 1 && Lower(name[1]) == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f') {
      digit = static_cast<uint32_t>(Lower(c) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // kMaxEntity keeps the digits few; the cap keeps the value in range all the same.
    value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
  }
  if (value == 0 || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
  std::string out;
  AppendUtf8(out, value);
  return out;
}

// The text of the entity that begins at text[at] ("&"), and its length; nullopt when it is none
// this scanner knows, so that the "&" stays as it stands ("Wood & Heath").
std::optional<std::pair<std::string, size_t>> EntityAt(std::string_view text, size_t at) {
  // Looked for within reach only, so that a text of many "&" costs no more than its length.
  const size_t end = text.substr(0, at + kMaxEntity + 1).find(';', at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(at + 1, end - at - 1);
  std::optional<std::string> decoded;
  if (name.starts_with('#')) {
    decoded = NumericEntity(name);
  } else if (name == "amp") {
    decoded = "&";
  } else if (name == "lt") {
    decoded = "<";
  } else if (name == "gt") {
    decoded = ">";
  } else if (name == "quot") {
    decoded = "\"";
  } else if (name == "apos") {
    decoded = "'";
  } else if (name == "nbsp") {
    decoded = " ";
  }
  if (!decoded) return std::nullopt;
  return std::make_pair(std::move(*decoded), end - at + 1);
}

// Runs of blanks made one space, a run that holds a line break (of a <br>) one line break; the
// ends trimmed.
std::string Collapsed(std::string_view text) {
  std::string out;
  bool blank = false, lineBreak = false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') {
      blank = true;
      lineBreak = lineBreak || c == '\n';
      continue;
    }
    if (blank && !out.empty()) out += lineBreak ? '\n' : ' ';
    blank = lineBreak = false;
    out += c;
  }
  return out;
}

bool IsBlockTag(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {
      "p",  "div", "hr", "li", "ul",    "ol",    "dl",    "dt",         "dd",
      "h1", "h2",  "h3", "h4", "h5",    "h6",    "body",  "center",     "caption",
      "br", "tr",  "td", "th", "thead", "tbody", "table", "blockquote", "address"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

bool IsHeadingTag(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  HtmlPage Run(const std::function<void(size_t)>& progress) {
    size_t reported = 0;
    while (at_ < text_.size()) {
      if (progress && at_ >= reported + kProgressStep) {
        reported = at_;
        progress(at_);
      }
      const char c = text_[at_];
      if (c == '<' && Markup()) continue;
      if (c == '&') {
        if (auto entity = EntityAt(text_, at_)) {
          Put(entity->first);
          at_ += entity->second;
          continue;
        }
      }
      if (c == '\n') {
        ++line_;
        ++at_;
        NewLine();
      } else if (c == '\r') {
        // A carriage return ends a line where no line feed follows it.
        ++at_;
        if (at_ == text_.size() || text_[at_] != '\n') {
          ++line_;
          NewLine();
        }
      } else if (c == '\t') {
        ++at_;
        Put(pre_ > 0 ? std::string(kTabWidth - preColumn_ % kTabWidth, ' ') : " ");
      } else if (c == '\xC2' && at_ + 1 < text_.size() && text_[at_ + 1] == '\xA0') {
        // A no-break space is a blank as any other for the columns and the names.
        at_ += 2;
        Put(" ");
      } else {
        const size_t end = std::min(text_.find_first_of("<&\n\r\t\xC2", at_ + 1), text_.size());
        Put(text_.substr(at_, end - at_));
        at_ = end;
      }
    }
    if (pre_ > 0 && !preLine_.Text.empty()) EndPreLine();
    CloseRow();
    FlushBlock();
    return std::move(page_);
  }

 private:
  // Skips from at_ to just after the first Close, counting lines; to the end when there is none.
  void SkipPast(std::string_view close) {
    size_t end = text_.find(close, at_);
    end = end == std::string_view::npos ? text_.size() : end + close.size();
    line_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                        text_.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    at_ = end;
  }

  // Reads the markup at at_ ("<"); false when the "<" is text ("a < b").
  bool Markup() {
    const size_t next = at_ + 1;
    if (next >= text_.size()) return false;
    if (text_.compare(at_, 4, "<!--") == 0) {
      SkipPast("-->");
      return true;
    }
    if (text_[next] == '!' || text_[next] == '?') {
      SkipPast(">");
      return true;
    }
    const bool closing = text_[next] == '/';
    size_t nameAt = closing ? next + 1 : next;
    if (nameAt >= text_.size() || !IsLetter(text_[nameAt])) return false;
    std::string name;
    for (; nameAt < text_.size() &&
           (IsLetter(text_[nameAt]) || (text_[nameAt] >= '0' && text_[nameAt] <= '9'));
         ++nameAt) {
      if (name.size() < 16) name += Lower(text_[nameAt]);
    }
    at_ = nameAt;
    SkipTagRest();
    if (!closing && (name == "script" || name == "style")) {
      // Their content is no text of the page; their closing tag is read as a tag.
      const size_t end = FindNoCase(text_, at_, "</" + name);
      const size_t stop = end == std::string_view::npos ? text_.size() : end;
      line_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                          text_.begin() + static_cast<std::ptrdiff_t>(stop), '\n');
      at_ = stop;
      return true;
    }
    Tag(name, closing);
    return true;
  }

  // The attributes of a tag up to and past its ">"; a quoted value may hold ">".
  void SkipTagRest() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '>') return;
      if (c == '\n') ++line_;
      if (c != '=') continue;
      while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
      if (at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'')) {
        const char quote = text_[at_++];
        SkipPast(std::string_view(&quote, 1));
      }
    }
  }

  void Tag(const std::string& name, bool closing) {
    if (name == "pre") {
      if (!closing) {
        CloseRow();
        FlushBlock();
        ++pre_;
        skipNewline_ = true;
        preLine_ = {line_, std::string()};
        preColumn_ = 0;
      } else if (pre_ > 0) {
        if (!preLine_.Text.empty()) EndPreLine();
        --pre_;
      }
      return;
    }
    if (pre_ > 0) {
      // Markup inside the block only colours its figures; a <br> breaks its line.
      if (name == "br") EndPreLine();
      return;
    }
    if (name == "title") {
      title_ = !closing;
      return;
    }
    if (IsHeadingTag(name)) {
      if (closing && heading_ && page_.FirstHeading.empty()) {
        page_.FirstHeading = Collapsed(headingText_);
      }
      heading_ = !closing;
      headingText_.clear();
    }
    if (name == "table" || name == "tr") {
      CloseRow();
      FlushBlock();
      if (name == "tr" && !closing) OpenRow();
    } else if (name == "td" || name == "th") {
      if (!closing) {
        FlushBlock();
        if (!rowOpen_) OpenRow();
        CloseCell();
        cellOpen_ = true;
      } else {
        CloseCell();
      }
    } else if (name == "br" && cellOpen_) {
      cell_ += '\n';
    } else if (IsBlockTag(name)) {
      if (cellOpen_) {
        cell_ += ' ';
      } else if (!rowOpen_) {
        FlushBlock();
      }
    }
  }

  void NewLine() {
    if (pre_ == 0) {
      Put(" ");
    } else if (skipNewline_) {
      // A line break just after <pre> is not shown: the block's first line is the next.
      skipNewline_ = false;
      preLine_.Line = line_;
    } else {
      EndPreLine();
    }
  }

  void Put(std::string_view text) {
    if (title_) {
      page_.Title += text;
      return;
    }
    if (heading_) headingText_ += text;
    if (pre_ > 0) {
      preLine_.Text += text;
      preColumn_ += CodePoints(text);
      skipNewline_ = false;
      return;
    }
    const bool blank = std::all_of(text.begin(), text.end(), IsBlank);
    if (rowOpen_) {
      // Text between the cells of a row belongs to a cell of its own.
      if (!cellOpen_) {
        if (blank) return;
        cellOpen_ = true;
      }
      cell_ += text;
      return;
    }
    if (!blank && !blockHasText_) {
      blockHasText_ = true;
      blockLine_ = line_;
    }
    block_ += text;
  }

  void EndPreLine() {
    page_.PreLines.push_back(std::move(preLine_));
    preLine_ = {line_, std::string()};
    preColumn_ = 0;
    skipNewline_ = false;
  }

  void OpenRow() {
    rowOpen_ = true;
    row_ = {line_, {}};
  }

  void CloseCell() {
    if (!cellOpen_) return;
    row_.Cells.push_back(Collapsed(cell_));
    cell_.clear();
    cellOpen_ = false;
  }

  void CloseRow() {
    if (!rowOpen_) return;
    CloseCell();
    rowOpen_ = false;
    const bool text = std::any_of(row_.Cells.begin(), row_.Cells.end(),
                                  [](const std::string& cell) { return !cell.empty(); });
    if (text) page_.Rows.push_back(std::move(row_));
    row_ = HtmlRow();
  }

  void FlushBlock() {
    if (blockHasText_) {
      std::string text = Collapsed(block_);
      if (!text.empty()) page_.Rows.push_back({blockLine_, {std::move(text)}});
    }
    block_.clear();
    blockHasText_ = false;
  }

  std::string_view text_;
  size_t at_ = 0;
  long line_ = 1;
  HtmlPage page_;

  int pre_ = 0;
  bool skipNewline_ = false;
  HtmlLine preLine_;
  size_t preColumn_ = 0;

  bool title_ = false;
  bool heading_ = false;
  std::string headingText_;

  bool rowOpen_ = false;
  bool cellOpen_ = false;
  HtmlRow row_;
  std::string cell_;

  std::string block_;
  bool blockHasText_ = false;
  long blockLine_ = 0;
};

}  // namespace

HtmlPage ScanHtml(std::string_view Text, const std::function<void(size_t)>& Progress) {
  return Scanner(Text).Run(Progress);
}

bool BeginsAsHtml(std::string_view Text) {
  size_t at = Text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (at < Text.size() && IsBlank(Text[at])) ++at;
    if (at + 1 >= Text.size() || Text[at] != '<') return false;
    std::string_view close = ">";
    if (Text.compare(at, 4, "<!--") == 0) {
      close = "-->";
    } else if (Text[at + 1] == '?') {
      close = "?>";
    } else if (Text[at + 1] == '!') {
      const size_t end = Text.find('>', at);
      if (end == std::string_view::npos) return false;
      const std::string_view declaration = Text.substr(at, end - at);
      if (StartsWithNoCase(declaration, 0, "<!doctype")) {
        return FindNoCase(declaration, 0, "html") != std::string_view::npos;
      }
    } else {
      static constexpr std::string_view kFirst[] = {"html", "head", "body", "pre", "table"};
      for (const std::string_view name : kFirst) {
        const size_t after = at + 1 + name.size();
        if (StartsWithNoCase(Text, at + 1, name) &&
            (after >= Text.size() || !IsLetter(Text[after]))) {
          return true;
        }
      }
      return false;
    }
    const size_t end = Text.find(close, at);
    if (end == std::string_view::npos) return false;
    at = end + close.size();
  }
}

}  // namespace vesk
