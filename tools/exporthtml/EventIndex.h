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
#include <utility>
#include <vector>

namespace vesk {

// The front door's file name in the export folder.
inline constexpr const char* kIndexPageName = "index.htm";

// A runner as the front door lists them.
struct IndexedRunner {
  std::string Name;
  std::string Club;
  int32_t Bib = 0;
  std::string Rank;    // as the class page shows it; empty or "-" when none
  std::string Result;  // as the class page shows it
};

// The page of a class: its file name (without folder), and its runners in the order of their rows,
// the first one's row anchored "r-1".
struct IndexedPage {
  std::string FileName;
  std::vector<IndexedRunner> Runners;
};

// Classes named "<relay>-<leg>" of a relay that has two legs or more, by relay name, in class
// order; every other class is an individual one.
struct ClassGroups {
  std::vector<int32_t> individual;
  std::vector<std::pair<std::string, std::vector<int32_t>>> relays;
};

ClassGroups GroupClasses(const clsVeskSystem& System);

// The file name (without extension) of the page of course CourseNum, on which the runners of every
// class of the course are ranked together. The program names it, the same in every language.
std::string CoursePageName(int32_t CourseNum);

// The pages of an export beyond the classes': by course number the page of a course that several
// classes run, by relay name the page of a relay's teams; file names without folder.
struct ExtraPages {
  std::map<int32_t, std::string> Courses;
  std::map<std::string, std::string> Relays;
  // The classes whose split analysis is held back, by position: the time it comes ("19:45"),
  // empty while their start times are unknown.
  std::map<int32_t, std::string> Held;
};

// An export that follows a file while a race runs: its pages reload themselves every
// RefreshSeconds (0: a finished export, whose pages never do) and say when their data was read;
// the front door also says when the file last failed to read, and why, while that is the latest.
struct IndexLive {
  int32_t RefreshSeconds = 0;
  std::string UpdatedAt;  // "14:02:31"
  std::string FailedAt;   // empty when the last read succeeded
  std::string FailedReason;
};

// The page's text in Language (one of kPageLanguages). Pages maps a class's position in System to
// its page; a class, a course or a relay without a page is listed without a link.
std::string EventIndexText(const clsVeskSystem& System, const std::map<int32_t, IndexedPage>& Pages,
                           const ExtraPages& Extra, std::string_view Language,
                           const IndexLive& Live = {});

}  // namespace vesk
