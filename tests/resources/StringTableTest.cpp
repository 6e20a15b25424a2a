/*
 * Checks how the language variables of the environment choose between English and Japanese texts,
 * and what the string table returns for numbers inside and outside its range. Each case sets the
 * variables through LanguageEnv and then calls the functions, which must follow the environment as
 * it is at that moment, because the language changes many times within one process.
 */
#include <limits>

#include "envutil.h"
#include "resources/StringTable.h"
#include "testutil.h"
#include "text/UserLanguage.h"

namespace vesk {
namespace {

// Sets the language variables of one case; nullptr leaves a variable unset.
struct LanguageEnv {
  LanguageEnv(const char* all, const char* messages, const char* lang, const char* language)
      : all_("LC_ALL", all),
        messages_("LC_MESSAGES", messages),
        lang_("LANG", lang),
        language_("LANGUAGE", language) {}
  testing::ScopedEnv all_, messages_, lang_, language_;
};

TEST(UserLanguage, EnvironmentChoosesTheTable) {
  struct Case {
    const char *all, *messages, *lang, *language;
    bool japanese;
  };
  // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
  // With C in LC_ALL, a Japanese LANG has no effect, while empty strings in the first two let "ja"
  // in LANG through. LANGUAGE is not consulted, and "JA_JP" in capitals does not count as
  // Japanese.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", nullptr, true},
      {nullptr, "ja_JP.UTF-8", "C", nullptr, true},
      {"ja_JP.eucJP", nullptr, "en_US.UTF-8", nullptr, true},
      {"", "", "ja", nullptr, true},
      {nullptr, nullptr, "en_US.UTF-8", nullptr, false},
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, false},
      {nullptr, nullptr, nullptr, nullptr, false},
      {"C", nullptr, "ja_JP.UTF-8", nullptr, false},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", nullptr, false},
      {nullptr, nullptr, "en_US.UTF-8", "ja", false},
      {nullptr, nullptr, "JA_JP", nullptr, false},
  };
  for (const Case& c : cases) {
    LanguageEnv env(c.all, c.messages, c.lang, c.language);
    const std::string text = std::string("LC_ALL=") + (c.all ? c.all : "(unset)") +
                             " LC_MESSAGES=" + (c.messages ? c.messages : "(unset)") +
                             " LANG=" + (c.lang ? c.lang : "(unset)");
    EXPECT_EQ(IsJapaneseUser(), c.japanese) << text;
    // There are only two outcomes, so a German setting gets 1033 as well, just as it gets the
    // English texts.
    EXPECT_EQ(UserLocaleId(), c.japanese ? 1041 : 1033) << text;
    EXPECT_EQ(LoadResString(104), c.japanese ? "ファイルを開けません" : "Cannot open the file")
        << text;
  }
}

TEST(UserLanguage, IcuLocaleIds) {
  struct Case {
    const char* setting;
    const char* id;
  };
  // The encoding after the dot and the modifier after the @ are dropped. C, POSIX and an empty
  // setting all give en_US_POSIX.
  const Case cases[] = {{"ja_JP.UTF-8", "ja_JP"},   {"en_GB", "en_GB"},
                        {"de_DE@euro", "de_DE"},    {"C", "en_US_POSIX"},
                        {"C.UTF-8", "en_US_POSIX"}, {"POSIX", "en_US_POSIX"},
                        {"", "en_US_POSIX"}};
  for (const Case& c : cases) EXPECT_EQ(IcuLocaleId(c.setting), c.id) << c.setting;
}

TEST(StringTable, TextsOfBothLanguages) {
  struct Case {
    int32_t number;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {101, "climb ", "↑"},
      {102, "length ", " "},
      {103, "Unknown format", "ファイルタイプ判別に失敗しました"},
      {110, "Just moment ...", "解析中です ..."},
      {111, "Open a file", "ファイルを開く"},
      {112, "Tolvaro 2 Data File (*.tvx)", "トルバロ２ファイル (*.tvx)"},
      {116, "Club", "所属"},
      {118, "Result files (*.tvx *.xml *.csv *.htm *.html)",
       "リザルトファイル (*.tvx *.xml *.csv *.htm *.html)"},
  };
  for (const Case& c : cases) {
    {
      // The inner block ends the English environment before the Japanese one is set up, so the two
      // never overlap.
      LanguageEnv env(nullptr, nullptr, "en_US.UTF-8", nullptr);
      EXPECT_EQ(LoadResString(c.number), c.english) << c.number;
    }
    LanguageEnv env(nullptr, nullptr, "ja_JP.UTF-8", nullptr);
    EXPECT_EQ(LoadResString(c.number), c.japanese) << c.number;
  }
  for (const char* lang : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
    LanguageEnv env(nullptr, nullptr, lang, nullptr);
    // Every number from 101 to 118 has a text in both languages. The Japanese text of 102 is a
    // single space, which still counts as not empty.
    for (int32_t number = 101; number <= 118; ++number) {
      EXPECT_FALSE(LoadResString(number).empty()) << lang << " " << number;
    }
    // The numbers just outside the range, a negated valid one and the extremes of the type give an
    // empty text rather than an error, so a lookup must not run past the table or overflow while
    // working out a position.
    for (int32_t number : {0, 100, 119, -101, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max()}) {
      EXPECT_EQ(LoadResString(number), "") << lang << " " << number;
    }
  }
}

}  // namespace
}  // namespace vesk
