// The teams of a relay, put together from the pages of its legs: each team's members by leg, the
// team's time after every leg (the sum of its members' times so far), its position and its time
// behind the leading team after every leg, and its place. A leg whose member has no time (missing,
// disqualified, not started or finished) ends the team's ranking there: the team keeps its
// positions before that leg and takes that member's result as its status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/exporthtml/EventIndex.h"

namespace vesk {

struct RelayMember {
  std::string Name;
  std::string Result;       // the leg's result as the leg page shows it
  int32_t Row = 0;          // the member's row on the leg page, 1 for its first row ("r-1")
  int32_t LegPosition = 0;  // the member's place among the leg's runners; 0 when none
};

struct RelayTeam {
  std::string Name;
  int32_t Bib = 0;
  std::vector<std::optional<RelayMember>> Members;  // by leg; none where the team has no member
  // After every leg, while the team has a time on every leg so far: its total seconds, its position
  // among the teams that have one, and its seconds behind the leading team.
  std::vector<std::optional<int64_t>> Total;
  std::vector<int32_t> Position;
  std::vector<int64_t> Behind;
  int32_t Place = 0;   // the position after the last leg; 0 for a team without a full time
  std::string Status;  // empty when ranked; else the result of the leg that ended it ("-": none)
};

struct RelayLegPage {
  std::string FileName;                // the leg page's file name
  std::vector<IndexedRunner> Runners;  // in the order of its rows
};

// The teams of the relay whose legs in order are Legs, ranked teams first by place, then the others
// by how far they came and their time there. A team is known by its name (the runners' club on
// a relay leg) and, where two teams share a name, its start number too.
std::vector<RelayTeam> RelayTeamsOf(const std::vector<RelayLegPage>& Legs);

}  // namespace vesk
