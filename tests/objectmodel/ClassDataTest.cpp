/*
 * Exercises the runner list of a class: appending, merging by name or start number, removing and
 * sorting, plus the file name and info texts. Each test starts with a fresh root holding one
 * class, "M21". The root owns a serial number counter shared by its classes, so many tests check
 * the counter along with the list. AddLap() creates a runner in place, while AddLapObject() takes
 * one prepared by MakeRunner() and either appends it, merges it into a runner already there or
 * drops it. Positions count from 1.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include <memory>
#include <string>
#include <vector>

#include "envutil.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "testutil.h"

namespace vesk {

// Reaches the serial counter of a root, to test what happens when it is exhausted.
struct ObjectModelTestPeer {
  // Value is the last number handed out, so the next draw returns Value + 1.
  static void SetSerialCounter(clsVeskSystem& System, int32_t Value) {
    ImplOf(System).SetSerialCounter(Value);
  }
};

namespace {

std::shared_ptr<clsVeskRunnerData> MakeRunner(const std::string& name, int32_t startNumber = 0) {
  auto runner = std::make_shared<clsVeskRunnerData>();
  runner->RunnerName = name;
  runner->StartNumber = startNumber;
  return runner;
}

std::vector<std::string> NamesOf(const clsVeskClassData& cls) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= cls.LapCount(); ++i) names.push_back(cls.LapData(i)->RunnerName);
  return names;
}

class ClassDataTest : public ::testing::Test {
 protected:
  // The root must be declared before the class, since members are initialised in declaration order
  // and cls_ is created from root_.
  std::shared_ptr<clsVeskSystem> root_ = clsVeskSystem::Create();
  std::shared_ptr<clsVeskClassData> cls_ = root_->NewClass("M21");
};

TEST_F(ClassDataTest, AddLapDrawsSerialNumbersAcrossClasses) {
  auto first = cls_->AddLap();
  auto second = root_->NewClass("W21")->AddLap();
  auto third = cls_->AddLap();
  EXPECT_EQ(first->SerialNum(), 1);
  EXPECT_EQ(second->SerialNum(), 2);
  EXPECT_EQ(third->SerialNum(), 3);
  EXPECT_EQ(first->ClassName(), "M21");
  EXPECT_EQ(second->ClassName(), "W21");
  EXPECT_EQ(cls_->LapCount(), 2);
  // The position in a class and the serial number are independent: the runner at position 2 here
  // has serial number 3.
  EXPECT_EQ(cls_->LapData(2), third);
  // Clear() also restarts the counter, so the next runner gets number 1 again.
  root_->Clear();
  EXPECT_EQ(root_->NewClass("M21")->AddLap()->SerialNum(), 1);
}

TEST_F(ClassDataTest, NormalAndAppendModesAlwaysAppend) {
  for (int32_t mode : {VESK_LOADMODE_NORMAL, VESK_LOADMODE_APPEND}) {
    auto runner = MakeRunner("Same");
    EXPECT_TRUE(cls_->AddLapObject(runner, mode)) << mode;
    EXPECT_EQ(runner->ClassName(), "M21");
  }
  EXPECT_EQ(cls_->LapCount(), 2);
  EXPECT_EQ(cls_->LapData(1)->SerialNum(), 1);
  EXPECT_EQ(cls_->LapData(2)->SerialNum(), 2);
}

TEST_F(ClassDataTest, NotAddNewDataDropsUnmatchedRunners) {
  struct Case {
    int32_t mode;
    bool added;
  };
  // Each class starts empty, so nothing can match and the NOTADD_NEWDATA flag alone decides. It
  // wins even when combined with APPEND.
  const Case cases[] = {
      {VESK_LOADMODE_NOTADD_NEWDATA, false},
      {VESK_LOADMODE_NOTADD_NEWDATA | VESK_LOADMODE_APPEND, false},
      {VESK_LOADMODE_MERGE_ID | VESK_LOADMODE_NOTADD_NEWDATA, false},
      {VESK_LOADMODE_APPEND | VESK_LOADMODE_PRIORITY_NEWDATA, true},  // matches nothing, appends
      {5, true},                                                      // unknown matching
  };
  for (const Case& c : cases) {
    auto cls = root_->NewClass("Mode" + std::to_string(c.mode));
    auto runner = MakeRunner("New", 7);
    EXPECT_EQ(cls->AddLapObject(runner, c.mode), c.added) << c.mode;
    EXPECT_EQ(cls->LapCount(), c.added ? 1 : 0) << c.mode;
    EXPECT_EQ(runner->ClassName(), cls->ClassName()) << c.mode;  // named even when dropped
  }
}

TEST_F(ClassDataTest, MergeByNameIgnoresWidthAndCaseButNotSpaces) {
  cls_->AddLapObject(MakeRunner("Yamada taro"));
  auto wide = MakeRunner("ｙａｍａｄａ Taro");
  wide->ClubName = "OK Club";
  // The result is false because the runner was merged, not appended. The existing runner gains the
  // missing club but keeps its own spelling of the name.
  EXPECT_FALSE(cls_->AddLapObject(wide, VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(cls_->LapCount(), 1);
  EXPECT_EQ(cls_->LapData(1)->ClubName, "OK Club");
  EXPECT_EQ(cls_->LapData(1)->RunnerName, "Yamada taro");
  EXPECT_EQ(wide->SerialNum(), 0);  // merged runners draw no number
  // Only the first runner has drawn a number so far. This check draws number 2 itself, which is
  // why the next appended runner gets 3.
  EXPECT_EQ(root_->NewRunnerSerialNumber(), 2);

  // The second space makes this a different name, so the runner is appended.
  EXPECT_TRUE(cls_->AddLapObject(MakeRunner("Yamada  Taro"), VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(cls_->LapCount(), 2);
  EXPECT_EQ(cls_->LapData(2)->SerialNum(), 3);

  // Non-ASCII names on both sides.
  cls_->AddLapObject(MakeRunner("山田 ＴＡＲＯ"));
  EXPECT_FALSE(cls_->AddLapObject(MakeRunner("山田 taro"), VESK_LOADMODE_MERGE_NAME));
  EXPECT_FALSE(cls_->AddLapObject(MakeRunner("YAMADA TARO"), VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(cls_->LapCount(), 3);
  // ASCII first, full width after.
  cls_->AddLapObject(MakeRunner("Suzuki ＪＩＲＯ"));
  EXPECT_FALSE(cls_->AddLapObject(MakeRunner("suzuki jiro"), VESK_LOADMODE_MERGE_NAME));
  // A name that is only the beginning of an existing one does not match. With the two Suzuki
  // entries the count goes from 3 to 5.
  EXPECT_TRUE(cls_->AddLapObject(MakeRunner("suzuki jir"), VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(cls_->LapCount(), 5);
}

TEST_F(ClassDataTest, MergeByStartNumberTakesTheFirstMatch) {
  cls_->AddLapObject(MakeRunner("A", 0));
  cls_->AddLapObject(MakeRunner("B", 0));
  cls_->AddLapObject(MakeRunner("C", 5));
  auto zero = MakeRunner("Z", 0);
  zero->Seed = "1";
  // Start number 0 is matched like any other number, so Z merges into A, the first of the two
  // runners with 0, and leaves B alone.
  EXPECT_FALSE(cls_->AddLapObject(zero, VESK_LOADMODE_MERGE_ID));
  EXPECT_EQ(cls_->LapData(1)->Seed, "1");
  EXPECT_EQ(cls_->LapData(2)->Seed, "");
  EXPECT_TRUE(cls_->AddLapObject(MakeRunner("D", 6), VESK_LOADMODE_MERGE_ID));
  EXPECT_EQ(NamesOf(*cls_), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ClassDataTest, MergeKeepsExistingValuesUnlessNewDataHasPriority) {
  // Clearing the class first leaves exactly one runner with start number 9, so the merge has a
  // single target. The returned pointer lets the test inspect that runner after it was changed in
  // place.
  const auto existing = [this] {
    cls_->ClearLap();
    auto runner = cls_->AddLap();
    runner->RunnerName = "Old";
    runner->StartNumber = 9;
    runner->ClubName = "Old club";
    runner->Age = "";
    runner->SetResult("DNF");
    runner->StartTime = 0.4;
    runner->SetLegCount(10);
    for (int32_t i = 1; i <= 10; ++i) runner->SetLapTime(i, i * kOneSecond);
    return runner;
  };
  // Legs here last 100 to 800 seconds against 1 to 10 seconds in the existing runner, so each leg
  // time shows which side it came from. The start time of 0 and the two missing legs stand for
  // data the newcomer lacks.
  const auto incoming = [] {
    auto runner = MakeRunner("New", 9);
    runner->ClubName = "New club";
    runner->Age = "35";
    runner->Ecard = 1234;
    runner->SetResult("1:00:00");
    runner->StartTime = 0;
    runner->SetLegCount(8);
    for (int32_t i = 1; i <= 8; ++i) runner->SetLapTime(i, 100 * i * kOneSecond);
    return runner;
  };

  // Existing values win: only empty ones are filled.
  auto kept = existing();
  const int32_t serial = kept->SerialNum();
  EXPECT_FALSE(cls_->AddLapObject(incoming(), VESK_LOADMODE_MERGE_ID));
  EXPECT_EQ(kept->ClubName, "Old club");
  // Age was empty and Ecard was never set, so both are filled from the new data, while the club,
  // result, name and start time stay.
  EXPECT_EQ(kept->Age, "35");
  EXPECT_EQ(kept->Ecard, 1234);
  EXPECT_EQ(kept->Result(), "DNF");
  EXPECT_EQ(kept->RunnerName, "Old");
  EXPECT_EQ(kept->StartTime, 0.4);
  EXPECT_EQ(kept->LapTime(1), kOneSecond);
  EXPECT_EQ(kept->SerialNum(), serial);
  EXPECT_EQ(kept->ClassName(), "M21");

  // New data wins where it has a value; laps 9 and 10 stay.
  for (int32_t mode : {VESK_LOADMODE_MERGE_ID | VESK_LOADMODE_PRIORITY_NEWDATA,
                       VESK_LOADMODE_MERGE_ID | VESK_LOADMODE_PRIORITY_NEWDATA |
                           VESK_LOADMODE_PRIORITY_ORIGINAL}) {
    // With both priority flags set the outcome is the same as with PRIORITY_NEWDATA alone.
    auto replaced = existing();
    EXPECT_FALSE(cls_->AddLapObject(incoming(), mode));
    EXPECT_EQ(replaced->ClubName, "New club") << mode;
    EXPECT_EQ(replaced->RunnerName, "New") << mode;
    EXPECT_EQ(replaced->Result(), "1:00:00") << mode;
    // The sort key follows the replaced result: one hour is 1/24 of a day.
    EXPECT_DOUBLE_EQ(replaced->ResultSortKey(), 1.0 / 24) << mode;
    EXPECT_EQ(replaced->StartTime, 0.4) << mode;  // an incoming 0 never replaces
    EXPECT_EQ(replaced->LegCount(), 10) << mode;
    EXPECT_EQ(replaced->LapTime(8), 800 * kOneSecond) << mode;
    EXPECT_EQ(replaced->LapTime(9), 9 * kOneSecond) << mode;
    EXPECT_EQ(replaced->LapTime(10), 10 * kOneSecond) << mode;
  }

  // An empty incoming club leaves the existing one even with priority.
  auto club = existing();
  auto noClub = incoming();
  noClub->ClubName = "";
  cls_->AddLapObject(noClub, VESK_LOADMODE_MERGE_ID | VESK_LOADMODE_PRIORITY_NEWDATA);
  EXPECT_EQ(club->ClubName, "Old club");

  // Laps are copied into a runner without any, growing it.
  cls_->ClearLap();
  auto bare = cls_->AddLap();
  bare->StartNumber = 9;
  cls_->AddLapObject(incoming(), VESK_LOADMODE_MERGE_ID);
  EXPECT_EQ(bare->LegCount(), 8);
  EXPECT_EQ(bare->LapTime(3), 300 * kOneSecond);
}

TEST_F(ClassDataTest, AddLapObjectNeverFails) {
  EXPECT_FALSE(cls_->AddLapObject(nullptr));
  EXPECT_FALSE(cls_->AddLapObject(nullptr, VESK_LOADMODE_MERGE_NAME));
  EXPECT_EQ(cls_->LapCount(), 0);
  EXPECT_EQ(root_->NewRunnerSerialNumber(), 1);  // nothing drawn

  // A class whose root is gone appends without a serial number and reports it.
  auto orphan = root_->NewClass("Orphan");
  // This drops the fixture's hold on the root. The class stays usable through its own pointer, as
  // it does not keep the root alive.
  root_.reset();
  auto runner = MakeRunner("A");
  // False does not mean that the runner was left out: here it was appended, as the count shows,
  // but got no serial number.
  EXPECT_FALSE(orphan->AddLapObject(runner));
  EXPECT_EQ(orphan->LapCount(), 1);
  EXPECT_EQ(runner->SerialNum(), 0);
  // Unlike AddLapObject(), AddLap() raises an error and appends nothing, so the count stays at 1.
  EXPECT_VESK_ERROR(orphan->AddLap(), VeskErrorCode::ObjectNotSet,
                    "class \"Orphan\": no system root to draw a serial number from");
  EXPECT_EQ(orphan->LapCount(), 1);
}

TEST_F(ClassDataTest, SerialOverflowKeepsTheCounter) {
  // One number is left. The first AddLap() takes INT32_MAX, and further draws fail without
  // wrapping the counter or adding a runner through AddLap().
  ObjectModelTestPeer::SetSerialCounter(*root_, INT32_MAX - 1);
  EXPECT_EQ(cls_->AddLap()->SerialNum(), INT32_MAX);
  EXPECT_VESK_ERROR(root_->NewRunnerSerialNumber(), VeskErrorCode::Overflow,
                    "runner serial numbers exhausted");
  EXPECT_VESK_ERROR(cls_->AddLap(), VeskErrorCode::Overflow, "runner serial numbers exhausted");
  EXPECT_EQ(cls_->LapCount(), 1);
  // AddLapObject() turns the same failure into a false result instead of an error.
  EXPECT_FALSE(cls_->AddLapObject(MakeRunner("B")));
  EXPECT_VESK_ERROR(root_->NewRunnerSerialNumber(), VeskErrorCode::Overflow,
                    "runner serial numbers exhausted");
  root_->Clear();
  EXPECT_EQ(root_->NewRunnerSerialNumber(), 1);
}

TEST_F(ClassDataTest, PositionsOutsideTheListAreIgnored) {
  for (const char* name : {"A", "B", "C"}) cls_->AddLapObject(MakeRunner(name));
  // Positions outside 1 to LapCount() read as null, and removing at one changes nothing.
  EXPECT_EQ(cls_->LapData(0), nullptr);
  EXPECT_EQ(cls_->LapData(4), nullptr);
  EXPECT_EQ(cls_->LapData(INT32_MIN), nullptr);
  cls_->RemoveLap(99);
  cls_->RemoveLap(0);
  cls_->RemoveLap(-1);
  EXPECT_EQ(cls_->LapCount(), 3);
  cls_->RemoveLap(2);
  EXPECT_EQ(NamesOf(*cls_), (std::vector<std::string>{"A", "C"}));
  cls_->ClearLap();
  EXPECT_EQ(cls_->LapCount(), 0);
}

TEST_F(ClassDataTest, SortLapOrdersByResultNewestFirstAmongEquals) {
  const char* results[][2] = {{"A", "DNF"},     {"B", "0:05:00"}, {"C", "DNS"},
                              {"D", "0:04:00"}, {"E", "DNF"},     {"F", ""}};
  for (const auto& r : results) {
    auto runner = MakeRunner(r[0]);
    runner->SetResult(r[1]);
    cls_->AddLapObject(runner);
  }
  cls_->SortLap();
  // Times come first, with 4:00 before 5:00, then DNF, then the empty result, then DNS. A was
  // added before E, but both are DNF, so the sort puts E first.
  EXPECT_EQ(NamesOf(*cls_), (std::vector<std::string>{"D", "B", "E", "A", "F", "C"}));
  cls_->SortLap();  // sorting twice restores the order of equal results
  EXPECT_EQ(NamesOf(*cls_), (std::vector<std::string>{"D", "B", "A", "E", "F", "C"}));
  root_->NewClass("Empty")->SortLap();
}

TEST_F(ClassDataTest, FileNameAndClassInfo) {
  struct Case {
    const char* className;
    const char* fileName;
  };
  // Keys are lower case without spaces, and full-width letters become plain ones. Text up to a
  // slash is dropped, so "H/D 21" gives "d21". Other characters are written as "u" and their
  // hexadecimal code, as in "u7537" for the first character of the fourth case.
  const Case cases[] = {
      {"M21 Elite", "m21elite"}, {"H/D 21", "d21"}, {"Ｍ２１Ａ", "m21a"},
      {"男子", "u7537u5b50"},    {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(root_->NewClass(c.className)->FileName(), c.fileName) << c.className;
  }
  cls_->SetFileName("Elite Men");
  EXPECT_EQ(cls_->FileName(), "elitemen");
  // A name of "0" is ignored and the previous one stays, while an empty name goes back to the one
  // derived from the class name.
  cls_->SetFileName("0");
  EXPECT_EQ(cls_->FileName(), "elitemen");
  cls_->SetFileName("");
  EXPECT_EQ(cls_->FileName(), "m21");

  EXPECT_EQ(cls_->ClassInfo(), "");
  cls_->Climb = 200;
  // A climb without a length gives no text at all.
  EXPECT_EQ(cls_->ClassInfo(), "");
  cls_->Length = 4500;
  cls_->Climb = 120;
  EXPECT_EQ(cls_->ClassInfo(), "length 4500m climb 120m");
  {
    // The variable is restored at the end of the block, so the last check sees the English form
    // again. The language is therefore picked when ClassInfo() is called, not when the class is
    // created.
    testing::ScopedEnv japanese("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(cls_->ClassInfo(), "4500m ↑120m");
  }
  cls_->Climb = 0;
  EXPECT_EQ(cls_->ClassInfo(), "length 4500m");
}

}  // namespace
}  // namespace vesk
