// Speed of the object model's heavier members: merging runners by name, sorting a large class,
// building the segments of an event, and the class-and-course list.
#include <benchmark/benchmark.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

// The number makes each name unique, so a name matches one runner of the class and no more.
std::string RunnerNameOf(int i) { return "Runner " + std::to_string(i) + " Surname"; }

// 2,000 incoming runners, each matching a runner of a class of 2,000 by name (in other case).
void BM_AddLapObjectMergeName(benchmark::State& state) {
  constexpr int kRunners = 2000;
  // The fixed seed repeats the same arrival order on each run of one build, which keeps timings
  // comparable.
  std::mt19937 random(1);
  std::vector<int> order(kRunners);
  for (int i = 0; i < kRunners; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (auto _ : state) {
    // Each pass merges into a newly built class, so no pass starts from the results of the one
    // before. Building it and the incoming list happens with the clock stopped.
    state.PauseTiming();
    auto root = clsVeskSystem::Create();
    auto cls = root->NewClass("M21");
    for (int i = 0; i < kRunners; ++i) cls->AddLap()->RunnerName = RunnerNameOf(i);
    std::vector<std::shared_ptr<clsVeskRunnerData>> incoming;
    for (int i : order) {
      auto runner = std::make_shared<clsVeskRunnerData>();
      std::string name = RunnerNameOf(i);
      // "Runner 7 Surname" becomes "RUNNER 7 SURNAME", so a plain byte comparison would not find
      // the match. The names are ASCII, which ::toupper needs when it is given plain chars.
      std::transform(name.begin(), name.end(), name.begin(), ::toupper);
      runner->RunnerName = name;
      runner->ClubName = "Club";
      incoming.push_back(runner);
    }
    state.ResumeTiming();
    for (const auto& runner : incoming) cls->AddLapObject(runner, VESK_LOADMODE_MERGE_NAME);
    benchmark::DoNotOptimize(cls->LapCount());
  }
  // One item is one runner, so the reported rate is runners per second rather than passes.
  state.SetItemsProcessed(state.iterations() * kRunners);
}
BENCHMARK(BM_AddLapObjectMergeName)->Unit(benchmark::kMillisecond);

// 10,000 runners in random order: times, placings and codes.
void BM_SortLap(benchmark::State& state) {
  constexpr int kRunners = 10000;
  std::mt19937 random(2);
  auto root = clsVeskSystem::Create();
  auto cls = root->NewClass("Open");
  std::vector<std::shared_ptr<clsVeskRunnerData>> runners;
  const char* codes[] = {"DNF", "DNS", "MP", "DSQ", "OCL", ""};
  for (int i = 0; i < kRunners; ++i) {
    auto runner = std::make_shared<clsVeskRunnerData>();
    // Every tenth runner, 1,000 in all, gets an entry from codes instead of a time.
    if (i % 10 == 0) {
      runner->SetResult(codes[random() % std::size(codes)]);
    } else {
      // Times run from 1800 to 8999 seconds, that is 30 minutes to 2:29:59. The parts are not
      // padded: 3605 seconds gives "1:0:5".
      const int seconds = 1800 + static_cast<int>(random() % 7200);
      runner->SetResult(std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) +
                        ":" + std::to_string(seconds % 60));
    }
    runners.push_back(runner);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // The class is refilled in a new order before each sort, because a second sort of the same
    // class would start from sorted data. The generator runs on between passes, so the orders
    // differ.
    std::shuffle(runners.begin(), runners.end(), random);
    cls->ClearLap();
    for (const auto& runner : runners) cls->AddLapObject(runner);
    root->Clear();  // keeps the serial counter low; the class stays usable
    state.ResumeTiming();
    cls->SortLap();
    benchmark::DoNotOptimize(cls->LapData(1));
  }
  state.SetItemsProcessed(state.iterations() * kRunners);
}
BENCHMARK(BM_SortLap)->Unit(benchmark::kMillisecond);

// 60 courses of 25-35 controls built from shared stretches, two classes each.
std::shared_ptr<clsVeskSystem> EventWithSharedCourses() {
  std::mt19937 random(3);
  std::vector<std::vector<int32_t>> stretches;
  for (int s = 0; s < 12; ++s) {
    std::vector<int32_t> stretch;
    const int length = 3 + static_cast<int>(random() % 4);
    // A stretch has 3 to 6 controls and its own block of ten numbers: stretch 4 with length 5
    // holds 140 to 144. Two stretches therefore never have a number in common.
    for (int i = 0; i < length; ++i) stretch.push_back(100 + s * 10 + i);
    stretches.push_back(stretch);
  }
  auto root = clsVeskSystem::Create();
  for (int32_t c = 1; c <= 60; ++c) {
    const int count = 25 + static_cast<int>(random() % 11);
    std::vector<int32_t> controls;
    while (static_cast<int>(controls.size()) < count) {
      if (random() % 3 == 0) {
        // Single controls lie in 31 to 90, below the stretches, so they cannot be mistaken for
        // part of one.
        controls.push_back(31 + static_cast<int32_t>(random() % 60));
      } else {
        const auto& stretch = stretches[random() % stretches.size()];
        controls.insert(controls.end(), stretch.begin(), stretch.end());
      }
    }
    // A stretch is appended whole and can overshoot: with 24 controls out of 25, a stretch of 6
    // gives 30, and the last 5 are cut off here.
    controls.resize(static_cast<size_t>(count));
    auto course = root->NewCourse(c);
    course->SetControlCount(count);
    for (int32_t i = 1; i <= count; ++i)
      course->SetControlNum(i, controls[static_cast<size_t>(i - 1)]);
    // Course 7 gets the classes "C7-0" and "C7-1", so the event has 120 classes.
    for (int k = 0; k < 2; ++k)
      root->NewClass("C" + std::to_string(c) + "-" + std::to_string(k))->CourseNum = c;
  }
  return root;
}

void BM_MakeSegmentSet(benchmark::State& state) {
  auto root = EventWithSharedCourses();
  for (auto _ : state) {
    root->MakeSegmentSet();
    benchmark::DoNotOptimize(root->SegmentCount());
  }
  // Timings are comparable only between runs that report the same number of segments.
  state.counters["segments"] = root->SegmentCount();
}
BENCHMARK(BM_MakeSegmentSet)->Unit(benchmark::kMillisecond);

// 200 classes on 60 courses, 10-50 runners each.
void BM_ClassAndCourseList(benchmark::State& state) {
  std::mt19937 random(4);
  auto root = clsVeskSystem::Create();
  for (int i = 0; i < 200; ++i) {
    auto cls = root->NewClass("Class " + std::to_string(i));
    // Only the course number is set and no course is created. With 200 classes on 60 numbers, some
    // classes must share a course.
    cls->CourseNum = 1 + static_cast<int32_t>(random() % 60);
    const int runners = 10 + static_cast<int>(random() % 41);
    for (int r = 0; r < runners; ++r) cls->AddLap();
  }
  for (auto _ : state) {
    auto list = root->ClassAndCourseList();
    benchmark::DoNotOptimize(list->Count());
  }
}
BENCHMARK(BM_ClassAndCourseList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
