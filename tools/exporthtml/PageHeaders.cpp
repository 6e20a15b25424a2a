/*
 * Turns file names and file states into response header values, and reads the request values that
 * decide between a full answer, a gzipped one and none. The functions keep no state, but they
 * depend on each other's formats: IsCompressible takes the strings ContentTypeOf returns, and
 * MatchesEntityTag expects a tag with its quotes, as EntityTagOf writes it. The coding has to be
 * chosen before the tag is made, since the tag differs with it.
 */
#include "tools/exporthtml/PageHeaders.h"

#include <array>
#include <cstdio>
#include <utility>

#include "text/AsciiText.h"

namespace vesk {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether the parameters of one coding of Accept-Encoding (";q=0.5") leave it a weight above 0. A
// weight is "0" to "1" with up to three decimals, so it is 0 exactly when it has no digit but 0;
// read so, it needs no number parsing, which would depend on the locale.
bool HasWeight(std::string_view parameters) {
  while (!parameters.empty()) {
    // Parameters other than q are passed over, and so is an empty "q=". When no weight is found
    // the coding counts as accepted, as it does without parameters. "q=0.000" gives false, "q=0.5"
    // true.
    const size_t semicolon = parameters.find(';');
    const std::string_view parameter = Trimmed(parameters.substr(0, semicolon));
    if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
        parameter[1] == '=') {
      return parameter.find_first_of("123456789", 2) != std::string_view::npos;
    }
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return true;
}

}  // namespace

std::string ContentTypeOf(std::string_view FileName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypes = {{
      {".htm", "text/html; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".xml", "application/xml"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  const size_t dot = FileName.rfind('.');
  const size_t slash = FileName.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension. With several
  // dots the last one counts, so "a.b.HTM" is looked up as ".htm".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string extension = LowerAscii(FileName.substr(dot));
    for (const auto& [known, type] : kTypes) {
      if (extension == known) return std::string(type);
    }
  }
  return "application/octet-stream";
}

bool IsCompressible(std::string_view ContentType) {
  // Compared by prefix, because the text types carry a charset after the name.
  return ContentType.starts_with("text/") || ContentType.starts_with("application/xml") ||
         ContentType.starts_with("application/json") || ContentType.starts_with("image/svg+xml");
}

bool AcceptsGzip(std::string_view AcceptEncoding) {
  // -1: not named; 0: refused; 1: taken.
  int gzip = -1;
  int any = -1;
  while (!AcceptEncoding.empty()) {
    const size_t comma = AcceptEncoding.find(',');
    const std::string_view item = AcceptEncoding.substr(0, comma);
    const size_t semicolon = item.find(';');
    const std::string coding = LowerAscii(Trimmed(item.substr(0, semicolon)));
    const int weight = semicolon == std::string_view::npos || HasWeight(item.substr(semicolon + 1));
    if (coding == "gzip" || coding == "x-gzip") {
      // When a coding is named twice, the later weight replaces the earlier one.
      gzip = weight;
    } else if (coding == "*") {
      any = weight;
    }
    if (comma == std::string_view::npos) break;
    AcceptEncoding.remove_prefix(comma + 1);
  }
  // The coding's own entry overrides the wildcard wherever it stands: "gzip;q=0, *" leaves gzip 0
  // and any 1, and is refused, while "br, *;q=0.5" leaves gzip -1 and any 1, and is accepted. An
  // empty value leaves both at -1 and is refused.
  return gzip >= 0 ? gzip > 0 : any > 0;
}

std::string EntityTagOf(const struct stat& File, bool Gzip) {
  const long long nanoseconds =
      static_cast<long long>(File.st_mtim.tv_sec) * 1000000000LL + File.st_mtim.tv_nsec;
  // Room for the longest tag: three numbers of 16 hex digits, two dashes, two quotes, "-gz" and
  // the final NUL take 56 bytes.
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx-%llx%s\"",
                static_cast<unsigned long long>(File.st_ino),
                static_cast<unsigned long long>(File.st_size),
                static_cast<unsigned long long>(nanoseconds), Gzip ? "-gz" : "");
  return tag;
}

bool MatchesEntityTag(std::string_view IfNoneMatch, std::string_view Tag) {
  if (Trimmed(IfNoneMatch) == "*") return true;
  size_t i = 0;
  while (i < IfNoneMatch.size()) {
    // Read from quote to quote instead of split at commas, as a comma may stand inside a tag. An
    // opening quote without its partner ends the search.
    const size_t open = IfNoneMatch.find('"', i);
    if (open == std::string_view::npos) break;
    const size_t close = IfNoneMatch.find('"', open + 1);
    if (close == std::string_view::npos) break;
    // A weak tag ("W/" before the quotes) is compared by its quoted part alone.
    if (IfNoneMatch.substr(open, close - open + 1) == Tag) return true;
    // Continues behind the closing quote, which would otherwise be taken for the opening one of
    // the next tag.
    i = close + 1;
  }
  return false;
}

}  // namespace vesk
