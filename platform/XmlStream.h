// Reading a document from a stranger as a stream of events, element by element, without its tree:
// memory stays near the size of the parser's buffers however large the document is.
//
// The safety rules are those of Xml.h: no network, no external DTD or entity, regular files only,
// reads as the parser asks (a value beyond the parser's limits stops the read early), no parser
// message on the error stream. A document type declaration with an internal subset or an external
// identifier is the one exception to streaming: validating against the subset or expanding its
// entities under the expansion budgets needs the tree, so such a document is parsed whole by
// ParseXmlFile or ParseXmlText (validated against its internal subset) and its tree is then handed
// on as the same events. A declaration that only names the root element ("<!DOCTYPE tolvaro>")
// declares nothing and keeps the stream.
//
// Events come while the document is parsed, before it is known to be well formed: a handler
// collects what it needs and acts on it only once the stream has ended with success.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "text/Fault.h"

namespace vesk {

// One attribute of a start tag: its local name (a namespace prefix is not part of it) and its
// value with character and entity references expanded.
struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

// The start tag of an element, valid only while its event is handled.
class XmlStartTag {
 public:
  virtual std::string_view LocalName() const = 0;
  // The line of the element in its document, for messages.
  virtual long Line() const = 0;
  // The attributes in document order, with references expanded. Throws FaultError at the line
  // when a reference cannot be expanded (unknown, external, beyond the budgets).
  virtual std::span<const XmlAttribute> Attributes() const = 0;
  // The value of the first attribute with this local name, expanded; false when there is none.
  // Throws as Attributes does, for that attribute only.
  virtual bool Attribute(std::string_view localName, std::string& value) const = 0;

 protected:
  ~XmlStartTag() = default;
};

// What a document's root element holds, in document order.
class XmlEventHandler {
 public:
  virtual void StartElement(const XmlStartTag& tag) = 0;
  virtual void EndElement() = 0;
  // A child node that is no element, inside the root element: text that is not only whitespace
  // (adjacent text is one node), a comment, a CDATA section, a processing instruction or an entity
  // reference. kind names it for messages ("comment", "text", ...), line is its line.
  virtual void OtherNode(const char* kind, long line) = 0;
  // The content of text and CDATA sections inside the root element, in pieces, references
  // expanded, whitespace between elements included; it comes beside OtherNode, for handlers that
  // read texts.
  virtual void Characters(std::string_view text) { (void)text; }

 protected:
  ~XmlEventHandler() = default;
};

// Streams the file at path, or the document text, to handler. False when the document cannot be
// read, is not well formed, has no root element or does not match its internal DTD subset; error
// then holds the problem and, where the parser gives one, its line. What the handler throws ends
// the read and is thrown on. Progress, when given, hears how much of the document was read, in
// percent, each time the figure changes (the tree of a document with a document type declaration
// tells none).
bool StreamXmlFile(const std::string& path, XmlEventHandler& handler, Fault& error,
                   const std::function<void(int32_t)>& Progress = {});
bool StreamXmlText(std::string_view text, XmlEventHandler& handler, Fault& error,
                   const std::function<void(int32_t)>& Progress = {});

}  // namespace vesk
