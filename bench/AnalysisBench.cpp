// Costs of the analysis: Execute followed by ExtraAnalyze on generated classes (the sorter work is
// N log N per leg, so the time per runner and leg should grow only with log N), CalcRank of a
// result set, and the segment data set of a segment three courses share.
#include <benchmark/benchmark.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskSystem.h>

#include <random>
#include <string>
#include <vector>

#include "time/TimeFormat.h"

namespace vesk {
namespace {

// Adds Runners runners with Legs legs to the class: each runner has a pace, every lap some noise
// and now and then a mistake; a few skip a control or give up.
void FillClass(clsVeskClassData& Class, int32_t Runners, int32_t Legs, uint32_t Seed) {
  std::mt19937 random(Seed);
  std::uniform_real_distribution<double> legBase(60, 600);
  std::vector<double> base(static_cast<size_t>(Legs) + 1);
  for (int32_t l = 1; l <= Legs; ++l) base[l] = legBase(random);
  std::normal_distribution<double> pace(1.3, 0.25);
  std::uniform_real_distribution<double> noise(0.95, 1.05);
  std::uniform_real_distribution<double> chance(0, 1);
  for (int32_t i = 0; i < Runners; ++i) {
    auto runner = Class.AddLap();
    runner->RunnerName = "Runner " + std::to_string(i);
    runner->SetLegCount(Legs);
    const double speed = std::max(0.9, pace(random));
    double total = 0;
    bool complete = true;
    for (int32_t l = 1; l <= Legs; ++l) {
      double seconds = std::round(base[l] * speed * noise(random));
      if (chance(random) < 0.1) seconds += std::round(chance(random) * 120);
      TimeValue lap = seconds * kOneSecond;
      if (l < Legs && chance(random) < 0.01) lap = VESK_TIME_SKIP;
      if (chance(random) < 0.002) {
        lap = VESK_TIME_NODATA;
        complete = false;
      }
      runner->SetLapTime(l, lap);
      if (lap > 0) total += lap;
    }
    runner->SetResult(complete ? FormatLapTime(total, "h\\:nn\\:ss", false, "", "", "") : "DNF");
  }
}

// The cost per runner and leg, as a counter.
benchmark::Counter PerRunnerLeg(double RunnerLegs, benchmark::State& state) {
  return benchmark::Counter(RunnerLegs * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExecuteExtraAnalyze(benchmark::State& state) {
  const auto runners = static_cast<int32_t>(state.range(0));
  const auto legs = static_cast<int32_t>(state.range(1));
  auto root = clsVeskSystem::Create();
  auto c = root->NewClass("M21");
  c->ControlCount = legs - 1;
  FillClass(*c, runners, legs, 42);
  auto analyzer = root->NewAnalyzer();
  analyzer->AddClass("M21");
  for (auto _ : state) {
    analyzer->Execute();
    analyzer->ExtraAnalyze();
  }
  state.SetComplexityN(runners);
  state.counters["ns_per_runner_leg"] = PerRunnerLeg(static_cast<double>(runners) * legs, state);
}
BENCHMARK(BM_ExecuteExtraAnalyze)
    ->ArgsProduct({{100, 1000, 10000}, {10, 30}})
    ->Unit(benchmark::kMillisecond);

// An event of Classes classes with Runners runners and Controls controls each, every class analysed
// on its own as the export program does: the large single class (1 x 10,000 x 30), the same class
// three times as large (the cost per runner-leg should hardly grow), and a big event of ordinary
// classes (60 x 400 x 25).
void BM_EventAnalysis(benchmark::State& state) {
  const auto classes = static_cast<int32_t>(state.range(0));
  const auto runners = static_cast<int32_t>(state.range(1));
  const auto controls = static_cast<int32_t>(state.range(2));
  auto root = clsVeskSystem::Create();
  std::vector<std::shared_ptr<clsVeskAnalyzer>> analyzers;
  for (int32_t k = 1; k <= classes; ++k) {
    const std::string name = "C" + std::to_string(k);
    auto c = root->NewClass(name);
    c->ControlCount = controls;
    FillClass(*c, runners, controls + 1, 1000 + static_cast<uint32_t>(k));
    analyzers.push_back(root->NewAnalyzer());
    analyzers.back()->AddClass(name);
  }
  for (auto _ : state) {
    for (const auto& analyzer : analyzers) {
      analyzer->Execute();
      analyzer->ExtraAnalyze();
    }
  }
  state.counters["ns_per_runner_leg"] = PerRunnerLeg(
      static_cast<double>(classes) * runners * (static_cast<double>(controls) + 1), state);
}
BENCHMARK(BM_EventAnalysis)
    ->ArgNames({"classes", "runners", "controls"})
    ->Args({1, 10000, 30})
    ->Args({1, 30000, 30})
    ->Args({60, 400, 25})
    ->Unit(benchmark::kMillisecond);

void BM_CalcRank(benchmark::State& state) {
  auto root = clsVeskSystem::Create();
  auto c = root->NewClass("M21");
  c->ControlCount = 9;
  FillClass(*c, 10000, 10, 7);
  auto results = root->NewResults();
  results->AddClass("M21");
  for (auto _ : state) {
    results->CalcRank();
    benchmark::DoNotOptimize(results->RankIsAvalilable());
  }
}
BENCHMARK(BM_CalcRank)->Unit(benchmark::kMillisecond);

void BM_SegmentAnalyzer(benchmark::State& state) {
  auto root = clsVeskSystem::Create();
  const std::vector<std::vector<int32_t>> courses = {
      {31, 45, 62, 70, 80, 85}, {50, 31, 45, 62, 90, 95}, {55, 56, 31, 45, 62, 99}};
  for (size_t k = 0; k < courses.size(); ++k) {
    const auto index = static_cast<int32_t>(k + 1);
    auto course = root->NewCourse(index);
    course->SetControlCount(static_cast<int32_t>(courses[k].size()));
    for (size_t i = 0; i < courses[k].size(); ++i) {
      course->SetControlNum(static_cast<int32_t>(i + 1), courses[k][i]);
    }
    auto c = root->NewClass("Class" + std::to_string(index));
    c->CourseNum = index;
    c->ControlCount = static_cast<int32_t>(courses[k].size());
    FillClass(*c, 1000, c->ControlCount + 1, 100 + index);
  }
  root->MakeSegmentSet();
  std::shared_ptr<clsVeskSegmentData> shared;
  for (int32_t i = 1; i <= root->SegmentCount(); ++i) {
    if (root->SegmentData(i)->TargetClassList->Count() == 3) shared = root->SegmentData(i);
  }
  if (!shared) {
    state.SkipWithError("no segment shared by three courses");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(shared->Analyzer());
  state.counters["runners"] = static_cast<double>(shared->Analyzer()->FullSetCount());
}
BENCHMARK(BM_SegmentAnalyzer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk
