// The library's thread contract: separate roots may be used on separate threads at the same time.
// Two threads each load the sample event into a root of their own and analyse every class; both
// must give what one thread alone gives. The ThreadSanitizer build of the test script runs this
// test, where a shared state the contract does not allow shows as a race.
#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace vesk {
namespace {

std::string SamplePath() {
  const char* data = std::getenv("VESK_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/../../samples/venotte2020.tvx";
}

// Every analysed runner's rank, result, cruise speed and laps' split ranks and miss times, class by
// class, as one text.
std::string AnalysedEvent() {
  const auto system = clsVeskSystem::Create();
  if (!system->FileControl()->LoadLapFile(SamplePath())) return "load failed";
  const auto analyzer = system->NewAnalyzer();
  std::string text;
  for (int32_t c = 1; c <= system->ClassCount(); ++c) {
    analyzer->Clear();
    analyzer->AddClass(c);
    analyzer->Execute();
    analyzer->ExtraAnalyze();
    for (int32_t r = 1; r <= analyzer->Count(); ++r) {
      const auto runner = analyzer->Item(r);
      text += runner->RunnerName() + "|" + runner->Rank() + "|" + runner->Result() + "|" +
              std::to_string(runner->CruiseSpeed());
      for (int32_t leg = 1; leg <= analyzer->ControlCount + 1; ++leg) {
        text += " " + std::to_string(runner->SplitRank(leg)) + "/" +
                std::to_string(runner->MissTime(leg));
      }
      text += "\n";
    }
  }
  return text;
}

TEST(ThreadContract, SeparateRootsOnSeparateThreadsGiveWhatOneThreadGives) {
  const std::string alone = AnalysedEvent();
  ASSERT_NE(alone, "load failed");
  std::string first, second;
  std::thread a([&] { first = AnalysedEvent(); });
  std::thread b([&] { second = AnalysedEvent(); });
  a.join();
  b.join();
  EXPECT_EQ(first, alone);
  EXPECT_EQ(second, alone);
}

}  // namespace
}  // namespace vesk
