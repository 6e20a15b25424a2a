// XSLT 1.0 transformations with libxslt. A style sheet may read files (xsl:import, document()), but it
// may neither write files, nor create folders, nor reach the network: the transformation fails if it
// tries.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace vesk {

struct XsltOutcome {
  bool ok = false;
  std::string output;  // the result document serialised as the style sheet's xsl:output asks
  std::string error;   // why it failed, naming the style sheet
};

// Loads the style sheet at styleSheetPath and applies it to source.
XsltOutcome TransformWithStyleSheet(const std::string& styleSheetPath, const xmlDoc* source);

}  // namespace vesk
