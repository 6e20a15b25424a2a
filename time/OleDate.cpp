/*
 * Converts between time values and calendar fields through whole day numbers. DecodeOleDate splits
 * off the rounded seconds, carries a full day and lets CivilFromDays find the date; DateSerial
 * goes the other way through DaysFromCivil. DateSerial and TimeSerial work in continuous days,
 * where time runs evenly through zero, and EncodeContinuousDays and ContinuousDaysOf translate to
 * and from the automation form.
 */
#include "time/OleDate.h"

#include <cmath>
#include <cstdint>

namespace vesk {
namespace {

constexpr double kMinimum = -657435.0;
constexpr double kMaximum = 2958466.0;
constexpr int64_t kEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to get the floor: year -1
  // falls in era -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, CivilDateTime& out) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  out.year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
  out.month = static_cast<int32_t>(m);
  out.day = static_cast<int32_t>(d);
}

// 0100-01-01 00:00:00 is day -657434; values of that day are encoded down to -657434.99...
bool InContinuousRange(double continuousDays) {
  return continuousDays >= kMinimum + 1.0 && continuousDays < kMaximum;
}

}  // namespace

// Both bounds are exclusive, and NaN fails both comparisons.
bool IsValidOleDate(double value) { return value > kMinimum && value < kMaximum; }

int32_t TimeOfDaySeconds(double value) {
  if (!std::isfinite(value)) return 0;
  const double fraction = std::fabs(value - std::trunc(value));
  // The tiny addition lets a half second that the double holds slightly too low still round up.
  return static_cast<int32_t>(std::floor(fraction * 86400.0 + 0.5 + 1e-6));
}

std::optional<CivilDateTime> DecodeOleDate(double value) {
  if (!IsValidOleDate(value)) return std::nullopt;
  int64_t day = static_cast<int64_t>(std::trunc(value));
  int32_t seconds = TimeOfDaySeconds(value);
  // The carry moves forward for negative values as well: -1.999999 becomes midnight of day 0.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  CivilDateTime out;
  CivilFromDays(day - kEpochOffset, out);
  out.hour = seconds / 3600;
  out.minute = seconds / 60 % 60;
  out.second = seconds % 60;
  // 1970-01-01 was a Thursday.
  const int64_t weekday = (day - kEpochOffset + 4) % 7;
  // The remainder of a negative day number is negative or zero, so 7 brings it back into 0..6.
  out.dayOfWeek = static_cast<int32_t>(weekday < 0 ? weekday + 7 : weekday);
  return out;
}

double EncodeContinuousDays(double continuousDays) {
  if (continuousDays >= 0) return continuousDays;
  // For -1.25 the floor is -2 and the time of day 0.75, which gives -2.75; ContinuousDaysOf turns
  // that back into -1.25.
  const double whole = std::floor(continuousDays);
  return whole - (continuousDays - whole);
}

double ContinuousDaysOf(double value) {
  const double whole = std::trunc(value);
  return whole + std::fabs(value - whole);
}

int32_t ExpandTwoDigitYear(int32_t year) {
  if (year >= 0 && year <= 29) return year + 2000;
  if (year >= 30 && year <= 99) return year + 1900;
  return year;
}

std::optional<double> DateSerial(int32_t year, int32_t month, int32_t day) {
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  // Floor division: month 0 has index -1 and carry -1, giving December of the year before; month
  // 13 carries 1 and gives January.
  const int64_t carry = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
  const int64_t y = static_cast<int64_t>(ExpandTwoDigitYear(year)) + carry;
  const int64_t m = monthIndex - carry * 12 + 1;
  // Years 0 and 10000 pass because day can still bring the date into range: day 0 of January 10000
  // is 9999-12-31.
  if (y < 0 || y > 10000) return std::nullopt;
  const double days =
      static_cast<double>(DaysFromCivil(y, m, 1) + kEpochOffset) + static_cast<double>(day) - 1.0;
  if (!InContinuousRange(days)) return std::nullopt;
  return days;
}

std::optional<double> TimeSerial(int32_t hours, int32_t minutes, int32_t seconds) {
  const auto in16 = [](int32_t v) { return v >= -32768 && v <= 32767; };
  if (!in16(hours) || !in16(minutes) || !in16(seconds)) return std::nullopt;
  const int64_t total =
      static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
  const double days = DaysOfSeconds(total);
  if (!InContinuousRange(days)) return std::nullopt;
  // A negative result is a plain duration, not the automation form: -6 hours give -0.25.
  return days;
}

}  // namespace vesk
