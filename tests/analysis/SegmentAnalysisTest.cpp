/*
 * Checks the analysis of a run of controls that two courses share, here 31-45-62, reached after
 * one leg on course 1 and after two on course 2. The fixture builds courses, classes and runners,
 * lets e.root derive the segments and picks the shared one by name. Analyzer and Results then
 * gather the runners of both classes, with just their laps inside the segment. The tests cover
 * those laps, the sex filter, incomplete runs and a class renamed afterwards.
 */
#include "analysis/AnalysisTestUtil.h"

namespace vesk {
namespace {

using namespace vesk::testing;

// Courses 1 (31, 45, 62, 70) and 2 (50, 31, 45, 62) share the run 31-45-62.
class SegmentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Course(1, {31, 45, 62, 70});
    Course(2, {50, 31, 45, 62});
    m = e.Class("M21", 4, 1);
    w = e.Class("W21", 4, 2);
    // M21 reaches 31 after leg 1: the segment 31-45-62 is its legs 2 and 3.
    m1 = Event::Runner(m, "m1", {100, 120, 180, 90, 60}, "0:09:10");
    m1->Sex = "M";
    m1->StartTime = 10.0 / 24;
    m2 = Event::Runner(m, "m2", {100, SKIP, 200, 90, 60}, "0:09:10");
    m2->Sex = "W";
    // W21 reaches 31 after leg 2: its legs 3 and 4.
    w1 = Event::Runner(w, "w1", {50, 70, 110, 170, 60}, "0:07:40");
    w1->Sex = "W";
    // Segments are derived from the courses and classes, so those must be complete before this
    // call. The loop below searches by name and so does not depend on the order of the segments.
    e.root->MakeSegmentSet();
    for (int32_t i = 1; i <= e.root->SegmentCount(); ++i) {
      if (e.root->SegmentData(i)->SegmentName() == "31-45-62") segment = e.root->SegmentData(i);
    }
    ASSERT_NE(segment, nullptr);
  }

  void Course(int32_t Index, std::vector<int32_t> Controls) {
    auto course = e.root->NewCourse(Index);
    course->SetControlCount(static_cast<int32_t>(Controls.size()));
    for (size_t i = 0; i < Controls.size(); ++i) {
      course->SetControlNum(static_cast<int32_t>(i + 1), Controls[i]);
    }
  }

  Event e;
  std::shared_ptr<clsVeskClassData> m, w;
  std::shared_ptr<clsVeskRunnerData> m1, m2, w1;
  std::shared_ptr<clsVeskSegmentData> segment;
};

TEST_F(SegmentFixture, AnalyzerHoldsTheSegmentLaps) {
  // The count leaves out both ends of the segment: of 31, 45 and 62 just 45 lies inside.
  EXPECT_EQ(segment->ControlCount(), 1);
  auto a = segment->Analyzer();
  EXPECT_FALSE(a->IsExecuted());
  EXPECT_EQ(a->DataSetName(), "31-45-62");
  EXPECT_TRUE(a->DataSetIsMix);
  EXPECT_EQ(a->ControlCount, 1);
  ASSERT_EQ(a->FullSetCount(), 3);
  auto s1 = a->FullSetItem(1);
  EXPECT_EQ(s1->RunnerName(), "m1");
  // The analyzer works on a separate runner object, linked to the source by its serial number, so
  // cutting the laps down cannot change m1.
  EXPECT_NE(s1->OtherData(), m1);
  EXPECT_EQ(s1->SerialNum(), m1->SerialNum());
  EXPECT_EQ(s1->OtherData()->ClassName(), "M21");
  // Legs 2 and 3 of m1 take 120 + 180 = 300 seconds. The segment starts when leg 1 ends, 100
  // seconds after 10:00:00.
  EXPECT_EQ(s1->Result(), "0:05:00");
  EXPECT_NEAR(ToSec(s1->StartTime()), 10 * 3600 + 100, 1e-6);
  EXPECT_NEAR(ToSec(s1->LapTime(2)), 180, 1e-9);
  EXPECT_EQ(a->FullSetItem(2)->Result(), "DISQ");
  EXPECT_EQ(a->FullSetItem(2)->ResultSortKey(), 93);
  EXPECT_EQ(a->FullSetItem(2)->StartTime(), 0);
  EXPECT_EQ(a->FullSetItem(3)->Result(), "0:04:40");
  // The source runners keep their laps and results.
  EXPECT_EQ(m2->LapTime(2), VESK_TIME_SKIP);
  EXPECT_EQ(m1->Result(), "0:09:10");

  // Execute orders by segment time: w1 needs 110 + 170 = 280 seconds, m1 needs 300, and the
  // disqualified m2 comes last.
  a->Execute();
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"w1", "m1", "m2"}));
  a->SelectNone();
  a->SelectItem(m1->SerialNum());
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"m1"}));
}

TEST_F(SegmentFixture, SexOptionAndResults) {
  // The filter reads the runner's Sex and not the class, so m2 passes although it runs in M21.
  auto a = segment->Analyzer("W");
  EXPECT_EQ(a->DataSetName(), "31-45-62 - W");
  EXPECT_EQ(a->FullSetCount(), 2);
  auto r = segment->Results();
  r->CalcRank();
  EXPECT_EQ(r->Count(), 3);
  EXPECT_EQ(r->Item(1)->RunnerName, "w1");
  EXPECT_EQ(r->RankInDataSet(3), "");
  EXPECT_EQ(r->DataSetName(), "31-45-62");
}

TEST_F(SegmentFixture, MissingLapNeverGivesATime) {
  // Later laps of more than a day must not turn the incomplete run into a time.
  auto m3 = Event::Runner(m, "m3", {100, NODATA, 100, 90, 60});
  // Times are fractions of a day, so 1.2 is more than 28 hours, placed on the second leg of the
  // segment while its first leg has no data.
  m3->SetLapTime(3, 1.2);
  // m3 was added after the segments were made and is still found, so the runners are collected
  // when Analyzer is called.
  auto a = segment->Analyzer();
  ASSERT_EQ(a->FullSetCount(), 4);
  EXPECT_EQ(a->FullSetItem(3)->RunnerName(), "m3");
  EXPECT_EQ(a->FullSetItem(3)->Result(), "DISQ");
}

TEST_F(SegmentFixture, RenamedClassFails) {
  // The segment refers to its classes by name, so a rename after MakeSegmentSet breaks both ways
  // of reading it.
  e.root->RenameClass("W21", "W21A");
  EXPECT_VESK_ERROR(segment->Analyzer(), VeskErrorCode::ObjectNotSet,
                    "segment 31-45-62: class \"W21\" no longer exists");
  EXPECT_VESK_ERROR(segment->Results(), VeskErrorCode::ObjectNotSet,
                    "segment 31-45-62: class \"W21\" no longer exists");
}

}  // namespace
}  // namespace vesk
