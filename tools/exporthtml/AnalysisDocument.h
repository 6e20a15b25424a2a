// The analysis document of one analysed data set: the contract between the export program and its
// style sheet. Root element each-analyzed-data with the event and the set, one class element per
// class of the event, and one runner element with a lap element per leg for every analysed runner.
// Beyond those fixed parts, which keep their order: the root's language attribute ("ja" or "en",
// the user's language) and, after the runners, one control element (index, code) per control when
// the class's course is known.
#pragma once

#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskSystem.h>

#include "platform/Xml.h"

namespace vesk {

// Builds the document of Analyzer, which has been executed, for the event of System. Texts are
// set as attribute values; the serialiser escapes them. Throws std::bad_alloc only.
XmlDocPtr BuildAnalysisDocument(const clsVeskSystem& System, const clsVeskAnalyzer& Analyzer);

}  // namespace vesk
