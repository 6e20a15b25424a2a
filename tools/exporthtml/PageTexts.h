// The texts of the event's pages in one language, from the table the program carries
// (PageTexts.xml, which the build also joins into the class pages' style sheet, so that the class
// pages and the front door speak from one table). A text the table lacks in the language is its
// English one.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace vesk {

// The languages the table speaks, by their two-letter codes; English first.
inline constexpr std::array<std::string_view, 9> kPageLanguages = {"en", "ja", "de", "fr", "sv",
                                                                   "no", "fi", "cs", "es"};

bool IsPageLanguage(std::string_view Language);

// The codes, separated by ", ", for a usage text.
std::string PageLanguageList();

// The page language of the user's messages locale (LC_ALL, LC_MESSAGES, LANG): its language when
// the table speaks it (Norwegian Bokmål and Nynorsk, nb and nn, read no), else English.
std::string UserPageLanguage();

class PageTexts {
 public:
  // The table's texts in Language, which must be one of kPageLanguages (English otherwise).
  explicit PageTexts(std::string_view Language);

  const std::string& Language() const { return language_; }

  // The text of Key; empty for a key the table does not hold.
  const std::string& operator[](std::string_view Key) const;

 private:
  std::string language_;
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace vesk
