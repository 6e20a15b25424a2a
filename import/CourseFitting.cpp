#include "import/CourseFitting.h"

#include <vesk/clsVeskCourseData.h>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace vesk {
namespace {

std::vector<std::string> CodesOf(const ImportedRunner& runner) {
  std::vector<std::string> codes;
  codes.reserve(runner.Splits.size());
  for (const ImportedSplit& split : runner.Splits) codes.push_back(split.ControlCode);
  return codes;
}

bool IsCompleteRun(const ImportedRunner& runner) {
  if (runner.Splits.empty() || runner.Status != ImportedStatus::OK) return false;
  return std::all_of(runner.Splits.begin(), runner.Splits.end(),
                     [](const ImportedSplit& split) { return split.Seconds.has_value(); });
}

// The distinct sequences of Runners that pass the filter, in order of first appearance, with the
// number of runners of each.
template <typename Filter>
std::vector<std::pair<std::vector<std::string>, int>> SequencesOf(
    const std::vector<ImportedRunner>& runners, Filter filter) {
  std::vector<std::pair<std::vector<std::string>, int>> sequences;
  // An index rather than a scan of the sequences met, so that a class of many distinct
  // sequences costs no more than its size.
  std::map<std::vector<std::string>, size_t> index;
  for (const ImportedRunner& runner : runners) {
    if (runner.Splits.empty() || !filter(runner)) continue;
    std::vector<std::string> codes = CodesOf(runner);
    const auto [it, added] = index.emplace(codes, sequences.size());
    if (added) {
      sequences.emplace_back(std::move(codes), 1);
    } else {
      ++sequences[it->second].second;
    }
  }
  return sequences;
}

// The sequence most runners follow; of sequences as common, the longer, then the first met, since a
// runner who left out a control is likelier than one who punched a control on no course.
std::vector<std::string> MostCommon(
    const std::vector<std::pair<std::vector<std::string>, int>>& sequences) {
  const std::vector<std::string>* best = nullptr;
  int bestCount = 0;
  for (const auto& [codes, count] : sequences) {
    if (count > bestCount || (count == bestCount && codes.size() > best->size())) {
      best = &codes;
      bestCount = count;
    }
  }
  return best ? *best : std::vector<std::string>();
}

// The controls of Common that Variant also runs, in order.
std::vector<std::string> SharedControls(const std::vector<std::string>& common,
                                        const std::vector<std::string>& variant) {
  std::vector<ImportedSplit> punches;
  punches.reserve(variant.size());
  for (const std::string& code : variant) punches.push_back({code, 0});
  std::vector<std::string> shared;
  const std::vector<ImportedSplit> fitted = FitSplits(punches, common);
  for (const ImportedSplit& split : fitted) {
    if (split.Seconds) shared.push_back(split.ControlCode);
  }
  return shared;
}

// The variants of a forked relay leg: the distinct sequences of its complete runs, when there are
// two or more.
std::vector<std::vector<std::string>> VariantsOf(const ImportedClass& leg) {
  std::vector<std::vector<std::string>> variants;
  if (!leg.RelayLeg) return variants;
  for (auto& [codes, count] : SequencesOf(leg.Runners, IsCompleteRun)) {
    variants.push_back(std::move(codes));
  }
  if (variants.size() < 2) variants.clear();
  return variants;
}

std::string JoinedCodes(const std::vector<std::string>& codes) {
  std::string text;
  // A runner of thousands of punches gets a warning of readable length.
  constexpr size_t kShown = 40;
  for (size_t i = 0; i < codes.size() && i < kShown; ++i) text += (i ? " " : "") + codes[i];
  if (codes.size() > kShown) text += " ...";
  return text;
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> ClassControlCodes(const ImportedClass& Class) {
  const std::vector<std::vector<std::string>> variants = VariantsOf(Class);
  if (!variants.empty()) {
    std::vector<std::string> common = variants.front();
    for (size_t i = 1; i < variants.size(); ++i) common = SharedControls(common, variants[i]);
    if (!common.empty()) return common;
  }
  // Runners with a valid result followed the course; only when there are none do the others
  // tell it.
  std::vector<std::string> course =
      MostCommon(SequencesOf(Class.Runners, [](const ImportedRunner& runner) {
        return runner.Status == ImportedStatus::OK;
      }));
  if (course.empty()) {
    course = MostCommon(SequencesOf(Class.Runners, [](const ImportedRunner&) { return true; }));
  }
  return course;
}

std::vector<ImportedSplit> FitSplits(const std::vector<ImportedSplit>& Splits,
                                     const std::vector<std::string>& Codes, size_t* Taken) {
  if (Taken) *Taken = 0;
  std::unordered_map<std::string_view, std::vector<size_t>> places;
  for (size_t i = 0; i < Splits.size(); ++i) places[Splits[i].ControlCode].push_back(i);
  std::vector<ImportedSplit> fitted;
  fitted.reserve(Codes.size());
  size_t next = 0;  // the first punch a control may still take
  for (const std::string& code : Codes) {
    ImportedSplit split{code, std::nullopt};
    if (const auto it = places.find(code); it != places.end()) {
      const auto at = std::lower_bound(it->second.begin(), it->second.end(), next);
      if (at != it->second.end()) {
        split.Seconds = Splits[*at].Seconds;
        next = *at + 1;
        if (Taken) ++*Taken;
      }
    }
    fitted.push_back(std::move(split));
  }
  return fitted;
}

void FitRunnersToCourses(ImportedEvent& Event) {
  for (ImportedClass& read : Event.Classes) {
    read.Course = ClassControlCodes(read);
    const std::vector<std::string>& course = read.Course;
    if (course.size() > static_cast<size_t>(clsVeskCourseData::kMaxControlCount)) {
      const long line = read.Runners.empty() ? 0 : read.Runners.front().Line;
      throw FaultError(line, "class " + read.Name + ": a course of " +
                                 std::to_string(course.size()) +
                                 " controls; a course holds at most " +
                                 std::to_string(clsVeskCourseData::kMaxControlCount));
    }
    const std::vector<std::vector<std::string>> variants = VariantsOf(read);
    if (!variants.empty()) {
      read.ComparisonNote = "forked: " + std::to_string(variants.size()) +
                            " variants, compared at the " +
                            Count(course.size(), "common control", "common controls");
      Event.Warnings.push_back({0, read.Name, "", read.ComparisonNote});
    }
    for (ImportedRunner& runner : read.Runners) {
      if (runner.Splits.empty()) continue;
      std::vector<std::string> codes = CodesOf(runner);
      if (codes == course) continue;
      const bool variant = std::find(variants.begin(), variants.end(), codes) != variants.end();
      size_t taken = 0;
      std::vector<ImportedSplit> fitted = FitSplits(runner.Splits, course, &taken);
      if (taken == 0 && !course.empty()) {
        Event.Warnings.push_back({runner.Line, read.Name, runner.Name,
                                  "none of the punched controls (" + JoinedCodes(codes) +
                                      ") is on the course (" + JoinedCodes(course) +
                                      "): no lap data"});
        runner.Splits.clear();
        runner.LapsUnknown = true;
        continue;
      }
      if (!variant) {
        const size_t leftOut = codes.size() - taken;
        const size_t missing = course.size() - taken;
        std::string what;
        if (leftOut > 0) what += Count(leftOut, "punch left out", "punches left out");
        if (missing > 0) {
          what += (what.empty() ? "" : ", ") +
                  Count(missing, "control not punched", "controls not punched");
        }
        Event.Warnings.push_back({runner.Line, read.Name, runner.Name,
                                  "punched " + JoinedCodes(codes) + " on the course " +
                                      JoinedCodes(course) + ": fitted to the course (" + what +
                                      ")"});
      }
      runner.Splits = std::move(fitted);
    }
  }
}

}  // namespace vesk
