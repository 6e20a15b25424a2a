/*
 * Feeds an open file to libxml2 piece by piece and turns what goes wrong into a Fault.
 * ReadXmlFileInput can only return -1 to the parser, so it leaves the reason in the XmlFileInput,
 * where Failure finds it after the parse. The other functions word a parser's error and decode
 * character references.
 */
#include "platform/XmlInput.h"

#include <libxml/parserInternals.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/AtomicFile.h"

namespace vesk {

// StreamXmlFile lets a fault from here replace the parser's own error, since the parser sees only
// a failed read.
std::optional<Fault> XmlFileInput::Failure(const std::string& path) const {
  if (tooLarge) return Fault::OfAction("cannot read", path, "the file is larger than 2 GiB");
  if (readError != 0) return Fault::OfAction("cannot read", path, std::strerror(readError));
  if (bound.Refused()) return bound.Refusal();
  return std::nullopt;
}

int ReadXmlFileInput(void* context, char* buffer, int length) {
  auto* input = static_cast<XmlFileInput*>(context);
  if (input->bound.Refused()) return -1;
  for (;;) {
    const ssize_t n = ::read(input->fd, buffer, static_cast<size_t>(length));
    // A signal that arrives before any data is no failure, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      input->readError = errno;
      return -1;
    }
    input->bytesRead += n;
    if (input->bytesRead > kMaxReadFileBytes) {
      input->tooLarge = true;
      return -1;
    }
    // The piece that breaks a bound is never handed on, so the parser never holds such an element.
    if (!input->bound.Scan(std::string_view(buffer, static_cast<size_t>(n)))) return -1;
    // At the end of the file n is 0, which libxml2 takes as the end of the input.
    return static_cast<int>(n);
  }
}

void IgnoreStructuredXmlError(void* /*context*/, xmlError* /*error*/) {}

std::string TrimTrailingNewlines(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

Fault DescribeXmlError(const xmlError* error, const std::string& fallback) {
  if (error == nullptr || error->message == nullptr) return Fault::Of(fallback);
  // The parser keeps the column of the fault in int2.
  return Fault::AtLine(error->line > 0 ? error->line : 0, TrimTrailingNewlines(error->message),
                       error->line > 0 ? std::max(error->int2, 0) : 0);
}

void AppendCharacterReference(const std::string& name, std::string& out) {
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  // "#x41" skips two characters and reads base 16, "#65" skips one and reads base 10: both give
  // 65. Without digits strtoul gives 0, and on overflow its largest value, so the check below
  // refuses both.
  const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    throw FaultError(Fault::Of("bad character reference &" + name + ";"));
  }
  xmlChar buffer[8] = {};
  const int length = xmlCopyCharMultiByte(buffer, static_cast<int>(code));
  out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length > 0 ? length : 0));
}

}  // namespace vesk
