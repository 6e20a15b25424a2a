/*
 * Builds pieces of HTML as strings: escaped text is appended to a buffer the caller owns, links
 * and reload snippets are returned whole. The functions share no state, and both reload forms are
 * empty for the same intervals, so a page can insert them without a test of its own.
 */
#include "tools/exporthtml/HtmlText.h"

namespace vesk {

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

std::string PageLink(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link = "./";
  for (const char c : fileName) {
    // Unsigned, because a negative char would index before the start of kHex. Byte 0xC3 gives 12
    // and 3, so "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

std::string ReloadScript(int32_t Seconds) {
  if (Seconds <= 0) return std::string();
  // Widened before the multiplication: from 2147484 seconds on, the milliseconds no longer fit
  // int32_t.
  return "setTimeout(function(){location.reload();}," + std::to_string(int64_t{Seconds} * 1000) +
         ");";
}

std::string ReloadWithoutScript(int32_t Seconds) {
  if (Seconds <= 0) return std::string();
  return "<noscript><meta http-equiv=\"refresh\" content=\"" + std::to_string(Seconds) +
         "\"></noscript>\n";
}

}  // namespace vesk
