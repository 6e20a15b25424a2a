// The analysis document of one analysed data set: the contract between the export program and its
// style sheet. Root element each-analyzed-data with the event and the set, one class element per
// class of the event (none beyond kMaxListedClasses, where the root's index-page attribute names
// the event's front door that lists them), and one runner element with a lap element per leg for
// every analysed runner.
// Beyond those fixed parts, which keep their order: the root's language attribute (the page's
// language, one of kPageLanguages: "en", "ja", "de", ...), index-page, longest-split-seconds (the
// longest split of any runner of the set, whole seconds, 0 when none: how wide a split may be), and
// comparison-note (how the legs of a forked relay leg were compared, when the class has such a
// note); after a runner's attributes its result-seconds, and after a lap's its miss-seconds, lap-
// seconds and split-seconds: the whole seconds of result, miss-time, lap-time and split-time, each
// only where that text is a time (none for "-", ">", "X", "DNF" and the like), so that the style
// sheet and the page's script reckon with numbers and never parse a time text; after a runner's,
// behind result-seconds, splits-seconds, laps-seconds and lost-seconds: the same seconds of every
// leg in order, separated by blanks ("-" for a split or lap that is no time, 0 for a leg without
// time lost); on a lap that is a time right after skipped controls, behind its seconds, span-legs:
// the legs the lap runs over, its own and the skipped ones; after the runners one control element
// (index, code) per control when the class's course is known, and then one leg element per leg
// (index, average-miss: the seconds lost by the runners who lost some over every runner with a miss
// figure, rounded) holding a best element (runner-name, lap-time) for every runner whose lap ranks
// first on the leg.
// Where the length of every leg of the set's course is known (a course data file gave them): the
// root's leg-metres, the whole metres of every leg in order separated by blanks, and on each lap
// with lap-seconds over legs longer than 0 m, behind the lap's other attributes, pace-seconds: its
// seconds per km, rounded to whole seconds, over the metres of the legs the lap runs (with
// span-legs, the skipped legs' too); and on each leg element, after average-miss, its metres.
// Without every leg's length, none of them is there.
// Where start times are known: a runner's start-seconds (the clock of the start
// in whole seconds, after every other attribute but class-name), and after the laps one ran-with
// element (runner-name, from, to: the first and last control, the finish counting as the last)
// for every run of kRanWithControls controls or more that the runner passed within
// kRanWithSeconds of another (RanWith.h); each lap of such a run carries ran-with="yes" after its
// other attributes, and the root ran-with="yes" when any runner has one. In a set of several
// classes (the page of a course that several classes run) a runner's last attribute is class-name,
// the runner's class.
#pragma once

#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskSystem.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"
#include "tools/exporthtml/PageTexts.h"
#include "tools/exporthtml/RanWith.h"

namespace vesk {

// The most classes a page lists itself. Every page repeating every class would make an export grow
// with the square of its classes; beyond a few dozen, pages link to the event's index instead.
inline constexpr int32_t kMaxListedClasses = 60;

// The seconds of a time text "h:nn:ss" or "-h:nn:ss"; none for the marks ("-", ">", "X", "DNF" and
// the like). XSLT 1.0 sums only numbers, and a page that parsed every time text to sum it spent a
// fifth of its time there; the page's script reads the seconds too, never the text it shows.
std::optional<int64_t> SecondsOfTimeText(std::string_view text);

struct RunnerCompany;

// The document of an executed analyzer in parts, for an export that transforms a large class
// piece by piece: every part has the root, the classes, the controls and the legs, whose figures
// cover every runner, and the runners of its own range. The parts hold references to System and
// Analyzer, which must not change while they are used.
class AnalysisDocumentParts {
 public:
  // LegMetres: the metres of every leg of the set's course, ControlCount + 1 of them; none (or a
  // count that is not the set's) gives no lengths and no pace.
  AnalysisDocumentParts(const clsVeskSystem& System, const clsVeskAnalyzer& Analyzer,
                        std::string Language = UserPageLanguage(),
                        std::vector<int32_t> LegMetres = {});

  // The document with the runners First..Last of the analyzer (none when Last < First). Texts are
  // set as attribute values; the serialiser escapes them. Throws std::bad_alloc only. A document
  // for rows only (the pieces of a page) leaves out the leg elements, which only the frame of the
  // page shows: a piece carries what its rows need, however many runners tie for a best lap.
  XmlDocPtr Build(int32_t First, int32_t Last, bool RowsOnly = false) const;

  // Holds the split analysis back (Embargo.h): the documents then carry each runner's name, club,
  // rank and result alone, no laps, controls or legs, and the root says until when
  // (split-analysis-from="19:45") or that the start times are unknown (split-analysis-held).
  void HoldSplits(std::optional<std::string> Until) { held_ = true, heldUntil_ = std::move(Until); }

  // The result of the first runner whose result is a time, the winner the page measures from;
  // none when no runner has one.
  const std::optional<std::string>& WinnerResult() const { return winnerResult_; }

 private:
  struct Best {
    std::string runnerName;
    std::string lapTime;
  };
  struct Leg {
    int64_t averageMiss = 0;
    std::vector<Best> best;
  };

  // The start clocks and whom each runner ran with, by the analyzer's runner index.
  void FindCompany();
  RunnerCompany CompanyOf(int32_t Index) const;

  const clsVeskSystem& system_;
  const clsVeskAnalyzer& analyzer_;
  std::shared_ptr<clsVeskCourseData> course_;  // the course of every runner, when there is one
  std::vector<Leg> legs_;
  std::optional<std::string> winnerResult_;
  int64_t longestSplit_ = 0;
  std::vector<std::optional<int64_t>> starts_;
  bool held_ = false;
  std::optional<std::string> heldUntil_;
  std::vector<std::vector<RanWithSpan>> ranWith_;
  std::string language_;
  std::vector<int32_t> legMetres_;  // empty, or the metres of every leg
};

// The whole document of Analyzer, which has been executed, for the event of System.
XmlDocPtr BuildAnalysisDocument(const clsVeskSystem& System, const clsVeskAnalyzer& Analyzer,
                                std::string Language = UserPageLanguage(),
                                std::vector<int32_t> LegMetres = {});

}  // namespace vesk
