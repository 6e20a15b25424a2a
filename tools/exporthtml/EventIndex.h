// The front door of an export: index.htm beside the class pages, with the event's name, date and
// place and every class with its course, number of runners and winner, each linked to its page,
// grouped: the individual classes, the legs of each relay (classes "<relay>-<leg>"), and the
// courses that several classes share. Below them every runner of the event, linked to their row
// on their class's page; with script, a search box over that list finds a runner by name, club or
// bib as one types. It is one self-contained file that reads without script and asks for nothing
// beyond itself (names stand in the page's text, never in its script), and it stays in proportion
// to the event however many classes it has, so that class pages of a large event link to it
// instead of listing every class themselves.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The front door's file name in the export folder.
inline constexpr const char* kIndexPageName = "index.htm";

// A runner as the front door lists them.
struct IndexedRunner {
  std::string Name;
  std::string Club;
  int32_t Bib = 0;
};

// The page of a class: its file name (without folder), and its runners in the order of their rows,
// the first one's row anchored "r-1".
struct IndexedPage {
  std::string FileName;
  std::vector<IndexedRunner> Runners;
};

// The page's text in Language (one of kPageLanguages). Pages maps a class's position in System to
// its page; a class without a page is listed without a link.
std::string EventIndexText(const clsVeskSystem& System, const std::map<int32_t, IndexedPage>& Pages,
                           std::string_view Language);

}  // namespace vesk
