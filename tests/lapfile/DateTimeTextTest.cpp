#include <gtest/gtest.h>

#include "lapfile/DateTimeText.h"
#include "time/OleDate.h"

namespace vesk {
namespace {

TEST(ParseDateTimeTextTest, Table) {
  const double kDefault = -7;
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"2006/05/14 13:05:09", 38851 + (13 * 3600 + 5 * 60 + 9) / 86400.0},
      {"2006/05/14", 38851},
      {"2006/05/14   13:05:09 ", 38851 + (13 * 3600 + 5 * 60 + 9) / 86400.0},
      {" 2006/05/14 13:05:09", kDefault},  // the first space splits: an empty date part
      {"13:05:09", (13 * 3600 + 5 * 60 + 9) / 86400.0},
      {"1899/12/30 00:00:00", 0},
      {"1899/12/29 06:00:00", -1.25},  // added as continuous days, then encoded
      {"2006/13/01", 39083},           // month 13 is January of the next year
      {"2006/03/00", 38776},           // day 0 is the last day of the month before
      {"06/05/14", 38851},             // two-digit years: 0-29 are 2000-2029
      {"2006/05", kDefault},           // fewer than three fields
      {"2006/05/14 13:05", kDefault},
      {"99999/1/1", kDefault},   // beyond 16 bits
      {"9999/12/32", kDefault},  // beyond the range of time values
      {"0:01:00", 60 / 86400.0},
      {"-1:00:00", -1 - 23 / 24.0},  // one hour before 1899-12-30 00:00
      {"abc", 0},                    // the signed reader's own default
      {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ParseDateTimeText(c.text, kDefault), c.expected, 1e-9) << c.text;
  }
}

}  // namespace
}  // namespace vesk
