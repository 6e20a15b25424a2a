/*
 * Exercises the root object that holds the classes, courses and segments: finding, renaming,
 * sorting and removing entries, clearing everything, and the file date. Classes are reached by
 * position, counted from 1, and by name regardless of case, so ExpectConsistent checks that both
 * ways lead to the same object after the list has changed. Fixed cases pin down single rules, and
 * a random run mixes the calls in orders the cases do not cover. Objects are handed out as shared
 * pointers, so a class or event held by a test outlives its removal from the root.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskSystem.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "testutil.h"

namespace vesk {
namespace {

// Gives the names in list order, so that one comparison checks both the members and their
// positions.
std::vector<std::string> ClassNames(const clsVeskSystem& root) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= root.ClassCount(); ++i) names.push_back(root.ClassData(i)->ClassName());
  return names;
}

// Every class is found by its current name and the names are unique regardless of case.
void ExpectConsistent(const clsVeskSystem& root, const std::string& context) {
  std::vector<std::string> folded;
  for (int32_t i = 1; i <= root.ClassCount(); ++i) {
    const auto cls = root.ClassData(i);
    // Fatal, as the next line uses the pointer. It leaves only this helper, so a caller that must
    // stop has to ask for the failure itself.
    ASSERT_NE(cls, nullptr) << context;
    // Compares pointers: the name has to lead back to the very object at this position, which an
    // entry left stale by a rename or a sort would not do.
    EXPECT_EQ(root.ClassData(cls->ClassName()), cls) << context << ": " << cls->ClassName();
    EXPECT_TRUE(root.IsClassExists(cls->ClassName())) << context;
    folded.push_back(FoldKeyCase(cls->ClassName()));
  }
  // Sorting puts equal keys side by side, the only place where adjacent_find looks for them.
  std::sort(folded.begin(), folded.end());
  EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end()) << context;
}

std::shared_ptr<clsVeskSystem> RootWithClasses(std::initializer_list<const char*> names) {
  auto root = clsVeskSystem::Create();
  for (const char* name : names) root->NewClass(name);
  return root;
}

TEST(SystemTest, NewClassFindsClassesRegardlessOfCase) {
  auto root = clsVeskSystem::Create();
  auto m21 = root->NewClass("M21");
  EXPECT_EQ(root->NewClass("M21"), m21);
  // The existing class comes back and keeps the spelling it was created with.
  EXPECT_EQ(root->NewClass("m21"), m21);
  EXPECT_EQ(root->ClassCount(), 1);
  EXPECT_EQ(m21->ClassName(), "M21");
  EXPECT_TRUE(root->IsClassExists("m21"));
  EXPECT_FALSE(root->IsClassExists("Ｍ２１"));  // width is not folded
  EXPECT_EQ(root->ClassData("m21"), m21);
  EXPECT_EQ(root->ClassData(1), m21);
  // Positions outside the list give null here, whereas SegmentData raises an error for them.
  EXPECT_EQ(root->ClassData(0), nullptr);
  EXPECT_EQ(root->ClassData(2), nullptr);
  EXPECT_EQ(root->ClassData("W21"), nullptr);
  EXPECT_FALSE(root->IsClassExists("W21"));
  // An empty name is a name like any other.
  auto unnamed = root->NewClass("");
  EXPECT_EQ(root->NewClass(""), unnamed);
  EXPECT_EQ(root->ClassData(""), unnamed);
  EXPECT_EQ(root->ClassCount(), 2);
}

TEST(SystemTest, RemoveClassIgnoresUnknownNames) {
  auto root = RootWithClasses({"A", "B", "C"});
  auto b = root->ClassData("B");
  b->AddLap();
  root->RemoveClass("x");
  root->RemoveClass("");
  // Removal finds the class regardless of case, unlike RenameClass, which needs the exact old
  // name.
  root->RemoveClass("b");
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(b->LapCount(), 1);  // still valid for its holder
}

TEST(SystemTest, RenameClassKeepsPositionAndRenamesRunners) {
  // M21 stands in the middle, so a rename that took the class out and added it again at the end
  // would be noticed.
  auto root = RootWithClasses({"W21", "M21", "M35"});
  auto m21 = root->ClassData("M21");
  auto runner = m21->AddLap();
  root->RenameClass("m21", "M21E");  // names are compared exactly
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"W21", "M21", "M35"}));
  root->RenameClass("M21", "M21E");
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"W21", "M21E", "M35"}));
  EXPECT_EQ(runner->ClassName(), "M21E");
  EXPECT_EQ(m21->FileName(), "m21e");
  EXPECT_EQ(root->ClassData("M21E"), m21);
  EXPECT_FALSE(root->IsClassExists("M21"));
  root->RenameClass("M35", "X");      // the last position
  // The new name equals the old one apart from case, so the check for taken names must not count
  // the class as its own duplicate.
  root->RenameClass("M21E", "m21e");  // a change of case only
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"W21", "m21e", "X"}));
  root->RenameClass("nobody", "Y");
  ExpectConsistent(*root, "rename");
}

TEST(SystemTest, RenameClassToATakenNameFails) {
  auto root = RootWithClasses({"A", "B"});
  // A difference in case does not make the name free. The message quotes the other class as it is
  // spelled, B, and the failed call leaves both names as they were.
  EXPECT_VESK_ERROR(root->RenameClass("A", "b"), VeskErrorCode::DuplicateKey,
                    "rename of class \"A\": a class \"B\" already exists");
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"A", "B"}));
  ExpectConsistent(*root, "rename to taken name");
}

TEST(SystemTest, SortClassReordersByPositions) {
  struct Case {
    const char* order;
    std::vector<std::string> expected;
  };
  // Positions refer to the order before the call, and classes not listed follow in their old
  // order: 3,1 on A B C D brings C and A to the front, then B and D. Entries that are empty, are
  // no number, or give zero or less are skipped. 1.5 and 2.5 both become 2, so the second is a
  // repeat and only B moves.
  const Case cases[] = {
      {"3,1", {"C", "A", "B", "D"}},       {"2", {"B", "A", "C", "D"}},
      {"x,0,-1", {"A", "B", "C", "D"}},    {"", {"A", "B", "C", "D"}},
      {" 2 , 2 ,1", {"B", "A", "C", "D"}},  // a repeated position counts once
      {"1.5,2.5", {"B", "A", "C", "D"}},    // halves round to even
      {"４,3abc", {"D", "C", "A", "B"}},    // leading numbers, full width
      {",,,4", {"D", "A", "B", "C"}},
  };
  for (const Case& c : cases) {
    auto root = RootWithClasses({"A", "B", "C", "D"});
    root->SortClass(c.order);
    EXPECT_EQ(ClassNames(*root), c.expected) << c.order;
    ExpectConsistent(*root, c.order);
  }
}

TEST(SystemTest, SortClassOutOfRangeLeavesTheOrder) {
  auto root = RootWithClasses({"A", "B", "C"});
  // Position 2 is valid and would bring B to the front, but the bad 4 after it makes the whole
  // call fail with nothing moved.
  EXPECT_VESK_ERROR(root->SortClass("2,4"), VeskErrorCode::SubscriptOutOfRange,
                    "class order \"4\": position out of range 1..3");
  // A readable number, yet too large for int32_t, so the error is an overflow and not a position
  // out of range.
  EXPECT_VESK_ERROR(root->SortClass("1e20"), VeskErrorCode::Overflow,
                    "does not fit a 32-bit integer");
  EXPECT_EQ(ClassNames(*root), (std::vector<std::string>{"A", "B", "C"}));
  ExpectConsistent(*root, "out of range");
}

TEST(SystemTest, RandomCallsKeepTheClassListConsistent) {
  // The names are meant to collide: A with a, B with b, and M21 with m21, while the full-width
  // spelling stays a name apart. The last two are not valid UTF-8.
  const char* names[] = {"A", "a", "B", "b", "", "Ｍ２１", "m21", "M21", "\xff", "\xfe"};
  // The fixed seed makes a failing step repeatable.
  std::mt19937 random(7);
  auto root = clsVeskSystem::Create();
  size_t created = 0;
  for (int step = 0; step < 2000; ++step) {
    const std::string name = names[random() % std::size(names)];
    const std::string other = names[random() % std::size(names)];
    try {
      switch (random() % 5) {
        case 0:
          if (root->NewClass(name) != nullptr) ++created;
          break;
        case 1:
          root->RemoveClass(name);
          break;
        case 2:
          root->RenameClass(name, other);
          break;
        case 3:
          // Positions run from 0 to 3 while the list may be shorter, which is why a position out
          // of range is accepted below.
          root->SortClass(std::to_string(random() % 4) + "," + std::to_string(random() % 4));
          break;
        case 4:
          root->ClassData(name);
          root->IsClassExists(name);
          break;
      }
    } catch (const VeskError& e) {
      // A rename to a taken name and a sort position beyond the list are the errors this mix may
      // raise. The list must be consistent after them too, so the check below runs in either case.
      EXPECT_TRUE(e.code() == VeskErrorCode::DuplicateKey ||
                  e.code() == VeskErrorCode::SubscriptOutOfRange)
          << e.what();
    }
    ExpectConsistent(*root, "step " + std::to_string(step));
    // Ends the run at the first bad step, before later steps bury it under failures that follow
    // from it.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
  // Counts the calls that returned a class, found or new. Zero would mean that the checks had only
  // seen an empty list.
  EXPECT_GT(created, 0u);
}

TEST(SystemTest, CoursesByIndexAndByPosition) {
  auto root = clsVeskSystem::Create();
  // Course 5 is made before course 1 so that position and index disagree: position 1 is course 5,
  // while the text "1" means course 1.
  auto five = root->NewCourse(5);
  auto one = root->NewCourse(1);
  EXPECT_EQ(root->NewCourse(5), five);
  EXPECT_EQ(five->CourseIndex(), 5);
  EXPECT_EQ(root->CourseCount(), 2);
  EXPECT_EQ(root->CourseData(1), five);   // by position
  EXPECT_EQ(root->CourseData("1"), one);  // by course index
  EXPECT_EQ(root->CourseData(3), nullptr);
  EXPECT_EQ(root->CourseData("7"), nullptr);
  // The index is matched as text, so a leading zero finds nothing.
  EXPECT_EQ(root->CourseData("01"), nullptr);
  EXPECT_TRUE(root->IsCourseExists(5));
  EXPECT_FALSE(root->IsCourseExists(7));
  root->RemoveCourse(7);
  root->RemoveCourse(5);
  EXPECT_EQ(root->CourseCount(), 1);
  EXPECT_EQ(root->NewCourse(-3)->CourseIndex(), -3);
  root->ClearCourse();
  EXPECT_EQ(root->CourseCount(), 0);
  EXPECT_EQ(root->CourseData(1), nullptr);
}

TEST(SystemTest, ClearReplacesListsAndRecords) {
  auto root = clsVeskSystem::Create();
  auto cls = root->NewClass("M21");
  cls->AddLap();
  root->NewCourse(1);
  auto event = root->EventData();
  event->EventName = "Cup";
  root->SetFileName("/data/cup.tvx");
  root->SetMainFormObject(std::make_shared<int>(1));
  auto config = root->ConfigControl();
  ASSERT_NE(config, nullptr);
  root->Clear();
  EXPECT_EQ(root->ConfigControl(), config);
  EXPECT_EQ(root->ClassCount(), 0);
  EXPECT_EQ(root->CourseCount(), 0);
  EXPECT_EQ(root->SegmentCount(), 0);
  // Clear puts a new event object in place of the old one, which keeps its name for whoever still
  // holds it. Code that keeps an event across Clear has to fetch it again.
  EXPECT_NE(root->EventData(), event);
  EXPECT_EQ(root->EventData()->EventName, "");
  EXPECT_EQ(event->EventName, "Cup");
  EXPECT_EQ(root->FileName(), "");
  // Numbering starts again at 1, although the runner added above had already been given a number.
  EXPECT_EQ(root->NewRunnerSerialNumber(), 1);
  EXPECT_EQ(cls->LapCount(), 1);
  root->SetMainFormObject(nullptr);  // ignored
}

TEST(SystemTest, SegmentDataOutsideTheListFails) {
  auto root = clsVeskSystem::Create();
  EXPECT_EQ(root->SegmentCount(), 0);
  // The range of an empty list reads 1..0, which no position can meet.
  EXPECT_VESK_ERROR(root->SegmentData(1), VeskErrorCode::SubscriptOutOfRange,
                    "list position 1 out of range 1..0");
  EXPECT_VESK_ERROR(root->SegmentData(0), VeskErrorCode::SubscriptOutOfRange,
                    "list position 0 out of range 1..0");
}

TEST(SystemTest, SortLapSortsEveryClass) {
  auto root = RootWithClasses({"A", "B"});
  for (int32_t i = 1; i <= 2; ++i) {
    // The runner without a time is added first, so each class is in the wrong order until SortLap
    // runs.
    auto slow = root->ClassData(i)->AddLap();
    slow->SetResult("DNF");
    auto fast = root->ClassData(i)->AddLap();
    fast->SetResult("0:30:00");
  }
  root->SortLap();
  for (int32_t i = 1; i <= 2; ++i) EXPECT_EQ(root->ClassData(i)->LapData(1)->Result(), "0:30:00");
}

TEST(SystemTest, VersionAndFileDate) {
  EXPECT_EQ(clsVeskSystem::Version(), "2.00 ( Build 0 )");
  EXPECT_EQ(clsVeskSystem::Version(false), "2.00");
  auto root = clsVeskSystem::Create();
  // The year comes first and the clock has 24 hours on the way in; on the way out the month comes
  // first and 13:05:09 becomes 1:05:09 PM.
  root->SetFileDate("2006/05/14 13:05:09");
  EXPECT_EQ(root->FileDate(), "5/14/06 1:05:09 PM");
  EXPECT_VESK_ERROR(root->SetFileDate("DNF"), VeskErrorCode::TypeMismatch,
                    "file date \"DNF\" is no date and time");
  EXPECT_VESK_ERROR(root->SetFileDate(""), VeskErrorCode::TypeMismatch,
                    "file date \"\" is no date and time");
  // The refused texts leave the earlier date in place.
  EXPECT_EQ(root->FileDate(), "5/14/06 1:05:09 PM");
  root->Clear();
  EXPECT_EQ(root->ErrorComment(), "");
}

}  // namespace
}  // namespace vesk
