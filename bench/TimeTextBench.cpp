// Reading result and lap texts as the lap data reader and the analyser do: ParseTimeText over a mix
// of every accepted layout, non-time results, full-width forms and fractions of a second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "time/TimeText.h"

namespace {

std::vector<std::string> MixedResultTexts(size_t count) {
  const std::vector<std::string> pool = {
      "5",         "75",          "123",        "1234",
      "12345",     "123456",      "12:34",      "1:23:45",
      "01:23:45",  "99:59",       "123:45",     "1:75",
      "01:23:75",  "1:23'45\"",   "12:34'56\"", "1:23.45.6",
      "12.34.5",   "1:23:45 (3)", "1:23.4",     "1:23.45",
      "1:23.4567", "12.5",        "83.25",      "1:23:45.6",
      "DNF",       "MP",          "P3",         "DNS",
      "",          "abc",         "１：２３",   "１：２３：４５",
      "ＤＮＦ",    "１２３４",    "1:23:75",    "250000",
  };
  std::mt19937 random(12345);
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::vector<std::string> texts;
  texts.reserve(count);
  for (size_t i = 0; i < count; ++i) texts.push_back(pool[pick(random)]);
  return texts;
}

void BM_ParseTimeText(benchmark::State& state) {
  const std::vector<std::string> texts = MixedResultTexts(10000);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(vesk::ParseTimeText(text, -1));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ParseTimeText)->Unit(benchmark::kMillisecond);

}  // namespace
