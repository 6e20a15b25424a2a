// Loading and saving a large event: 25,000 runners x 25 legs in 60 classes. The figure that matters
// is the load time beside `xmllint --noout` on the same file (the parser alone); the file is left
// at /tmp/vesk_bench_event.tvx for that comparison. Peak memory is the process's maximum resident
// size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vesk/VeskSystem.h>

#include <random>
#include <string>

namespace {

const std::string kPath = "/tmp/vesk_bench_event.tvx";

std::shared_ptr<vesk::clsVeskSystem> MakeEvent() {
  auto system = vesk::clsVeskSystem::Create();
  system->EventData()->EventName = "Benchmark Cup";
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lap(40, 600);
  const int classes = 60, runners = 25000, legs = 25;
  for (int c = 0; c < classes; ++c) {
    auto data = system->NewClass("Class " + std::to_string(c));
    data->ControlCount = legs - 1;
    for (int r = c; r < runners; r += classes) {
      auto runner = data->AddLap();
      runner->RunnerName = "Runner " + std::to_string(r);
      runner->ClubName = "Club " + std::to_string(r % 300);
      runner->StartTime = (36000 + r) / 86400.0;
      int total = 0;
      for (int leg = 1; leg <= legs; ++leg) {
        const int seconds = lap(random);
        total += seconds;
        runner->SetLapTime(
            leg, r % 97 == 0 && leg == 5 ? double{vesk::VESK_TIME_SKIP} : seconds / 86400.0);
      }
      runner->SetResult(r % 50 == 0 ? "DNF"
                                    : std::to_string(total / 3600) + ":" +
                                          std::to_string(total / 60 % 60 + 10) + ":" +
                                          std::to_string(total % 60 + 10));
    }
  }
  return system;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SaveLapFile(benchmark::State& state) {
  const auto system = MakeEvent();
  for (auto _ : state) {
    if (!system->FileControl()->SaveLapFile(kPath)) state.SkipWithError("save failed");
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SaveLapFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLapFile(benchmark::State& state) {
  if (!MakeEvent()->FileControl()->SaveLapFile(kPath)) state.SkipWithError("save failed");
  for (auto _ : state) {
    const auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(kPath)) state.SkipWithError("load failed");
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadLapFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
