/*
 * Builds the HTML page of one relay as a single string, appended from top to bottom. RelayPageText
 * has RelayTeamsOf turn the legs into ordered teams, then writes the head, the links to the legs,
 * a table of results and a table of standings after each leg. Both tables walk the same team list,
 * so a row number means the same team in each. Names and translated texts pass through
 * AppendEscaped, while the style and script constants go in as they are.
 */
#include "tools/exporthtml/RelayPage.h"

#include <vesk/clsVeskEventData.h>

#include "foundation/TextHelpers.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/HtmlText.h"
#include "tools/exporthtml/PageTexts.h"

namespace vesk {

// Without extern a const array at namespace scope would be private to its source file. Both are
// appended unescaped as null-terminated text, so neither may contain the closing tag of the
// element it stands in.
extern const char kRelayStyle[];
extern const char kRelayScript[];

namespace {

// "h:mm:ss" as the leg pages show times; a time behind "m:ss" under an hour.
std::string Clock(int64_t seconds, bool withHours = true) {
  // 3725 seconds give "1:02:05" either way; 65 give "0:01:05" with hours and "1:05" without.
  // Minutes are padded only after an hour figure. Seconds must not be negative.
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  const bool hours = withHours || h > 0;
  std::string text = hours ? std::to_string(h) + ":" : std::string();
  text += (hours && m < 10 ? "0" : "") + std::to_string(m) + ":";
  text += (s < 10 ? "0" : "") + std::to_string(s);
  return text;
}

// Leaves the anchor open: the caller appends the link's text and the closing tag. Row 0 links to
// the page as a whole, a higher one to that row's "#r-" anchor.
void AppendLegPageLink(std::string& page, const RelayLegPage& leg, int32_t row) {
  page += "<a href=\"";
  page += PageLink(leg.FileName);
  if (row > 0) page += "#r-" + std::to_string(row);
  page += "\">";
}

}  // namespace

std::string RelayPageName(std::string_view RelayName) {
  return PageFileName(MakeFileNameKey(RelayName));
}

std::string RelayPageText(const clsVeskSystem& System, const RelayPageData& Relay,
                          std::string_view Language, const IndexLive& Live) {
  const PageTexts t(Language);
  const auto event = System.EventData();
  // RelayTeamsOf sizes each team's Members, Total, Position and Behind to the number of legs, so
  // the loops below can index them by leg without a check.
  const std::vector<RelayTeam> teams = RelayTeamsOf(Relay.Legs);
  const size_t legs = Relay.Legs.size();
  const auto legName = [&](size_t l) { return t["leg"] + std::to_string(l + 1); };

  std::string page = "<!DOCTYPE html>\n<html lang=\"";
  page += t.Language();
  page +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"VeskExportHtml\">\n<title>";
  AppendEscaped(page, Relay.RelayName);
  // The event data may be null, and then the title holds the relay's name alone.
  if (event && !event->EventName.empty()) {
    page += " · ";
    AppendEscaped(page, event->EventName);
  }
  page += "</title>\n";
  // The reload is written twice from the same interval: here in the head for readers without
  // script, and in the script at the end.
  page += ReloadWithoutScript(Live.RefreshSeconds);
  page += "<style>";
  page += kRelayStyle;
  page += "</style>\n</head>\n<body>\n<header>\n<p class=\"event\">";
  if (event) {
    page += "<span>";
    AppendEscaped(page, event->EventName);
    page += "</span>";
    if (event->EventDate != 0) {
      page += "<span>";
      AppendEscaped(page, event->EventDateToString("Long Date"));
      page += "</span>";
    }
  }
  page += "</p>\n<h1>";
  AppendEscaped(page, Relay.RelayName);
  page += "</h1>\n";
  if (Live.RefreshSeconds > 0 && !Live.UpdatedAt.empty()) {
    page += "<p class=\"live\" role=\"status\">";
    AppendEscaped(page, t["live-updated"] + Live.UpdatedAt);
    page += "</p>\n";
  }
  page += "<nav><ul><li><a href=\"";
  page += PageLink(kIndexPageName);
  page += "\">";
  AppendEscaped(page, t["event-index"]);
  page += "</a></li>";
  for (size_t l = 0; l < legs; ++l) {
    page += "<li>";
    AppendLegPageLink(page, Relay.Legs[l], 0);
    AppendEscaped(page, legName(l));
    page += "</a></li>";
  }
  page += "</ul></nav>\n</header>\n<main>\n";
  for (const std::string& note : Relay.ComparisonNotes) {
    page += "<p class=\"note\">";
    AppendEscaped(page, note);
    page += "</p>\n";
  }

  // The teams' results: place, team, each leg's member with time and place on the leg, total.
  page += "<section id=\"teams\">\n<h2>";
  AppendEscaped(page, t["relay-teams"]);
  page += "</h2>\n<p class=\"hint\" hidden>";
  AppendEscaped(page, t["relay-hint"]);
  page +=
      "</p>\n<div class=\"wide\"><table class=\"teams\">\n<thead><tr><th class=\"n\">#</th><th>";
  AppendEscaped(page, t["relay-team"]);
  page += "</th>";
  for (size_t l = 0; l < legs; ++l) {
    page += "<th>";
    AppendEscaped(page, legName(l));
    page += "</th>";
  }
  page += "<th class=\"n\">";
  AppendEscaped(page, t["relay-total"]);
  page += "</th></tr></thead>\n<tbody>\n";
  for (size_t k = 0; k < teams.size(); ++k) {
    const RelayTeam& team = teams[k];
    // The id counts rows, not places, so it stays unique when teams tie or have no place. The
    // second table refers to it through data-t.
    page += "<tr id=\"t-" + std::to_string(k + 1) + "\"><td class=\"n place\">";
    if (team.Place > 0) page += std::to_string(team.Place);
    page += "</td><th scope=\"row\" class=\"team\"><span class=\"name\">";
    AppendEscaped(page, team.Name);
    page += "</span>";
    if (team.Bib > 0) page += " <span class=\"bib\">" + std::to_string(team.Bib) + "</span>";
    page += "</th>";
    for (size_t l = 0; l < legs; ++l) {
      page += "<td class=\"member\" data-leg=\"";
      AppendEscaped(page, legName(l));
      page += "\">";
      // A team without a member on this leg still gets its cell, which keeps the later columns in
      // line.
      if (const auto& member = team.Members[l]) {
        // A member without a name gets no link, since it would have no text to click, but the
        // result is still shown.
        if (!member->Name.empty()) {
          AppendLegPageLink(page, Relay.Legs[l], member->Row);
          AppendEscaped(page, member->Name);
          page += "</a>";
        }
        page += "<span class=\"time\">";
        AppendEscaped(page, member->Result);
        if (member->LegPosition > 0) page += " (" + std::to_string(member->LegPosition) + ")";
        page += "</span>";
      }
      page += "</td>";
    }
    page += "<td class=\"n total\">";
    // RelayTeamsOf sets a status just when some leg has no usable time, so a team shows either its
    // status or its full total. The test of legs keeps legs - 1 from wrapping around at zero.
    if (!team.Status.empty()) {
      page += "<span class=\"status\">";
      AppendEscaped(page, team.Status);
      page += "</span>";
    } else if (legs > 0 && team.Total[legs - 1]) {
      page += Clock(*team.Total[legs - 1]);
    }
    page += "</td></tr>\n";
  }
  page += "</tbody></table></div>\n</section>\n";

  // After each leg: position and time behind the leading team, the figures of the chart.
  page += "<section id=\"after-legs\">\n<h2>";
  AppendEscaped(page, t["relay-after"]);
  page += "</h2>\n<p class=\"note\">";
  AppendEscaped(page, t["relay-after-note"]);
  page += "</p>\n<figure id=\"chart\" hidden><figcaption>";
  AppendEscaped(page, t["relay-chart"]);
  page +=
      "</figcaption><svg role=\"img\" aria-hidden=\"true\"></svg><ul class=\"key\"></ul></figure>\n"
      "<div class=\"wide\"><table class=\"after\">\n<thead><tr><th>";
  AppendEscaped(page, t["relay-team"]);
  page += "</th>";
  for (size_t l = 0; l < legs; ++l) {
    page += "<th class=\"n\">";
    AppendEscaped(page, legName(l));
    page += "</th>";
  }
  page += "</tr></thead>\n<tbody>\n";
  for (size_t k = 0; k < teams.size(); ++k) {
    const RelayTeam& team = teams[k];
    page += "<tr data-t=\"t-" + std::to_string(k + 1) + "\"><th scope=\"row\">";
    AppendEscaped(page, team.Name);
    page += "</th>";
    for (size_t l = 0; l < legs; ++l) {
      // Totals stop at the first leg without a time, so from there on the team's cells are empty.
      if (!team.Total[l]) {
        page += "<td></td>";
        continue;
      }
      // The attribute holds plain seconds, so the figure can be read without parsing the text
      // shown.
      page += "<td data-behind=\"" + std::to_string(team.Behind[l]) + "\">";
      page += std::to_string(team.Position[l]);
      page += "<small>";
      // The leader, or a team level with it, shows its total and the others their gap: totals of
      // 3600 and 3665 read "1:00:00" and "+1:05".
      page += team.Behind[l] > 0 ? "+" + Clock(team.Behind[l], false) : Clock(*team.Total[l]);
      page += "</small></td>";
    }
    page += "</tr>\n";
  }
  // The translated words travel in data attributes, so the script text itself is the same in each
  // language.
  page +=
      "</tbody></table></div>\n</section>\n</main>\n<div id=\"page-texts\" hidden data-choose=\"";
  AppendEscaped(page, t["choose"]);
  page += "\" data-start=\"";
  AppendEscaped(page, t["start"]);
  page += "\"></div>\n<script>";
  page += kRelayScript;
  // Shares the script element with kRelayScript, so the two must also be valid as one joined
  // script.
  page += ReloadScript(Live.RefreshSeconds);
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace vesk
