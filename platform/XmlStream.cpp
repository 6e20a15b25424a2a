#include "platform/XmlStream.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileHandle.h"
#include "platform/Xml.h"
#include "platform/XmlAttributeBound.h"
#include "platform/XmlInput.h"

namespace vesk {
namespace {

std::string_view View(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// ---- Documents with a document type declaration: the tree, handed on as events ----

class TreeStartTag final : public XmlStartTag {
 public:
  explicit TreeStartTag(const XmlNode& node) : node_(node) {}

  std::string_view LocalName() const override { return node_.LocalName(); }
  long Line() const override { return node_.Line(); }
  std::span<const XmlAttribute> Attributes() const override {
    values_ = node_.Attributes();
    views_.clear();
    for (const auto& [name, value] : values_) views_.push_back({name, value});
    return views_;
  }
  bool Attribute(std::string_view localName, std::string& value) const override {
    return node_.Attribute(localName, value);
  }

 private:
  XmlNode node_;
  mutable std::vector<std::pair<std::string_view, std::string>> values_;
  mutable std::vector<XmlAttribute> views_;
};

void HandOn(const XmlNode& element, XmlEventHandler& handler) {
  handler.StartElement(TreeStartTag(element));
  if (const std::string text = element.Text(); !text.empty()) handler.Characters(text);
  for (const XmlNode& child : element.Children()) {
    if (child.IsElement()) {
      HandOn(child, handler);
    } else {
      handler.OtherNode(child.KindName(), child.Line());
    }
  }
  handler.EndElement();
}

bool HandOnTree(const XmlParseResult& parsed, XmlEventHandler& handler, Fault& error) {
  if (!parsed) {
    error = parsed.error;
    return false;
  }
  HandOn(parsed.Root(), handler);
  return true;
}

// ---- Documents without one: SAX events straight from the parser ----

// An attribute value as the parser hands it over: without a DTD the only reference left in it is
// "&#38;", kept for an ampersand so that the text could be parsed again.
void DecodeAttributeValue(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size();) {
    const size_t amp = raw.find('&', i);
    const size_t semi = amp == std::string_view::npos ? amp : raw.find(';', amp);
    if (semi == std::string_view::npos) {
      out.append(raw.substr(i));
      break;
    }
    out.append(raw.substr(i, amp - i));
    const std::string name(raw.substr(amp + 1, semi - amp - 1));
    if (!name.empty() && name[0] == '#') {
      AppendCharacterReference(name, out);
    } else if (const xmlEntity* predefined =
                   xmlGetPredefinedEntity(reinterpret_cast<const xmlChar*>(name.c_str()))) {
      out += View(predefined->content);
    } else {
      throw FaultError(Fault::Of("unknown entity &" + name + ";"));
    }
    i = semi + 1;
  }
}

// A name whose prefix is bound to no namespace (a namespace error, which leaves the document well
// formed) keeps its prefix as part of its local name, as in the tree.
bool UndefinedPrefix(const xmlChar* prefix, const xmlChar* uri) {
  return prefix != nullptr && uri == nullptr;
}

std::string QualifiedName(const xmlChar* prefix, const xmlChar* localName) {
  return std::string(View(prefix)) + ":" + std::string(View(localName));
}

// The attributes of SAX2's start-element event: five pointers each (local name, prefix, URI,
// value, end of value). Decoded values live in buffers the reader keeps from element to element.
class SaxStartTag final : public XmlStartTag {
 public:
  SaxStartTag(std::string_view localName, long line, int count, const xmlChar** attributes,
              std::vector<XmlAttribute>& views, std::vector<std::string>& decoded)
      : localName_(localName),
        line_(line),
        count_(count),
        attributes_(attributes),
        views_(views),
        decoded_(decoded) {}

  std::string_view LocalName() const override { return localName_; }
  long Line() const override { return line_; }

  std::span<const XmlAttribute> Attributes() const override {
    if (decoded_.size() < static_cast<size_t>(count_)) decoded_.resize(count_);
    views_.clear();
    for (int i = 0; i < count_; ++i) views_.push_back({NameOf(i), ValueOf(i, decoded_[i])});
    return views_;
  }

  bool Attribute(std::string_view localName, std::string& value) const override {
    for (int i = 0; i < count_; ++i) {
      if (NameOf(i) == localName) {
        std::string holder;
        value = ValueOf(i, holder);
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view NameOf(int i) const {
    if (UndefinedPrefix(attributes_[5 * i + 1], attributes_[5 * i + 2])) {
      prefixedNames_.push_back(QualifiedName(attributes_[5 * i + 1], attributes_[5 * i]));
      return prefixedNames_.back();
    }
    return View(attributes_[5 * i]);
  }

  std::string_view ValueOf(int i, std::string& holder) const {
    const char* begin = reinterpret_cast<const char*>(attributes_[5 * i + 3]);
    const std::string_view raw(
        begin, static_cast<size_t>(attributes_[5 * i + 4] - attributes_[5 * i + 3]));
    if (raw.find('&') == std::string_view::npos) return raw;
    try {
      std::string decoded;
      DecodeAttributeValue(raw, decoded);
      holder = std::move(decoded);
    } catch (const FaultError& e) {
      throw FaultError(line_, "attribute " + std::string(NameOf(i)) + ": " + e.what());
    }
    return holder;
  }

  std::string_view localName_;
  long line_;
  int count_;
  const xmlChar** attributes_;
  std::vector<XmlAttribute>& views_;
  std::vector<std::string>& decoded_;
  mutable std::deque<std::string> prefixedNames_;
};

// Turns SAX2 events into the handler's events, with the nodes and lines the tree would have: text
// that follows text is one node, as is a CDATA section that follows one, and a CDATA section or
// entity reference, which carry no line of their own, take the line of the node before them, else
// that of their parent.
class SaxReader {
 public:
  explicit SaxReader(XmlEventHandler& handler) : handler_(handler) {}

  // The SAX2 handler with our events; everything else as for the tree, but that a document type
  // declaration stops the stream and no external subset or entity is ever resolved.
  static xmlSAXHandler Callbacks() {
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.internalSubset = OnDocumentType;
    sax.externalSubset = nullptr;
    sax.resolveEntity = nullptr;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.cdataBlock = OnCData;
    sax.comment = OnComment;
    sax.processingInstruction = OnProcessingInstruction;
    sax.reference = OnReference;
    sax.serror = IgnoreStructuredXmlError;
    return sax;
  }

  void Attach(xmlParserCtxt* ctxt) { ctxt_ = ctxt; }
  // Progress in percent of the document's size read, told as elements end.
  void ReportProgress(int64_t size, const std::function<void(int32_t)>* progress) {
    size_ = size;
    progress_ = progress;
  }
  bool SawDocumentType() const { return sawDocumentType_; }
  bool SawRoot() const { return sawRoot_; }
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  enum class Last { kNone, kLined, kText, kCData, kReference };
  struct Frame {
    long line;
    Last last = Last::kNone;
    long lastLine = 0;  // the line of the last child when it has one (kLined, kText)
  };

  // The events reach us with the parser context, as SAX2's own callbacks that we keep expect; the
  // reader is its _private.
  static SaxReader& Of(void* context) {
    return *static_cast<SaxReader*>(static_cast<xmlParserCtxt*>(context)->_private);
  }

  long CurrentLine() const { return ctxt_->input != nullptr ? ctxt_->input->line : 0; }

  // Runs an event; what it throws stops the parser and is thrown on after the parse.
  template <class Event>
  void Guard(Event&& event) {
    if (failure_) return;
    try {
      event();
    } catch (...) {
      failure_ = std::current_exception();
      xmlStopParser(ctxt_);
    }
  }

  void TellProgress() {
    if (progress_ == nullptr || !*progress_ || size_ <= 0) return;
    const int64_t read = std::max<long>(0, xmlByteConsumed(ctxt_));
    const auto percent = static_cast<int32_t>(std::min<int64_t>(100, read * 100 / size_));
    if (percent == percent_) return;
    percent_ = percent;
    (*progress_)(percent);
  }

  void FlushText() {
    if (textPending_ && textHasContent_) handler_.OtherNode("text", textLine_);
    textPending_ = false;
    textHasContent_ = false;
  }

  // The line of a node that has none of its own.
  long BorrowedLine() const {
    const Frame& parent = frames_.back();
    return parent.last == Last::kLined || parent.last == Last::kText ? parent.lastLine
                                                                     : parent.line;
  }

  void LinedNode(const char* kind) {
    if (frames_.empty()) return;  // before or after the root element
    FlushText();
    const long line = CurrentLine();
    frames_.back().last = Last::kLined;
    frames_.back().lastLine = line;
    handler_.OtherNode(kind, line);
  }

  // Called once the root's name and any external identifier are read, with the parser before the
  // internal subset's "[" or the closing ">".
  static void OnDocumentType(void* context, const xmlChar*, const xmlChar* externalId,
                             const xmlChar* systemId) {
    SaxReader& reader = Of(context);
    const xmlParserInput* input = reader.ctxt_->input;
    const bool internalSubset = input == nullptr || input->cur == nullptr || *input->cur == '[';
    if (externalId == nullptr && systemId == nullptr && !internalSubset) return;
    reader.sawDocumentType_ = true;
    xmlStopParser(reader.ctxt_);
  }

  static void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri, int, const xmlChar**, int attributeCount, int,
                             const xmlChar** attributes) {
    SaxReader& reader = Of(context);
    reader.Guard([&] {
      reader.FlushText();
      const long line = reader.CurrentLine();
      if (!reader.frames_.empty()) {
        reader.frames_.back().last = Last::kLined;
        reader.frames_.back().lastLine = line;
      }
      reader.sawRoot_ = true;
      reader.frames_.push_back(Frame{line});
      const std::string prefixed =
          UndefinedPrefix(prefix, uri) ? QualifiedName(prefix, localName) : std::string();
      reader.handler_.StartElement(
          SaxStartTag(prefixed.empty() ? View(localName) : std::string_view(prefixed), line,
                      attributeCount, attributes, reader.views_, reader.decoded_));
    });
  }

  static void OnEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    SaxReader& reader = Of(context);
    reader.Guard([&] {
      reader.FlushText();
      reader.frames_.pop_back();
      reader.handler_.EndElement();
      reader.TellProgress();
    });
  }

  static void OnCharacters(void* context, const xmlChar* text, int length) {
    SaxReader& reader = Of(context);
    reader.Guard([&] {
      if (reader.frames_.empty()) return;
      Frame& parent = reader.frames_.back();
      if (!(reader.textPending_ && parent.last == Last::kText)) {
        reader.FlushText();
        reader.textPending_ = true;
        reader.textLine_ = reader.CurrentLine();
        parent.last = Last::kText;
        parent.lastLine = reader.textLine_;
      }
      for (int i = 0; i < length && !reader.textHasContent_; ++i) {
        const xmlChar c = text[i];
        reader.textHasContent_ = c != ' ' && c != '\t' && c != '\n' && c != '\r';
      }
      reader.handler_.Characters(std::string_view(reinterpret_cast<const char*>(text), length));
    });
  }

  static void OnCData(void* context, const xmlChar* text, int length) {
    SaxReader& reader = Of(context);
    reader.Guard([&] {
      if (reader.frames_.empty()) return;
      reader.FlushText();
      Frame& parent = reader.frames_.back();
      reader.handler_.Characters(std::string_view(reinterpret_cast<const char*>(text), length));
      if (parent.last == Last::kCData) return;  // one node with the section before
      const long line = reader.BorrowedLine();
      parent.last = Last::kCData;
      reader.handler_.OtherNode("CDATA section", line);
    });
  }

  static void OnReference(void* context, const xmlChar*) {
    SaxReader& reader = Of(context);
    reader.Guard([&] {
      if (reader.frames_.empty()) return;
      reader.FlushText();
      const long line = reader.BorrowedLine();
      reader.frames_.back().last = Last::kReference;
      reader.handler_.OtherNode("entity reference", line);
    });
  }

  static void OnComment(void* context, const xmlChar*) {
    SaxReader& reader = Of(context);
    reader.Guard([&] { reader.LinedNode("comment"); });
  }

  static void OnProcessingInstruction(void* context, const xmlChar*, const xmlChar*) {
    SaxReader& reader = Of(context);
    reader.Guard([&] { reader.LinedNode("processing instruction"); });
  }

  XmlEventHandler& handler_;
  xmlParserCtxt* ctxt_ = nullptr;
  std::vector<Frame> frames_;
  bool textPending_ = false;
  bool textHasContent_ = false;
  long textLine_ = 0;
  bool sawDocumentType_ = false;
  bool sawRoot_ = false;
  std::exception_ptr failure_;
  std::vector<XmlAttribute> views_;
  std::vector<std::string> decoded_;
  int64_t size_ = 0;
  const std::function<void(int32_t)>* progress_ = nullptr;
  int32_t percent_ = -1;
};

enum class StreamOutcome { kRead, kFailed, kNeedsTree };

// Parses with ctxt, whose callbacks are SaxReader's; what was read is told by the outcome and
// error.
StreamOutcome Parse(xmlParserCtxt* ctxt, SaxReader& reader, const char* what, Fault& error) {
  reader.Attach(ctxt);
  ctxt->_private = &reader;
  xmlCtxtUseOptions(ctxt, kXmlParseOptions);
  std::string messages;
  {
    ScopedXmlMessageCollector collector(&messages);
    xmlParseDocument(ctxt);
  }
  // SAX2's start of the document made a document node, which holds nothing.
  XmlDocPtr empty(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  reader.RethrowFailure();
  if (reader.SawDocumentType()) return StreamOutcome::kNeedsTree;
  if (!ctxt->wellFormed) {
    const std::string fallback = messages.empty() ? std::string(what) : messages;
    error = DescribeXmlError(&ctxt->lastError, TrimTrailingNewlines(fallback));
    return StreamOutcome::kFailed;
  }
  if (!reader.SawRoot()) {
    error = Fault::Of("the document has no root element");
    return StreamOutcome::kFailed;
  }
  return StreamOutcome::kRead;
}

}  // namespace

bool StreamXmlFile(const std::string& path, XmlEventHandler& handler, Fault& error,
                   const std::function<void(int32_t)>& Progress) {
  // As for ParseXmlFile, the file is opened here and never by the parser.
  FileHandle file;
  int64_t size = 0;
  if (!OpenFileForReading(path, file, size, error)) return false;
  XmlFileInput input{file.get()};
  SaxReader reader(handler);
  reader.ReportProgress(size, &Progress);
  xmlSAXHandler callbacks = SaxReader::Callbacks();
  XmlParserContextPtr ctxt(xmlCreateIOParserCtxt(&callbacks, nullptr, ReadXmlFileInput, nullptr,
                                                 &input, XML_CHAR_ENCODING_NONE));
  if (!ctxt) throw std::bad_alloc();
  const StreamOutcome outcome = Parse(ctxt.get(), reader, "the file could not be parsed", error);
  if (std::optional<Fault> failure = input.Failure(path)) {
    error = std::move(*failure);
    return false;
  }
  if (outcome != StreamOutcome::kNeedsTree) return outcome == StreamOutcome::kRead;
  if (::lseek(file.get(), 0, SEEK_SET) != 0) {
    error = Fault::OfAction("cannot read", path, "it cannot be read again from its start");
    return false;
  }
  return HandOnTree(ParseXmlFile(path, file), handler, error);
}

bool StreamXmlText(std::string_view text, XmlEventHandler& handler, Fault& error,
                   const std::function<void(int32_t)>& Progress) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) {
    error = Fault::Of("the document is too large");
    return false;
  }
  // As for ParseXmlText, the parser sees the text only once it is within the bounds.
  if (XmlAttributeBound bound; !bound.Scan(text)) {
    error = bound.Refusal();
    return false;
  }
  SaxReader reader(handler);
  reader.ReportProgress(static_cast<int64_t>(text.size()), &Progress);
  XmlParserContextPtr ctxt(xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
  if (!ctxt) {
    // An empty text makes no context; the tree's parser names the fault.
    return HandOnTree(ParseXmlText(text), handler, error);
  }
  *ctxt->sax = SaxReader::Callbacks();
  const StreamOutcome outcome = Parse(ctxt.get(), reader, "the text could not be parsed", error);
  if (outcome != StreamOutcome::kNeedsTree) return outcome == StreamOutcome::kRead;
  return HandOnTree(ParseXmlText(text), handler, error);
}

}  // namespace vesk
