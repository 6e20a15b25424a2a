/*
 * Checks how runners enter an analysis set and how the set is then selected and sorted. AddCourse
 * goes through the classes of a course, AddClass through the runners of a class, and AddLap makes
 * one record, deriving splits, validity and spans from the runner's laps. Each level that succeeds
 * logs a key, and SetContentsKey feeds such a list back through the same calls. Adding fills only
 * the full set; the selection stays empty until a select call or an analysis fills it.
 */
#include "analysis/AnalysisTestUtil.h"
#include "foundation/TextHelpers.h"

namespace vesk {
namespace {

using namespace vesk::testing;

// The derived values of one record, leg by leg; entry 0 belongs to leg 1.
struct Basis {
  std::vector<double> splits;  // seconds, marks as they are
  std::vector<bool> validLaps;
  std::vector<bool> validSplits;
  std::vector<int32_t> from;
  std::vector<int32_t> to;
};

Basis BasisOf(const clsVeskAnalyzedRunnerData& a, int32_t Legs) {
  Basis b;
  for (int32_t i = 1; i <= Legs; ++i) {
    const TimeValue s = a.SplitTime(i);
    // Real times are day fractions and are rounded to whole seconds so that exact comparison
    // works. Zero and the negative marks pass unchanged.
    b.splits.push_back(s > 0 ? std::round(ToSec(s)) : s);
    b.validLaps.push_back(a.IsValidLapTime(i));
    b.validSplits.push_back(a.IsValidSplitTime(i));
    b.from.push_back(a.TotalLapFrom(i));
    b.to.push_back(a.TotalLapTo(i));
  }
  return b;
}

TEST(AnalyzerIntakeTest, SplitTimesValidityAndSpans) {
  struct Case {
    const char* title;
    std::initializer_list<double> laps;
    std::vector<double> splits;
    std::vector<bool> validLaps;
    std::vector<bool> validSplits;
    std::vector<int32_t> from;
    std::vector<int32_t> to;
  };
  // A timed lap after skipped ones covers the whole span: 200 s stands for legs 2 to 4, so each of
  // them reports from 2 and to 4, and none counts as a valid single lap. The splits there stay
  // valid, with 60 + 200 = 260 at the end. After a lap without data or a disqualified one the sum
  // still runs on, 60 + 90 = 150, but the splits from that leg on are invalid.
  const Case cases[] = {
      {"span of two skipped controls",
       {60, SKIP, SKIP, 200, 90},
       {60, -1, -1, 260, 350},
       {true, false, false, false, true},
       {true, true, true, true, true},
       {0, 2, 2, 2, 0},
       {0, 4, 4, 4, 0}},
      {"no data in the middle",
       {60, NODATA, 90},
       {60, 0, 150},
       {true, false, true},
       {true, false, false},
       {0, 0, 0},
       {0, 0, 0}},
      {"disqualified first leg",
       {DISQ, 60, 90},
       {-2, 60, 150},
       {false, false, true},
       {false, false, false},
       {0, 0, 0},
       {0, 0, 0}},
      {"skipped first control",
       {SKIP, 100, 50},
       {-1, 100, 150},
       {false, false, true},
       {true, true, true},
       {1, 1, 0},
       {2, 2, 0}},
  };
  for (const Case& c : cases) {
    Event e;
    // The control count is one less than the number of laps, because AddLap on an empty set takes
    // its leg count from the runner's class.
    auto runner =
        Event::Runner(e.Class("M21", static_cast<int32_t>(c.laps.size()) - 1), "A", c.laps);
    auto a = e.root->NewAnalyzer();
    a->AddLap(runner);
    ASSERT_EQ(a->FullSetCount(), 1) << c.title;
    const Basis b = BasisOf(*a->FullSetItem(1), static_cast<int32_t>(c.laps.size()));
    EXPECT_EQ(b.splits, c.splits) << c.title;
    EXPECT_EQ(b.validLaps, c.validLaps) << c.title;
    EXPECT_EQ(b.validSplits, c.validSplits) << c.title;
    EXPECT_EQ(b.from, c.from) << c.title;
    EXPECT_EQ(b.to, c.to) << c.title;
  }
}

TEST(AnalyzerIntakeTest, TrailingSkipsBecomeNoDataInTheRunner) {
  Event e;
  auto runner = Event::Runner(e.Class("M21", 3), "A", {60, 70, SKIP, SKIP});
  auto a = e.root->NewAnalyzer();
  a->AddLap(runner);
  // No timed lap follows to close a span, so the skips are turned into no data. This is written to
  // the runner itself and not only to its record.
  EXPECT_EQ(runner->LapTime(3), VESK_TIME_NODATA);
  EXPECT_EQ(runner->LapTime(4), VESK_TIME_NODATA);
  const auto record = a->FullSetItem(1);
  EXPECT_EQ(record->SplitTime(3), 0);
  EXPECT_EQ(record->SplitTime(4), 0);
  EXPECT_FALSE(record->IsValidSplitTime(3));
  EXPECT_FALSE(record->IsValidSplitTime(4));
}

TEST(AnalyzerIntakeTest, CompleteRunnerWithoutResultGetsItsFinalSplit) {
  Event e;
  auto c = e.Class("M21", 1);
  // 1800 + 1923 = 3723 s, which is 1:02:03. The record takes this as its result while the runner
  // keeps its empty text and the key 98. A result that is already there, such as MP, is not
  // replaced, and without a last lap there is no final split to use.
  auto without = Event::Runner(c, "A", {1800, 1923});
  auto with = Event::Runner(c, "B", {1800, 1923}, "MP");
  auto incomplete = Event::Runner(c, "C", {1800, NODATA});
  auto a = e.root->NewAnalyzer();
  a->AddClass("M21");
  EXPECT_EQ(a->FullSetItem(1)->Result(), "1:02:03");
  EXPECT_NEAR(a->FullSetItem(1)->ResultSortKey(), Sec(3723), 1e-12);
  EXPECT_EQ(without->Result(), "");
  EXPECT_EQ(without->ResultSortKey(), 98);
  EXPECT_EQ(a->FullSetItem(2)->Result(), "MP");
  EXPECT_EQ(a->FullSetItem(3)->Result(), "");
  EXPECT_EQ(a->FullSetItem(3)->ResultSortKey(), 98);
}

TEST(AnalyzerIntakeTest, ClassesNameTheSet) {
  Event e;
  auto m = e.Class("M21", 2);
  m->CutOffRank = 10;
  m->Length = 4500;
  m->Climb = 120;
  Event::Runner(m, "A", {60, 60, 60});
  Event::Runner(m, "B", {60, 60, 60});
  auto w = e.Class("W21", 2);
  w->SetFileName("women");
  Event::Runner(w, "C", {60, 60, 60});

  auto a = e.root->NewAnalyzer();
  a->AddClass("M21");
  EXPECT_EQ(a->DataSetName(), "M21");
  EXPECT_EQ(a->DataSetFileName, m->FileName());
  EXPECT_FALSE(a->DataSetIsMix);
  EXPECT_EQ(a->CutOffRank, 10);
  EXPECT_EQ(a->ClassInfo(), "length 4500m climb 120m");
  // Adding a class selects no one, so only the full set grows.
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(a->FullSetCount(), 2);
  EXPECT_FALSE(a->IsExecuted());

  // A second class makes the set a mix. Names are joined with a slash and file names with an
  // underscore, and the cut-off rank falls back to 0 because it belonged to the first class alone.
  a->AddClass(2);
  EXPECT_EQ(a->DataSetName(), "M21/W21");
  EXPECT_EQ(a->DataSetFileName, m->FileName() + "_women");
  EXPECT_TRUE(a->DataSetIsMix);
  EXPECT_EQ(a->CutOffRank, 0);
  EXPECT_EQ(a->FullSetCount(), 3);

  // A name given by hand replaces the joined one, and the file name is derived again from it.
  a->SetDataSetName("Mixed 1/2");
  EXPECT_EQ(a->DataSetName(), "Mixed 1/2");
  EXPECT_EQ(a->DataSetFileName, MakeFileNameKey("Mixed 1/2"));

  // Unknown classes change nothing and report nothing.
  const int32_t keys = a->ContentsKey()->Count();
  a->AddClass(0);
  a->AddClass(3);
  a->AddClass("X21");
  EXPECT_EQ(a->FullSetCount(), 3);
  EXPECT_EQ(a->ContentsKey()->Count(), keys);

  a->Clear();
  EXPECT_EQ(a->FullSetCount(), 0);
  EXPECT_EQ(a->DataSetName(), "");
  EXPECT_EQ(a->ControlCount, 0);
  EXPECT_EQ(a->ClassInfo(), "");
  EXPECT_EQ(a->CutOffRank, 0);
}

// "R:name", "C:M21", "C:#2", "K:3" for the keys of a contents list.
std::vector<std::string> KeyTexts(const VeskObjectKeyList& Keys) {
  std::vector<std::string> texts;
  for (const auto& key : Keys) {
    // The key is a variant: a runner key holds the runner itself, a class key a name or a number,
    // and a course key a number.
    const auto& v = key->ObjectKey;
    switch (key->ObjectType) {
      case VESK_OBJECT_RUNNER:
        texts.push_back("R:" + std::get<std::shared_ptr<clsVeskRunnerData>>(v)->RunnerName);
        break;
      case VESK_OBJECT_CLASS:
        texts.push_back(std::holds_alternative<std::string>(v)
                            ? "C:" + std::get<std::string>(v)
                            : "C:#" + std::to_string(std::get<int32_t>(v)));
        break;
      case VESK_OBJECT_COURSE:
        texts.push_back("K:" + std::to_string(std::get<int32_t>(v)));
        break;
    }
  }
  return texts;
}

TEST(AnalyzerIntakeTest, ContentsKeysLogEveryLevelAndReplay) {
  Event e;
  // The third argument is the course: A and B run course 3, C runs course 4.
  auto a21 = e.Class("A", 2, 3);
  Event::Runner(a21, "a1", {60, 60, 60});
  Event::Runner(a21, "a2", {60, 60, 60});
  auto b21 = e.Class("B", 2, 3);
  Event::Runner(b21, "b1", {60, 60, 60});
  Event::Runner(e.Class("C", 2, 4), "c1", {60, 60, 60});

  auto a = e.root->NewAnalyzer();
  a->AddCourse(3);
  // Keys are logged from the inside out: the runners of a class, then the class, and the course
  // after all its classes.
  EXPECT_EQ(KeyTexts(*a->ContentsKey()),
            (std::vector<std::string>{"R:a1", "R:a2", "C:A", "R:b1", "C:B", "K:3"}));
  EXPECT_EQ(a->FullSetCount(), 3);

  // Numbers below 1 are ignored and leave no key, unlike a positive course that no class runs.
  a->AddCourse(0);
  a->AddCourse(-5);
  EXPECT_EQ(a->ContentsKey()->Count(), 6);
  a->AddCourse(9);  // no class runs it: only its key
  EXPECT_EQ(a->ContentsKey()->Count(), 7);

  // Replaying another set's list adds the runners of each class twice.
  auto copy = e.root->NewAnalyzer();
  auto keys = a->ContentsKey();
  // Each runner comes in three times, by its own key, by its class key and by the course key, so 3
  // runners make 9 records. The keys add up the same way: 3 from the runner keys, 3 + 2 from the
  // class keys, 6 from course 3 and 1 from course 9, which is 15.
  copy->SetContentsKey(keys);
  EXPECT_EQ(copy->FullSetCount(), 9);
  EXPECT_EQ(copy->ContentsKey()->Count(), 15);
  EXPECT_NE(copy->ContentsKey(), keys);

  // Replaying the set's own list replays the keys it held at the call, then stops.
  copy->Clear();
  copy->AddClass("C");
  // Each replayed key appends new ones to this same list, so a loop over the live list would never
  // reach its end. The two keys held at the call add one runner each to the one already there.
  copy->SetContentsKey(copy->ContentsKey());
  EXPECT_EQ(copy->FullSetCount(), 3);
  EXPECT_EQ(KeyTexts(*copy->ContentsKey()),
            (std::vector<std::string>{"R:c1", "C:C", "R:c1", "R:c1", "C:C"}));

  EXPECT_VESK_ERROR(copy->SetContentsKey(nullptr), VeskErrorCode::ObjectNotSet,
                    "contents keys: no list given");
  auto bad = std::make_shared<VeskObjectKeyList>();
  auto key = std::make_shared<clsVeskObjectKey>();
  key->ObjectType = VESK_OBJECT_RUNNER;
  // A name in a runner key is refused as a wrong type and not looked up.
  key->ObjectKey = std::string("a1");
  bad->Add(key);
  EXPECT_VESK_ERROR(copy->SetContentsKey(bad), VeskErrorCode::TypeMismatch,
                    "contents key: runner key holds no runner");
}

TEST(AnalyzerIntakeTest, FailedAddLapAddsNothingAndKeepsTheRunner) {
  Event e;
  auto c = e.Class("M21", 5);
  auto shortRunner = Event::Runner(c, "short", {60, 60, SKIP});
  auto empty = c->AddLap();

  auto a = e.root->NewAnalyzer();
  // The first runner of an empty set takes the class's control count: 6 legs, the runner has 3.
  EXPECT_VESK_ERROR(a->AddLap(shortRunner), VeskErrorCode::SubscriptOutOfRange,
                    "analyzer: runner \"short\" has 3 legs, the set 6");
  EXPECT_EQ(a->FullSetCount(), 0);
  EXPECT_EQ(a->ContentsKey()->Count(), 0);
  // The leg count is tested before trailing skips are turned into no data, so a refused runner
  // still has its skip.
  EXPECT_EQ(shortRunner->LapTime(3), VESK_TIME_SKIP);

  a->AddLap(empty);  // no legs: ignored
  EXPECT_EQ(a->FullSetCount(), 0);
  EXPECT_VESK_ERROR(a->AddLap(nullptr), VeskErrorCode::ObjectNotSet, "analyzer: no runner to add");

  // Inside AddClass the set takes the class's count first, then every runner its own.
  a->AddClass("M21");
  EXPECT_EQ(a->FullSetCount(), 1);
  // The remaining runner has three legs, hence two controls; the runner without legs is passed
  // over again.
  EXPECT_EQ(a->ControlCount, 2);

  // A lap sum beyond every number.
  auto huge = Event::Runner(c, "huge", {});
  huge->SetLegCount(2);
  // Each lap is finite, but the second split would be 2e308, beyond the range of a double.
  huge->SetLapTime(1, 1e308);
  huge->SetLapTime(2, 1e308);
  EXPECT_VESK_ERROR(a->AddLap(huge), VeskErrorCode::Overflow, "analysis: split time overflows");
  EXPECT_EQ(a->FullSetCount(), 1);
}

TEST(AnalyzerIntakeTest, UnboundAnalyzer) {
  Event e;
  auto c = e.Class("M21", 2, 1);
  auto runner = Event::Runner(c, "A", {60, 60, 60});
  auto a = e.root->NewAnalyzer();
  // The analyzer does not keep the root alive. From here on AddLap on an empty set and AddCourse
  // report the missing system, while AddClass does nothing and logs no key.
  e.root.reset();
  EXPECT_VESK_ERROR(a->AddLap(runner), VeskErrorCode::ObjectNotSet,
                    "analyzer: not bound to a system");
  EXPECT_VESK_ERROR(a->AddCourse(1), VeskErrorCode::ObjectNotSet,
                    "analyzer: not bound to a system");
  a->AddClass("M21");
  a->AddClass(1);
  EXPECT_EQ(a->ContentsKey()->Count(), 0);
  // A set with a control count needs no class look-up.
  a->ControlCount = 2;
  a->AddLap(runner);
  EXPECT_EQ(a->FullSetCount(), 1);
}

TEST(AnalyzerSelectionTest, SelectItemSortAllNone) {
  Event e;
  auto c = e.Class("M21", 0);
  std::vector<std::shared_ptr<clsVeskRunnerData>> r;
  const char* results[] = {"DNS", "0:50:00", "DNF", "0:40:00", "0:45:00", "0:40:00", "0:30:00"};
  // With no controls each runner has a single leg, so only the results matter for the order.
  for (int i = 0; i < 7; ++i) {
    r.push_back(Event::Runner(c, "r" + std::to_string(i + 1), {60}, results[i]));
  }
  auto a = e.root->NewAnalyzer();
  a->AddClass("M21");
  const auto serial = [&](int i) { return r[i - 1]->SerialNum(); };

  a->SelectNone();
  // SelectItem finds a record by the runner's serial number and appends it, so the selection keeps
  // the order of the calls until SelectSort.
  a->SelectItem(serial(7));
  a->SelectItem(serial(3));
  a->SelectItem(serial(5));
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"r7", "r3", "r5"}));
  a->SelectSort();
  EXPECT_EQ(SelectedNames(*a), (std::vector<std::string>{"r7", "r5", "r3"}));

  // An unknown serial number is ignored, but selecting the same runner twice lists it twice.
  a->SelectItem(-12345);
  EXPECT_EQ(a->Count(), 3);
  a->SelectItem(serial(1));
  a->SelectItem(serial(1));
  a->SelectItem(serial(4));
  a->SelectItem(serial(6));
  a->SelectSort();
  // DNS after DNF; the equal results 0:40:00 in reverse of their selection order.
  EXPECT_EQ(SelectedNames(*a),
            (std::vector<std::string>{"r7", "r6", "r4", "r5", "r3", "r1", "r1"}));
  // Sorting again turns the tie of r6 and r4 around once more, so a repeated sort is not without
  // effect.
  a->SelectSort();
  EXPECT_EQ(SelectedNames(*a),
            (std::vector<std::string>{"r7", "r4", "r6", "r5", "r3", "r1", "r1"}));

  a->SelectNone();
  a->SelectSort();
  EXPECT_EQ(a->Count(), 0);
  // A position outside the selection or the full set gives null and no error, unlike the leg
  // getters of a record.
  EXPECT_EQ(a->Item(1), nullptr);
  a->SelectAll();
  ASSERT_EQ(a->Count(), a->FullSetCount());
  for (int32_t i = 1; i <= a->Count(); ++i) EXPECT_EQ(a->Item(i), a->FullSetItem(i));
  EXPECT_EQ(a->FullSetItem(0), nullptr);
  EXPECT_EQ(a->FullSetItem(8), nullptr);
}

}  // namespace
}  // namespace vesk
