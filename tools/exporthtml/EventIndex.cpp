/*
 * Builds the text of an export's front page as one string, from top to bottom. GroupClasses
 * divides the classes into individual ones and relays by their names alone. EventIndexText appends
 * the head, the search form, the class tables, the held classes, the shared courses and the list
 * of runners, and last the script that searches that list. The Append functions add to the same
 * string, so the order of the calls is the order on the page. Names from the event pass through
 * AppendEscaped and file names through PageLink before they enter the markup.
 */
#include "tools/exporthtml/EventIndex.h"

#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/exporthtml/HtmlText.h"
#include "tools/exporthtml/PageTexts.h"

namespace vesk {

// Works in two passes over the classes, because whether a class is a relay leg depends on the
// others: the first collects the candidates of each relay name, the second hands out individual
// classes and relays once the number of legs is known.
ClassGroups GroupClasses(const clsVeskSystem& System) {
  std::map<std::string, std::vector<int32_t>> legs;
  const auto relayOf = [](const std::string& name) {
    const size_t dash = name.rfind('-');
    // The part after the last dash must be digits only, and neither side may be empty: "H21-2"
    // belongs to relay "H21" and "H-21-2" to "H-21", while "H21-E", "H21-" and "-2" belong to
    // none, which the empty string says.
    if (dash == std::string::npos || dash == 0 || dash + 1 == name.size() ||
        name.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
      return std::string();
    }
    return name.substr(0, dash);
  };
  std::map<int32_t, int32_t> legNumbers;  // class -> its leg
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    if (const auto cls = System.ClassData(i)) {
      const std::string relay = relayOf(cls->ClassName());
      if (relay.empty()) continue;
      legs[relay].push_back(i);
      // Skips the relay's name and the dash, so "H21-10" gives 10. Compared as numbers, leg 10
      // comes after leg 2, which an order by name would turn round.
      legNumbers[i] = std::atoi(cls->ClassName().c_str() + relay.size() + 1);
    }
  }
  // A relay's legs in the order they are run, whatever the order of the classes.
  for (auto& [relay, classes] : legs) {
    // Stable, so that legs with the same number, such as "H21-1" and "H21-01", keep the order of
    // their classes.
    std::stable_sort(classes.begin(), classes.end(),
                     [&](int32_t a, int32_t b) { return legNumbers[a] < legNumbers[b]; });
  }
  ClassGroups groups;
  std::map<std::string, bool> listed;
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (!cls) continue;
    const std::string relay = relayOf(cls->ClassName());
    const auto found = relay.empty() ? legs.end() : legs.find(relay);
    if (found == legs.end() || found->second.size() < 2) {
      // A name like "H21-2" without a second leg beside it is no relay, and its class stands with
      // the individual ones.
      groups.individual.push_back(i);
    } else if (!listed[relay]) {
      // The relay takes its place in the list where its first class is met, with all its legs at
      // once; the mark keeps its other legs from adding it again.
      listed[relay] = true;
      groups.relays.emplace_back(relay, found->second);
    }
  }
  return groups;
}

namespace {

// The winner of a class: the first runner of its sorted list when that one has a rank.
std::string WinnerOf(const clsVeskClassData& cls) {
  if (cls.LapCount() == 0) return std::string();
  const auto first = cls.LapData(1);
  // Rank is text, and anything but "1" in the first row means that there is no winner to name, so
  // the table's cell stays empty.
  if (!first || first->Rank != "1") return std::string();
  return first->RunnerName + " " + first->Result();
}

constexpr std::string_view kStyle =
    "body{font:16px/1.45 system-ui,sans-serif;margin:0 auto;max-width:60rem;padding:0 1rem;"
    "color:#1d1d1f}h1{font-size:1.6rem;margin:1.2rem 0 .2rem}h2{font-size:1.2rem;margin:1.4rem 0 "
    ".4rem}.event-info{color:#555;margin:0 0 1rem}table{border-collapse:collapse;width:100%}th,td{"
    "text-align:left;padding:.35rem .5rem;border-bottom:1px solid #ddd;overflow-wrap:anywhere}"
    "td.n{text-align:right}tbody th{background:#f3f3f5}a{color:#0b57d0}.find input{font:inherit;"
    "width:100%;max-width:24rem;padding:.4rem .5rem;box-sizing:border-box}.found,.runners{"
    "padding-left:1.2rem}.found li,.runners li{margin:.15rem 0}.club,.bib,.cls{color:#555;"
    "margin-left:.5rem}.live{color:#555;font-size:.9rem}@media "
    "print{a{color:inherit;text-decoration:none}.find,.found{display:"
    "none}}";

// The search: its words come from the page's list of runners, read as text, so that no name is
// ever part of the script. Folding drops case and accents, so that "Jorg" finds "Jörg".
constexpr std::string_view kScript =
    "(function(){var form=document.querySelector('form.find'),input=document.getElementById('find'"
    "),found=document.getElementById('found'),items=null;if(!form||!input||!found)return;"
    "form.hidden=false;function fold(s){return s.normalize('NFD').replace(/[\\u0300-\\u036f]/g,"
    "'').toLowerCase();}form.addEventListener('submit',function(e){e.preventDefault();var a=found."
    "querySelector('a');if(a)location.href=a.href;});input.addEventListener('input',function(){"
    "if(!items)items=Array.prototype.map.call(document.querySelectorAll('ul.runners li'),function("
    "li){return{key:fold(li.textContent),li:li};});var q=fold(input.value.trim());found."
    "textContent='';if(q.length<2&&!/^[0-9]+$/.test(q))return;for(var i=0,n=0;i<items.length&&n<"
    "50;i++){if(items[i].key.indexOf(q)>=0){found.appendChild(items[i].li.cloneNode(true));n++;}}"
    "});})();";

void AppendClassLink(std::string& page, const clsVeskClassData& cls,
                     const std::map<int32_t, IndexedPage>& pages, int32_t index,
                     std::string_view anchor = {}) {
  // The same lookup decides on the opening and the closing tag, so a class without a page gives
  // its bare name and the markup stays balanced.
  const auto link = pages.find(index);
  if (link != pages.end()) {
    page += "<a href=\"";
    page += PageLink(link->second.FileName);
    page += anchor;
    page += "\">";
  }
  AppendEscaped(page, cls.ClassName());
  if (link != pages.end()) page += "</a>";
}

void AppendClassRow(std::string& page, const clsVeskClassData& cls,
                    const std::map<int32_t, IndexedPage>& pages, int32_t index) {
  page += "<tr><td>";
  AppendClassLink(page, cls, pages, index);
  page += "</td><td>";
  // A course number of 0 or less leaves the cell empty, but the cell itself is still written to
  // keep the columns in line.
  if (cls.CourseNum > 0) page += std::to_string(cls.CourseNum);
  page += "</td><td class=\"n\">";
  page += std::to_string(cls.LapCount());
  page += "</td><td>";
  AppendEscaped(page, WinnerOf(cls));
  page += "</td></tr>\n";
}

}  // namespace

std::string CoursePageName(int32_t CourseNum) { return "course-" + std::to_string(CourseNum); }

std::string EventIndexText(const clsVeskSystem& System, const std::map<int32_t, IndexedPage>& Pages,
                           const ExtraPages& Extra, std::string_view Language,
                           const IndexLive& Live) {
  const auto& CoursePages = Extra.Courses;
  const PageTexts t(Language);
  const auto event = System.EventData();
  const std::string name = event ? event->EventName : std::string();
  std::string info;
  if (event && event->EventDate != 0) info = event->EventDateToString("Long Date");
  // The dot separates date and place, so it is added only when a date already stands in info.
  if (event && !event->Terrain.empty()) info += (info.empty() ? "" : " · ") + event->Terrain;

  std::string page = "<!DOCTYPE html>\n<html lang=\"";
  page += t.Language();
  page +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendEscaped(page, name.empty() ? t["classes"] : name);
  page += "</title>\n";
  page += ReloadWithoutScript(Live.RefreshSeconds);
  page += "<style>";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<header>\n<h1>";
  AppendEscaped(page, name.empty() ? t["classes"] : name);
  page += "</h1>\n";
  if (!info.empty()) {
    page += "<p class=\"event-info\">";
    AppendEscaped(page, info);
    page += "</p>\n";
  }
  // A failed read is told only within this paragraph, so FailedAt has no effect while UpdatedAt is
  // empty.
  if (!Live.UpdatedAt.empty()) {
    page += "<p class=\"live\" role=\"status\">";
    AppendEscaped(page, t["live-last-update"] + Live.UpdatedAt);
    if (!Live.FailedAt.empty()) {
      AppendEscaped(
          page, t["live-failed-at"] + Live.FailedAt + t["live-failed-read"] + Live.FailedReason);
    }
    page += "</p>\n";
  }
  page += "</header>\n<main>\n";
  // The search shows itself once its script runs.
  page += "<form class=\"find\" role=\"search\" hidden><label for=\"find\">";
  AppendEscaped(page, t["index-find"]);
  page += "</label><br><input type=\"search\" id=\"find\" autocomplete=\"off\" placeholder=\"";
  AppendEscaped(page, t["index-find-hint"]);
  page += "\"></form>\n<ol class=\"found\" id=\"found\" aria-live=\"polite\"></ol>\n";

  // Leaves the table open after its head: the caller adds the bodies and the closing tag. The four
  // columns must match the cells of AppendClassRow and the colspan of the relay rows.
  const auto tableHead = [&](std::string_view caption) {
    page += "<h2>";
    AppendEscaped(page, caption);
    page += "</h2>\n<table class=\"classes\">\n<thead><tr><th>";
    AppendEscaped(page, t["index-class"]);
    page += "</th><th>";
    AppendEscaped(page, t["index-course"]);
    page += "</th><th>";
    AppendEscaped(page, t["index-runners"]);
    page += "</th><th>";
    AppendEscaped(page, t["index-winner"]);
    page += "</th></tr></thead>\n";
  };
  const ClassGroups groups = GroupClasses(System);
  if (!groups.individual.empty()) {
    tableHead(t["classes"]);
    page += "<tbody>\n";
    // ClassData can be dereferenced unchecked here and for the relay legs below, because
    // GroupClasses lists only positions for which it returned a class.
    for (const int32_t i : groups.individual) AppendClassRow(page, *System.ClassData(i), Pages, i);
    page += "</tbody>\n</table>\n";
  }
  if (!groups.relays.empty()) {
    tableHead(t["index-relays"]);
    // Each relay gets a table body of its own, headed by a row with its name, so that its legs
    // stay together under it within one table.
    for (const auto& [relay, legs] : groups.relays) {
      page += "<tbody>\n<tr><th colspan=\"4\" scope=\"rowgroup\">";
      const auto relayPage = Extra.Relays.find(relay);
      if (relayPage != Extra.Relays.end()) {
        page += "<a href=\"";
        page += PageLink(relayPage->second);
        page += "\">";
      }
      AppendEscaped(page, relay);
      if (relayPage != Extra.Relays.end()) page += "</a>";
      page += "</th></tr>\n";
      for (const int32_t i : legs) AppendClassRow(page, *System.ClassData(i), Pages, i);
      page += "</tbody>\n";
    }
    page += "</table>\n";
  }

  if (!Extra.Held.empty()) {
    page += "<h2>";
    AppendEscaped(page, t["index-held"]);
    page += "</h2>\n<ul class=\"held\">\n";
    for (const auto& [index, until] : Extra.Held) {
      const auto cls = System.ClassData(index);
      if (!cls) continue;
      page += "<li>";
      // A held class is linked like any other when it has an entry in Pages; only its analysis is
      // waiting.
      AppendClassLink(page, *cls, Pages, index);
      page += ": ";
      AppendEscaped(page, until.empty() ? t["embargo-unknown"] : t["embargo-from"] + until);
      page += "</li>\n";
    }
    page += "</ul>\n";
  }

  // The map puts the courses in the order of their numbers and the classes of each in class order.
  // Classes without a positive course number are left out, or they would appear to share a course.
  std::map<int32_t, std::vector<int32_t>> courses;  // course number -> its classes
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (cls && cls->CourseNum > 0) courses[cls->CourseNum].push_back(i);
  }
  bool sharedListed = false;
  for (const auto& [course, classes] : courses) {
    if (classes.size() < 2) continue;
    // The heading and the list are opened at the first course with two classes or more, and
    // sharedListed then tells whether there is a list to close. An event without shared courses
    // shows neither.
    if (!std::exchange(sharedListed, true)) {
      page += "<h2>";
      AppendEscaped(page, t["index-shared"]);
      page += "</h2>\n<ul class=\"courses\">\n";
    }
    page += "<li>";
    const auto coursePage = CoursePages.find(course);
    if (coursePage != CoursePages.end()) {
      page += "<a href=\"";
      page += PageLink(coursePage->second);
      page += "\">";
    }
    AppendEscaped(page, t["index-course"]);
    page += ' ';
    page += std::to_string(course);
    if (coursePage != CoursePages.end()) page += "</a>";
    page += ": ";
    for (size_t k = 0; k < classes.size(); ++k) {
      if (k > 0) page += ", ";
      AppendClassLink(page, *System.ClassData(classes[k]), Pages, classes[k]);
    }
    page += "</li>\n";
  }
  if (sharedListed) page += "</ul>\n";

  size_t listed = 0;
  // Counted beforehand, since the number stands in the summary above the list and a count of 0
  // leaves the whole section out.
  for (const auto& [index, classPage] : Pages) listed += classPage.Runners.size();
  if (listed > 0) {
    page += "<details class=\"all-runners\"><summary>";
    AppendEscaped(page, t["index-all-runners"]);
    page += " (";
    page += std::to_string(listed);
    page += ")</summary>\n<ul class=\"runners\">\n";
    for (const auto& [index, classPage] : Pages) {
      const auto cls = System.ClassData(index);
      if (!cls) continue;
      for (size_t r = 0; r < classPage.Runners.size(); ++r) {
        const IndexedRunner& runner = classPage.Runners[r];
        page += "<li><a href=\"";
        page += PageLink(classPage.FileName);
        // Rows are anchored from 1, so the runner at position 0 links to "#r-1". The link finds
        // the right row only while Runners keeps the order of the rows on the class's page.
        page += "#r-";
        page += std::to_string(r + 1);
        page += "\">";
        AppendEscaped(page, runner.Name);
        page += "</a>";
        if (!runner.Club.empty()) {
          page += " <span class=\"club\">";
          AppendEscaped(page, runner.Club);
          page += "</span>";
        }
        if (runner.Bib > 0) {
          page += " <span class=\"bib\">";
          page += std::to_string(runner.Bib);
          page += "</span>";
        }
        // Club, bib and class stand in the text of the list item, and the search reads that text,
        // so what is added to or dropped from an item also changes what can be found.
        page += " <span class=\"cls\">";
        AppendEscaped(page, cls->ClassName());
        page += "</span></li>\n";
      }
    }
    page += "</ul>\n</details>\n";
  }
  page += "</main>\n<script>";
  // Must follow the form and the result list, which the script looks up as soon as it runs. It
  // answers from two characters on, or from a single digit for the sake of bibs, and shows at most
  // 50 runners.
  page += kScript;
  page += ReloadScript(Live.RefreshSeconds);
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace vesk
