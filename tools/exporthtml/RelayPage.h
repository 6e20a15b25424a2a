// The page of a relay's teams, beside the pages of its legs: the teams' results (place, team, each
// leg's member linked to their row on the leg page with the leg's time and place, total, status),
// then every team's position and time behind the leading team after each leg, as a table, and with
// script as a chart of the teams a reader chooses. One self-contained file that reads in full
// without script; team and runner names stand only in its text, never in its script. The address
// keeps the chosen teams ("#t-1,t-4"); "#t-2" alone marks a team's row with or without script.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/exporthtml/RelayTeams.h"

namespace vesk {

struct RelayPageData {
  std::string RelayName;
  std::vector<RelayLegPage> Legs;            // in the order they are run
  std::vector<std::string> ComparisonNotes;  // how forked legs were compared, one per such leg
};

// The page's text in Language (one of kPageLanguages). While a race runs (Live.RefreshSeconds
// above 0) the page reloads itself and says when its data was read, as the class pages do.
std::string RelayPageText(const clsVeskSystem& System, const RelayPageData& Relay,
                          std::string_view Language, const IndexLive& Live = {});

// The file name (without extension) of the page of the relay named RelayName.
std::string RelayPageName(std::string_view RelayName);

}  // namespace vesk
