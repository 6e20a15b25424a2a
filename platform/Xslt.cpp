#include "platform/Xslt.h"

#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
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

}  // namespace

std::unique_ptr<XsltStyleSheet> XsltStyleSheet::Load(const std::string& path, std::string& error) {
  XmlParseResult parsed = ParseXmlFile(path);
  if (!parsed) {
    error = "style sheet " + path + ": " + parsed.error;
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
    error = "style sheet " + path + ": not a usable XSLT style sheet";
    if (!messages.empty()) error += ": " + OneLine(messages);
    return nullptr;
  }
  parsed.document.release();
  return std::unique_ptr<XsltStyleSheet>(new XsltStyleSheet(style.release(), path));
}

XsltStyleSheet::~XsltStyleSheet() { xsltFreeStylesheet(style_); }

XsltOutcome XsltStyleSheet::Transform(const xmlDoc* source) const {
  XsltOutcome outcome;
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
    result.reset(xsltApplyStylesheetUser(style_, input, nullptr, nullptr, nullptr, ctxt.get()));
  }
  if (!result || ctxt->state != XSLT_STATE_OK) {
    outcome.error = "style sheet " + path_ + ": " + OneLine(messages);
    return outcome;
  }
  xmlChar* text = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&text, &length, result.get(), style_) != 0) {
    outcome.error = "style sheet " + path_ + ": the result could not be written out";
    return outcome;
  }
  if (text != nullptr) {
    outcome.output.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    xmlFree(text);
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
