// The front door of an export: index.htm beside the class pages, with the event's name, date and
// place and every class with its course, number of runners and winner, each linked to its page.
// It is one self-contained file that reads without script, and it stays in proportion to the
// event however many classes it has, so that class pages of a large event link to it instead of
// listing every class themselves.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <map>
#include <string>

namespace vesk {

// The front door's file name in the export folder.
inline constexpr const char* kIndexPageName = "index.htm";

// The page's text. Pages maps a class's position in System to the file name of its page (without
// folder); a class without a page is listed without a link.
std::string EventIndexText(const clsVeskSystem& System,
                           const std::map<int32_t, std::string>& Pages);

}  // namespace vesk
