// The date texts of the lap data file: "yyyy/mm/dd hh:nn:ss", "yyyy/mm/dd" or "hh:nn:ss", read the
// same way whatever the user's locale.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <string_view>

namespace vesk {

// The time value of Text, or DefaultValue when it has fewer than three fields where it needs them,
// a field too large, or a date outside the range of time values. Fields out of their range carry
// into the next larger unit (month 13 is January of the next year). Never fails.
TimeValue ParseDateTimeText(std::string_view Text, TimeValue DefaultValue);

}  // namespace vesk
