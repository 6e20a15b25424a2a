// XSLT 1.0 transformations with libxslt. A style sheet may read files (xsl:import, document()), but
// it may neither write files, nor create folders, nor reach the network: the transformation fails
// if it tries.
//
// A loaded style sheet is read-only: several threads may transform with one at the same time, each
// transformation with a context of its own. Loading routes the processor's messages into the error
// text through the processor's process-wide handler, so style sheets are loaded on one thread.
#pragma once

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Xml.h"

namespace vesk {

// Parameters of a transformation: names and the texts the style sheet sees as strings.
using XsltParameters = std::vector<std::pair<std::string, std::string>>;

struct XsltOutcome {
  bool ok = false;
  std::string output;  // the result document serialised as the style sheet's xsl:output asks
  Fault error;         // why it failed, naming the style sheet
};

struct XsltPiecesOutcome {
  bool ok = false;
  std::vector<std::string> pieces;  // one text per top-level element of the result
  Fault error;
};

class XsltStyleSheet {
 public:
  // Reads and compiles the style sheet at path; nullptr with error set when it cannot be used.
  static std::unique_ptr<XsltStyleSheet> Load(const std::string& path, Fault& error);
  ~XsltStyleSheet();
  XsltStyleSheet(const XsltStyleSheet&) = delete;
  XsltStyleSheet& operator=(const XsltStyleSheet&) = delete;

  // Applies the style sheet to source; source is not changed.
  XsltOutcome Transform(const xmlDoc* source, const XsltParameters& parameters = {}) const;

  // Whether the style sheet or one it imports declares a top-level parameter of that name.
  bool DeclaresParameter(const std::string& name) const;

  // For a page made in pieces: applies the style sheet, whose xsl:output is HTML, and writes out
  // the children of every top-level element of the result, one text per element, exactly as they
  // would be written inside a whole page.
  XsltPiecesOutcome TransformToPieces(const xmlDoc* source, const XsltParameters& parameters) const;

 private:
  XmlDocPtr Apply(const xmlDoc* source, const XsltParameters& parameters, Fault& error) const;

  XsltStyleSheet(xsltStylesheet* style, std::string path) : style_(style), path_(std::move(path)) {}

  xsltStylesheet* style_;
  std::string path_;
};

// Loads the style sheet at styleSheetPath and applies it to source.
XsltOutcome TransformWithStyleSheet(const std::string& styleSheetPath, const xmlDoc* source);

}  // namespace vesk
