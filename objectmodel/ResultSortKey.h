// The sort key of a result text: a time under 24 hours sorts by itself, "P" + number by that
// number, "MP" 50, "DNF" 90, "?CL" 91, "DNQ" 92, other texts beginning with "D" 93, "DNS" 99, and
// empty or unreadable texts 98. The text is compared as it stands (callers narrow it first).
#pragma once

#include <string_view>

namespace vesk {

// The key of an empty or unreadable result.
inline constexpr double kUnreadableResultKey = 98;

double ResultTextSortKey(std::string_view Text);

}  // namespace vesk
