// What the readers of documents from strangers share, whether they build a tree (Xml.h) or read a
// stream of events (XmlStream.h): the parser's options, the input read from an open file, the
// text of a parser's error and the decoding of character references.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/XmlAttributeBound.h"
#include "text/Fault.h"

namespace vesk {

// Options for documents from strangers: no network, no external DTD, no entity substitution by the
// parser (references are expanded by our own code, under a budget), no parser messages on stderr.
inline constexpr int kXmlParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct XmlParserContextFree {
  void operator()(xmlParserCtxt* ctxt) const noexcept { xmlFreeParserCtxt(ctxt); }
};
using XmlParserContextPtr = std::unique_ptr<xmlParserCtxt, XmlParserContextFree>;

// The parser's input from an open file, read as the parser asks for it, so that a document that
// fails early (a value beyond the parser's limits, say) is never read whole. The reads stop with an
// error beyond kMaxReadFileBytes, and before the parser sees an element beyond the bounds of
// XmlAttributeBound.h.
struct XmlFileInput {
  int fd;
  int64_t bytesRead = 0;
  int readError = 0;
  bool tooLarge = false;
  XmlAttributeBound bound{};

  // Why the reads stopped: a fault of the file, naming path, or of the document, at its line;
  // none when every read succeeded.
  std::optional<Fault> Failure(const std::string& path) const;
};

// The read callback of libxml2's input for an XmlFileInput.
int ReadXmlFileInput(void* context, char* buffer, int length);

// Errors that carry a parser context reach it here rather than any handler of the host.
void IgnoreStructuredXmlError(void* context, xmlError* error);

// A parser's error at its line and column; fallback when the parser gave none.
Fault DescribeXmlError(const xmlError* error, const std::string& fallback);

std::string TrimTrailingNewlines(std::string text);

// Appends the character of a character reference ("#65" or "#x41", the text between "&" and ";")
// as UTF-8; throws FaultError for a code that is no character.
void AppendCharacterReference(const std::string& name, std::string& out);

}  // namespace vesk
