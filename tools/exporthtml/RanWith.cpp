/*
 * Finds the stretches of controls where two runners stay close by the clock. RanWithSpans takes
 * the controls in order, sorts the known clocks at each and compares neighbours in that order.
 * Pairs still together carry their starting control forward from one map to the next, and a pair
 * that drops out is closed into a span for both runners.
 */
#include "tools/exporthtml/RanWith.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace vesk {

std::vector<std::vector<RanWithSpan>> RanWithSpans(
    const std::vector<std::vector<std::optional<int64_t>>>& Clocks) {
  const size_t runners = Clocks.size();
  std::vector<std::vector<RanWithSpan>> spans(runners);
  size_t controls = 0;
  for (const auto& clocks : Clocks) controls = std::max(controls, clocks.size());

  // The pairs together at the previous control, by (lower index, higher index), with the control
  // where their run began.
  const auto key = [](size_t a, size_t b) { return (uint64_t{a} << 32) | uint64_t{b}; };
  std::unordered_map<uint64_t, int32_t> running, next;
  // Both ends count: 4 to 6 is three controls and is kept, 4 to 5 is two and is dropped.
  const auto close = [&](uint64_t pair, int32_t from, int32_t to) {
    if (to - from + 1 < kRanWithControls) return;
    const auto a = static_cast<int32_t>(pair >> 32), b = static_cast<int32_t>(pair & 0xffffffffu);
    spans[static_cast<size_t>(a)].push_back(RanWithSpan{b, from, to});
    spans[static_cast<size_t>(b)].push_back(RanWithSpan{a, from, to});
  };
  std::vector<std::pair<int64_t, size_t>> order;
  for (size_t c = 0; c < controls; ++c) {
    order.clear();
    for (size_t i = 0; i < runners; ++i) {
      if (c < Clocks[i].size() && Clocks[i][c]) order.emplace_back(*Clocks[i][c], i);
    }
    std::sort(order.begin(), order.end());
    next.clear();
    const auto control = static_cast<int32_t>(c + 1);
    for (size_t k = 0; k < order.size(); ++k) {
      // Clocks ascend from k on, so the first gap over the limit ends the search for this runner.
      for (size_t m = k + 1; m < order.size() && m - k <= kRanWithNeighbours &&
                             order[m].first - order[k].first <= kRanWithSeconds;
           ++m) {
        const size_t a = std::min(order[k].second, order[m].second),
                     b = std::max(order[k].second, order[m].second);
        const uint64_t pair = key(a, b);
        const auto before = running.find(pair);
        next.emplace(pair, before != running.end() ? before->second : control);
      }
    }
    // A pair absent from next was last together one control earlier; an unknown clock for either
    // runner also ends the run.
    for (const auto& [pair, from] : running) {
      if (next.find(pair) == next.end()) close(pair, from, control - 1);
    }
    std::swap(running, next);
  }
  // Runs that last to the final control have no later control to close them.
  for (const auto& [pair, from] : running) close(pair, from, static_cast<int32_t>(controls));
  for (auto& list : spans) {
    std::sort(list.begin(), list.end(), [](const RanWithSpan& a, const RanWithSpan& b) {
      return a.From != b.From ? a.From < b.From : a.Other < b.Other;
    });
  }
  return spans;
}

}  // namespace vesk
