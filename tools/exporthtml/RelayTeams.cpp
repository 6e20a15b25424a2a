#include "tools/exporthtml/RelayTeams.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "tools/exporthtml/AnalysisDocument.h"

namespace vesk {
namespace {

int32_t PositionOf(const std::string& rank) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(rank.data(), rank.data() + rank.size(), value);
  return error == std::errc() && end == rank.data() + rank.size() && value > 0 ? value : 0;
}

// A team's key: its name, and its start number where another team of the relay has the name too.
std::string TeamKey(const IndexedRunner& runner, bool nameShared) {
  return nameShared ? runner.Club + '\x1f' + std::to_string(runner.Bib) : runner.Club;
}

}  // namespace

std::vector<RelayTeam> RelayTeamsOf(const std::vector<RelayLegPage>& Legs) {
  const size_t legCount = Legs.size();
  // A name is shared when one leg has it twice: its teams are told apart by start number.
  std::map<std::string, bool> shared;
  for (const RelayLegPage& leg : Legs) {
    std::map<std::string, int> seen;
    for (const IndexedRunner& runner : leg.Runners) {
      if (++seen[runner.Club] > 1) shared[runner.Club] = true;
    }
  }
  std::vector<RelayTeam> teams;
  std::map<std::string, size_t> byKey;
  for (size_t l = 0; l < legCount; ++l) {
    const auto& runners = Legs[l].Runners;
    for (size_t r = 0; r < runners.size(); ++r) {
      const IndexedRunner& runner = runners[r];
      const auto [found, isNew] =
          byKey.try_emplace(TeamKey(runner, shared[runner.Club]), teams.size());
      if (isNew) {
        RelayTeam team;
        team.Name = runner.Club;
        team.Bib = runner.Bib;
        team.Members.resize(legCount);
        teams.push_back(std::move(team));
      }
      auto& member = teams[found->second].Members[l];
      if (member) continue;  // a second runner of one team on one leg: the first one counts
      member = RelayMember{runner.Name, runner.Result, static_cast<int32_t>(r + 1),
                           PositionOf(runner.Rank)};
    }
  }

  // Totals leg by leg while every leg so far has a time.
  for (RelayTeam& team : teams) {
    team.Total.assign(legCount, std::nullopt);
    team.Position.assign(legCount, 0);
    team.Behind.assign(legCount, 0);
    int64_t total = 0;
    for (size_t l = 0; l < legCount; ++l) {
      const auto& member = team.Members[l];
      const auto seconds = member ? SecondsOfTimeText(member->Result) : std::nullopt;
      if (!seconds || *seconds < 0) {
        team.Status = member && !member->Result.empty() ? member->Result : "-";
        break;
      }
      total += *seconds;
      team.Total[l] = total;
    }
  }
  // Positions after every leg: teams of equal time share the better one.
  for (size_t l = 0; l < legCount; ++l) {
    std::vector<RelayTeam*> timed;
    for (RelayTeam& team : teams) {
      if (team.Total[l]) timed.push_back(&team);
    }
    std::stable_sort(timed.begin(), timed.end(), [l](const RelayTeam* a, const RelayTeam* b) {
      return *a->Total[l] < *b->Total[l];
    });
    for (size_t k = 0; k < timed.size(); ++k) {
      const bool tied = k > 0 && *timed[k]->Total[l] == *timed[k - 1]->Total[l];
      timed[k]->Position[l] = tied ? timed[k - 1]->Position[l] : static_cast<int32_t>(k + 1);
      timed[k]->Behind[l] = *timed[k]->Total[l] - *timed[0]->Total[l];
    }
  }
  // The order of the page: the ranked teams by place, then the others by the last leg they have a
  // time after (later first) and their position there.
  const auto reached = [](const RelayTeam& team) {
    size_t legs = 0;
    while (legs < team.Total.size() && team.Total[legs]) ++legs;
    return legs;
  };
  for (RelayTeam& team : teams) {
    if (legCount > 0 && team.Total[legCount - 1]) team.Place = team.Position[legCount - 1];
  }
  std::stable_sort(teams.begin(), teams.end(), [&](const RelayTeam& a, const RelayTeam& b) {
    const size_t ra = reached(a), rb = reached(b);
    if (ra != rb) return ra > rb;
    return ra > 0 && a.Position[ra - 1] < b.Position[ra - 1];
  });
  return teams;
}

}  // namespace vesk
