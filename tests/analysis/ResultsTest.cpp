/*
 * Fills result sets from small made-up events and checks who is listed, in what order and with
 * which rank. A test creates classes and runners through Event, asks e.root for an empty result
 * set and adds classes or a course to it. CalcRank sorts the current selection and assigns the
 * ranks, so most order and rank checks follow that call. Names and Ranks read the set back by its
 * 1-based positions.
 */
#include "analysis/AnalysisTestUtil.h"

namespace vesk {
namespace {

using namespace vesk::testing;

std::vector<std::string> Names(const clsVeskResults& R) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= R.Count(); ++i) names.push_back(R.Item(i)->RunnerName);
  return names;
}

// Ranks are text: a result such as "MP" gives an empty string, and a timed one gives "0" until
// CalcRank has run.
std::vector<std::string> Ranks(const clsVeskResults& R) {
  std::vector<std::string> ranks;
  for (int32_t i = 1; i <= R.Count(); ++i) ranks.push_back(R.RankInDataSet(i));
  return ranks;
}

TEST(ResultsTest, RanksByResult) {
  Event e;
  auto c = e.Class("M21", 0);
  Event::Runner(c, "first", {60}, "0:45:10");
  Event::Runner(c, "second", {60}, "0:45:10");
  Event::Runner(c, "third", {60}, "0:50:00");
  Event::Runner(c, "mp", {60}, "MP");
  Event::Runner(c, "none", {60}, "");
  auto r = e.root->NewResults();
  r->AddClass("M21");
  // Five runners exist, but the one with an empty result is left out, so the set holds 4.
  EXPECT_EQ(r->Count(), 4);
  EXPECT_EQ(r->FullSetCount(), 4);
  EXPECT_EQ(r->ContentsKey()->Count(), 6);
  EXPECT_EQ(Ranks(*r), (std::vector<std::string>{"0", "0", "0", ""}));
  r->CalcRank();
  // Equal times are listed newest first and share a rank, and the next rank skips ahead: 0:45:10
  // twice gives 1 and 1, then 0:50:00 gives 3.
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"second", "first", "third", "mp"}));
  EXPECT_EQ(Ranks(*r), (std::vector<std::string>{"1", "1", "3", ""}));
  // Reading an item outside the range gives null, while asking for a rank there raises an error.
  EXPECT_EQ(r->Item(0), nullptr);
  EXPECT_EQ(r->FullSetItem(5), nullptr);
  EXPECT_VESK_ERROR(r->RankInDataSet(5), VeskErrorCode::SubscriptOutOfRange,
                    "sort position 5 out of range 1..4");
  EXPECT_VESK_ERROR(r->AddLap(nullptr), VeskErrorCode::ObjectNotSet,
                    "result set: no runner to add");
}

TEST(ResultsTest, MinuteResultsAreTimesToo) {
  Event e;
  auto c = e.Class("M21", 0);
  Event::Runner(c, "a", {60}, "45:10");
  Event::Runner(c, "b", {60}, "1:02:03");
  Event::Runner(c, "c", {60}, "DNF");
  auto r = e.root->NewResults();
  r->AddClass("M21");
  r->CalcRank();
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Ranks(*r), (std::vector<std::string>{"1", "2", ""}));
}

TEST(ResultsTest, RankIsAvailable) {
  struct Case {
    std::vector<const char*> ranks;
    bool available;
  };
  const Case cases[] = {
      {{"1", "2", "", ""}, true},
      {{"1", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    Event e;
    auto cls = e.Class("M21", 0);
    // The four times are equal, so the cases differ just in the rank text stored with the runners:
    // two ranks among four suffice, one does not.
    for (int i = 0; i < 4; ++i) Event::Runner(cls, "r", {60}, "0:30:00", c.ranks[i]);
    auto r = e.root->NewResults();
    r->AddClass("M21");
    r->CalcRank();
    EXPECT_EQ(r->RankIsAvalilable(), c.available) << c.ranks[1];
    // An empty data set leaves the flag as it was.
    r->SelectNone();
    r->CalcRank();
    EXPECT_EQ(r->RankIsAvalilable(), c.available);
  }
}

TEST(ResultsTest, SelectionAndNaming) {
  Event e;
  auto m = e.Class("M21", 0);
  m->CutOffRank = 5;
  auto a = Event::Runner(m, "a", {60}, "0:30:00");
  auto b = Event::Runner(m, "b", {60}, "0:20:00");
  Event::Runner(m, "c", {60}, "0:25:00");
  auto w = e.Class("W21", 0);
  w->Length = 5300;
  Event::Runner(w, "d", {60}, "0:35:00");
  auto r = e.root->NewResults();
  r->AddClass("M21");
  // A single class passes its cut-off rank on to the set; adding a second class makes the set a
  // mix and resets the value to 0.
  EXPECT_EQ(r->CutOffRank, 5);
  r->AddClass("W21");
  // Neither 0 nor an unknown class name adds anything: the name stays M21/W21 and the count is 3 +
  // 1.
  r->AddClass(0);
  r->AddClass("X21");
  EXPECT_EQ(r->DataSetName(), "M21/W21");
  EXPECT_EQ(r->DataSetFileName, m->FileName() + "_" + w->FileName());
  EXPECT_TRUE(r->DataSetIsMix);
  EXPECT_EQ(r->CutOffRank, 0);
  EXPECT_EQ(r->ClassInfo(), "length 5300m");
  EXPECT_EQ(r->Count(), 4);

  r->SelectNone();
  r->SelectItem(a->SerialNum());
  r->SelectItem(b->SerialNum());
  // Ranks count within the selection: c with 0:25:00 is left out, so a gets rank 2 where the whole
  // class would give it 3.
  r->CalcRank();
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Ranks(*r), (std::vector<std::string>{"1", "2"}));
  // Selecting the same runner again appends a second entry instead of being ignored.
  r->SelectItem(a->SerialNum());
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"b", "a", "a"}));
  r->SelectAll();
  EXPECT_EQ(Names(*r), (std::vector<std::string>{"b", "c", "a", "d"}));

  r->Climb = 120;
  r->Length = 0;
  EXPECT_EQ(r->ClassInfo(), "");
  r->Clear();
  EXPECT_EQ(r->Count(), 0);
  EXPECT_EQ(r->FullSetCount(), 0);
  EXPECT_EQ(r->DataSetName(), "");
  EXPECT_EQ(r->ContentsKey()->Count(), 0);
}

TEST(ResultsTest, CourseAndReplay) {
  Event e;
  Event::Runner(e.Class("A", 0, 3), "a", {60}, "0:30:00");
  Event::Runner(e.Class("B", 0, 3), "b", {60}, "0:31:00");
  auto r = e.root->NewResults();
  r->AddCourse(3);
  EXPECT_EQ(r->ContentsKey()->Count(), 5);
  auto copy = e.root->NewResults();
  copy->SetContentsKey(r->ContentsKey());
  // The event has two runners, yet the copy counts 6, because replaying the five keys adds the
  // same runner more than once.
  EXPECT_EQ(copy->Count(), 6);
}

}  // namespace
}  // namespace vesk
