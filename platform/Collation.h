// Text collation for sort keys: the ICU collator of the LC_COLLATE locale (LC_ALL, LC_COLLATE,
// LANG; "C", "POSIX" or none gives the root collation) at secondary strength. Case, width and the
// hiragana/katakana distinction are tertiary differences and therefore ignored ("abc" = "ABC",
// "Ｍ２１" = "M21", "あ" = "ア"); accents count ("e" < "é"). Texts that are not UTF-8 compare with
// U+FFFD in place of each bad sequence.
#pragma once

#include <unicode/coll.h>

#include <memory>
#include <string_view>

namespace vesk {

class KeyCollator {
 public:
  // Takes the locale from the environment as it is now. Should ICU fail to open the locale's
  // collator, the root collation is used, and failing that, case-folded code unit order.
  KeyCollator();

  KeyCollator(const KeyCollator&) = delete;
  KeyCollator& operator=(const KeyCollator&) = delete;
  KeyCollator(KeyCollator&&) noexcept = default;
  KeyCollator& operator=(KeyCollator&&) noexcept = default;

  // Negative, zero or positive as Left sorts before, equal to or after Right.
  int Compare(std::string_view Left, std::string_view Right) const;

 private:
  std::unique_ptr<icu::Collator> collator_;
};

}  // namespace vesk
