#include "tools/exporthtml/AnalysisDocument.h"

#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "text/AsciiText.h"
#include "tools/exporthtml/EventIndex.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/RanWith.h"

namespace vesk {

std::optional<int64_t> SecondsOfTimeText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 9 || text.size() != colon + 6 ||
      text[colon + 3] != ':') {
    return std::nullopt;
  }
  int64_t hours = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (!IsAsciiDigit(text[i])) return std::nullopt;
    hours = hours * 10 + (text[i] - '0');
  }
  const auto twoDigits = [&](size_t at) -> int {
    return IsAsciiDigit(text[at]) && IsAsciiDigit(text[at + 1])
               ? (text[at] - '0') * 10 + (text[at + 1] - '0')
               : -1;
  };
  const int minutes = twoDigits(colon + 1), seconds = twoDigits(colon + 4);
  if (minutes < 0 || seconds < 0) return std::nullopt;
  const int64_t total = hours * 3600 + minutes * 60 + seconds;
  return negative ? -total : total;
}

// What a runner's element carries beyond the analysis of the runner alone: the clock of their
// start, and the runners they ran with (their names, the first and last control).
struct RunnerCompany {
  std::optional<int64_t> startSeconds;
  std::vector<std::tuple<std::string, int32_t, int32_t>> ranWith;
  std::vector<bool> withAt;  // by leg: the control at its end was passed with someone
};

namespace {

// The argument sets of the text getters. Times: "h:nn:ss" with the locale's separator, no-data
// "-", skipped ">", disqualified "X". Numbers: percent with one decimal. Ranks: a hyphen for none.
constexpr const char* kTimeFormat = "h:nn:ss";
constexpr bool kTimeCompact = false;
constexpr const char* kNoData = "-";
constexpr const char* kSkip = ">";
constexpr const char* kDisq = "X";
constexpr const char* kNumberFormat = "#0.0";
constexpr bool kUseHyphen = true;
constexpr bool kUseParentheses = false;

std::string Decimal(int32_t value) { return std::to_string(value); }

// A getter that reports an error (an index beyond a runner's legs) gives the empty text, as the
// automation getters do.
template <class Getter>
std::string TextOf(Getter getter) {
  try {
    return getter();
  } catch (const VeskError&) {
    return std::string();
  }
}

// Beyond an element's fixed attributes: NAME with the seconds of Time, when Time is a time.
// Sets name to the whole seconds of time where it is a time; those seconds, else none.
std::optional<int64_t> SetSecondsAttribute(XmlBuilder& doc, xmlNode* element, const char* name,
                                           std::string_view time) {
  const auto seconds = SecondsOfTimeText(time);
  if (seconds) doc.SetAttribute(element, name, std::to_string(*seconds));
  return seconds;
}

// Beyond a lap's fixed attributes: pace-seconds, the seconds per km of a lap of seconds over
// metres, rounded as XPath rounds; none without metres.
void SetPaceAttribute(XmlBuilder& doc, xmlNode* lap, int64_t seconds, int64_t metres) {
  if (metres <= 0 || seconds < 0) return;
  const double pace = static_cast<double>(seconds) * 1000.0 / static_cast<double>(metres);
  doc.SetAttribute(lap, "pace-seconds",
                   std::to_string(static_cast<int64_t>(std::floor(pace + 0.5))));
}

// A runner's element with who the runner is, the rank and the result: the first of its fixed
// attributes, which every document has, held back or not.
xmlNode* AddRunnerIdentity(XmlBuilder& doc, const clsVeskAnalyzer& analyzer,
                           const clsVeskAnalyzedRunnerData& r) {
  xmlNode* runner = doc.AppendElement(doc.Root(), "runner");
  const auto& other = r.OtherData();
  doc.SetAttribute(runner, "runner-name", r.RunnerName());
  doc.SetAttribute(runner, "club-name", r.ClubName());
  doc.SetAttribute(runner, "sex", other ? other->Sex : std::string());
  doc.SetAttribute(runner, "age", other ? other->Age : std::string());
  doc.SetAttribute(runner, "seed", other && !analyzer.DataSetIsMix ? other->Seed : std::string());
  doc.SetAttribute(runner, "rank", analyzer.DataSetIsMix ? r.RankInDataSet() : r.Rank());
  const std::string result = r.Result();
  doc.SetAttribute(runner, "result", result);
  return runner;
}

// legMetres: the metres of every leg, or none.
void AddRunner(XmlBuilder& doc, const clsVeskAnalyzer& analyzer, const clsVeskAnalyzedRunnerData& r,
               const std::vector<int32_t>& legMetres, const RunnerCompany& company) {
  xmlNode* runner = AddRunnerIdentity(doc, analyzer, r);
  const auto& other = r.OtherData();
  const std::string result = r.Result();
  doc.SetAttribute(runner, "cruise-speed",
                   TextOf([&] { return r.CruiseSpeedToString(kNumberFormat, kNoData, kSkip); }));
  doc.SetAttribute(runner, "miss-rate",
                   TextOf([&] { return r.MissRateToString(kNumberFormat, kNoData, kSkip); }));
  doc.SetAttribute(runner, "total-miss-time", TextOf([&] {
                     return r.MissTimeTotalToString(kTimeFormat, kTimeCompact, kNoData, kSkip,
                                                    kDisq);
                   }));
  doc.SetAttribute(runner, "result-without-miss", TextOf([&] {
                     return r.TotalTimeWithoutMissToString(kTimeFormat, kTimeCompact, kNoData,
                                                           kSkip, kDisq);
                   }));
  doc.SetAttribute(runner, "relative-rate-average", TextOf([&] {
                     return r.TotalTimeRelativeToString(kNumberFormat, kNoData, kSkip);
                   }));
  SetSecondsAttribute(doc, runner, "result-seconds", result);

  const int32_t legs = analyzer.ControlCount + 1;
  // The row's figures for the page's script, one per leg: built here once rather than by the style
  // sheet, which would walk the laps three times for every row.
  std::string splitsSeconds, lapsSeconds, lostSeconds;
  const auto appendSeconds = [](std::string& list, std::optional<int64_t> seconds,
                                const char* none) {
    if (!list.empty()) list += ' ';
    list += seconds ? std::to_string(*seconds) : std::string(none);
  };
  int32_t skipped = 0;  // the skipped controls right before this leg
  for (int32_t j = 1; j <= legs; ++j) {
    xmlNode* lap = doc.AppendElement(runner, "lap");
    doc.SetAttribute(lap, "index", Decimal(j));
    const std::string lapTime = TextOf(
        [&] { return r.LapTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq); });
    doc.SetAttribute(lap, "lap-time", lapTime);
    doc.SetAttribute(lap, "lap-rank",
                     TextOf([&] { return r.LapRankToString(j, kUseHyphen, kUseParentheses); }));
    const std::string splitTime = TextOf(
        [&] { return r.SplitTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq); });
    doc.SetAttribute(lap, "split-time", splitTime);
    doc.SetAttribute(lap, "split-rank",
                     TextOf([&] { return r.SplitRankToString(j, kUseHyphen, kUseParentheses); }));
    doc.SetAttribute(lap, "relative-rate", TextOf([&] {
                       return r.LapRelativeToString(j, kNumberFormat, kNoData, kSkip);
                     }));
    const std::string missTime = TextOf(
        [&] { return r.MissTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq); });
    doc.SetAttribute(lap, "miss-time", missTime);
    // Beyond the fixed attributes: the times as numbers, which the page sums and its script reads.
    const auto lost = SetSecondsAttribute(doc, lap, "miss-seconds", missTime);
    const auto lapSeconds = SetSecondsAttribute(doc, lap, "lap-seconds", lapTime);
    appendSeconds(lapsSeconds, lapSeconds, "-");
    appendSeconds(splitsSeconds, SetSecondsAttribute(doc, lap, "split-seconds", splitTime), "-");
    appendSeconds(lostSeconds, lost && *lost > 0 ? lost : std::optional<int64_t>(0), "0");
    // A lap after skipped controls runs over their legs too.
    if (lapTime == kSkip) {
      ++skipped;
      continue;
    }
    if (skipped > 0 && lapSeconds) doc.SetAttribute(lap, "span-legs", Decimal(skipped + 1));
    // The pace over the legs the lap runs: the skipped ones too, whose time it holds.
    if (lapSeconds && !legMetres.empty()) {
      int64_t metres = 0;
      for (int32_t k = j - skipped; k <= j; ++k) metres += legMetres[static_cast<size_t>(k - 1)];
      SetPaceAttribute(doc, lap, *lapSeconds, metres);
    }
    skipped = 0;
    if (static_cast<size_t>(j) < company.withAt.size() && company.withAt[static_cast<size_t>(j)]) {
      doc.SetAttribute(lap, "ran-with", "yes");
    }
  }
  if (company.startSeconds) {
    doc.SetAttribute(runner, "start-seconds", std::to_string(*company.startSeconds));
  }
  for (const auto& [name, from, to] : company.ranWith) {
    xmlNode* with = doc.AppendElement(runner, "ran-with");
    doc.SetAttribute(with, "runner-name", name);
    doc.SetAttribute(with, "from", Decimal(from));
    doc.SetAttribute(with, "to", Decimal(to));
  }
  doc.SetAttribute(runner, "splits-seconds", splitsSeconds);
  doc.SetAttribute(runner, "laps-seconds", lapsSeconds);
  doc.SetAttribute(runner, "lost-seconds", lostSeconds);
  // A set of several classes (a course's page) says each runner's class.
  if (analyzer.DataSetIsMix && other) doc.SetAttribute(runner, "class-name", other->ClassName());
}

// A runner of a class whose split analysis is held back: who, and the result, nothing of the legs.
void AddHeldRunner(XmlBuilder& doc, const clsVeskAnalyzer& analyzer,
                   const clsVeskAnalyzedRunnerData& r) {
  xmlNode* runner = AddRunnerIdentity(doc, analyzer, r);
  const auto& other = r.OtherData();
  const std::string result = r.Result();
  for (const char* empty : {"cruise-speed", "miss-rate", "total-miss-time", "result-without-miss",
                            "relative-rate-average"}) {
    doc.SetAttribute(runner, empty, std::string());
  }
  SetSecondsAttribute(doc, runner, "result-seconds", result);
  if (analyzer.DataSetIsMix && other) doc.SetAttribute(runner, "class-name", other->ClassName());
}

// The course every runner of the set ran: the class's, or for a mix of classes the one course all
// of them run (a course's page); 0 when there is none.
int32_t CourseNumOf(const clsVeskSystem& system, const clsVeskAnalyzer& analyzer) {
  if (!analyzer.DataSetIsMix) {
    const auto cls = system.ClassData(analyzer.DataSetName());
    return cls ? cls->CourseNum : 0;
  }
  int32_t course = 0;
  std::string lastClass;
  for (int32_t i = 1; i <= analyzer.Count(); ++i) {
    const auto record = analyzer.Item(i);
    const auto& other = record ? record->OtherData() : nullptr;
    if (!other) return 0;
    if (i > 1 && other->ClassName() == lastClass) continue;
    lastClass = other->ClassName();
    const auto cls = system.ClassData(lastClass);
    if (!cls || cls->CourseNum < 1 || (course != 0 && cls->CourseNum != course)) return 0;
    course = cls->CourseNum;
  }
  return course;
}

// The course of the set, whose control codes the page shows in its leg headers; none for a mix of
// courses or a class without a course.
std::shared_ptr<clsVeskCourseData> CourseOf(const clsVeskSystem& system,
                                            const clsVeskAnalyzer& analyzer) {
  const int32_t courseNum = CourseNumOf(system, analyzer);
  if (courseNum < 1) return nullptr;
  const auto course = system.CourseData(courseNum);
  if (!course || course->ControlCount() != analyzer.ControlCount) return nullptr;
  return course;
}

// XPath's round() of a number that is not negative: halves go up.
int64_t RoundHalfUp(double value) {
  const double floor = std::floor(value);
  return static_cast<int64_t>(value - floor >= 0.5 ? floor + 1 : floor);
}

}  // namespace

AnalysisDocumentParts::AnalysisDocumentParts(const clsVeskSystem& System,
                                             const clsVeskAnalyzer& Analyzer, std::string Language,
                                             std::vector<int32_t> LegMetres)
    : system_(System),
      analyzer_(Analyzer),
      course_(CourseOf(System, Analyzer)),
      language_(std::move(Language)) {
  const int32_t legs = Analyzer.ControlCount + 1;
  if (LegMetres.size() == static_cast<size_t>(std::max(legs, 0))) legMetres_ = std::move(LegMetres);
  legs_.resize(static_cast<size_t>(std::max(legs, 0)));
  std::vector<int64_t> lost(legs_.size(), 0);
  std::vector<int64_t> figures(legs_.size(), 0);
  for (int32_t i = 1; i <= Analyzer.Count(); ++i) {
    const auto record = Analyzer.Item(i);
    if (!record) continue;
    const auto& r = *record;
    if (!winnerResult_ && r.Result().find(':') != std::string::npos) winnerResult_ = r.Result();
    for (int32_t j = 1; j <= legs; ++j) {
      Leg& leg = legs_[static_cast<size_t>(j - 1)];
      const auto seconds = SecondsOfTimeText(TextOf(
          [&] { return r.MissTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq); }));
      const auto split = SecondsOfTimeText(TextOf([&] {
        return r.SplitTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq);
      }));
      if (split && *split > longestSplit_) longestSplit_ = *split;
      if (seconds) {
        ++figures[static_cast<size_t>(j - 1)];
        if (*seconds > 0) lost[static_cast<size_t>(j - 1)] += *seconds;
      }
      if (TextOf([&] { return r.LapRankToString(j, kUseHyphen, kUseParentheses); }) == "1") {
        leg.best.push_back(Best{r.RunnerName(), TextOf([&] {
                                  return r.LapTimeToString(j, kTimeFormat, kTimeCompact, kNoData,
                                                           kSkip, kDisq);
                                })});
      }
    }
  }
  FindCompany();
  for (size_t j = 0; j < legs_.size(); ++j) {
    legs_[j].averageMiss =
        figures[j] > 0 ? RoundHalfUp(static_cast<double>(lost[j]) / static_cast<double>(figures[j]))
                       : 0;
  }
}

void AnalysisDocumentParts::FindCompany() {
  const int32_t legs = analyzer_.ControlCount + 1;
  starts_.assign(static_cast<size_t>(std::max(analyzer_.Count(), 0)), std::nullopt);
  std::vector<std::vector<std::optional<int64_t>>> clocks(starts_.size());
  bool anyStart = false;
  for (int32_t i = 1; i <= analyzer_.Count(); ++i) {
    const auto record = analyzer_.Item(i);
    if (!record || record->StartTime() <= 0) continue;
    const auto start = static_cast<int64_t>(std::llround(record->StartTime() * 86400.0));
    starts_[static_cast<size_t>(i - 1)] = start;
    anyStart = true;
    auto& clock = clocks[static_cast<size_t>(i - 1)];
    for (int32_t j = 1; j <= legs; ++j) {
      const auto split = SecondsOfTimeText(TextOf([&] {
        return record->SplitTimeToString(j, kTimeFormat, kTimeCompact, kNoData, kSkip, kDisq);
      }));
      clock.push_back(split ? std::optional<int64_t>(start + *split) : std::nullopt);
    }
  }
  // The legs of a forked relay leg differ between runners: one control's place is not one control.
  const auto analysed = system_.ClassData(analyzer_.DataSetName());
  if (!anyStart || (analysed && !analysed->ComparisonNote.empty())) return;
  ranWith_ = RanWithSpans(clocks);
}

RunnerCompany AnalysisDocumentParts::CompanyOf(int32_t Index) const {
  RunnerCompany company;
  const auto at = static_cast<size_t>(Index - 1);
  if (at < starts_.size()) company.startSeconds = starts_[at];
  if (at >= ranWith_.size()) return company;
  company.withAt.assign(static_cast<size_t>(analyzer_.ControlCount + 2), false);
  for (const RanWithSpan& span : ranWith_[at]) {
    const auto other = analyzer_.Item(span.Other + 1);
    company.ranWith.emplace_back(other ? other->RunnerName() : std::string(), span.From, span.To);
    for (int32_t c = span.From; c <= span.To; ++c) company.withAt[static_cast<size_t>(c)] = true;
  }
  return company;
}

XmlDocPtr AnalysisDocumentParts::Build(int32_t First, int32_t Last, bool RowsOnly) const {
  const clsVeskSystem& System = system_;
  const clsVeskAnalyzer& Analyzer = analyzer_;
  XmlBuilder doc("each-analyzed-data");
  xmlNode* root = doc.Root();
  const auto event = System.EventData();
  doc.SetAttribute(root, "event-name", event ? event->EventName : std::string());
  doc.SetAttribute(
      root, "event-date",
      event ? TextOf([&] { return event->EventDateToString("Long Date"); }) : std::string());
  doc.SetAttribute(root, "terrain", event ? event->Terrain : std::string());
  doc.SetAttribute(root, "data-set-name", Analyzer.DataSetName());
  doc.SetAttribute(root, "keyword", event ? event->FileName : std::string());
  doc.SetAttribute(root, "length", Decimal(Analyzer.Length));
  doc.SetAttribute(root, "climb", Decimal(Analyzer.Climb));
  doc.SetAttribute(root, "controls", Decimal(Analyzer.ControlCount));
  doc.SetAttribute(root, "runners", Decimal(Analyzer.Count()));
  // Beyond the fixed attributes: the language the page speaks.
  doc.SetAttribute(root, "language", language_);

  doc.SetAttribute(root, "index-page", kIndexPageName);
  doc.SetAttribute(root, "longest-split-seconds", std::to_string(longestSplit_));
  const bool ranWith = std::any_of(ranWith_.begin(), ranWith_.end(),
                                   [](const auto& spans) { return !spans.empty(); });
  if (ranWith && !held_) doc.SetAttribute(root, "ran-with", "yes");
  const auto analysed = System.ClassData(Analyzer.DataSetName());
  if (analysed && !analysed->ComparisonNote.empty()) {
    doc.SetAttribute(root, "comparison-note", analysed->ComparisonNote);
  }
  if (!legMetres_.empty()) {
    std::string metres;
    for (const int32_t leg : legMetres_) metres += (metres.empty() ? "" : " ") + Decimal(leg);
    doc.SetAttribute(root, "leg-metres", metres);
  }
  for (int32_t i = 1; i <= System.ClassCount() && System.ClassCount() <= kMaxListedClasses; ++i) {
    const auto cls = System.ClassData(i);
    if (!cls) continue;
    xmlNode* element = doc.AppendElement(root, "class");
    doc.SetAttribute(element, "class-name", cls->ClassName());
    doc.SetAttribute(element, "file-name", PageFileName(cls->FileName()));
  }
  if (held_) {
    if (heldUntil_) {
      doc.SetAttribute(root, "split-analysis-from", *heldUntil_);
    } else {
      doc.SetAttribute(root, "split-analysis-held", "start-times-unknown");
    }
    for (int32_t i = std::max(First, 1); i <= std::min(Last, Analyzer.Count()); ++i) {
      if (const auto record = Analyzer.Item(i)) AddHeldRunner(doc, Analyzer, *record);
    }
    return doc.Release();
  }
  for (int32_t i = std::max(First, 1); i <= std::min(Last, Analyzer.Count()); ++i) {
    const auto record = Analyzer.Item(i);
    if (record) AddRunner(doc, Analyzer, *record, legMetres_, CompanyOf(i));
  }
  // After the fixed elements: the code of every control whose course is known, for the headers.
  if (const auto& course = course_) {
    for (int32_t j = 1; j <= Analyzer.ControlCount; ++j) {
      xmlNode* control = doc.AppendElement(root, "control");
      doc.SetAttribute(control, "index", Decimal(j));
      doc.SetAttribute(control, "code", Decimal(course->ControlNum(j)));
    }
  }
  // Then every leg's figures over all the runners: the time lost on average and the best lap.
  for (size_t j = 0; j < legs_.size() && !RowsOnly; ++j) {
    xmlNode* leg = doc.AppendElement(root, "leg");
    doc.SetAttribute(leg, "index", Decimal(static_cast<int32_t>(j + 1)));
    doc.SetAttribute(leg, "average-miss", std::to_string(legs_[j].averageMiss));
    if (j < legMetres_.size()) doc.SetAttribute(leg, "metres", Decimal(legMetres_[j]));
    for (const Best& best : legs_[j].best) {
      xmlNode* element = doc.AppendElement(leg, "best");
      doc.SetAttribute(element, "runner-name", best.runnerName);
      doc.SetAttribute(element, "lap-time", best.lapTime);
    }
  }
  return doc.Release();
}

XmlDocPtr BuildAnalysisDocument(const clsVeskSystem& System, const clsVeskAnalyzer& Analyzer,
                                std::string Language, std::vector<int32_t> LegMetres) {
  const AnalysisDocumentParts parts(System, Analyzer, std::move(Language), std::move(LegMetres));
  return parts.Build(1, Analyzer.Count());
}

}  // namespace vesk
