// Text for the pages the program writes itself (the front door, a relay's teams): escaping for
// HTML text and attribute values, and links to the pages of the export folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Text with "&", "<", ">" and '"' escaped, for an element's text or a quoted attribute value.
void AppendEscaped(std::string& out, std::string_view text);

// A relative link to a page of the folder: every byte but the unreserved ones percent-encoded, so
// that a page name never reads as a scheme, a query, a fragment or another folder.
std::string PageLink(std::string_view fileName);

// While a race runs, a page of the program's own reloads itself every Seconds (nothing for 0):
// the script line that does it, the address and with it the reader's view kept, and the refresh
// that does it without script, for the page's head.
std::string ReloadScript(int32_t Seconds);
std::string ReloadWithoutScript(int32_t Seconds);

}  // namespace vesk
