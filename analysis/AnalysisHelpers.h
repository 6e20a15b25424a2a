// Small routines shared by the analyzer, its records and the result set: the length-and-climb text
// of a data set, the sort key of a result text, the conversion of contents-key values, and the
// overflow checks of the analysis arithmetic.
#pragma once

#include <vesk/VeskError.h>
#include <vesk/VeskLapTimeConst.h>
#include <vesk/clsVeskObjectKey.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vesk {

// The lap-time marks as time values, for comparisons and stores.
inline constexpr TimeValue kTimeDisq = VESK_TIME_DISQ;
inline constexpr TimeValue kTimeSkip = VESK_TIME_SKIP;
inline constexpr TimeValue kTimeNoData = VESK_TIME_NODATA;

// String 102, Length and "m", then " ", string 101, Climb and "m" when Climb is not 0, trimmed;
// empty when Length is 0.
std::string DataSetClassInfo(int32_t Length, int32_t Climb);

// A course number from a contents key: a whole number as it is, a number or numeric text rounded
// half to even (overflow beyond 32 bits), nothing as 0; type mismatch for other texts and objects.
int32_t ObjectKeyToLong(const VeskObjectKeyValue& Key);

// The overflow error naming what was computed: beyond the range of time values, or of single
// precision.
[[noreturn]] void ThrowOverflow(const char* what);
[[noreturn]] void ThrowSingleOverflow(const char* what);

inline bool IsSingleRange(double Value) {
  return std::fabs(Value) <= std::numeric_limits<float>::max();
}

// Value when it is a finite number; otherwise the overflow error naming what was computed.
inline double CheckedNumber(double Value, const char* what) {
  if (!std::isfinite(Value)) ThrowOverflow(what);
  return Value;
}

// Value stored in single precision; the overflow error beyond its range.
inline float ToSingle(double Value, const char* what) {
  if (!IsSingleRange(Value)) ThrowSingleOverflow(what);
  return static_cast<float>(Value);
}

}  // namespace vesk
