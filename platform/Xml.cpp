/*
 * Reads XML through libxml2 and writes it either as a libxml2 tree or directly as text. Both ways
 * of parsing collect messages while the parser runs and end in Finish, which checks the result and
 * ties an expansion budget to the document. Entity references left in the tree are expanded only
 * when an attribute value or element text is asked for. Those expansions all draw on the
 * document's one budget, so reading a node can change shared state and can throw FaultError.
 * XmlTextWriter needs its calls in document order, because it appends to its text at once.
 */
#include "platform/Xml.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/AtomicFile.h"
#include "platform/FileHandle.h"
#include "platform/XmlAttributeBound.h"
#include "platform/XmlInput.h"
#include "text/Utf16.h"

namespace vesk {
namespace {

// The most text that entity references may add to one attribute value, and to a whole document:
// a few megabytes and twice the document's own size. Every reference costs its own length too, so
// that chains of references to empty entities are bounded as well.
constexpr size_t kAttributeExpansionBudget = 1 << 20;
constexpr size_t kDocumentExpansionBase = 4 << 20;
// A document of 1 MiB may thus grow by 4 MiB + 2 * 1 MiB = 6 MiB in all.
constexpr size_t kDocumentExpansionFactor = 2;
constexpr int kMaxEntityDepth = 16;

// What a reference that goes beyond a budget is told by.
constexpr std::string_view kExpansionLimit = "entity expansion exceeds its limit";

void Charge(size_t& budget, size_t amount) {
  // Compared before the subtraction, because an unsigned budget would wrap round to a huge one. On
  // a throw the budget keeps what was left.
  if (amount > budget) throw FaultError(Fault::Of(std::string(kExpansionLimit)));
  budget -= amount;
}

struct ValidContextFree {
  void operator()(xmlValidCtxt* ctxt) const noexcept { xmlFreeValidCtxt(ctxt); }
};

// Validates against the internal DTD subset only; an external subset is never fetched.
bool ValidateInternalSubset(xmlDoc* doc, Fault& fault) {
  // A document type that only names an external DTD declares nothing here to validate against.
  if (doc->intSubset == nullptr || doc->intSubset->children == nullptr) return true;
  std::unique_ptr<xmlValidCtxt, ValidContextFree> validator(xmlNewValidCtxt());
  if (!validator) throw std::bad_alloc();
  std::string messages;
  // CollectXmlMessage casts its context back to a std::string, so userData has to point to one
  // that lives through the validation.
  validator->userData = &messages;
  validator->error = CollectXmlMessage;
  validator->warning = nullptr;
  if (xmlValidateDtd(validator.get(), doc, doc->intSubset) == 1) return true;
  fault = Fault::Of("the document does not match its document type declaration");
  if (!messages.empty())
    fault.Message += ": " + TrimTrailingNewlines(messages.substr(0, messages.find('\n')));
  return false;
}

XmlParserContextPtr NewParserContext() {
  XmlParserContextPtr ctxt(xmlNewParserCtxt());
  if (!ctxt) throw std::bad_alloc();
  // With serror set, libxml2 passes a parser error to it instead of the generic handler. The error
  // is still recorded in ctxt->lastError, from which Finish describes it.
  ctxt->sax->serror = IgnoreStructuredXmlError;
  return ctxt;
}

XmlParseResult Finish(xmlParserCtxt* ctxt, xmlDoc* parsed, const char* what, size_t inputSize,
                      const std::string& messages) {
  XmlParseResult result;
  // Takes ownership before the first check, so that the early returns below free the tree.
  XmlDocPtr doc(parsed);
  if (!doc || !ctxt->wellFormed) {
    const std::string fallback = messages.empty() ? std::string(what) : messages;
    result.error = DescribeXmlError(&ctxt->lastError, TrimTrailingNewlines(fallback));
    return result;
  }
  if (xmlDocGetRootElement(doc.get()) == nullptr) {
    result.error = Fault::Of("the document has no root element");
    return result;
  }
  if (!ValidateInternalSubset(doc.get(), result.error)) return result;
  result.expansionBudget =
      std::make_unique<size_t>(kDocumentExpansionBase + kDocumentExpansionFactor * inputSize);
  // The counter lives on the heap, so this pointer stays valid when the result is moved. Whoever
  // takes the document out of the result must keep expansionBudget for as long as nodes are read,
  // since ExpandedText writes through the pointer.
  doc->_private = result.expansionBudget.get();
  result.document = std::move(doc);
  return result;
}

// The replacement text of an internal entity, with its own references expanded.
void ExpandEntityText(const xmlDoc* doc, const xmlChar* text, std::string& out, size_t& budget,
                      int depth) {
  // Ends the recursion for entities that refer to themselves, directly or in a ring. Expand starts
  // at depth 0 and enters here at 1, so sixteen levels pass and the seventeenth throws.
  if (depth > kMaxEntityDepth) throw FaultError(Fault::Of("entity references nest too deeply"));
  const char* p = reinterpret_cast<const char*>(text);
  while (*p != '\0') {
    const char* amp = std::strchr(p, '&');
    const char* semi = amp ? std::strchr(amp, ';') : nullptr;
    // Without an "&" and a later ";" the rest is plain text, and the loop ends once it is copied.
    const size_t plain = amp && semi ? static_cast<size_t>(amp - p) : std::strlen(p);
    Charge(budget, plain);
    out.append(p, plain);
    if (!(amp && semi)) break;
    const std::string name(amp + 1, semi);
    // The 2 stands for "&" and ";". The text "a&bc;" costs 1 for the "a" and 4 for the reference,
    // and then whatever the text of bc costs in the recursive call.
    Charge(budget, name.size() + 2);
    if (!name.empty() && name[0] == '#') {
      AppendCharacterReference(name, out);
      p = semi + 1;
      continue;
    }
    xmlEntity* entity =
        xmlGetDocEntity(const_cast<xmlDoc*>(doc), reinterpret_cast<const xmlChar*>(name.c_str()));
    if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content) {
      ExpandEntityText(doc, entity->content, out, budget, depth + 1);
    } else if (entity == nullptr || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
      const xmlChar* predefined = entity ? entity->content : nullptr;
      if (predefined == nullptr) throw FaultError(Fault::Of("unknown entity &" + name + ";"));
      // The text of a predefined entity is appended without another pass: the "&" that "&amp;"
      // stands for must not be taken for the start of a new reference.
      Charge(budget, static_cast<size_t>(xmlStrlen(predefined)));
      out += reinterpret_cast<const char*>(predefined);
    } else {
      throw FaultError(Fault::Of("external entity &" + name + "; is not read"));
    }
    p = semi + 1;
  }
}

void Expand(const xmlDoc* doc, const xmlNode* list, std::string& out, size_t& budget, int depth) {
  // Looks at the siblings only and passes over child elements and comments, so the content of
  // <a>x<b>y</b>z</a> gives "xz".
  for (const xmlNode* n = list; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      // Not charged, as this text is already part of the document's own size; only references use
      // up the budget.
      if (n->content != nullptr) out += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ENTITY_REF_NODE) {
      xmlEntity* entity = xmlGetDocEntity(const_cast<xmlDoc*>(doc), n->name);
      if (entity == nullptr || entity->content == nullptr) {
        throw FaultError(Fault::Of(std::string("unknown entity &") +
                                   reinterpret_cast<const char*>(n->name) + ";"));
      }
      if (entity->etype != XML_INTERNAL_GENERAL_ENTITY &&
          entity->etype != XML_INTERNAL_PREDEFINED_ENTITY) {
        throw FaultError(Fault::Of(std::string("external entity &") +
                                   reinterpret_cast<const char*>(n->name) + "; is not read"));
      }
      Charge(budget, static_cast<size_t>(xmlStrlen(n->name)) + 2);
      ExpandEntityText(doc, entity->content, out, budget, depth + 1);
    }
  }
}

// The text of a list of sibling nodes (an attribute's value, an element's content) with its entity
// references expanded under the budgets; what names the owner in messages.
std::string ExpandedText(const xmlDoc* doc, const xmlNode* first, const xmlNode* owner,
                         const std::string& what) {
  if (first == nullptr) return std::string();
  // The common case of a single text node holds no references, so it is returned without touching
  // a budget.
  if (first->next == nullptr && first->type == XML_TEXT_NODE && first->content != nullptr) {
    return reinterpret_cast<const char*>(first->content);
  }
  std::string value;
  // A document from our parser carries what its entity references may still add, in _private.
  auto* documentBudget = doc ? static_cast<size_t*>(doc->_private) : nullptr;
  // Picks the smaller of the two limits and remembers which one it was, for the message. With
  // 300000 bytes left for the document, 300000 applies; with 5000000 left, the attribute limit of
  // 1048576 does.
  const bool documentLimits = documentBudget && *documentBudget < kAttributeExpansionBudget;
  size_t budget = documentLimits ? *documentBudget : kAttributeExpansionBudget;
  const size_t start = budget;
  try {
    Expand(doc, first, value, budget, 0);
  } catch (const FaultError& e) {
    const bool spent = documentLimits && e.What().Message == kExpansionLimit;
    // Thrown anew to add the owner's line number and name, which Expand does not know.
    throw FaultError(
        xmlGetLineNo(owner),
        what + ": " +
            (spent ? "entity references expand the document beyond its limit" : e.What().Message));
  }
  // Takes off what this text used. start was never more than the document's budget, so the result
  // cannot wrap below zero.
  if (documentBudget) *documentBudget -= start - budget;
  return value;
}

std::string AttributeValue(const xmlAttr* attr) {
  // The parent element serves as the owner because libxml2 keeps line numbers on nodes, not on
  // attributes.
  return ExpandedText(attr->doc, attr->children, attr->parent,
                      std::string("attribute ") + reinterpret_cast<const char*>(attr->name));
}

bool IsWhitespaceText(const xmlNode* node) {
  if (node->type != XML_TEXT_NODE) return false;
  // Missing or empty content counts as whitespace too. CDATA sections were ruled out above, so
  // Children keeps them even when they are blank.
  for (const xmlChar* p = node->content; p && *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
  }
  return true;
}

// A string_view need not end in a NUL, which libxml2 expects, hence the copy. The pointer is valid
// only while holder lives unchanged, so two arguments of one call need two holders.
const xmlChar* Chars(std::string_view text, std::string& holder) {
  holder.assign(text);
  return reinterpret_cast<const xmlChar*>(holder.c_str());
}

}  // namespace

namespace {

// Plain ASCII without control characters: text XML carries as it stands.
bool IsPlainXmlText(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')) return false;
  }
  return true;
}

}  // namespace

// Diverts libxml2's generic messages into the string and remembers the handlers found, which the
// destructor puts back. Nested collectors must therefore end in reverse order, and the string must
// outlive the collector.
ScopedXmlMessageCollector::ScopedXmlMessageCollector(std::string* messages)
    : generic_(xmlGenericError),
      genericContext_(xmlGenericErrorContext),
      structured_(xmlStructuredError),
      structuredContext_(xmlStructuredErrorContext) {
  xmlSetGenericErrorFunc(messages, CollectXmlMessage);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

ScopedXmlMessageCollector::~ScopedXmlMessageCollector() {
  xmlSetGenericErrorFunc(genericContext_, generic_);
  xmlSetStructuredErrorFunc(structuredContext_, structured_);
}

std::string XmlSafeText(std::string_view text) {
  if (IsPlainXmlText(text)) return std::string(text);
  std::u16string units = ToUtf16(text);
  // XML 1.0 allows neither these control characters nor U+FFFE and U+FFFF. They are removed in
  // UTF-16, where each is a single unit; "a", U+0001, "b" becomes "ab".
  std::erase_if(units, [](char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
  });
  return ToUtf8(units);
}

void CollectXmlMessage(void* context, const char* format, ...) {
  auto* messages = static_cast<std::string*>(context);
  // Tested before appending: one call adds at most 1023 characters, so the text ends at 4096 +
  // 1023 = 5119 or fewer.
  if (messages->size() > 4096) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *messages += buffer;
}

// The view points into the tree and is valid only as long as the document.
std::string_view XmlNode::LocalName() const {
  return node_->name ? reinterpret_cast<const char*>(node_->name) : std::string_view();
}

const char* XmlNode::KindName() const {
  switch (node_->type) {
    case XML_ELEMENT_NODE:
      return "element";
    case XML_TEXT_NODE:
      return "text";
    case XML_CDATA_SECTION_NODE:
      return "CDATA section";
    case XML_ENTITY_REF_NODE:
      return "entity reference";
    case XML_PI_NODE:
      return "processing instruction";
    case XML_COMMENT_NODE:
      return "comment";
    default:
      return "node";
  }
}

// The names are views into the tree, the values are copies. Each call expands the values again and
// spends budget again where they hold references.
std::vector<std::pair<std::string_view, std::string>> XmlNode::Attributes() const {
  std::vector<std::pair<std::string_view, std::string>> out;
  if (!IsElement()) return out;
  for (const xmlAttr* a = node_->properties; a != nullptr; a = a->next) {
    out.emplace_back(reinterpret_cast<const char*>(a->name), AttributeValue(a));
  }
  return out;
}

bool XmlNode::Attribute(std::string_view localName, std::string& value) const {
  if (!IsElement()) return false;
  for (const xmlAttr* a = node_->properties; a != nullptr; a = a->next) {
    // The name is compared without its prefix, so of two attributes that differ only in namespace
    // the first in document order is returned.
    if (localName == reinterpret_cast<const char*>(a->name)) {
      value = AttributeValue(a);
      return true;
    }
  }
  return false;
}

std::string_view XmlNode::NamespaceUri() const {
  if (node_->ns == nullptr || node_->ns->href == nullptr) return std::string_view();
  return reinterpret_cast<const char*>(node_->ns->href);
}

std::string XmlNode::Text() const {
  if (!IsElement()) return std::string();
  return ExpandedText(node_->doc, node_->children, node_, "element " + std::string(LocalName()));
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> out;
  for (const xmlNode* c = node_->children; c != nullptr; c = c->next) {
    // Drops the blank text that indentation leaves between elements. Comments and processing
    // instructions stay in the list, so a caller looking for elements has to check the kind.
    if (!IsWhitespaceText(c)) out.emplace_back(c);
  }
  return out;
}

XmlParseResult ParseXmlFile(const std::string& path) {
  // The file is opened here rather than by the parser, so that a missing file, a folder or a
  // device is reported plainly and the parser never opens anything itself.
  XmlParseResult result;
  FileHandle file;
  int64_t size = 0;
  if (!OpenFileForReading(path, file, size, result.error)) return result;
  return ParseXmlFile(path, file);
}

XmlParseResult ParseXmlFile(const std::string& path, const FileHandle& file) {
  const auto ctxt = NewParserContext();
  XmlFileInput input{file.get()};
  std::string messages;
  xmlDoc* doc;
  {
    ScopedXmlMessageCollector collector(&messages);
    // No close callback is given, so the descriptor stays with its FileHandle. Without a URL or an
    // encoding, the parser goes by the byte order mark or the XML declaration.
    doc = xmlCtxtReadIO(ctxt.get(), ReadXmlFileInput, nullptr, &input, nullptr, nullptr,
                        kXmlParseOptions);
  }
  // Asked ahead of the parse result, since after a failed read the parser's own complaint would
  // hide the cause. Finish, which otherwise takes over the tree, is not reached here, so doc is
  // freed by hand; xmlFreeDoc accepts null.
  if (std::optional<Fault> failure = input.Failure(path)) {
    xmlFreeDoc(doc);
    XmlParseResult result;
    result.error = std::move(*failure);
    return result;
  }
  return Finish(ctxt.get(), doc, "the file could not be parsed",
                static_cast<size_t>(input.bytesRead), messages);
}

XmlParseResult ParseXmlText(std::string_view text) {
  const auto ctxt = NewParserContext();
  // xmlCtxtReadMemory takes the length as an int, so a longer text would be cut or turn negative
  // in the cast below.
  if (text.size() > static_cast<size_t>(INT32_MAX)) {
    XmlParseResult result;
    result.error = Fault::Of("the document is too large");
    return result;
  }
  // The parser sees the text only once it is known to be within the bounds of XmlAttributeBound.h.
  if (XmlAttributeBound bound; !bound.Scan(text)) {
    XmlParseResult result;
    result.error = bound.Refusal();
    return result;
  }
  std::string messages;
  xmlDoc* doc;
  {
    ScopedXmlMessageCollector collector(&messages);
    doc = xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr,
                            nullptr, kXmlParseOptions);
  }
  return Finish(ctxt.get(), doc, "the text could not be parsed", text.size(), messages);
}

XmlBuilder::XmlBuilder(std::string_view rootName) {
  document_.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!document_) throw std::bad_alloc();
  std::string holder;
  root_ = xmlNewDocNode(document_.get(), nullptr, Chars(rootName, holder), nullptr);
  if (root_ == nullptr) throw std::bad_alloc();
  // From here on the document owns the root and frees it with the rest of the tree; root_ only
  // points to it.
  xmlDocSetRootElement(document_.get(), root_);
}

// The returned node belongs to the tree under parent. It is valid as long as the document, and
// callers must not free it.
xmlNode* XmlBuilder::AppendElement(xmlNode* parent, std::string_view name) {
  std::string holder;
  xmlNode* node = xmlNewDocNode(document_.get(), nullptr, Chars(name, holder), nullptr);
  if (node == nullptr) throw std::bad_alloc();
  xmlAddChild(parent, node);
  return node;
}

// xmlNewProp does not look for an existing attribute of the same name, so a name may be set only
// once on an element; a second one would make the document ill-formed.
void XmlBuilder::SetAttribute(xmlNode* element, std::string_view name, std::string_view value) {
  std::string nameHolder, valueHolder;
  // xmlNewProp escapes markup characters of the value as it is written.
  if (xmlNewProp(element, Chars(name, nameHolder), Chars(XmlSafeText(value), valueHolder)) ==
      nullptr) {
    throw std::bad_alloc();
  }
}

std::string XmlDocumentText(const xmlDoc* document) {
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(const_cast<xmlDoc*>(document), &buffer, &size, "UTF-8");
  if (buffer == nullptr) throw std::bad_alloc();
  // Copied by size into a string, because the buffer is libxml2's own and has to go back through
  // xmlFree.
  std::string text(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  xmlFree(buffer);
  return text;
}

std::string XmlBuilder::ToText() const { return XmlDocumentText(document_.get()); }

XmlTextWriter::XmlTextWriter() { text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

// The ">" is held back until text, a child or the end tag arrives. Attributes can thus still
// follow, and an element without content ends as <a k="1"/>.
void XmlTextWriter::CloseStartTag() {
  if (startTagOpen_) text_ += '>';
  startTagOpen_ = false;
}

void XmlTextWriter::StartElement(std::string_view name) {
  CloseStartTag();
  text_ += '<';
  text_ += name;
  open_.emplace_back(name);
  startTagOpen_ = true;
}

// Must follow StartElement or another Attribute directly: after Text or EndElement the characters
// would land in the content. The name is written as given; only the value is escaped.
void XmlTextWriter::Attribute(std::string_view name, std::string_view value) {
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  AppendEscaped(value, true);
  text_ += '"';
}

// Even an empty value closes the start tag, so the element then ends as <a></a> and not as <a/>.
void XmlTextWriter::Text(std::string_view value) {
  CloseStartTag();
  AppendEscaped(value, false);
}

void XmlTextWriter::AppendEscaped(std::string_view value, bool inAttribute) {
  // Declared outside the if because value becomes a view of it and is read by the whole loop.
  std::string cleaned;
  if (!IsPlainXmlText(value)) value = cleaned = XmlSafeText(value);
  for (char c : value) {
    switch (c) {
      case '&':
        text_ += "&amp;";
        break;
      case '<':
        text_ += "&lt;";
        break;
      // Escaped in text as well, since "]]>" must not appear there literally.
      case '>':
        text_ += "&gt;";
        break;
      case '"':
        text_ += inAttribute ? "&quot;" : "\"";
        break;
      // In an attribute a parser turns a literal tab or line feed into a space; as character
      // references they survive reading.
      case '\t':
        text_ += inAttribute ? "&#9;" : "\t";
        break;
      case '\n':
        text_ += inAttribute ? "&#10;" : "\n";
        break;
      case '\r':
        // A bare carriage return would be read back as a line feed.
        text_ += "&#13;";
        break;
      default:
        text_ += c;
    }
  }
}

void XmlTextWriter::EndElement() {
  // A call without an open element is ignored.
  if (open_.empty()) return;
  if (startTagOpen_) {
    text_ += "/>";
    startTagOpen_ = false;
  } else {
    text_ += "</";
    text_ += open_.back();
    text_ += '>';
  }
  open_.pop_back();
}

// Closes the elements still open, innermost first, and moves the text out, so the writer is not
// meant to be used afterwards.
std::string XmlTextWriter::Finish() {
  while (!open_.empty()) EndElement();
  text_ += '\n';
  return std::move(text_);
}

}  // namespace vesk
