// CclsSort insertion of double keys in ascending, descending and random order at 1,000, 10,000 and
// 100,000 entries, then reading the first entry, which places them all. Counters: key comparisons
// per insertion (exact, from the sorter's own count) and that figure divided by log2(N), which
// stays flat when the work grows as N log N overall. BM_SortFrontInsertAt100000 times one insertion
// in front of 100,000 entries when the list is read after every insertion: then each insertion
// moves every entry behind it up by one slot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/CclsSort.h"

namespace {

enum Order { kAscending, kDescending, kRandom };

std::vector<double> MakeKeys(Order order, int64_t n) {
  std::vector<double> keys(static_cast<size_t>(n));
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int64_t i = 0; i < n; ++i) {
    keys[static_cast<size_t>(i)] = order == kAscending    ? static_cast<double>(i)
                                   : order == kDescending ? static_cast<double>(n - i)
                                                          : uniform(random);
  }
  return keys;
}

void BM_SortInsert(benchmark::State& state) {
  const Order order = static_cast<Order>(state.range(0));
  const int64_t n = state.range(1);
  const std::vector<double> keys = MakeKeys(order, n);
  int64_t comparisons = 0;
  for (auto _ : state) {
    vesk::CclsSort sort;
    for (size_t i = 0; i < keys.size(); ++i) sort.AddLong(keys[i], static_cast<int32_t>(i));
    benchmark::DoNotOptimize(sort.LineObject(1));
    comparisons += sort.KeyComparisons();
    benchmark::DoNotOptimize(sort.Count());
  }
  const double insertions = static_cast<double>(state.iterations()) * static_cast<double>(n);
  const double perInsertion = static_cast<double>(comparisons) / insertions;
  state.counters["cmp/insert"] = perInsertion;
  state.counters["cmp/insert/log2N"] = perInsertion / std::log2(static_cast<double>(n));
  state.counters["insert"] =
      benchmark::Counter(insertions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(order == kAscending    ? "ascending"
                 : order == kDescending ? "descending"
                                        : "random");
}
BENCHMARK(BM_SortInsert)
    ->ArgsProduct({{kAscending, kDescending, kRandom}, {1000, 10000, 100000}})
    ->Unit(benchmark::kMillisecond);

void BM_SortFrontInsertAt100000(benchmark::State& state) {
  vesk::CclsSort sort;
  for (int32_t i = 0; i < 100000; ++i) sort.AddLong(static_cast<double>(i), i);
  double key = -1;
  for (auto _ : state) {
    sort.AddLong(key, 0);
    benchmark::DoNotOptimize(sort.LineObject(1));
    key -= 1;
  }
  state.counters["entries at end"] = sort.Count();
}
BENCHMARK(BM_SortFrontInsertAt100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SortAppendAt100000(benchmark::State& state) {
  vesk::CclsSort sort;
  for (int32_t i = 0; i < 100000; ++i) sort.AddLong(static_cast<double>(i), i);
  double key = 100000;
  for (auto _ : state) {
    sort.AddLong(key, 0);
    benchmark::DoNotOptimize(sort.LineObject(1));
    key += 1;
  }
}
BENCHMARK(BM_SortAppendAt100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
