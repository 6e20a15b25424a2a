// Who ran with whom: two runners who passed the same controls within kRanWithSeconds of each other
// at kRanWithControls consecutive controls or more ran together there, by the clock (start time
// plus split). Juries and coaches look for it; the rule stays this simple so that the page can
// state it in one sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vesk {

inline constexpr int64_t kRanWithSeconds = 15;
inline constexpr int32_t kRanWithControls = 3;
// At a control where a crowd passes within the window (a mass start's first controls), each
// runner is compared with this many runners after them in clock order at most, which keeps the work
// in proportion to the runners.
inline constexpr size_t kRanWithNeighbours = 30;

struct RanWithSpan {
  int32_t Other = 0;  // the other runner's index
  int32_t From = 0;   // the first and last control of the span, 1-based (the finish is the last)
  int32_t To = 0;
};

// Clocks[i][c] is runner i's clock time in seconds at control c + 1, none where unknown; all
// runners run the same controls. Returns, per runner, the spans run with others, in the order of
// their first control.
std::vector<std::vector<RanWithSpan>> RanWithSpans(
    const std::vector<std::vector<std::optional<int64_t>>>& Clocks);

}  // namespace vesk
