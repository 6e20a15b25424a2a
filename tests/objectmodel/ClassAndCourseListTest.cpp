/*
 * Checks the text list that a root builds of its classes and shared courses, and the function that
 * splits one entry back into values. An entry has five fields separated by commas: class position,
 * course number, name, file name and runner count. Class entries leave the course number empty and
 * course entries leave the class position empty. Tables of classes are turned into a root by
 * RootWith(), and Entries() copies the resulting list into a vector for comparison.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskSystem.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

struct ClassSetup {
  const char* name;
  int32_t courseNum;
  int32_t runners;
};

std::shared_ptr<clsVeskSystem> RootWith(const std::vector<ClassSetup>& setups) {
  auto root = clsVeskSystem::Create();
  for (const ClassSetup& setup : setups) {
    auto cls = root->NewClass(setup.name);
    cls->CourseNum = setup.courseNum;
    for (int32_t i = 0; i < setup.runners; ++i) cls->AddLap();
  }
  return root;
}

std::vector<std::string> Entries(const clsVeskSystem& root) {
  std::vector<std::string> entries;
  const auto list = root.ClassAndCourseList();
  for (const std::string& entry : *list) entries.push_back(entry);
  return entries;
}

TEST(ClassAndCourseListTest, ClassesThenSharedCourses) {
  struct Case {
    const char* title;
    std::vector<ClassSetup> classes;
    std::vector<std::string> expected;
  };
  // A course entry joins names with "/" and file names with "_" and adds up the runners: M21 and
  // W21 give 25 + 15 = 40. Courses with one class are normally left out, but "A/B_C" is listed
  // although it is alone, having a slash in its name and an underscore in its file name. "H/D" and
  // "x_y" have only one of the two and are not.
  const Case cases[] = {
      {"one shared course",
       {{"M21", 1, 25}, {"W21", 1, 15}, {"M35", 2, 10}, {"W35", 0, 8}},
       {"1,,M21,m21,25", "2,,W21,w21,15", "3,,M35,m35,10", "4,,W35,w35,8",
        ",1,M21/W21,m21_w21,40"}},
      {"courses follow their last class",
       {{"A", 1, 1}, {"B", 2, 2}, {"C", 1, 3}, {"D", 2, 4}},
       {"1,,A,a,1", "2,,B,b,2", "3,,C,c,3", "4,,D,d,4", ",1,A/C,a_c,4", ",2,B/D,b_d,6"}},
      {"single-class course left out",
       {{"A", 2, 1}, {"B", 1, 2}, {"C", 2, 3}},
       {"1,,A,a,1", "2,,B,b,2", "3,,C,c,3", ",2,A/C,a_c,4"}},
      {"a name that looks shared",
       {{"H/D", 4, 2}, {"x_y", 5, 1}, {"A/B_C", 6, 3}},
       {"1,,H/D,d,2", "2,,x_y,x_y,1", "3,,A/B_C,b_c,3", ",6,A/B_C,b_c,3"}},
      {"three classes, negative course",
       {{"A", -1, 0}, {"B", -1, 0}, {"C", -1, 1}},
       {"1,,A,a,0", "2,,B,b,0", "3,,C,c,1", ",-1,A/B/C,a_b_c,1"}},
      {"no classes", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entries(*RootWith(c.classes)), c.expected) << c.title;
  }
}

TEST(ClassAndCourseListTest, CourseEntriesAreReadTrimmed) {
  // The class entry keeps the spaces around " M21 ", while the course entry joins the trimmed
  // name.
  auto root = RootWith({{" M21 ", 1, 1}, {"W21", 1, 1}});
  EXPECT_EQ(Entries(*root),
            (std::vector<std::string>{"1,, M21 ,m21,1", "2,,W21,w21,1", ",1,M21/W21,m21_w21,2"}));
}

TEST(ClassAndCourseListTest, SeparateValue) {
  struct Case {
    const char* expression;
    int32_t classIndex, courseNum;
    const char* valueName;
    const char* fileName;
    int32_t runnerCount;
  };
  // Fields are trimmed and numbers read from their leading part: " 2.5 " gives 2, "x" gives 0 and
  // "7abc" gives 7. A sixth field is ignored, missing fields give 0 or an empty text, and a
  // full-width digit counts as a digit.
  const Case cases[] = {
      {",1,M21/W21,m21_w21,40", 0, 1, "M21/W21", "m21_w21", 40},
      {"1,,M21,m21,25", 1, 0, "M21", "m21", 25},
      {"", 0, 0, "", "", 0},
      {" 2.5 , x , A B , c ,7abc,extra", 2, 0, "A B", "c", 7},
      {"1e20,-3,,,", 0, -3, "", "", 0},  // a number that does not fit reads as 0
      {"３", 3, 0, "", "", 0},
  };
  for (const Case& c : cases) {
    // The outputs start with values no case expects, so one left unwritten fails the check.
    std::string valueName = "old", fileName = "old";
    int32_t classIndex = -9, courseNum = -9, runnerCount = -9;
    clsVeskSystem::SeparateClassAndCourseValue(c.expression, &valueName, &classIndex, &courseNum,
                                               &fileName, &runnerCount);
    EXPECT_EQ(classIndex, c.classIndex) << c.expression;
    EXPECT_EQ(courseNum, c.courseNum) << c.expression;
    EXPECT_EQ(valueName, c.valueName) << c.expression;
    EXPECT_EQ(fileName, c.fileName) << c.expression;
    EXPECT_EQ(runnerCount, c.runnerCount) << c.expression;
  }
  int32_t onlyCourse = 0;
  // Outputs the caller does not need may be null, and the last two may be left out.
  clsVeskSystem::SeparateClassAndCourseValue(",4", nullptr, nullptr, &onlyCourse);
  EXPECT_EQ(onlyCourse, 4);
}

}  // namespace
}  // namespace vesk
