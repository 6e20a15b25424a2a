// Importing the largest real result file at hand, an OE CSV export of 2,017 runners in 69 classes,
// beside loading the same event from the lap data file the system saves of it. The import should
// cost at most about twice the load.
#include <benchmark/benchmark.h>
#include <vesk/VeskSystem.h>

#include <string>

namespace {

const std::string kCsvPath =
    std::string(VESK_IMPORT_DATA) + "/oe-csv_semicolon_boc2003_2017runners.csv";
const std::string kLapFilePath = "/tmp/vesk_bench_boc2003.tvx";

void ImportCsv(benchmark::State& state) {
  for (auto _ : state) {
    auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(kCsvPath)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(system);
  }
}
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);

void LoadSameEventFromLapFile(benchmark::State& state) {
  {
    auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(kCsvPath) ||
        !system->FileControl()->SaveLapFile(kLapFilePath)) {
      state.SkipWithError("could not make the lap data file");
      return;
    }
  }
  for (auto _ : state) {
    auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(kLapFilePath)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(system);
  }
}
BENCHMARK(LoadSameEventFromLapFile)->Unit(benchmark::kMillisecond);

}  // namespace
