/*
 * Looks up user-visible texts by number with a linear scan over one constant table, picking the
 * language only once a row matches.
 */
#include "resources/StringTable.h"

#include "text/UserLanguage.h"

namespace vesk {
namespace {

struct TableEntry {
  int32_t number;
  // Neither text may be null, since LoadResString builds a std::string from the chosen one.
  const char* english;
  const char* japanese;
};

// Rows may stand in any order, but numbers must be unique: the scan stops at the first match, so a
// later duplicate is never returned.
constexpr TableEntry kStrings[] = {
    {101, "climb ", "↑"},
    {102, "length ", " "},
    {103, "Unknown format", "ファイルタイプ判別に失敗しました"},
    {104, "Cannot open the file", "ファイルを開けません"},
    {105, "Just moment", "しばらくお待ちください"},
    {106, "No data", "データがありません"},
    {107, "None class", "クラスがありません"},
    {108, "Select a class", "選択してください"},
    {109, "Other ...", "その他 ..."},
    {110, "Just moment ...", "解析中です ..."},
    {111, "Open a file", "ファイルを開く"},
    {112, "Tolvaro 2 Data File (*.tvx)", "トルバロ２ファイル (*.tvx)"},
    {113, "Rank", "順位"},
    {114, "Name", "氏名"},
    {115, "Result", "記録"},
    {116, "Club", "所属"},
    {117,
     "Files read: lap data files (*.tvx), IOF XML 3.0 and 2.0.3 result lists (*.xml), OE/OS "
     "result exports (*.csv), SportIdent HTML split lists (*.htm, *.html)",
     "読み込めるファイル: ラップデータファイル (*.tvx)、IOF XML 3.0 / 2.0.3 リザルト (*.xml)、"
     "OE/OS リザルト CSV (*.csv)、SportIdent HTML スプリット (*.htm, *.html)"},
    {118, "Result files (*.tvx *.xml *.csv *.htm *.html)",
     "リザルトファイル (*.tvx *.xml *.csv *.htm *.html)"},
};

}  // namespace

std::string LoadResString(int32_t Number) {
  for (const TableEntry& entry : kStrings) {
    if (entry.number == Number) return IsJapaneseUser() ? entry.japanese : entry.english;
  }
  // A number without a row, such as 119, ends here without an exception.
  return std::string();
}

}  // namespace vesk
