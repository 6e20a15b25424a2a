#include "platform/Xslt.h"

#include <libxml/HTMLtree.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <mutex>
#include <new>

#include "platform/Xml.h"

namespace vesk {
namespace {

struct StyleSheetFree {
  void operator()(xsltStylesheet* style) const noexcept { xsltFreeStylesheet(style); }
};
struct TransformContextFree {
  void operator()(xsltTransformContext* ctxt) const noexcept { xsltFreeTransformContext(ctxt); }
};
struct OutputBufferClose {
  void operator()(xmlOutputBuffer* buffer) const noexcept { xmlOutputBufferClose(buffer); }
};
struct SecurityPrefsFree {
  void operator()(xsltSecurityPrefs* prefs) const noexcept { xsltFreeSecurityPrefs(prefs); }
};

// The processor's messages on one line.
std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text.empty() ? "the transformation failed" : text;
}

// document('') names the style sheet itself. libxslt asks the loader to read and parse the style
// sheet's file again in every transformation (most of a small transformation's time) and uses the
// compiled style sheet's own document when the loader gives none; this loader gives none for it,
// so document('') is the style sheet as it was loaded, and every other document loads as before.
xsltDocLoaderFunc builtInLoader = nullptr;

xmlDoc* LoadAnyButTheStyleSheet(const xmlChar* uri, xmlDict* dict, int options, void* context,
                                xsltLoadType type) {
  if (type == XSLT_LOAD_DOCUMENT && context != nullptr && uri != nullptr) {
    const auto* transformation = static_cast<const xsltTransformContext*>(context);
    const xmlDoc* own = transformation->style != nullptr ? transformation->style->doc : nullptr;
    if (own != nullptr && own->URL != nullptr && xmlStrEqual(own->URL, uri)) return nullptr;
  }
  return builtInLoader(uri, dict, options, context, type);
}

void InstallLoader() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    builtInLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(LoadAnyButTheStyleSheet);
  });
}

std::unique_ptr<xsltSecurityPrefs, SecurityPrefsFree> LockedDownPrefs() {
  std::unique_ptr<xsltSecurityPrefs, SecurityPrefsFree> prefs(xsltNewSecurityPrefs());
  if (!prefs) throw std::bad_alloc();
  for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  }
  return prefs;
}

// Routes the processor's messages that have no transformation context to a string while it lives.
class ScopedXsltMessageCollector {
 public:
  explicit ScopedXsltMessageCollector(std::string* messages)
      : saved_(xsltGenericError), savedContext_(xsltGenericErrorContext) {
    xsltSetGenericErrorFunc(messages, CollectXmlMessage);
  }
  ~ScopedXsltMessageCollector() { xsltSetGenericErrorFunc(savedContext_, saved_); }
  ScopedXsltMessageCollector(const ScopedXsltMessageCollector&) = delete;
  ScopedXsltMessageCollector& operator=(const ScopedXsltMessageCollector&) = delete;

 private:
  xmlGenericErrorFunc saved_;
  void* savedContext_;
};

// A fault of the style sheet at path: "style sheet PATH: what".
Fault StyleSheetFault(const std::string& path, std::string what) {
  return Fault::OfAction("style sheet", path, std::move(what));
}

}  // namespace

std::unique_ptr<XsltStyleSheet> XsltStyleSheet::Load(const std::string& path, Fault& error) {
  InstallLoader();
  XmlParseResult parsed = ParseXmlFile(path);
  if (!parsed) {
    error = StyleSheetFault(path, FormatFault(parsed.error));
    return nullptr;
  }
  // xsltParseStylesheetDoc takes the document when it succeeds; it is freed with the style sheet.
  // Its messages go to the processor's generic handler, which would print them.
  parsed.document->_private = nullptr;
  std::string messages;
  std::unique_ptr<xsltStylesheet, StyleSheetFree> style;
  {
    ScopedXsltMessageCollector collector(&messages);
    style.reset(xsltParseStylesheetDoc(parsed.document.get()));
  }
  if (!style) {
    error = StyleSheetFault(path, "not a usable XSLT style sheet");
    if (!messages.empty()) error.Message += ": " + OneLine(messages);
    return nullptr;
  }
  parsed.document.release();
  return std::unique_ptr<XsltStyleSheet>(new XsltStyleSheet(style.release(), path));
}

XsltStyleSheet::~XsltStyleSheet() { xsltFreeStylesheet(style_); }

XmlDocPtr XsltStyleSheet::Apply(const xmlDoc* source, const XsltParameters& parameters,
                                Fault& error) const {
  const auto prefs = LockedDownPrefs();
  xmlDoc* input = const_cast<xmlDoc*>(source);
  std::unique_ptr<xsltTransformContext, TransformContextFree> ctxt(
      xsltNewTransformContext(style_, input));
  if (!ctxt) throw std::bad_alloc();
  std::string messages;
  xsltSetTransformErrorFunc(ctxt.get(), &messages, CollectXmlMessage);
  xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get());

  XmlDocPtr result;
  {
    ScopedXmlMessageCollector collector(&messages);
    // Values are quoted, never evaluated: a text from the data cannot become an expression.
    for (const auto& [name, value] : parameters) {
      if (xsltQuoteOneUserParam(ctxt.get(), BAD_CAST name.c_str(), BAD_CAST value.c_str()) != 0) {
        error = StyleSheetFault(path_, "parameter " + name + " cannot be set");
        return nullptr;
      }
    }
    result.reset(xsltApplyStylesheetUser(style_, input, nullptr, nullptr, nullptr, ctxt.get()));
  }
  if (!result || ctxt->state != XSLT_STATE_OK) {
    error = StyleSheetFault(path_, OneLine(messages));
    return nullptr;
  }
  return result;
}

XsltOutcome XsltStyleSheet::Transform(const xmlDoc* source,
                                      const XsltParameters& parameters) const {
  XsltOutcome outcome;
  const XmlDocPtr result = Apply(source, parameters, outcome.error);
  if (!result) return outcome;
  xmlChar* text = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&text, &length, result.get(), style_) != 0) {
    outcome.error = StyleSheetFault(path_, "the result could not be written out");
    return outcome;
  }
  if (text != nullptr) {
    outcome.output.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    xmlFree(text);
  }
  outcome.ok = true;
  return outcome;
}

bool XsltStyleSheet::DeclaresParameter(const std::string& name) const {
  for (xsltStylesheet* sheet = style_; sheet != nullptr; sheet = xsltNextImport(sheet)) {
    for (const xsltStackElem* global = sheet->variables; global != nullptr; global = global->next) {
      if (global->comp != nullptr && global->comp->type == XSLT_FUNC_PARAM &&
          global->nameURI == nullptr && xmlStrEqual(global->name, BAD_CAST name.c_str())) {
        return true;
      }
    }
  }
  return false;
}

XsltPiecesOutcome XsltStyleSheet::TransformToPieces(const xmlDoc* source,
                                                    const XsltParameters& parameters) const {
  XsltPiecesOutcome outcome;
  const XmlDocPtr result = Apply(source, parameters, outcome.error);
  if (!result) return outcome;
  // Only HTML results: their nodes are written as xsltSaveResultToString writes them inside a
  // page (the same routine, the same encoding, no indenting), so pieces join into the same bytes.
  if (result->type != XML_HTML_DOCUMENT_NODE) {
    outcome.error = StyleSheetFault(path_, "pieces are made only of HTML results");
    return outcome;
  }
  const char* encoding =
      style_->encoding != nullptr ? reinterpret_cast<const char*>(style_->encoding) : "UTF-8";
  for (xmlNode* top = result->children; top != nullptr; top = top->next) {
    if (top->type != XML_ELEMENT_NODE) continue;
    std::unique_ptr<xmlOutputBuffer, OutputBufferClose> buffer(xmlAllocOutputBuffer(nullptr));
    if (!buffer) throw std::bad_alloc();
    for (xmlNode* child = top->children; child != nullptr; child = child->next) {
      htmlNodeDumpFormatOutput(buffer.get(), result.get(), child, encoding, 0);
    }
    const xmlChar* content = xmlOutputBufferGetContent(buffer.get());
    outcome.pieces.emplace_back(reinterpret_cast<const char*>(content),
                                xmlOutputBufferGetSize(buffer.get()));
  }
  outcome.ok = true;
  return outcome;
}

XsltOutcome TransformWithStyleSheet(const std::string& styleSheetPath, const xmlDoc* source) {
  XsltOutcome outcome;
  const auto style = XsltStyleSheet::Load(styleSheetPath, outcome.error);
  if (!style) return outcome;
  return style->Transform(source);
}

}  // namespace vesk
