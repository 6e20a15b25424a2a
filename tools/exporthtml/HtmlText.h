// Text for the pages the program writes itself (the front door, a relay's teams): escaping for
// HTML text and attribute values, and links to the pages of the export folder.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// Text with "&", "<", ">" and '"' escaped, for an element's text or a quoted attribute value.
void AppendEscaped(std::string& out, std::string_view text);

// A relative link to a page of the folder: every byte but the unreserved ones percent-encoded, so
// that a page name never reads as a scheme, a query, a fragment or another folder.
std::string PageLink(std::string_view fileName);

}  // namespace vesk
