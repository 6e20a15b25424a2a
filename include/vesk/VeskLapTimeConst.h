// Time values and the special lap-time marks.
//
// Every time of the system is a TimeValue: days in the automation date form (whole part = days
// since 30 December 1899, fraction = time of day). Durations use the fraction alone; one second is
// 1/86400. A lap time above 0 is a real time; the marks below stand for the legs that have none.
#pragma once

#include <cstdint>

namespace vesk {

using TimeValue = double;

enum VeskLapTimeConst : int32_t {
  VESK_TIME_DISQ = -2,   // the leg carries a disqualification mark
  VESK_TIME_SKIP = -1,   // the leg is skipped: no time of its own
  VESK_TIME_NODATA = 0,  // no time known
};

// One second in days, as the system turns seconds into days everywhere.
inline constexpr double kOneSecond = 1.1574074074074073e-05;

}  // namespace vesk
