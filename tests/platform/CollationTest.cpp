/*
 * Checks that KeyCollator orders keys alike under an English, a Japanese and the C locale: case,
 * character width and the kind of kana make no difference, while accents do. Results are reduced
 * to their sign before they are compared.
 */
#include <string>

#include "envutil.h"
#include "platform/Collation.h"
#include "testutil.h"

namespace vesk {
namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(KeyCollator, SecondaryStrengthInEveryLocale) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  const Case cases[] = {
      {"abc", "ABC", 0},  {"Ｍ２１", "M21", 0}, {"あ", "ア", 0}, {"e", "é", -1},
      {"abc", "abd", -1}, {"b", "a", 1},        {"", "a", -1},   {"a b", "a b", 0},
  };
  for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8", "C"}) {
    // LC_ALL outranks LC_COLLATE, so it is cleared first.
    testing::ScopedEnv all("LC_ALL", nullptr);
    testing::ScopedEnv collate("LC_COLLATE", locale);
    const KeyCollator collator;
    for (const Case& c : cases) {
      EXPECT_EQ(Sign(collator.Compare(c.left, c.right)), c.sign)
          << locale << ": " << c.left << " / " << c.right;
    }
  }
}

}  // namespace
}  // namespace vesk
