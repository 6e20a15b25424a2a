/*
 * Feeds hand-built class pages to AddClassPage and reads the classes, runners and event back
 * through clsVeskSystem. Neither the service nor the page parser takes part, so a test decides
 * exactly which cells arrive. Within a test the order of the pages matters, because the first one
 * sets the event's name and date. ClockTextToTime is checked by itself.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskSystem.h>

#include "tools/winsplits/FakeService.h"
#include "tools/winsplits/WsoImport.h"

namespace vesk {
namespace {

// Times are fractions of a day, so 00:01:23 is 83 / 86400.
constexpr double kSecond = 1.0 / 86400.0;

// Two controls make three legs, the last one to the finish; runners added to this page therefore
// carry three lap cells.
WsoClassPage Page(const std::string& ClassName, const std::string& DateText = "14/5/2006") {
  WsoClassPage page;
  page.ClassName = ClassName;
  page.EventName = "Spring Cup";
  page.DateText = DateText;
  page.ControlCount = 2;
  page.HasResultColumn = true;
  return page;
}

TEST(WsoImport, ClockTextToTime) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"00:01:23", 83 * kSecond},
      {"\xEF\xBC\x91\xEF\xBC\x92:34:56", (12 * 3600 + 34 * 60 + 56) * kSecond},  // full-width 12
      {"abc", VESK_TIME_NODATA},
      {"", VESK_TIME_NODATA},
      {"99:99:99", VESK_TIME_NODATA},
  };
  // The tolerance of 1e-9 day is under 0.1 ms, so it absorbs rounding but no wrong second.
  for (const Case& c : cases) EXPECT_NEAR(ClockTextToTime(c.text), c.expected, 1e-9) << c.text;
}

TEST(WsoImport, BuildsClassRunnersAndEvent) {
  const auto system = clsVeskSystem::Create();
  WsoClassPage page = Page("H21");
  // An empty lap cell and an unreadable one must stay distinct: "" becomes VESK_TIME_DISQ, "abc"
  // VESK_TIME_NODATA.
  page.Runners.push_back({"1", "Anna Berg", "OK Linne", "25.31", {"1.23", "", "abc"}});
  page.Runners.push_back({"", "Bo Ek", "IFK", "DNF", {"1.02.03", "0:05:00", " "}});
  AddClassPage(*system, page);

  EXPECT_EQ(system->EventData()->EventName, "Spring Cup");
  EXPECT_EQ(system->EventData()->EventDateToString("yyyy-mm-dd"), "2006-05-14");
  const auto h21 = system->ClassData("H21");
  ASSERT_NE(h21, nullptr);
  EXPECT_EQ(h21->ControlCount, 2);
  ASSERT_EQ(h21->LapCount(), 2);
  const auto anna = h21->LapData(1);
  EXPECT_EQ(anna->Rank, "1");
  EXPECT_EQ(anna->RunnerName, "Anna Berg");
  EXPECT_EQ(anna->ClubName, "OK Linne");
  EXPECT_EQ(anna->Result(), "00:25:31");
  EXPECT_NEAR(anna->LapTime(1), 83 * kSecond, 1e-9);
  EXPECT_EQ(anna->LapTime(2), VESK_TIME_DISQ);
  EXPECT_EQ(anna->LapTime(3), VESK_TIME_NODATA);
  const auto bo = h21->LapData(2);
  EXPECT_EQ(bo->Rank, "");
  EXPECT_EQ(bo->Result(), "DNF");
  EXPECT_NEAR(bo->LapTime(2), 300 * kSecond, 1e-9);
  EXPECT_EQ(bo->LapTime(3), VESK_TIME_DISQ);
}

TEST(WsoImport, LaterPagesKeepTheEventAndGetFreeClassNames) {
  const auto system = clsVeskSystem::Create();
  AddClassPage(*system, Page("H21"));
  WsoClassPage second = Page("h21", "garbage");  // the date is read from the first page only
  second.EventName = "Other";
  AddClassPage(*system, second);
  AddClassPage(*system, Page("H21"));
  AddClassPage(*system, Page("D 21 Elite"));
  ASSERT_EQ(system->ClassCount(), 4);
  EXPECT_EQ(system->ClassData(1)->ClassName(), "H21");
  // Names are compared without case but keep their own spelling: "h21" meets "H21" and gets a 2.
  // The third page finds "H21" and "H212" both taken, so it gets a 3.
  EXPECT_EQ(system->ClassData(2)->ClassName(), "h212");
  EXPECT_EQ(system->ClassData(3)->ClassName(), "H213");
  EXPECT_EQ(system->ClassData(4)->ClassName(), "D 21 Elite");
  EXPECT_EQ(system->EventData()->EventName, "Spring Cup");
  EXPECT_EQ(system->EventData()->EventDateToString("yyyy-mm-dd"), "2006-05-14");
}

TEST(WsoImport, EventDates) {
  struct Case {
    const char* text;
    const char* expected;  // yyyy-mm-dd, or nullptr for an error
  };
  // The order is day, month, year, and a two-digit year such as 06 lands in 2006.
  const Case cases[] = {
      {"14/5/2006", "2006-05-14"},
      {"1/12/06", "2006-12-01"},
      {" 3 / 4 / 1999 ", "1999-04-03"},
      {"14/5", nullptr},
      {"", nullptr},
      {"1/1/99999", nullptr},
      {"1/1/1e300", nullptr},
      {"14-5-2006", nullptr},
  };
  for (const Case& c : cases) {
    // A fresh system for each case, since a second page's date would not be read.
    const auto system = clsVeskSystem::Create();
    if (c.expected == nullptr) {
      EXPECT_THROW(AddClassPage(*system, Page("H21", c.text)), FaultError) << c.text;
      // The date has to be rejected before the class is added, so a failed page leaves no
      // half-built class behind.
      EXPECT_EQ(system->ClassCount(), 0) << c.text;
    } else {
      AddClassPage(*system, Page("H21", c.text));
      EXPECT_EQ(system->EventData()->EventDateToString("yyyy-mm-dd"), c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace vesk
