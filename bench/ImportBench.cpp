// Importing the largest real result file at hand, an OE CSV export of 2,017 runners in 69 classes,
// beside loading the same event from the lap data file the system saves of it. The import should
// cost at most about twice the load.
#include <benchmark/benchmark.h>
#include <vesk/VeskSystem.h>

#include <string>

#include "import/IofXml3Writer.h"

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

// Shapes that once cost the square of their size: many classes each on a course of its own (every
// class looked for its course among all before it), and one class of many distinct control
// sequences (each compared with every one met before). Both should grow in proportion.
std::string OneNameCsv(int classes, int runnersPerClass, bool distinctSequences) {
  std::string text;
  for (int i = 0; i < 44; ++i) text += "C" + std::to_string(i) + ";";
  text += "Control1;Punch1;Control2;Punch2;Control3;Punch3\n";
  for (int c = 0; c < classes; ++c) {
    for (int r = 0; r < runnersPerClass; ++r) {
      std::string row(16, ';');
      row += (classes > 1 ? "K" + std::to_string(c) : std::string("H")) + std::string(28, ';');
      const int seed = distinctSequences ? r : c;
      for (int k = 0; k < 3; ++k) {
        row += std::to_string(31 + (seed * 7 + k * 13) % 997) + ";" + std::to_string(k + 1) +
               ":00" + (k < 2 ? ";" : "\n");
      }
      text += row;
    }
  }
  return text;
}

// Imports text once per iteration, with the benchmark's argument as its size.
void ImportText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile("many.csv", vesk::VESK_FILETYPE_OECSV,
                                            vesk::VESK_LOADMODE_NORMAL, text)) {
      state.SkipWithError("import failed");
    }
  }
  state.SetComplexityN(state.range(0));
}

void ImportManyClassesOnCoursesOfTheirOwn(benchmark::State& state) {
  ImportText(state, OneNameCsv(static_cast<int>(state.range(0)), 1, false));
}
BENCHMARK(ImportManyClassesOnCoursesOfTheirOwn)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void ImportManySequencesInOneClass(benchmark::State& state) {
  ImportText(state, OneNameCsv(1, static_cast<int>(state.range(0)), true));
}
BENCHMARK(ImportManySequencesInOneClass)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The IOF XML writer over runners of many legs without data, each of which once looked ahead over
// all later legs.
void WriteIofManyLegs(benchmark::State& state) {
  auto system = vesk::clsVeskSystem::Create();
  auto cls = system->NewClass("H");
  const auto legs = static_cast<int32_t>(state.range(0));
  for (int r = 0; r < 40; ++r) {
    auto runner = cls->AddLap();
    runner->RunnerName = "R" + std::to_string(r);
    runner->SetLegCount(legs);
    runner->SetLapTime(legs, 60 * vesk::kOneSecond);
  }
  for (auto _ : state) benchmark::DoNotOptimize(vesk::IofXml3ResultListText(*system));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteIofManyLegs)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
