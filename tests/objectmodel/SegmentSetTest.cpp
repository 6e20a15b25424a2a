/*
 * Builds courses from plain tables and checks which runs of consecutive controls MakeSegmentSet
 * finds in more than one course. SegmentsOf puts each table into a fresh root, finishes the
 * courses and classes before it asks for the segments, and copies the result into values that
 * compare and print easily. The last test works on a root directly to see the list replaced and
 * cleared.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskSystem.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

struct Segment {
  std::string name;
  int32_t controlCount;
  std::vector<std::string> targets;
  // Compares member by member, which lets EXPECT_EQ compare whole vectors, order included.
  bool operator==(const Segment&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it to show a segment in
// a failure message.
void PrintTo(const Segment& s, std::ostream* os) {
  *os << s.name << " (" << s.controlCount << ")";
  for (const auto& t : s.targets) *os << " " << t;
}

struct CourseSetup {
  int32_t index;
  // Start and finish are not listed: 31 and 45 alone make the run S-31-45-F.
  std::vector<int32_t> controls;
  std::vector<const char*> classes;
};

std::vector<Segment> SegmentsOf(const std::vector<CourseSetup>& courses) {
  auto root = clsVeskSystem::Create();
  for (const CourseSetup& setup : courses) {
    auto course = root->NewCourse(setup.index);
    course->SetControlCount(static_cast<int32_t>(setup.controls.size()));
    for (size_t i = 0; i < setup.controls.size(); ++i) {
      course->SetControlNum(static_cast<int32_t>(i + 1), setup.controls[i]);
    }
    for (const char* name : setup.classes) root->NewClass(name)->CourseNum = setup.index;
  }
  root->MakeSegmentSet();
  std::vector<Segment> segments;
  for (int32_t i = 1; i <= root->SegmentCount(); ++i) {
    auto segment = root->SegmentData(i);
    Segment s{segment->SegmentName(), segment->ControlCount(), {}};
    for (const std::string& entry : *segment->TargetClassList) s.targets.push_back(entry);
    segments.push_back(s);
  }
  return segments;
}

TEST(SegmentSetTest, SharedRuns) {
  struct Case {
    const char* title;
    std::vector<CourseSetup> courses;
    std::vector<Segment> expected;
  };
  // The number after a class is the leg on which its course enters the run. With 11, 12, 13, 50,
  // 60, 70 the leg from 50 to 60 is the fifth, hence A;5. The control count leaves out both ends,
  // so 50-60-70-F has 2. A run needs at least two legs, which is why sharing 45-62 alone gives
  // nothing.
  const Case cases[] = {
      {"common start",
       {{1, {31, 45, 62, 70}, {"A"}}, {2, {31, 45, 80}, {"B"}}},
       {{"S-31-45", 1, {"A;1", "B;1"}}}},
      {"common finish",
       {{1, {11, 12, 13, 50, 60, 70}, {"A"}}, {2, {21, 50, 60, 70}, {"B"}}},
       {{"50-60-70-F", 2, {"A;5", "B;3"}}}},
      {"one common leg only", {{1, {31, 45, 62}, {"A"}}, {2, {33, 45, 62, 80}, {"B"}}}, {}},
      {"identical courses",
       {{1, {31, 45}, {"A", "C"}}, {2, {31, 45}, {"B"}}},
       {{"S-31-45-F", 2, {"A;1", "C;1", "B;1"}}}},
      {"middle stretch, shifted",
       {{1, {10, 31, 45, 62, 77, 11}, {"A"}}, {2, {20, 21, 31, 45, 62, 77, 22}, {"B"}}},
       {{"31-45-62-77", 2, {"A;3", "B;4"}}}},
      {"three courses share one stretch",
       {{1, {1, 31, 45, 62, 2}, {"A"}}, {2, {3, 31, 45, 62, 4}, {"B"}}, {3, {31, 45, 62}, {"C"}}},
       {{"31-45-62", 1, {"A;3", "B;3", "C;2"}}}},
      {"a course without classes",
       {{1, {31, 45, 62}, {}}, {2, {5, 31, 45, 62}, {"B"}}},
       {{"31-45-62-F", 2, {"B;3"}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsOf(c.courses), c.expected) << c.title;
  }
}

TEST(SegmentSetTest, ListsAreReplacedAndCleared) {
  auto root = clsVeskSystem::Create();
  for (int32_t index : {1, 2}) {
    auto course = root->NewCourse(index);
    course->SetControlCount(2);
    course->SetControlNum(1, 31);
    course->SetControlNum(2, 45);
  }
  root->MakeSegmentSet();
  // The second call must replace the list: appending would leave two copies of S-31-45-F.
  root->MakeSegmentSet();
  EXPECT_EQ(root->SegmentCount(), 1);
  root->ClearCourse();
  EXPECT_EQ(root->SegmentCount(), 0);
  root->MakeSegmentSet();
  EXPECT_EQ(root->SegmentCount(), 0);
}

}  // namespace
}  // namespace vesk
