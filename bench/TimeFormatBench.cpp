// Lap times through the picture every analysed record uses by default.
#include <benchmark/benchmark.h>

#include <vector>

#include "time/TimeFormat.h"

namespace {

void BM_FormatLapTime(benchmark::State& state) {
  // A spread of lap times from seconds to hours, so the digits change from call to call.
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) values.push_back((37 + i * 7919 % 20000) / 86400.0);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        vesk::FormatLapTime(values[i++ & 1023], "h\\:nn\\:ss", false, "-", "+", "X"));
  }
}
BENCHMARK(BM_FormatLapTime);

void BM_FormatCompactTime(benchmark::State& state) {
  double value = 83.0 / 86400.0;
  for (auto _ : state) benchmark::DoNotOptimize(vesk::FormatCompactTime(value));
}
BENCHMARK(BM_FormatCompactTime);

}  // namespace
