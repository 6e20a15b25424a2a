// The segments of the root: every run of at least three consecutive control points that two courses
// have in common, found pair of courses by pair of courses along every diagonal of their control
// sequences.
#include <vesk/clsVeskSystem.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "objectmodel/clsVeskSegmentDataImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "text/AsciiText.h"

namespace vesk {
namespace {

constexpr int32_t kMinSegmentPoints = 3;

// Every non-overlapping From in Text, left to right, replaced by To.
// "S-31-45" for the points 0, 31, 45: the control numbers joined by "-", start "S", finish "F".
std::string SegmentNameOf(const int32_t* Points, int32_t Count) {
  std::string name = "-";
  for (int32_t i = 0; i < Count; ++i) name += std::to_string(Points[i]) + "-";
  name = ReplaceAll(name, "-" + std::to_string(clsVeskCourseData::kStartControl) + "-", "-S-");
  name = ReplaceAll(name, "-" + std::to_string(clsVeskCourseData::kFinishControl) + "-", "-F-");
  return name.substr(1, name.size() - 2);
}

// Adds "ClassName;FirstLeg" under the key ClassName unless the class is listed already.
void AddTargetClass(KeyedList<std::string>& List, const std::string& ClassName, int32_t FirstLeg) {
  std::string entry = ClassName + ";" + std::to_string(FirstLeg);
  if (ClassName.empty()) {
    // An empty name cannot be a key: look for the entry itself.
    for (int32_t i = 1; i <= List.Count(); ++i) {
      if (List.KeyAt(i).empty() && List.Item(i) == entry) return;
    }
    List.Add(std::move(entry));
    return;
  }
  if (!List.Exists(ClassName)) List.Add(std::move(entry), ClassName);
}

struct CourseClass {
  int32_t position;  // in the class list
  std::string name;
};

}  // namespace

int32_t clsVeskSegmentData::ControlCount() const { return ImplOf(*this).controlCount_; }
const std::string& clsVeskSegmentData::SegmentName() const { return ImplOf(*this).segmentName_; }

void clsVeskSystem::MakeSegmentSet() {
  clsVeskSystemImpl& root = ImplOf(*this);
  root.segments_.Clear();
  std::unordered_map<std::string, std::shared_ptr<clsVeskSegmentData>> byName;

  // The classes of every course number, in class-list order.
  std::unordered_map<int32_t, std::vector<CourseClass>> classesOfCourse;
  for (int32_t i = 1; i <= root.classes_.Count(); ++i) {
    const clsVeskClassData& cls = *root.classes_.Item(i);
    classesOfCourse[cls.CourseNum].push_back(CourseClass{i, cls.ClassName()});
  }
  const auto classesOf = [&classesOfCourse](int32_t CourseIndex) {
    static const std::vector<CourseClass> kNone;
    const auto found = classesOfCourse.find(CourseIndex);
    return found == classesOfCourse.end() ? &kNone : &found->second;
  };

  // The control points of every course: start, controls, finish.
  const int32_t courseCount = root.courses_.Count();
  std::vector<std::vector<int32_t>> points(static_cast<size_t>(courseCount));
  std::vector<int32_t> courseIndex(static_cast<size_t>(courseCount));
  for (int32_t p = 1; p <= courseCount; ++p) {
    const clsVeskCourseData& course = *root.courses_.Item(p);
    auto& sequence = points[static_cast<size_t>(p - 1)];
    for (int32_t k = 0; k <= course.ControlCount() + 1; ++k)
      sequence.push_back(course.ControlNum(k));
    courseIndex[static_cast<size_t>(p - 1)] = course.CourseIndex();
  }

  for (size_t p = 0; p < points.size(); ++p) {
    for (size_t q = p + 1; q < points.size(); ++q) {
      const std::vector<int32_t>& a = points[p];
      const std::vector<int32_t>& b = points[q];
      const int32_t finishA = static_cast<int32_t>(a.size()) - 1;
      const int32_t finishB = static_cast<int32_t>(b.size()) - 1;
      for (int32_t d = -finishA; d <= finishB; ++d) {
        int32_t run = 0;
        const int32_t firstK = std::max(0, -d);
        const int32_t lastK = std::min(finishA, finishB - d);
        for (int32_t k = firstK; k <= lastK; ++k) {
          const int32_t j = k + d;
          const bool same = a[static_cast<size_t>(k)] == b[static_cast<size_t>(j)];
          if (same) ++run;
          if (same && k != finishA && j != finishB) continue;
          if (run >= kMinSegmentPoints) {
            const int32_t end = same ? k + 1 : k;  // exclusive, in a's points
            const int32_t firstLegA = end - run + 1;
            const int32_t firstLegB = end + d - run + 1;
            const std::string name = SegmentNameOf(&a[static_cast<size_t>(end - run)], run);
            const auto* classesA = classesOf(courseIndex[p]);
            const auto* classesB = classesOf(courseIndex[q]);
            const auto known = byName.find(name);
            if (known != byName.end()) {
              KeyedList<std::string>& targets = *known->second->TargetClassList;
              for (const CourseClass& cls : *classesB) AddTargetClass(targets, cls.name, firstLegB);
            } else {
              std::shared_ptr<clsVeskSegmentDataImpl> segment = NewSegmentData();
              segment->Define(shared_from_this(), name, run - 2);
              root.segments_.Add(segment);
              byName.emplace(name, segment);
              // The classes of both courses, in class-list order.
              KeyedList<std::string>& targets = *segment->TargetClassList;
              size_t ia = 0;
              size_t ib = 0;
              while (ia < classesA->size() || ib < classesB->size()) {
                const bool takeA =
                    ib == classesB->size() ||
                    (ia < classesA->size() && (*classesA)[ia].position <= (*classesB)[ib].position);
                if (takeA) {
                  AddTargetClass(targets, (*classesA)[ia++].name, firstLegA);
                } else {
                  AddTargetClass(targets, (*classesB)[ib++].name, firstLegB);
                }
              }
            }
          }
          run = 0;
        }
      }
    }
  }
}

}  // namespace vesk
