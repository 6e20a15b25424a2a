// Validation of a document against a W3C XML Schema, over libxml2, for checking that what the
// system writes for other programs is what they expect. The schema is read from a local file with
// the same rules as any document (no network, no external entities).
#pragma once

#include <libxml/tree.h>

#include <string>

#include "text/Fault.h"

namespace vesk {

// True when document is valid against the schema in schemaPath; otherwise false, and error holds
// the first problems found (or why the schema could not be read).
bool ValidateAgainstSchema(const xmlDoc* document, const std::string& schemaPath, Fault& error);

}  // namespace vesk
