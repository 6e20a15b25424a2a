/*
 * Finds for the courses of a system the course setter's courses they correspond to, then copies
 * lengths and climbs to the classes. MatchCourseData indexes the file's courses by control
 * sequence and by name, and collects through AssignedCourseNames the course names the classes
 * point to; a sequence match wins over a name match. Its result, keyed by course index, is what
 * FillClassLengths looks up by a class's CourseNum.
 */
#include "import/CourseDataMatch.h"

#include <vesk/KeyedList.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskCourseData.h>

#include <optional>
#include <set>
#include <string>

namespace vesk {
namespace {

using ControlNumbers = std::vector<std::optional<int32_t>>;

ControlNumbers ControlNumbersOf(const clsVeskCourseData& course) {
  ControlNumbers numbers;
  for (int32_t i = 1; i <= course.ControlCount(); ++i) numbers.emplace_back(course.ControlNum(i));
  return numbers;
}

// The names of the courses that the classes of each system course are assigned to, by the system
// course's index.
std::map<int32_t, std::set<std::string>> AssignedCourseNames(const clsVeskSystem& System,
                                                             const IofCourseData& Data) {
  // The pointers lead into Data.Assignments, which outlives this local map. A class with several
  // assignments keeps an entry for each.
  std::multimap<std::string, const std::string*> byClass;  // folded class name -> course name
  for (const IofClassCourse& assignment : Data.Assignments) {
    byClass.emplace(FoldKeyCase(assignment.ClassName), &assignment.CourseName);
  }
  std::map<int32_t, std::set<std::string>> names;
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (!cls || cls->CourseNum == 0) continue;
    // The set merges repeats: two classes assigned to the same course leave one name, while
    // classes assigned to different courses leave several and so no match by name.
    std::set<std::string>& ofCourse = names[cls->CourseNum];
    const auto [first, last] = byClass.equal_range(FoldKeyCase(cls->ClassName()));
    for (auto it = first; it != last; ++it) ofCourse.insert(*it->second);
  }
  return names;
}

}  // namespace

std::map<int32_t, MatchedCourse> MatchCourseData(const clsVeskSystem& System,
                                                 const IofCourseData& Data) {
  // The first course of each control sequence, and of each name.
  std::map<ControlNumbers, const IofCourse*> bySequence;
  std::map<std::string, const IofCourse*> byName;
  for (const IofCourse& course : Data.Courses) {
    // emplace leaves an existing entry alone, so the first of several courses with one sequence or
    // name stays.
    bySequence.emplace(course.Codes, &course);
    byName.emplace(course.Name, &course);
  }
  const auto assigned = AssignedCourseNames(System, Data);
  std::map<int32_t, MatchedCourse> matches;
  for (int32_t i = 1; i <= System.CourseCount(); ++i) {
    const auto course = System.CourseData(i);
    if (!course) continue;
    const ControlNumbers numbers = ControlNumbersOf(*course);
    const IofCourse* found = nullptr;
    if (const auto same = bySequence.find(numbers); same != bySequence.end()) {
      found = same->second;
    } else if (const auto names = assigned.find(course->CourseIndex());
               names != assigned.end() && names->second.size() == 1) {
      const auto named = byName.find(*names->second.begin());
      if (named != byName.end()) found = named->second;
    }
    if (!found) continue;
    MatchedCourse& match = matches[course->CourseIndex()];
    match.Name = found->Name;
    match.Length = found->Length;
    match.Climb = found->Climb;
    // Legs correspond only between courses of as many controls.
    if (found->Codes.size() != numbers.size()) continue;
    for (const std::optional<int32_t>& metres : found->LegMetres) {
      if (!metres) {
        // One unknown leg empties the whole list: 200, unknown, 350 gives no leg lengths, since
        // the index of a length tells which leg it belongs to.
        match.LegMetres.clear();
        break;
      }
      match.LegMetres.push_back(*metres);
    }
  }
  return matches;
}

void FillClassLengths(clsVeskSystem& System, const std::map<int32_t, MatchedCourse>& Matches) {
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (!cls || cls->CourseNum == 0) continue;
    const auto match = Matches.find(cls->CourseNum);
    if (match == Matches.end()) continue;
    // Length and climb are filled independently, so a class that has only one of them still gets
    // the other.
    if (cls->Length == 0) cls->Length = match->second.Length;
    if (cls->Climb == 0) cls->Climb = match->second.Climb;
  }
}

}  // namespace vesk
