/*
 * Picks the language of the pages and holds their texts in it. The constructor settles the
 * language first, then reads the XML table once and keeps a single text per key, so later lookups
 * need no parsing and no choice of language. A language that is not in kPageLanguages becomes
 * "en".
 */
#include "tools/exporthtml/PageTexts.h"

#include <algorithm>
#include <cctype>

#include "platform/Xml.h"
#include "text/UserLanguage.h"

namespace vesk {

// Without extern, a const array at namespace scope would be local to this source and could not be
// defined in another.
extern const char kPageTextsXml[];

bool IsPageLanguage(std::string_view Language) {
  return std::find(kPageLanguages.begin(), kPageLanguages.end(), Language) != kPageLanguages.end();
}

std::string PageLanguageList() {
  std::string list;
  for (const std::string_view code : kPageLanguages) {
    if (!list.empty()) list += ", ";
    list += code;
  }
  return list;
}

std::string UserPageLanguage() {
  const std::string setting = LocaleSetting("LC_MESSAGES");
  std::string language;
  // Stops at the first character that is no letter: "nb_NO.UTF-8" gives "nb", which then becomes
  // "no".
  for (const char c : setting) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (language == "nb" || language == "nn") language = "no";
  return IsPageLanguage(language) ? language : "en";
}

PageTexts::PageTexts(std::string_view Language)
    : language_(IsPageLanguage(Language) ? Language : "en") {
  // The table is the program's own and is checked by its tests; a table that failed to parse
  // would leave every text empty rather than stop an export.
  const XmlParseResult table = ParseXmlText(kPageTextsXml);
  if (!table) return;
  for (const XmlNode& entry : table.Root().Children()) {
    if (!entry.IsElement() || entry.LocalName() != "t") continue;
    std::string key;
    std::string text;
    if (!entry.Attribute("k", key)) continue;
    // An entry without a text in the chosen language falls back to its English one.
    if (!entry.Attribute(language_, text)) entry.Attribute("en", text);
    texts_.emplace(std::move(key), std::move(text));
  }
}

const std::string& PageTexts::operator[](std::string_view Key) const {
  // Static, so that the reference returned for an unknown key stays valid.
  static const std::string kNone;
  const auto found = texts_.find(Key);
  return found == texts_.end() ? kNone : found->second;
}

}  // namespace vesk
