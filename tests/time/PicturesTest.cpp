/*
 * Checks how day numbers and plain numbers are written through picture strings, and which locale
 * the named date forms follow. Each test runs a table of value, picture and expected text through
 * FormatDateTimePicture or FormatNumberPicture. The locale tests first set LC_ALL, LC_TIME and
 * LANG through a scoped LocaleEnvironment, because the formatter takes its locale from these
 * process-wide variables. Values that are no date or no finite number must give an empty text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "time/Locale.h"
#include "time/OleDate.h"
#include "time/Pictures.h"

namespace vesk {
namespace {

constexpr double kSecond = 1.0 / 86400.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Builds a day number from calendar fields by adding the seconds of the day to the days of
// DateSerial. The date must be in range, since the optional is read unchecked. The sum is in
// continuous days, which equals the date form only from 1899-12-30 on or at midnight; the older
// dates below are therefore passed without a time.
double At(int32_t y, int32_t m, int32_t d, int32_t hour = 0, int32_t minute = 0,
          int32_t second = 0) {
  return *DateSerial(y, m, d) + (hour * 3600 + minute * 60 + second) * kSecond;
}

// Sets the locale variables for one scope and puts the previous ones back afterwards.
class LocaleEnvironment {
 public:
  // A null argument unsets the variable, while "" sets it to an empty value; the locale lookup is
  // tested with both. All three variables are replaced, so nothing from the caller's environment
  // leaks into a case.
  LocaleEnvironment(const char* lcAll, const char* lcTime, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_TIME", lcTime);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    for (const Saved& saved : saved_) {
      // An empty optional means the variable did not exist before, so it is removed again and not
      // left behind as an empty string.
      if (saved.value) {
        setenv(saved.name, saved.value->c_str(), 1);
      } else {
        unsetenv(saved.name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv may no longer be valid after setenv or unsetenv. The name is kept as a bare pointer
    // and must outlive this object, as the string literals do.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<Saved> saved_;
};

TEST(PicturesTest, DateAndTimePictures) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const double may14 = 38851.5452431;  // 2006-05-14 13:05:09, a Sunday
  // A picture shows only the fields it names: 25 hours under h:nn:ss give 1:00:00, and -90 s give
  // 0:01:30 without a sign. A backslash or quotes make literal text, and a quote left open runs to
  // the end. In "y q w ww", 2006-05-14 is day 134 of the year, quarter 2, weekday 1 (Sunday) and
  // week 20.
  const Case cases[] = {
      {83 * kSecond, "h\\:nn\\:ss", "0:01:23"},
      {83 * kSecond, "hh\\:nn\\:ss", "00:01:23"},
      {754 * kSecond, "nn\\:ss", "12:34"},
      {307 * kSecond, "n\\:ss", "5:07"},
      {25.0 / 24, "h\\:nn\\:ss", "1:00:00"},
      {-90 * kSecond, "h\\:nn\\:ss", "0:01:30"},
      {may14, "yyyy\\/mm\\/dd hh\\:nn\\:ss", "2006/05/14 13:05:09"},
      {0, "yyyy\\/mm\\/dd", "1899/12/30"},
      {-1.25, "yyyy/mm/dd hh:nn:ss", "1899/12/29 06:00:00"},
      // 5025 s built from the one-second constant lies just below 1:23:45; rounding, not cutting.
      {5025 * 1.1574074074074073e-05, "h:nn:ss", "1:23:45"},
      {83.6 * kSecond, "h:nn:ss", "0:01:24"},
      {0.9999995, "yyyy/mm/dd hh:nn:ss", "1899/12/31 00:00:00"},
      {-657434.0, "yyyy/mm/dd", "0100/01/01"},
      // m and mm are minutes straight after an hour, else the month.
      {At(2006, 5, 14, 20, 50, 35), "h:mm:ss", "20:50:35"},
      {may14, "hh:mm dd/mm/yy", "13:05 14/05/06"},
      {may14, "d/m/yyyy", "14/5/2006"},
      {may14, "YYYY-MM-DD HH:NN:SS", "2006-05-14 13:05:09"},
      {may14, "hh:nn AM/PM", "01:05 PM"},
      {At(2006, 5, 14, 0, 30), "h:nn am/pm", "12:30 am"},
      {At(2006, 5, 14, 12, 0), "h a/p", "12 p"},
      {may14, "h\\h \"o'clock\" n", "13h o'clock 5"},
      {may14, "\"unterminated", "unterminated"},
      {may14, "xx\\", "xx"},
      {may14, "y q w ww", "134 2 1 20"},
      {may14, "x…é", "x…é"},
      {2958466.0, "h:nn:ss", ""},
      {-657435.0, "h:nn:ss", ""},
      {kNaN, "h:nn:ss", ""},
      {kInfinity, "yyyy", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTimePicture(c.value, c.picture), c.expected)
        << c.value << " with " << c.picture;
  }
}

TEST(PicturesTest, NumberPictures) {
  struct Case {
    double value;
    const char* picture;
    bool single;
    const char* expected;
  };
  // Sections split by ";" serve positive, negative and zero values. A negative value with its own
  // section loses the minus, so -5 with "0;(0)" gives (5), but an empty section falls back to the
  // first one with the minus: "0;" gives -5. A comma after the last digit place divides by 1000,
  // so 1234567 becomes 1234.567 and then 1,235. Literals may stand between digits: 1234.5 rounds
  // to 1235 and "00-00" writes 12-35.
  const Case cases[] = {
      // Written with 15 (7) digits first, then rounded with halves away from zero.
      {0.5, "#0", false, "1"},
      {2.5, "#0", false, "3"},
      {-1.5, "#0", false, "-2"},
      {112.5f, "#0", true, "113"},
      {105.25f, "#0.0", true, "105.3"},
      {100.45f, "#0.0", true, "100.5"},
      {9.995, "0.00", false, "10.00"},
      {0.1 + 0.2, "0.00000000000000000", false, "0.30000000000000000"},
      {7, "00", false, "07"},
      {123, "00", false, "123"},
      // The sign is fixed before rounding.
      {-0.4, "#0", false, "-0"},
      {-0.0, "#0", false, "0"},
      {0, "#", false, ""},
      {0.5, "#.00", false, ".50"},
      {1.5, ".00", false, "1.50"},
      {1, "#.##", false, "1."},
      {1.2, "0.0#", false, "1.2"},
      {1.25, "0.0#", false, "1.25"},
      {1234567.891, "#,##0.00", false, "1,234,567.89"},
      {999.5, "#,##0", false, "1,000"},
      {1234567, "#,##0,", false, "1,235"},
      {0.256, "0.0%", false, "25.6%"},
      {5, "x0 \"km\"", false, "x5 km"},
      {-5, "\\(0\\)", false, "-(5)"},
      {-5, "0;(0)", false, "(5)"},
      {0, "0;(0);\"zero\"", false, "zero"},
      {-5, "0;", false, "-5"},
      {2.5, ";(0)", false, "2.5"},
      {1e20, "#0", false, "100000000000000000000"},
      {1234.5, "00-00", false, "12-35"},
      {105.2f, "", true, "105.2"},
      {1e15, "", false, "1E+15"},
      {kNaN, "#0", false, ""},
      {-kInfinity, "#0", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumberPicture(c.value, c.picture, c.single), c.expected)
        << c.value << " with " << c.picture;
  }
}

TEST(PicturesTest, HugePicturesAndValuesDoNotBreak) {
  const std::string zeros(1 << 20, '0');
  EXPECT_EQ(FormatNumberPicture(7, zeros, false).size(), zeros.size());
  const std::string percents(1 << 16, '%');
  EXPECT_FALSE(FormatNumberPicture(1, percents, false).empty());
  // 1e308 has 309 digits before the decimal point, and all of them are written out.
  EXPECT_EQ(FormatNumberPicture(1e308, "#0", false).size(), 309u);
  const std::string hours(1 << 20, 'h');
  // Runs of h are used up in pairs, each writing the two digits of 12, so the result is as long as
  // the picture.
  EXPECT_EQ(FormatDateTimePicture(0.5, hours).size(), hours.size());
  // A NUL inside the picture is copied like other literal text. The expected literal is split
  // because "\012" would be read as one octal escape; the length 5 counts 12, NUL and 12.
  EXPECT_EQ(FormatDateTimePicture(0.5, std::string("h\0h", 3)), std::string("12\0"
                                                                            "12",
                                                                            5));
}

TEST(PicturesTest, LocaleDateForms) {
  struct Case {
    const char* locale;
    double value;
    const char* picture;
    const char* expected;
  };
  const double aug23 = At(2006, 8, 23, 13, 5, 9);
  // The names of the forms are matched in either case, and an empty picture acts as General Date.
  // Rounding comes before the choice of parts: 23:59:59.6 on August 23 becomes midnight of August
  // 24, which has no time of day, so only 8/24/06 is written.
  const Case cases[] = {
      {"en_US.UTF-8", aug23, "Long Date", "August 23, 2006"},
      {"en_US.UTF-8", aug23, "Short Date", "8/23/06"},
      {"en_US.UTF-8", aug23, "General Date", "8/23/06 1:05:09 PM"},
      {"en_GB.UTF-8", aug23, "long date", "23 August 2006"},
      {"en_GB.UTF-8", aug23, "SHORT DATE", "23/08/2006"},
      {"en_GB.UTF-8", aug23, "general date", "23/08/2006 13:05:09"},
      {"ja_JP.UTF-8", aug23, "Long Date", "2006年8月23日"},
      {"ja_JP.UTF-8", aug23, "Short Date", "2006/08/23"},
      {"ja_JP.UTF-8", aug23, "General Date", "2006/08/23 13:05:09"},
      // General date: whole part 0 gives the time only, no time of day the date only.
      {"en_US.UTF-8", 0.5, "General Date", "12:00:00 PM"},
      {"en_US.UTF-8", 0, "General Date", "12:00:00 AM"},
      {"en_US.UTF-8", At(2006, 8, 23), "General Date", "8/23/06"},
      {"en_US.UTF-8", At(2006, 8, 23, 23, 59, 59) + 0.6 * kSecond, "General Date", "8/24/06"},
      {"en_US.UTF-8", aug23, "", "8/23/06 1:05:09 PM"},
      // No Julian calendar before 1582.
      {"en_GB.UTF-8", At(1500, 1, 1), "Long Date", "1 January 1500"},
      {"en_US.UTF-8", At(100, 1, 1), "Long Date", "January 1, 100"},
      {"C", aug23, "Long Date", "August 23, 2006"},
      {"en_US.UTF-8", aug23, "dddd, mmmm d (ddd mmm) ddddd",
       "Wednesday, August 23 (Wed Aug) 8/23/06"},
      {"en_US.UTF-8", aug23, "dddddd ttttt", "August 23, 2006 1:05:09 PM"},
      {"ja_JP.UTF-8", aug23, "mmmm dddd", "8月 水曜日"},
      {"en_US.UTF-8", 3e6, "Long Date", ""},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the previous values are back before the next locale is set.
    LocaleEnvironment environment(c.locale, nullptr, nullptr);
    EXPECT_EQ(FormatDateTimePicture(c.value, c.picture), c.expected)
        << c.locale << " " << c.value << " with " << c.picture;
  }
}

TEST(PicturesTest, LocaleForDatesFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    const char* expected;
  };
  // LC_ALL comes before LC_TIME and LC_TIME before LANG; an empty value counts as not set. "C"
  // does count as set, so it hides the Japanese LANG in the fourth case. The encoding after "."
  // and the modifier after "@" are dropped from the name.
  const Case cases[] = {
      {"ja_JP.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", "ja_JP"},
      {"", "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP"},
      {nullptr, nullptr, "en_GB.UTF-8", "en_GB"},
      {"C", nullptr, "ja_JP.UTF-8", "en_US_POSIX"},
      {"POSIX", nullptr, nullptr, "en_US_POSIX"},
      {"C.UTF-8", nullptr, nullptr, "en_US_POSIX"},
      {nullptr, nullptr, nullptr, "en_US_POSIX"},
      {nullptr, "de_DE@euro", nullptr, "de_DE"},
  };
  for (const Case& c : cases) {
    LocaleEnvironment environment(c.lcAll, c.lcTime, c.lang);
    EXPECT_EQ(LocaleNameFromEnvironment(LocaleCategory::Time), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcTime ? c.lcTime : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  LocaleEnvironment environment(nullptr, "ja_JP.UTF-8", nullptr);
  EXPECT_EQ(FormatDateTimePicture(At(2006, 8, 23), "Long Date"), "2006年8月23日");
}

}  // namespace
}  // namespace vesk
