/*
 * Checks the texts shown for lap times, ranks and ratios, and the minute count of a time. Times
 * are fractions of a day, and some numbers are marks: FormatLapTime and FormatRatio replace them
 * with texts given by the caller before any picture applies. Times are rounded to whole seconds
 * first, so that limits, signs and carries agree with the digits shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "time/TimeFormat.h"

namespace vesk {
namespace {

constexpr double kSecond = 1.0 / 86400.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

TEST(TimeFormatTest, FormatLapTime) {
  struct Case {
    double value;
    const char* picture;
    bool compact;
    double noDataTime;
    const char* expected;
  };
  // The backslash in the picture makes the colon literal text.
  const char* hms = "h\\:nn\\:ss";
  // The caller's no-data value, -1 and -2 select the three mark texts, in compact form too.
  // Compact form leaves out the hours below one hour: 83 s give 1:23, but 3723 s give 1:02:03.
  // "plane" writes whole minutes directly followed by two digits of seconds, so 3723 s = 62 min 3
  // s gives 6203. That word is matched by case: "Plane" is an ordinary picture in which n is
  // replaced by the minute, giving Pla1e.
  const Case cases[] = {
      {0, hms, false, 0, "-"},
      {-1, hms, false, 0, "+"},
      {-2, hms, false, 0, "X"},
      {-1, hms, true, 0, "+"},
      {83 * kSecond, hms, false, 0, "0:01:23"},
      {83 * kSecond, hms, true, 0, "1:23"},
      {83 * kSecond, "hh\\:nn\\:ss", false, 0, "00:01:23"},
      // Miss times use -10 as their no-data value, so 0 is a real time.
      {0, hms, false, -10, "0:00:00"},
      {-10, hms, false, -10, "-"},
      {25.0 / 24, hms, false, 0, "1:00:00"},
      {25.0 / 24, hms, true, 0, "1:00:00"},
      {-90 * kSecond, hms, false, 0, "-0:01:30"},
      {38851.5452431, hms, false, 0, "13:05:09"},
      {38851.5452431, "yyyy\\/mm\\/dd hh\\:nn\\:ss", false, 0, "2006/05/14 13:05:09"},
      {5025 * 1.1574074074074073e-05, hms, false, 0, "1:23:45"},
      // Compact form.
      {3723 * kSecond, hms, true, 0, "1:02:03"},
      {754 * kSecond, hms, true, 0, "12:34"},
      {307 * kSecond, hms, true, 0, "5:07"},
      {-30 * kSecond, hms, true, 0, "-0:30"},
      {-0.3 * kSecond, hms, true, 0, "0:00"},
      // Limits are taken after rounding to the second, like the text itself.
      {3599.6 * kSecond, hms, true, 0, "1:00:00"},
      {599.6 * kSecond, hms, true, 0, "10:00"},
      {-0.6 * kSecond, hms, false, 0, "-0:00:01"},
      {-0.4 * kSecond, hms, false, 0, "0:00:00"},
      // "plane": digits only.
      {59 * kSecond, "plane", false, 0, "59"},
      {3723 * kSecond, "plane", false, 0, "6203"},
      {4985 * kSecond, "plane", false, 0, "8305"},
      {83 * kSecond, "plane", false, 0, "123"},
      {5025 * 1.1574074074074073e-05, "plane", false, 0, "8345"},
      {-30 * kSecond, "plane", false, 0, "-30"},
      {-90 * kSecond, "plane", false, 0, "-30"},
      {59.6 * kSecond, "plane", false, 0, "100"},
      {83 * kSecond, "Plane", false, 0, "Pla1e"},
      // Values that are no time give an empty text on every path.
      {kNaN, hms, false, 0, ""},
      {kNaN, "plane", false, 0, ""},
      {kNaN, hms, true, 0, ""},
      {-kInfinity, hms, false, 0, ""},
      {1e10, "plane", false, 0, ""},
      {-1e10, hms, true, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLapTime(c.value, c.picture, c.compact, "-", "+", "X", c.noDataTime), c.expected)
        << c.value * 86400 << " s with " << c.picture << (c.compact ? " compact" : "");
  }
  // The start time passes empty texts for the marks.
  EXPECT_EQ(FormatLapTime(0, hms, false, "", "", ""), "");
}

TEST(TimeFormatTest, FormatRank) {
  struct Case {
    int32_t rank;
    bool hyphen, parentheses;
    const char* expected;
  };
  // The parentheses flag adds only the closing one, and only to a text that is not empty: rank 0
  // without a hyphen stays empty. The lowest 32-bit value is spelled as a difference because
  // 2147483648 is no int literal.
  const Case cases[] = {
      {0, true, false, "-"},  {0, false, true, ""},
      {0, true, true, "-)"},  {12, true, true, "12)"},
      {5, false, false, "5"}, {-2147483647 - 1, true, false, "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRank(c.rank, c.hyphen, c.parentheses), c.expected) << c.rank;
  }
}

TEST(TimeFormatTest, FormatRatio) {
  struct Case {
    float value;
    const char* picture;
    const char* expected;
  };
  // 0 and -2 both give the first mark and -1 the second; other negative ratios are ordinary
  // numbers, so -0.5 gives -50. The minus is kept even when the digits round to zero: -0.004
  // becomes -0.4 and then -0.
  const Case cases[] = {
      {0.5f, "#0", "50"},
      {0, "#0", "-"},
      {-2, "#0", "-"},
      {-1, "#0", "+"},
      {1.052f, "#0", "105"},
      // x 100 in single precision, then 7 digits, then halves away from zero.
      {1.125f, "#0", "113"},
      {1.0525f, "#0.0", "105.3"},
      {1.0045f, "#0.0", "100.5"},
      {-0.004f, "#0", "-0"},
      {-0.5f, "#0", "-50"},
      {std::numeric_limits<float>::quiet_NaN(), "#0", ""},
      {std::numeric_limits<float>::infinity(), "#0", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRatio(c.value, c.picture, "-", "+"), c.expected) << c.value;
  }
}

TEST(TimeFormatTest, MinutesOfDay) {
  struct Case {
    double value;
    int32_t expected;
  };
  // Whole days and the sign are dropped: 25 hours leave 1:00, which is 60 minutes, and -90 s count
  // as 1. Seconds are rounded before the minutes are cut, so 119.6 s give 2. A value that is no
  // time gives 0, the same as midnight.
  const Case cases[] = {
      {4985 * kSecond, 83},
      {5025 * 1.1574074074074073e-05, 83},
      {(86400 - 0.4) * kSecond, 0},  // rounds to midnight of the next day
      {119.6 * kSecond, 2},
      {-90 * kSecond, 1},
      {25.0 / 24, 60},
      {kNaN, 0},
      {kInfinity, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MinutesOfDay(c.value), c.expected) << c.value * 86400;
}

}  // namespace
}  // namespace vesk
