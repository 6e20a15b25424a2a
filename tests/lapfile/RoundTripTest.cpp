// Saving any event built through the public objects and loading it again gives back every saved
// field.
#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "foundation/TextHelpers.h"

namespace vesk {
namespace {

// All random draws come from one engine seeded by the caller, so the seed printed by a failing
// check rebuilds the same event. The order of draws matters: adding or moving one in Make()
// changes everything generated after it, for each seed.
class EventGenerator {
 public:
  explicit EventGenerator(uint32_t seed) : random_(seed) {}

  std::shared_ptr<clsVeskSystem> Make() {
    auto system = clsVeskSystem::Create();
    auto event = system->EventData();
    event->EventName = Text();
    // Half the events have no date. The others get a whole day number from 36526 (2000-01-01) to
    // 45525 (2024-08-21).
    event->EventDate = Pick(2) ? 0 : 36526 + Below(9000);  // whole days
    event->Terrain = Text();
    event->Memo = Text();
    event->OfficialSite = Text();
    event->FileName = MakeFileNameKey(Text());
    auto meta = system->MetaData();
    meta->CreateApplication = Text();
    meta->CreateDate = DateTime();
    meta->CreateUserName = Text();
    meta->LastUpdateApplication = Text();
    meta->LastUpdateDate = DateTime();
    meta->LastUpdateUserName = Text();

    const int classes = Below(4);
    for (int c = 0; c < classes; ++c) {
      const std::string text = Text();
      // The "C" and index keep class names distinct within an event even when Text() repeats
      // itself. The space is added only before a non-empty text, giving "C1 Anna Berg" or plain
      // "C1", so no name ends in a space that a load would trim.
      auto data = system->NewClass("C" + std::to_string(c) + (text.empty() ? "" : " " + text));
      data->Length = Number();
      data->Climb = Number();
      data->ControlCount = Below(30);
      data->CourseNum = Number();
      data->CutOffRank = Number();
      // Half the classes keep the file name derived from their class name, so both the derived and
      // the explicitly set form are saved and loaded.
      if (Pick(2)) data->SetFileName(MakeFileNameKey(Text()));
      const int runners = Below(6);
      for (int r = 0; r < runners; ++r) {
        auto runner = data->AddLap();
        runner->RunnerName = Text();
        runner->ClubName = Text();
        runner->Rank = Text();
        runner->StartNumber = Number();
        runner->Ecard = Number();
        runner->StartTime = Pick(3) ? 0 : Seconds(1, 86399);
        runner->RankFix = Text();
        runner->Seed = Text();
        runner->Age = Text();
        runner->Sex = Text();
        static const char* const kResults[] = {"", "1:23:45", "DNF", "ｍｐ", "P3", "DSQ", "12:34"};
        runner->SetResult(kResults[Below(7)]);
        const int legs = Below(9);
        for (int leg = 1; leg <= legs; ++leg) {
          // Half the legs hold one of the special marks instead of a time, so the marks have to
          // survive a save just as ordinary times do.
          static const double kMarks[] = {VESK_TIME_NODATA, VESK_TIME_SKIP, VESK_TIME_DISQ};
          runner->SetLapTime(leg, Pick(2) ? kMarks[Below(3)] : Seconds(1, 86399));
        }
      }
    }
    const int courses = Below(3);
    for (int c = 0; c < courses; ++c) {
      auto course = system->NewCourse(c);
      // The count has to be set before the numbers, because SetControlNum ignores an index above
      // the current count.
      course->SetControlCount(Below(5));
      for (int i = 1; i <= course->ControlCount(); ++i) course->SetControlNum(i, Below(300));
    }
    return system;
  }

 private:
  // The distribution includes both ends, hence n - 1: Below(4) gives 0 to 3. n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Pick(int oneIn) { return Below(oneIn) == 0; }
  // Half the values are edge cases. The default distribution runs from 0 to INT32_MAX, so negative
  // numbers come only from kEdges.
  int32_t Number() {
    static const int32_t kEdges[] = {0, 1, -1, INT32_MAX, INT32_MIN, 2000};
    return Pick(2) ? kEdges[Below(6)] : std::uniform_int_distribution<int32_t>()(random_);
  }
  // Times are fractions of a day holding whole seconds, so 43200 becomes 0.5. Describe() relies on
  // this when it rounds back to seconds.
  double Seconds(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random_) / 86400.0;
  }
  double DateTime() { return Pick(3) ? 0 : 36526 + Below(9000) + Seconds(0, 86399); }
  // Texts as people type them: never with spaces at either end, which a load trims.
  std::string Text() {
    // The texts mix an empty string, markup characters, a tab, a line break, full-width letters
    // and spaces, and a character outside the 16-bit range. The bound in Below(12) must follow the
    // number of entries.
    static const char* const kTexts[] = {"",       "Anna Berg",    "Ｍ２１Ａ",    "山田 太郎",
                                         "<&\"'>", "Ökull IF",     "a\tb",        "😀 Club",
                                         "x",      "ＯＫ　クラブ", "line\nbreak", "1,000"};
    return kTexts[Below(12)];
  }

  std::mt19937 random_;
};

// Everything a save keeps of a runner, as one text, so runners can be compared as sets: a load
// sorts them by result, and ties may come back in another order.
std::string Describe(const clsVeskRunnerData& r, bool full) {
  // RankFix and Age are included only when full is set. Times are compared as rounded seconds,
  // since a fraction of a day need not come back with identical bits.
  std::ostringstream out;
  out << r.RunnerName << "|" << r.ClubName << "|" << r.Rank << "|" << r.StartNumber << "|"
      << r.Ecard << "|" << std::llround(r.StartTime * 86400) << "|" << (full ? r.RankFix : "")
      << "|" << r.Seed << "|" << (full ? r.Age : "") << "|" << r.Sex << "|" << r.Result() << "|"
      << r.ResultSortKey() << "|" << r.LegCount();
  for (int leg = 1; leg <= r.LegCount(); ++leg) out << "," << std::llround(r.LapTime(leg) * 86400);
  return out.str();
}

std::vector<std::string> Runners(const clsVeskClassData& data, bool full) {
  // Sorting the descriptions removes the effect of runner order but keeps duplicates, so a lost or
  // doubled runner still shows up.
  std::vector<std::string> out;
  for (int i = 1; i <= data.LapCount(); ++i) out.push_back(Describe(*data.LapData(i), full));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RoundTripTest, SaveThenLoadKeepsEverySavedField) {
  // The process id keeps test programs running at the same time from writing to the same file.
  // Within one run each seed overwrites the file of the seed before.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vesk_roundtrip_" + std::to_string(::getpid()) + ".tvx"))
                               .string();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    EventGenerator generator(seed);
    const auto original = generator.Make();
    // Even seeds save in full mode and odd seeds in normal mode, 30 events each.
    const bool full = seed % 2 == 0;
    ASSERT_TRUE(original->FileControl()->SaveLapFile(
        path, VESK_FILETYPE_TOLVARO2, full ? VESK_SAVEMODE_FULL : VESK_SAVEMODE_NORMAL))
        << seed;
    const auto loaded = clsVeskSystem::Create();
    ASSERT_TRUE(loaded->FileControl()->LoadLapFile(path)) << seed << loaded->ErrorComment();

    const auto &a = *original->EventData(), &b = *loaded->EventData();
    EXPECT_EQ(a.EventName, b.EventName) << seed;
    EXPECT_EQ(a.EventDate, b.EventDate) << seed;
    EXPECT_EQ(a.Terrain, b.Terrain) << seed;
    EXPECT_EQ(a.Memo, b.Memo) << seed;
    EXPECT_EQ(a.OfficialSite, b.OfficialSite) << seed;
    EXPECT_EQ(a.FileName, b.FileName) << seed;
    const auto &ma = *original->MetaData(), &mb = *loaded->MetaData();
    // The date and user name are compared only when an application name was set. Without one,
    // nothing is expected of the loaded creation data.
    if (!ma.CreateApplication.empty()) {
      EXPECT_EQ(ma.CreateApplication, mb.CreateApplication) << seed;
      // The tolerance of 1e-8 days is a little under a millisecond, far below the whole seconds
      // that DateTime() produces.
      EXPECT_NEAR(ma.CreateDate, mb.CreateDate, 1e-8) << seed;
      EXPECT_EQ(ma.CreateUserName, mb.CreateUserName) << seed;
    }
    if (!ma.LastUpdateApplication.empty()) {
      EXPECT_EQ(ma.LastUpdateApplication, mb.LastUpdateApplication) << seed;
      EXPECT_NEAR(ma.LastUpdateDate, mb.LastUpdateDate, 1e-8) << seed;
      EXPECT_EQ(ma.LastUpdateUserName, mb.LastUpdateUserName) << seed;
    }

    // This has to stop the test on a mismatch, because the loop below uses the original's count to
    // index and dereference the loaded classes.
    ASSERT_EQ(original->ClassCount(), loaded->ClassCount()) << seed;
    for (int c = 1; c <= original->ClassCount(); ++c) {
      const auto &x = *original->ClassData(c), &y = *loaded->ClassData(c);
      EXPECT_EQ(x.ClassName(), y.ClassName()) << seed;
      EXPECT_EQ(x.FileName(), y.FileName()) << seed;
      EXPECT_EQ(x.Length, y.Length) << seed;
      EXPECT_EQ(x.Climb, y.Climb) << seed;
      EXPECT_EQ(x.ControlCount, y.ControlCount) << seed;
      EXPECT_EQ(x.CourseNum, y.CourseNum) << seed;
      EXPECT_EQ(x.CutOffRank, y.CutOffRank) << seed;
      // The loaded side is always described in full. After a normal save the original side has
      // RankFix and Age blanked, so the check also requires that the loaded runners have both
      // empty.
      EXPECT_EQ(Runners(x, full), Runners(y, true)) << seed;
    }
    ASSERT_EQ(original->CourseCount(), loaded->CourseCount()) << seed;
    for (int c = 1; c <= original->CourseCount(); ++c) {
      const auto &x = *original->CourseData(c), &y = *loaded->CourseData(c);
      EXPECT_EQ(x.CourseIndex(), y.CourseIndex()) << seed;
      ASSERT_EQ(x.ControlCount(), y.ControlCount()) << seed;
      for (int i = 1; i <= x.ControlCount(); ++i)
        EXPECT_EQ(x.ControlNum(i), y.ControlNum(i)) << seed;
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vesk
