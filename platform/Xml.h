// A small layer over libxml2 for the lap data file and the analysis documents: move-only owners of
// documents, read-only views of parsed nodes, and a builder for new documents.
//
// Documents come from strangers, so parsing never touches the network, never loads an external DTD
// or entity, and refuses entity expansion beyond a budget for each attribute value and one for the
// whole document; a document with an internal DTD subset is validated against it. Files are read
// as the parser asks for them (regular files only, see AtomicFile.h). No parser message reaches
// the error stream. Whitespace-only text between elements is dropped. Output is UTF-8.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileHandle.h"
#include "text/Fault.h"

namespace vesk {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// A view of one node of a parsed document; valid while its document lives.
class XmlNode {
 public:
  explicit XmlNode(const xmlNode* node) : node_(node) {}

  bool IsElement() const { return node_->type == XML_ELEMENT_NODE; }
  // The local name of an element (a namespace prefix is not part of it).
  std::string_view LocalName() const;
  // The namespace URI of an element; empty when it has none.
  std::string_view NamespaceUri() const;
  // The line of the node in its document, for messages.
  long Line() const { return xmlGetLineNo(node_); }
  // What kind of node a non-element is, for messages: "comment", "text", ...
  const char* KindName() const;

  // The attributes in document order, with entity references expanded.
  std::vector<std::pair<std::string_view, std::string>> Attributes() const;
  // The value of the attribute with this local name, or nullopt-like false.
  bool Attribute(std::string_view localName, std::string& value) const;

  // The text content of an element (its text and CDATA children, entity references expanded);
  // child elements and comments are passed over.
  std::string Text() const;

  // Child nodes in document order, whitespace-only text left out.
  std::vector<XmlNode> Children() const;

 private:
  const xmlNode* node_;
};

// A parsed document, or the reason it could not be parsed.
struct XmlParseResult {
  XmlDocPtr document;
  Fault error;  // the problem and, where the parser gives one, its line
  // What entity references may still add to the document's attribute values, all together; the
  // document refers to it while it lives. Hand the document on only with _private cleared.
  std::unique_ptr<size_t> expansionBudget;

  explicit operator bool() const { return document != nullptr; }
  XmlNode Root() const { return XmlNode(xmlDocGetRootElement(document.get())); }
};

XmlParseResult ParseXmlFile(const std::string& path);
// Parses the regular file open as file (see OpenFileForReading) from its current offset; path names
// it in messages.
XmlParseResult ParseXmlFile(const std::string& path, const FileHandle& file);
XmlParseResult ParseXmlText(std::string_view text);

// text as XML can carry it: bytes that are no UTF-8 become U+FFFD, and the characters XML 1.0 does
// not allow (control characters but tab, line feed and carriage return; U+FFFE, U+FFFF) are left
// out.
std::string XmlSafeText(std::string_view text);

// A whole document as UTF-8 text with its XML declaration. Throws std::bad_alloc when libxml2
// cannot allocate.
std::string XmlDocumentText(const xmlDoc* document);

// A message callback of libxml2 and libxslt: appends the formatted message to the std::string that
// context points to (up to a few kilobytes).
void CollectXmlMessage(void* context, const char* format, ...);

// While it lives, the messages libxml2 raises on this thread without a parser context (conversion
// errors of an input's encoding, say), which would go to the error stream, are appended to
// messages instead; the handlers before it are restored when it ends. libxml2 keeps these handlers
// per thread.
class ScopedXmlMessageCollector {
 public:
  explicit ScopedXmlMessageCollector(std::string* messages);
  ~ScopedXmlMessageCollector();
  ScopedXmlMessageCollector(const ScopedXmlMessageCollector&) = delete;
  ScopedXmlMessageCollector& operator=(const ScopedXmlMessageCollector&) = delete;

 private:
  xmlGenericErrorFunc generic_;
  void* genericContext_;
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
};

// Builds a new document element by element. Attribute values go through XmlSafeText.
class XmlBuilder {
 public:
  // A document whose root element is rootName. Throws std::bad_alloc when libxml2 cannot allocate.
  explicit XmlBuilder(std::string_view rootName);

  xmlNode* Root() const { return root_; }
  xmlNode* AppendElement(xmlNode* parent, std::string_view name);
  void SetAttribute(xmlNode* element, std::string_view name, std::string_view value);

  // The document as UTF-8 text with its XML declaration.
  std::string ToText() const;
  xmlDoc* Document() const { return document_.get(); }
  XmlDocPtr Release() { return std::move(document_); }

 private:
  XmlDocPtr document_;
  xmlNode* root_ = nullptr;
};

// Writes a document straight into text, element by element, for documents that are only saved: far
// cheaper than building a tree first. Elements without children close as <name/>. Attribute values
// go through XmlSafeText and are escaped; names are written as given.
class XmlTextWriter {
 public:
  // Starts with the XML declaration (version 1.0, UTF-8).
  XmlTextWriter();

  void StartElement(std::string_view name);
  void Attribute(std::string_view name, std::string_view value);
  // Text content of the element open last, escaped like attribute values.
  void Text(std::string_view value);
  void EndElement();

  // The text so far, every open element closed.
  std::string Finish();

 private:
  void CloseStartTag();
  void AppendEscaped(std::string_view value, bool inAttribute);

  std::string text_;
  std::vector<std::string> open_;
  bool startTagOpen_ = false;
};

}  // namespace vesk
