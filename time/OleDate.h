// The automation date form of time values: whole part = days since 1899-12-30 (proleptic
// Gregorian), fraction = time of day. A negative value takes its time of day from the absolute
// fraction, so -0.5 and 0.5 are both noon of 1899-12-30. Valid values lie strictly between -657435
// and 2958466 (0100-01-01 00:00:00 .. 9999-12-31 23:59:59).
//
// This is the one place where values are split into fields: the time of day is rounded to the
// nearest second (halves up), and the carry may reach the next day.
#pragma once

#include <cstdint>
#include <optional>

namespace vesk {

struct CivilDateTime {
  int32_t year = 1899;
  int32_t month = 12;  // 1..12
  int32_t day = 30;    // 1..31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t dayOfWeek = 0;  // 0 = Sunday
};

bool IsValidOleDate(double value);

// Seconds of the time of day, 0..86400 (86400 is midnight of the following day, before the carry).
int32_t TimeOfDaySeconds(double value);

// Fields of a valid value (after rounding to the second, carry included); nullopt out of range.
std::optional<CivilDateTime> DecodeOleDate(double value);

// M = continuous days since 1899-12-30 00:00 to the automation form and back.
double EncodeContinuousDays(double continuousDays);
double ContinuousDaysOf(double value);

// Day number (continuous days) of a civil date, with the carries of month 0, 13, day 0 and -1.
// nullopt when the result lies outside the valid range.
std::optional<double> DateSerial(int32_t year, int32_t month, int32_t day);
// Two-digit years 0-29 are 2000-2029, 30-99 are 1930-1999.
int32_t ExpandTwoDigitYear(int32_t year);
// A whole number of seconds as a duration in days: the one conversion of seconds into a time
// value, shared by the clock texts of the lap data file and the result files, so that equal
// seconds are equal values whichever file they came from.
inline double DaysOfSeconds(int64_t seconds) { return static_cast<double>(seconds) / 86400.0; }
// Seconds h*3600 + n*60 + s as a duration in days; nullopt when an argument lies outside
// -32768..32767 or the result outside the valid range.
std::optional<double> TimeSerial(int32_t hours, int32_t minutes, int32_t seconds);

}  // namespace vesk
