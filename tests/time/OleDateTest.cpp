/*
 * Checks the conversions between day numbers counted from 1899-12-30 and calendar fields. Two
 * scales meet here: DateSerial gives continuous days, while DecodeOleDate takes the date form, in
 * which the fraction of a negative value still counts forward from midnight. EncodeContinuousDays
 * and ContinuousDaysOf lead from one to the other.
 */
#include <gtest/gtest.h>

#include "time/OleDate.h"

namespace vesk {
namespace {

TEST(OleDateTest, DecodesDatesAndTimes) {
  struct Case {
    double value;
    int32_t year, month, day, hour, minute, second;
  };
  // The time is rounded to the second before it is split: 83.6 s reads as 0:01:24, and 0.9999995
  // days rounds up to midnight and so moves the date on to 1899-12-31.
  const Case cases[] = {
      {-1.25, 1899, 12, 29, 6, 0, 0},     {-0.5, 1899, 12, 30, 12, 0, 0},
      {0.5, 1899, 12, 30, 12, 0, 0},      {38851.5452431, 2006, 5, 14, 13, 5, 9},
      {1.0416667, 1899, 12, 31, 1, 0, 0}, {83.6 / 86400, 1899, 12, 30, 0, 1, 24},
      {0.9999995, 1899, 12, 31, 0, 0, 0}, {5025 * 1.1574074074074073e-05, 1899, 12, 30, 1, 23, 45},
      {-657434.0, 100, 1, 1, 0, 0, 0},    {2958465.0, 9999, 12, 31, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto d = DecodeOleDate(c.value);
    ASSERT_TRUE(d.has_value()) << c.value;
    EXPECT_EQ(d->year, c.year) << c.value;
    EXPECT_EQ(d->month, c.month) << c.value;
    EXPECT_EQ(d->day, c.day) << c.value;
    EXPECT_EQ(d->hour, c.hour) << c.value;
    EXPECT_EQ(d->minute, c.minute) << c.value;
    EXPECT_EQ(d->second, c.second) << c.value;
  }
  EXPECT_FALSE(DecodeOleDate(-657435.0).has_value());
  EXPECT_FALSE(DecodeOleDate(2958466.0).has_value());
  EXPECT_FALSE(DecodeOleDate(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_EQ(DecodeOleDate(38851.5)->dayOfWeek, 0);  // 2006-05-14 was a Sunday
}

TEST(OleDateTest, EncodesBeforeTheEpochAsTheDateForm) {
  // -0.75 continuous days is 06:00 on 1899-12-29, that is -1 + 0.25; the date form writes the same
  // moment as -1 - 0.25 = -1.25.
  EXPECT_DOUBLE_EQ(EncodeContinuousDays(-0.75), -1.25);
  EXPECT_DOUBLE_EQ(ContinuousDaysOf(-1.25), -0.75);
  EXPECT_DOUBLE_EQ(EncodeContinuousDays(1.5), 1.5);
}

TEST(OleDateTest, DateSerialCarries) {
  struct Case {
    int32_t y, m, d;
    int32_t ey, em, ed;
  };
  // Month 0 is December of the year before and day 0 the last day of the month before, so day -1
  // of January 2006 is 2005-12-30. Short years get a century: 6 becomes 2006 and 75 becomes 1975.
  const Case cases[] = {
      {2006, 13, 1, 2007, 1, 1}, {2006, 0, 15, 2005, 12, 15}, {2006, -1, 1, 2005, 11, 1},
      {2006, 3, 0, 2006, 2, 28}, {2004, 3, 0, 2004, 2, 29},   {2006, 1, -1, 2005, 12, 30},
      {2006, 1, 32, 2006, 2, 1}, {2006, 4, 31, 2006, 5, 1},   {6, 5, 14, 2006, 5, 14},
      {75, 1, 1, 1975, 1, 1},
  };
  for (const Case& c : cases) {
    const auto days = DateSerial(c.y, c.m, c.d);
    ASSERT_TRUE(days.has_value()) << c.y << "-" << c.m << "-" << c.d;
    const auto d = DecodeOleDate(EncodeContinuousDays(*days));
    EXPECT_EQ(d->year, c.ey) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(d->month, c.em) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(d->day, c.ed) << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_FALSE(DateSerial(10000, 1, 1).has_value());
  EXPECT_FALSE(DateSerial(2006, INT32_MIN, INT32_MAX).has_value());
}

TEST(OleDateTest, TimeSerialCarriesAndChecksRanges) {
  EXPECT_NEAR(*TimeSerial(0, 75, 0), 4500.0 / 86400, 1e-12);
  EXPECT_NEAR(*TimeSerial(25, 0, 0), 1.0416667, 1e-7);
  EXPECT_NEAR(*TimeSerial(6, -15, 0), 20700.0 / 86400, 1e-12);
  // Negative parts borrow from larger ones: 7200 - 60 + 30 = 7170 s.
  EXPECT_NEAR(*TimeSerial(2, -1, 30), 7170.0 / 86400, 1e-12);
  // Each of these arguments lies one step outside the 16-bit range.
  EXPECT_FALSE(TimeSerial(32768, 0, 0).has_value());
  EXPECT_FALSE(TimeSerial(0, -32769, 0).has_value());
}

}  // namespace
}  // namespace vesk
