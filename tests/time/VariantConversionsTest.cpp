/*
 * Checks the conversions beneath the time readers: rounding to integers, reading numbers from
 * text, and reading clock texts and dates. LeadingNumber takes what it can from the start of a
 * text, while IsNumericText and ParseClockText accept or refuse the whole. The order of day, month
 * and year is either passed in or taken from the locale variables, so tests that change these run
 * in a fixture that puts them back. Only integer overflow throws; an unreadable clock text gives
 * an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "testutil.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

using namespace std::string_literals;

constexpr double kSecond = 1.0 / 86400.0;

TEST(VariantConversionsTest, RoundsHalfToEven) {
  struct Case {
    double value;
    int32_t expected;
  };
  // A half goes to the even neighbour: 1.5 and 2.5 both give 2, unlike in the number pictures,
  // which round halves away from zero. The range is checked after rounding, so -2147483648.4 still
  // fits.
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {12.5, 12},
      {37.5, 38},
      {62.5, 62},
      {87.5, 88},
      {0.49999, 0},
      {2.51, 3},
      {-2.51, -3},
      {2147483646.5, 2147483646},
      {-2147483648.4, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(RoundToInt16(32766.5), 32766);
  // -32768.5 lies below the 16-bit range, but its even neighbour -32768 is inside it.
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
}

TEST(VariantConversionsTest, RoundingOutOfRangeIsOverflow) {
  // 2147483647.5 rounds to the even 2147483648, one more than the highest value. NaN and the
  // infinities count as overflow too.
  for (double v :
       {2147483647.5, -2147483648.6, 1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_VESK_ERROR(RoundToInt32(v), VeskErrorCode::Overflow, "does not fit a 32-bit integer");
  }
  for (double v : {32767.5, -32769.0, 40000.0}) {
    EXPECT_VESK_ERROR(RoundToInt16(v), VeskErrorCode::Overflow, "does not fit a 16-bit integer");
  }
}

TEST(VariantConversionsTest, ReadsTheLeadingNumber) {
  struct Case {
    std::string text;
    double expected;
  };
  // Reading stops at the first character that cannot continue the number, so "1,000" gives 1 and
  // an unfinished exponent as in "2e+" is left out. Leading spaces are skipped but a tab is not.
  // Full-width digits and minus signs count like narrow ones. Without a number the result is 0,
  // which cannot be told from a real 0.
  const Case cases[] = {
      {"12abc", 12},  {"1,000", 1},       {"", 0},
      {"abc", 0},     {"-", 0},           {".", 0},
      {" 42", 42},    {"+7", 7},          {"-3.5", -3.5},
      {".5", 0.5},    {"5.", 5},          {"1e3", 1000},
      {"1E-2", 0.01}, {"2e", 2},          {"2e+", 2},
      {"1 2", 1},     {"&H10", 0},        {"１２", 12},
      {"－３", -3},   {"\t5", 0},         {"12:34", 12},
      {"1e-400", 0},  {"0.0001e2", 0.01}, {"7\0"s + "8", 7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(VariantConversionsTest, NumbersBeyondADoubleReadAsInfinity) {
  EXPECT_EQ(LeadingNumber("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("-1e400"), -std::numeric_limits<double>::infinity());
  // The exponent itself is too large for any integer type, so it must be capped and must not wrap
  // round.
  EXPECT_EQ(LeadingNumber("1e99999999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("0.00001e-99999999999999999999"), 0.0);
  EXPECT_EQ(LeadingNumber(std::string(1 << 20, '9')), std::numeric_limits<double>::infinity());
  // The first digit other than zero comes after a million zeros, far below the smallest double, so
  // the value becomes 0. The next case keeps its value, as the extra digits only refine it.
  EXPECT_EQ(LeadingNumber("0." + std::string(1 << 20, '0') + "1"), 0.0);
  EXPECT_DOUBLE_EQ(LeadingNumber("0." + std::string(1 << 20, '3')), 1.0 / 3.0);
}

TEST(VariantConversionsTest, NumericText) {
  struct Case {
    std::string text;
    bool expected;
  };
  // The whole text must be a number, with only spaces around it. Full-width digits fail here
  // although LeadingNumber reads them. A value too large for a double is refused, so a million
  // nines fail while 300 nines pass; one too small, such as 1e-400, is accepted.
  const Case cases[] = {
      {"123", true},
      {" 12 ", true},
      {"-5", true},
      {"+5", true},
      {"1.5", true},
      {".5", true},
      {"5.", true},
      {"1e3", true},
      {"1E+03", true},
      {"-1.5e-3 ", true},
      {"", false},
      {" ", false},
      {".", false},
      {"-", false},
      {"12abc", false},
      {"1:23", false},
      {"1,234", false},
      {"&H10", false},
      {"(5)", false},
      {"5-", false},
      {"1e", false},
      {"1 2", false},
      {"+ 5", false},
      {"--5", false},
      {"１２", false},
      {"\t5", false},
      {"5\0"s, false},
      {"1e400", false},
      {"-1e400", false},
      {"1e-400", true},
      {std::string(1 << 20, '9'), false},
      {std::string(300, '9'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumericText(c.text), c.expected) << c.text;
}

TEST(VariantConversionsTest, ClockTimes) {
  struct Case {
    std::string text;
    std::optional<double> seconds;
  };
  // Nothing is carried here: 1:75 and 24:00 are refused, which is why longer times must be
  // normalised first. Points and colons may be mixed, so 1:23.45 is 5025 s. PM adds twelve hours
  // only below 12: 1:23:45 PM is 48225 s, while 12:34 PM and 13:00 PM stay as they are. 12:34 AM
  // is 0:34, or 2040 s. A single number is no clock time, even with PM.
  const Case cases[] = {
      {"12.34.5", 45245},
      {"1.02.03", 3723},
      {"04.28.14", 16094},
      {"04.28.2014", {}},
      {"12:34", 45240},
      {"1:2", 3720},
      {" 0:00:00 ", 0},
      {"23:59:59", 86399},
      {"1:23.45", 5025},
      {"1:23:75", {}},
      {"1:75", {}},
      {"99:59", {}},
      {"123:45", {}},
      {"24:00", {}},
      {"012:34", {}},
      {"1:23.45.6", {}},
      {"1:2:3:4", {}},
      {"12:34.", {}},
      {"12:", {}},
      {":12", {}},
      {"12", {}},
      {"12:34 PM", 45240},
      {"12:34 AM", 2040},
      {"1:23:45 PM", 48225},
      {"1:23:45 p", 48225},
      {"1:23:45pm", 48225},
      {"11:00 a", 39600},
      {"13:00 PM", 46800},
      {"12:34 XM", {}},
      {"12:34 PM x", {}},
      {"3 PM", {}},
      {"12:34 P M", {}},
      {"DNF", {}},
      {"MP", {}},
      {"P3", {}},
      {"", {}},
      {"5", {}},
      {"123456", {}},
      {"1:23\0"s, {}},
      {"1:23\xff", {}},
      {"\xef\xbc\x91:23", {}},
  };
  for (const Case& c : cases) {
    // The order is passed in so that the locale variables of the machine play no part.
    const auto value = ParseClockText(c.text, DateOrder::MonthDayYear);
    // Stops the test when only one side has a value, so the reads below never touch an empty
    // optional.
    ASSERT_EQ(value.has_value(), c.seconds.has_value()) << c.text;
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.seconds * kSecond) << c.text;
    }
  }
}

TEST(VariantConversionsTest, ClockDatesFollowTheOrderWithFallbacks) {
  struct Case {
    std::string text;
    DateOrder order;
    std::optional<double> value;
  };
  const auto mdy = DateOrder::MonthDayYear;
  const auto dmy = DateOrder::DayMonthYear;
  const auto ymd = DateOrder::YearMonthDay;
  // The order decides only where the numbers allow it: 14/5/2006 is read day first even under
  // month first, and a leading 2006 is taken as the year. Unlike in clock times, the two
  // separators of a date must match. Results are in the date form, so 06:00 on 1899-12-29 is
  // -1.25.
  const Case cases[] = {
      {"2006/05/14 13:05:09", mdy, 38851 + 47109 * kSecond},
      {"2006/05/14 13:05:09", dmy, 38851 + 47109 * kSecond},
      {"2006-05-14", ymd, 38851},
      {"14/5/2006", mdy, 38851},  // no 14th month: day first
      {"5/14/2006", dmy, 38851},  // no 14th month: month first
      {"5/6/2006", mdy, 38843},   // 2006-05-06
      {"5/6/2006", dmy, 38873},   // 2006-06-05
      {"1/2/3", mdy, 37623},      // 2003-01-02
      {"1/2/3", dmy, 37653},      // 2003-02-01
      {"1/2/3", ymd, 36925},      // 2001-02-03
      {"75/1/1", ymd, 27395},     // 1975-01-01
      {"2004/02/29", ymd, 38046},
      {"2006/02/29", ymd, {}},
      {"2006/13/13", ymd, {}},
      {"2006/05-14", ymd, {}},
      {"2006/05", ymd, {}},
      {"10000/1/1", ymd, {}},
      {"2006/5/14  1:02 PM ", ymd, 38851 + 46920 * kSecond},
      {"2006/5/1413:05", ymd, {}},
      {"2006/5/14 25:00", ymd, {}},
      {"2006/5/14 x", ymd, {}},
      {"1899/12/29 06:00:00", ymd, -1.25},
      {"0100/01/01", ymd, -657434.0},
      {"9999/12/31 23:59:59", ymd, 2958465 + 86399 * kSecond},
  };
  for (const Case& c : cases) {
    const auto value = ParseClockText(c.text, c.order);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (value) {
      // Day and time are added up, so the last bits may differ; 1e-9 days is under a tenth of a
      // millisecond.
      EXPECT_NEAR(*value, *c.value, 1e-9) << c.text;
    }
  }
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // Runs before each test of the fixture and copies the values, because a pointer from getenv may
  // not survive the changes the test makes.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  // GoogleTest calls this even after a failed assertion, so a broken test does not pass its locale
  // on to the next. A variable that was not set before is removed again.
  void TearDown() override {
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // Null removes the variable, while "" leaves it set but empty.
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // The index into these names is also the index into saved_, so both arrays must keep the same
  // length and order.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_TIME", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST_F(LocaleEnvironment, DateOrderOfLocales) {
  struct Case {
    const char* name;
    DateOrder expected;
  };
  // An empty name, "C" and "POSIX" mean month first. Names that are unknown or not even valid text
  // do not fail but fall back to day first.
  const Case cases[] = {
      {"ja_JP.UTF-8", DateOrder::YearMonthDay}, {"ja", DateOrder::YearMonthDay},
      {"en_US.UTF-8", DateOrder::MonthDayYear}, {"C", DateOrder::MonthDayYear},
      {"POSIX", DateOrder::MonthDayYear},       {"", DateOrder::MonthDayYear},
      {"C.UTF-8", DateOrder::MonthDayYear},     {"en_GB.UTF-8", DateOrder::DayMonthYear},
      {"de_DE.UTF-8", DateOrder::DayMonthYear}, {"fr_FR@euro", DateOrder::DayMonthYear},
      {"xx_YY", DateOrder::DayMonthYear},       {"not a locale!", DateOrder::DayMonthYear},
      {"\xff\xfe", DateOrder::DayMonthYear},
  };
  for (const Case& c : cases) EXPECT_EQ(DateOrderOfLocale(c.name), c.expected) << c.name;
}

TEST_F(LocaleEnvironment, TheFirstSetVariableChoosesTheOrder) {
  // The empty LC_ALL is passed over, so LC_TIME decides and LANG is not reached.
  Set("LC_ALL", "");
  Set("LC_TIME", "ja_JP.UTF-8");
  Set("LANG", "en_US.UTF-8");
  EXPECT_EQ(LocaleDateOrder(), DateOrder::YearMonthDay);
  // Without an order argument, ParseClockText asks the environment on each call, so the changes
  // below take effect at once. The text 1/2/3 gives another day under each order: 2001-02-03 here,
  // then 2003-02-01, then 2003-01-02.
  EXPECT_NEAR(*ParseClockText("1/2/3"), 36925, 1e-9);

  Set("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(LocaleDateOrder(), DateOrder::DayMonthYear);
  EXPECT_NEAR(*ParseClockText("1/2/3"), 37653, 1e-9);

  // With no variable set, the order is the one of the "C" locale. A date with a four-digit year in
  // front still reads correctly.
  Set("LC_ALL", nullptr);
  Set("LC_TIME", nullptr);
  Set("LANG", nullptr);
  EXPECT_EQ(LocaleDateOrder(), DateOrder::MonthDayYear);
  EXPECT_NEAR(*ParseClockText("1/2/3"), 37623, 1e-9);
  EXPECT_NEAR(*ParseClockText("2006/05/14"), 38851, 1e-9);
}

}  // namespace
}  // namespace vesk
