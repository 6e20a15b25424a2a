/*
 * Checks the small records reached from a root, such as the control numbers of a course and the
 * texts of an event, and the key that holds either a number or an object. Each test creates its
 * own records and shares nothing with the others. The root is only a temporary in these tests, so
 * the records are used after the test has let go of it.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskObjectKey.h>
#include <vesk/clsVeskSystem.h>

#include "testutil.h"

namespace vesk {
namespace {

TEST(CourseDataTest, ControlNumbersWithStartAndFinish) {
  auto course = clsVeskSystem::Create()->NewCourse(3);
  EXPECT_EQ(course->ControlNum(0), 0);
  EXPECT_EQ(course->ControlNum(1), 9999);  // no controls yet: every point is the finish
  // Before a count is set, even index 0 is refused on writing, although it can be read. Index 1 is
  // silently ignored instead.
  EXPECT_VESK_ERROR(course->SetControlNum(0, 5), VeskErrorCode::SubscriptOutOfRange,
                    "course 3: control index (no controls yet) 0 out of range");
  course->SetControlNum(1, 31);  // above the control count: ignored
  course->SetControlCount(3);
  course->SetControlNum(1, 31);
  course->SetControlNum(2, 45);
  course->SetControlNum(3, 62);
  course->SetControlNum(5, 77);  // ignored
  course->SetControlNum(0, 5);   // stored, never read back
  struct Case {
    int32_t index;
    int32_t expected;
  };
  // With three controls, index 0 is the start and reads 0, 1 to 3 give the stored numbers, and
  // anything from 4 up is the finish, 9999.
  const Case cases[] = {{0, 0},    {1, 31},     {2, 45},          {3, 62},
                        {4, 9999}, {100, 9999}, {INT32_MAX, 9999}};
  for (const Case& c : cases) EXPECT_EQ(course->ControlNum(c.index), c.expected) << c.index;
  EXPECT_VESK_ERROR(course->ControlNum(-1), VeskErrorCode::SubscriptOutOfRange,
                    "course 3: control index -1 out of range");
  EXPECT_VESK_ERROR(course->SetControlNum(-1, 1), VeskErrorCode::SubscriptOutOfRange,
                    "course 3: control index -1 out of range");

  // Setting the count discards the stored numbers even when it shrinks, so control 1 reads 0 and
  // no longer 31. Index 3 is now past the last control and reads as the finish.
  course->SetControlCount(2);
  EXPECT_EQ(course->ControlNum(1), 0);  // cleared
  EXPECT_EQ(course->ControlNum(3), 9999);
  EXPECT_VESK_ERROR(course->SetControlCount(-1), VeskErrorCode::SubscriptOutOfRange,
                    "course 3: control count -1 out of range");
  EXPECT_VESK_ERROR(course->SetControlCount(INT32_MAX), VeskErrorCode::SubscriptOutOfRange,
                    "course 3: control count 2147483647 out of range");
  // The two refused counts left the earlier value in place.
  EXPECT_EQ(course->ControlCount(), 2);
}

TEST(EventDataTest, TextForms) {
  auto event = clsVeskSystem::Create()->EventData();
  event->EventName = "Cup";
  EXPECT_EQ(event->ToString(), "Cup");
  EXPECT_EQ(event->EventDateToString(), "");
  event->Terrain = "Forest";
  EXPECT_EQ(event->ToString(), "Cup [Forest] ");
  event->EventDate = 38952;  // 2006-08-23
  // The terrain part ends with a space and the date brings its own in front, hence the two spaces.
  EXPECT_EQ(event->ToString(), "Cup [Forest]  August 23, 2006");
  event->Terrain = "";
  EXPECT_EQ(event->ToString(), "Cup August 23, 2006");
  EXPECT_EQ(event->EventDateToString(), "August 23, 2006");
  EXPECT_EQ(event->EventDateToString("yyyy/mm/dd"), "2006/08/23");
  event->EventDate = -1;  // negative dates are formatted, but not shown by ToString
  EXPECT_EQ(event->ToString(), "Cup");
  // Day 0 is 1899-12-30, so -1 is the day before.
  EXPECT_EQ(event->EventDateToString("yyyy/mm/dd"), "1899/12/29");
}

TEST(ObjectKeyTest, HoldsValuesAndObjects) {
  auto key = std::make_shared<clsVeskObjectKey>();
  EXPECT_EQ(key->ObjectType, VESK_OBJECT_CLASS);
  key->ObjectType = VESK_OBJECT_COURSE;
  // The type and the key are separate fields, so a caller has to set both to keep them in step.
  // std::get throws if the key holds the other kind of value.
  key->ObjectKey = int32_t{3};
  EXPECT_EQ(std::get<int32_t>(key->ObjectKey), 3);
  auto runner = std::make_shared<clsVeskRunnerData>();
  key->ObjectType = VESK_OBJECT_RUNNER;
  key->ObjectKey = runner;
  EXPECT_EQ(std::get<std::shared_ptr<clsVeskRunnerData>>(key->ObjectKey), runner);
  EXPECT_EQ(VESK_OBJECT_RUNNER, 2);
}

TEST(MetaDataTest, NewRecordsAreEmpty) {
  auto meta = clsVeskSystem::Create()->MetaData();
  EXPECT_EQ(meta->CreateApplication, "");
  EXPECT_EQ(meta->CreateDate, 0);
  EXPECT_EQ(meta->LastUpdateUserName, "");
}

}  // namespace
}  // namespace vesk
