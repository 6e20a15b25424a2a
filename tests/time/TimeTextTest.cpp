/*
 * Checks how typed time texts become fractions of a day. ParseTimeText reads lap and result times,
 * NormalizeTimeText rewrites a text through a picture, and ParseSignedTimeText reads signed times,
 * dates or plain numbers. ParseTimeText must agree with the longer route, in which the normalised
 * text goes through ParseClockText. Unreadable input never throws: the parsers give back the
 * caller's default and the normaliser gives back the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

using namespace std::string_literals;

constexpr double kSecond = 1.0 / 86400.0;
// Two digits in every field, so that ParseClockText reads the normalised text as hours, minutes
// and seconds.
constexpr const char* kExpression = "hh\\:nn\\:ss";

TEST(TimeTextTest, ParsesLapAndResultTimes) {
  struct Case {
    std::string text;
    double seconds;  // -1: the default comes back
  };
  // Digits without separators are split from the right: 12345 is 1:23:45, or 5025 s. With two
  // fields the minutes may pass 59, so 99:59 is 5999 s. Fractions are cut after three decimals,
  // not rounded: 1:23.4567 gives 83.456. A note in parentheses is ignored after a whole time, but
  // makes a time with a fraction unreadable.
  const Case cases[] = {
      {"5", 5},
      {"75", 75},
      {"123", 83},
      {"1234", 754},
      {"12345", 5025},
      {"123456", 45296},
      {"12:34", 754},  // minutes and seconds, not hours and minutes
      {"1:23:45", 5025},
      {"99:59", 5999},
      {"123:45", 7425},
      {"1:75", 135},
      {"1:23:45 (3)", 5025},
      {"1:23:45(3)", 5025},
      {"  1:23:45  ", 5025},
      {"１：２３", 83},
      {"1:23.4", 83.4},
      {"1:23.45", 83.45},
      {"1:23.4567", 83.456},
      {"1:23.", 83},
      {"1:23:45.6", 5025.6},
      {"12.5", 12.5},
      {"83.25", 83.25},
      {"１：２３．４", 83.4},  // the full-width full stop separates the fraction too
      {"250000", 3600},        // 25 hours keep their remainder below a day
      {"01:23:75", 5055},
      {"1:23'45\"", 5025},
      {"12:34'56\"", 45296},
      {"1:23:75", -1},
      {"1:23.x", -1},
      {"1:23.4 (3)", -1},
      {"x.5", -1},
      {"DNF", -1},
      {"MP", -1},
      {"P3", -1},
      {"", -1},
      {"abc", -1},
      {".", -1},
  };
  for (const Case& c : cases) {
    // The default is compared as it stands; only real times are scaled from seconds to days.
    const double expected = c.seconds < 0 ? -1.0 : c.seconds * kSecond;
    // The tolerance of 1e-12 days is below a ten-millionth of a second, so a wrong thousandth
    // would still show.
    EXPECT_NEAR(ParseTimeText(c.text, -1), expected, 1e-12) << c.text;
  }
}

// Clock-like texts, in and around the forms that are read directly, read to the very value of the
// general route through the normalised text.
TEST(TimeTextTest, ClockFormsReadAsTheirNormalisedText) {
  // The fields sit on both sides of the limits 23/24 and 59/60. The loops build 12 x 11 = 132
  // two-field and 132 x 11 = 1452 three-field texts; with the 7 odd ones below, 1591 are compared.
  const std::string firsts[] = {"0",  "1",  "9",  "00", "01", "09",
                                "10", "23", "24", "59", "60", "99"};
  const std::string laters[] = {"00", "01", "09", "10", "30", "58", "59", "60", "61", "99", "5"};
  std::vector<std::string> texts;
  for (const std::string& a : firsts) {
    for (const std::string& b : laters) {
      texts.push_back(a + ":" + b);
      for (const std::string& c : laters) texts.push_back(a + ":" + b + ":" + c);
    }
  }
  for (const char* text : {"1:23:45:01", "1:23:", ":12", "1:2345", "123:45", "1:23 ", " 1:23"}) {
    texts.emplace_back(text);
  }
  for (const std::string& text : texts) {
    // The -1 stands in for a failed read on both routes, so they must also agree on which texts
    // they refuse. The comparison is exact, since a shortcut that differs in the last bit would
    // already give another value.
    const double general = ParseClockText(NormalizeTimeText(text, kExpression)).value_or(-1);
    EXPECT_EQ(ParseTimeText(text, -1), general) << text;
  }
}

TEST(TimeTextTest, FailedReadsGiveTheCallersDefault) {
  EXPECT_EQ(ParseTimeText("DNF", -7.5), -7.5);
  EXPECT_EQ(ParseTimeText("DNF", 0), 0.0);
}

TEST(TimeTextTest, NormalizesEveryLayout) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Fields are carried before the picture is applied: 1:75 becomes 00:02:15, and the eight digits
  // 12345678 give 12, 45 and 78, hence 12:46:18. A number taken as days shows only its time of
  // day, so -0.5 gives 12:00:00. A text that cannot be read comes back without a time, though its
  // full-width letters are still narrowed.
  const Case cases[] = {
      {"5", "00:00:05"},
      {"123", "00:01:23"},
      {"250000", "01:00:00"},
      {"12345678", "12:46:18"},  // eight digits: fields 1-2, 4-5 and 7-8
      {"1234567", "00:00:00"},   // seven digits: a number of days
      {"-5", "00:00:00"},        // negative: a number of days
      {"-0.5", "12:00:00"},
      {"123456789", "123456789"},  // days beyond every date
      {"12:34", "00:12:34"},
      {"1:23:45", "01:23:45"},
      {"99:59", "01:39:59"},
      {"123:45", "02:03:45"},
      {"1:75", "00:02:15"},
      {"01:23:75", "01:24:15"},
      {"1:23'45\"", "01:23:45"},
      {"12:34'56\"", "12:34:56"},
      {"1:23.45.6", "01:23:45"},  // the tenth is dropped
      {"12.34.5", "00:12:34"},    // the tenth is dropped
      {"12.34.56", "12.34.56"},
      {"2006/05/14 13:05:09", "13:05:09"},
      {"2006/05/14", "00:00:00"},
      {"１：２３", "00:01:23"},
      {"1:23:45 (3)", "01:23:45"},
      {" DNF (x)", "DNF "},    // cut at "(" after trimming, no second trim
      {"1234　", "01:23:04"},  // trimmed before narrowing: the space stays and counts
      {"1:23:75", "1:23:75"},
      {"1,234", "1,234"},
      {"DNF", "DNF"},
      {"ＤＮＦ", "DNF"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeTimeText(c.text, kExpression), c.expected) << c.text;
}

TEST(TimeTextTest, NormalizeUsesTheGivenExpression) {
  // The picture shapes only the result; the reading is the same, so 123 is still 1 min 23 s.
  EXPECT_EQ(NormalizeTimeText("123", "h\\:nn\\:ss"), "0:01:23");
  EXPECT_EQ(NormalizeTimeText("12:34", "nn\\.ss"), "12.34");
}

TEST(TimeTextTest, ParsesSignedDateTimes) {
  struct Case {
    std::string text;
    bool acceptNumber;
    bool keepWidth;
    double expected;
  };
  // Two fields are hours and minutes here, unlike in ParseTimeText: 1:23 is 4980 s, not 83 s. One
  // sign is taken off, and only as the very first character, so a leading space or a second sign
  // fails. The default 5 equals none of the readable values, so a failed read cannot pass for a
  // success.
  const Case cases[] = {
      {"-0:01:00", false, false, -60 * kSecond},
      {"+0:01:00", false, false, 60 * kSecond},
      {"0:01:00", false, false, 60 * kSecond},
      {"－0:01:00", false, false, -60 * kSecond},
      {"abc", false, false, 5},
      {"-abc", false, false, 5},  // the default is not negated
      {"--0:01:00", false, false, 5},
      {" -0:01:00", false, false, 5},
      {"", false, false, 5},
      {"-", false, false, 5},
      {"1.5", false, false, 3900 * kSecond},  // "." separates clock fields: 1:05
      {"1.5", true, false, 1.5},
      {"-2", true, false, -2},
      {"-2", false, false, 5},
      {"2006/05/14 13:05:09", false, false, 38851 + 47109 * kSecond},
      {"１：２３", false, false, 4980 * kSecond},
      {"１：２３", false, true, 5},
      {"1e400", true, false, 5},
      {"-1e400", true, false, 5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ParseSignedTimeText(c.text, c.acceptNumber, c.keepWidth, 5), c.expected, 1e-9)
        << c.text << " number=" << c.acceptNumber << " keepWidth=" << c.keepWidth;
  }
}

TEST(TimeTextTest, BadTextNeverFails) {
  const std::string megabyte(1 << 20, '7');
  // The s suffix keeps the NUL bytes, which a plain C string would end at. Two spellings guard the
  // digit 1: after "\0" the literal is split, since "\01" would be one octal escape, and after
  // \xfe it is written \x31, since a hex escape would take in the digit.
  const std::string texts[] = {
      "\xff\xfe\x31:23",
      "1:2\x80",
      "\xe3\x81",
      megabyte,
      megabyte + "." + megabyte,
      "1:23." + megabyte,
      "1:23.9e9",
      "1:23.-9e9",
      "\0"s,
      "1:23\0"s,
      "\0"
      "1:23"s,
      "1e400",
      "-1e400",
      "1e-400",
      "1e308",
      "99999999999999999999",
      "-99999999999999999999",
      "9e9.5",
      "2147483648",
      "((((",
      "12:34:56:78",
      "🕐🕑🕒🕓",
      "ab:cd:ef",
  };
  // The failure message shows at most 40 bytes, because some of these texts are a megabyte or
  // more.
  for (const std::string& text : texts) {
    EXPECT_NO_THROW(ParseTimeText(text, -1)) << text.substr(0, 40);
    EXPECT_NO_THROW(NormalizeTimeText(text, kExpression)) << text.substr(0, 40);
    EXPECT_NO_THROW(ParseSignedTimeText(text, true, false, 0)) << text.substr(0, 40);
    EXPECT_NO_THROW(ParseSignedTimeText(text, false, true, 0)) << text.substr(0, 40);
  }
  struct Case {
    std::string text;
    double expected;
  };
  // Not throwing is not enough: these texts must be refused as well, not read up to the first bad
  // byte. "1:23\0" must not pass as 1:23.
  const Case rejected[] = {
      {"1e400", -1}, {"-1e400", -1},   {megabyte, -1},          {"1:23\0"s, -1},
      {"\0"s, -1},   {"1:23.9e9", -1}, {"\xff\xfe\x31:23", -1},
  };
  for (const Case& c : rejected) EXPECT_EQ(ParseTimeText(c.text, -1), c.expected) << c.text;
  EXPECT_EQ(NormalizeTimeText("-1e400", kExpression), "-1e400");
  EXPECT_EQ(NormalizeTimeText(megabyte, kExpression), megabyte);
}

}  // namespace
}  // namespace vesk
