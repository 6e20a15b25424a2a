/*
 * Turns the header cells of CSV exports into the runner fields and control group roles they name,
 * by looking them up in two constant word tables. A cell first goes through FoldCsvHeaderCell; the
 * result is then looked up whole by CsvFieldsOfWord, or, for a column of a control group, without
 * its trailing number by CsvControlRoleOfWord. Both lookups compare bytes exactly, so a table word
 * must be spelled just as folding leaves it, or no header can match it. The one state kept between
 * calls is an index of the first table, built on first use and unchanged afterwards.
 */
#include "import/CsvColumns.h"

#include <vesk/KeyedList.h>

#include <unordered_map>

#include "text/Narrowing.h"

namespace vesk {
namespace {

using enum CsvField;

// One row per pair of word and field, so a word that can name two fields has two rows, and their
// order decides which field is tried first. The word views a literal, which lives as long as the
// program; the index and CsvHeaderWords hand such views on without copying the text.
struct HeaderWord {
  std::string_view Word;  // folded: lower case
  // A row with Other still has a use: it makes the word known, and FallBackOnPlaces then gives
  // that column to no field by its position.
  CsvField Field;
};

// A word listed twice names the first field at its first column and the second at the next one.
// Words that two languages share ("start", "km", "nc") are listed once, under the first.
constexpr HeaderWord kHeaderWords[] = {
    // English: OE2003, OE2010 and OS2010 as they are shipped.
    {"stno", StartNumber},
    {"start no", StartNumber},
    {"start no.", StartNumber},
    {"bib", StartNumber},
    {"si card", Card},
    {"si-card", Card},
    {"chipno", Card},
    {"chip", Card},
    {"card", Card},
    {"surname", Surname},
    {"last name", Surname},
    {"name", Surname},
    {"first name", FirstName},
    {"firstname", FirstName},
    {"s", Sex},
    {"sex", Sex},
    {"gender", Sex},
    {"nc", NotCompeting},
    {"start", Start},
    {"time", Time},
    {"classifier", Classifier},
    {"status", Classifier},
    {"cl.name", ClubName},
    {"club", ClubName},
    {"club name", ClubName},
    {"city", City},
    {"short", ShortClass},
    {"class", ShortClass},
    {"long", LongClass},
    {"km", Kilometres},
    {"m", Climb},
    {"climb", Climb},
    {"course controls", CourseControls},
    {"pl", Place},
    {"place", Place},
    {"team no.", TeamNumber},
    {"team", TeamName},
    {"leg", Leg},
    {"variant", ForkVariant},
    {"fork", ForkVariant},
    {"xstno", Other},
    {"database id", Other},
    {"yb", Other},
    {"block", Other},
    {"finish", Other},
    {"credit -", Other},
    {"penalty +", Other},
    {"comment", Other},
    {"club no.", Other},
    {"nat", Other},
    {"location", Other},
    {"region", Other},
    {"cl. no.", Other},
    {"entry cl. no", Other},
    {"entry class (short)", Other},
    {"entry class (long)", Other},
    {"rank", Other},
    {"ranking points", Other},
    {"adr. name", Other},
    {"addr. surname", Other},
    {"addr. first name", Other},
    {"addr. city", Other},
    {"street", Other},
    {"zip", Other},
    {"phone", Other},
    {"mobile", Other},
    {"fax", Other},
    {"email", Other},
    {"id/club", Other},
    {"rented", Other},
    {"start fee", Other},
    {"paid", Other},
    {"course no.", Other},
    {"course", Other},
    {"total", Other},
    {"start punch", Other},
    {"finish punch", Other},
    // German.
    {"startnr", StartNumber},
    {"startnr.", StartNumber},
    {"stnr", StartNumber},
    {"chipnr", Card},
    {"si-karte", Card},
    {"nachname", Surname},
    {"vorname", FirstName},
    {"g", Sex},
    {"geschlecht", Sex},
    {"ak", NotCompeting},
    {"zeit", Time},
    {"wertung", Classifier},
    {"abk", ClubName},
    {"verein", ClubName},
    {"ort", City},
    {"kurz", ShortClass},
    {"kategorie", ShortClass},
    {"lang", LongClass},
    {"hm", Climb},
    {"bahn posten", CourseControls},
    {"platz", Place},
    {"mannschaft", TeamName},
    {"strecke", Leg},
    {"gabelung", ForkVariant},
    {"xstnr", Other},
    {"datenbank id", Other},
    {"jg", Other},
    {"ziel", Other},
    {"club-nr.", Other},
    {"katnr", Other},
    {"bahnnummer", Other},
    {"bahn", Other},
    {"startstempel", Other},
    {"zielstempel", Other},
    // French.
    {"n° dép.", StartNumber},
    {"dossard", StartNumber},
    {"puce", Card},
    {"nom", Surname},
    {"nom", ClubName},
    {"prénom", FirstName},
    {"sexe", Sex},
    {"départ", Start},
    {"temps", Time},
    {"evaluation", Classifier},
    {"évaluation", Classifier},
    {"ville", City},
    {"court", ShortClass},
    {"catégorie", ShortClass},
    {"postes du circuit", CourseControls},
    {"équipe", TeamName},
    {"ident. base de données", Other},
    {"né", Other},
    {"plage", Other},
    {"arrivée", Other},
    {"n° club", Other},
    {"n° cat.", Other},
    {"adr. nom", Other},
    {"rue", Other},
    {"code post.", Other},
    {"tél.", Other},
    {"louée", Other},
    {"engagement", Other},
    {"payé", Other},
    {"circuit n°", Other},
    {"circuit", Other},
    {"poinçon de départ", Other},
    {"arrivée (p)", Other},
    // Swedish.
    {"startnummer", StartNumber},
    {"bricka", Card},
    {"bricknr", Card},
    {"efternamn", Surname},
    {"namn", Surname},
    {"förnamn", FirstName},
    {"kön", Sex},
    {"tid", Time},
    {"klubb", ClubName},
    {"kort", ShortClass},
    {"klass", ShortClass},
    {"lång", LongClass},
    {"plac", Place},
    {"placering", Place},
    {"lag", TeamName},
    {"sträcka", Leg},
    {"gaffling", ForkVariant},
    {"mål", Other},
    // Norwegian and Danish.
    {"brikke", Card},
    {"brikkenr", Card},
    {"brik", Card},
    {"etternavn", Surname},
    {"efternavn", Surname},
    {"navn", Surname},
    {"fornavn", FirstName},
    {"kjønn", Sex},
    {"køn", Sex},
    {"klub", ClubName},
    {"sted", City},
    {"by", City},
    {"klasse", ShortClass},
    {"stigning", Climb},
    {"plass", Place},
    {"hold", TeamName},
    {"etappe", Leg},
    {"tur", Leg},
    // Finnish: OS2010 relays among them.
    {"lnro", StartNumber},
    {"emit", Card},
    {"emit-kortti", Card},
    {"kortti", Card},
    {"sukunimi", Surname},
    {"nimi", Surname},
    {"etunimi", FirstName},
    {"sukupuoli", Sex},
    {"lähtö", Start},
    {"aika", Time},
    {"tila", Classifier},
    {"luokitus", Classifier},
    {"seura", ClubName},
    {"kaupunki", City},
    {"paikkakunta", City},
    {"lyhyt", ShortClass},
    {"sarja", ShortClass},
    {"pitkä", LongClass},
    {"nousu", Climb},
    {"radan rastit", CourseControls},
    {"sija", Place},
    {"joukkue", TeamName},
    {"osuus", Leg},
    {"hajontavaihtoehto", ForkVariant},
    {"hajonta", ForkVariant},
    {"maali", Other},
    {"kokonaisaika", Other},
    {"tietokanta id", Other},
    {"sv", Other},
    {"seura nro", Other},
    {"kans.", Other},
    {"sarja nro", Other},
    {"rata nro", Other},
    {"rata", Other},
    // Czech.
    {"st. č.", StartNumber},
    {"číslo", StartNumber},
    {"čip", Card},
    {"příjmení", Surname},
    {"jméno", FirstName},
    {"pohlaví", Sex},
    {"čas", Time},
    {"klasifikace", Classifier},
    {"oddíl", ClubName},
    {"město", City},
    {"převýšení", Climb},
    {"počet kontrol", CourseControls},
    {"místo", Place},
    {"štafeta", TeamName},
    {"úsek", Leg},
    {"varianta", ForkVariant},
    // Italian.
    {"pettorale", StartNumber},
    {"cognome", Surname},
    {"nome", FirstName},
    {"sesso", Sex},
    {"partenza", Start},
    {"tempo", Time},
    {"società", ClubName},
    {"città", City},
    {"breve", ShortClass},
    {"categoria", ShortClass},
    {"lungo", LongClass},
    {"dislivello", Climb},
    {"posizione", Place},
    {"squadra", TeamName},
    {"frazione", Leg},
    {"variante", ForkVariant},
    // Spanish.
    {"dorsal", StartNumber},
    {"apellidos", Surname},
    {"apellido", Surname},
    {"nombre", FirstName},
    {"sexo", Sex},
    {"salida", Start},
    {"tiempo", Time},
    {"ciudad", City},
    {"corto", ShortClass},
    {"categoría", ShortClass},
    {"largo", LongClass},
    {"desnivel", Climb},
    {"puesto", Place},
    {"equipo", TeamName},
    {"posta", Leg},
    {"relevo", Leg},
    // Japanese.
    {"ゼッケン", StartNumber},
    {"カード番号", Card},
    {"氏名", Surname},
    {"姓", Surname},
    {"名", FirstName},
    {"性別", Sex},
    {"スタート", Start},
    {"タイム", Time},
    {"所属", ClubName},
    {"クラス", ShortClass},
    {"距離", Kilometres},
    {"登距離", Climb},
    {"順位", Place},
    {"チーム", TeamName},
    {"走順", Leg},
};

// A word of a column inside a control group, written without the number: HeaderCellsOf cuts
// "punch12" into "punch" and 12, and the first part is what gets compared. A row "punch1" would
// therefore match nothing.
struct ControlWord {
  std::string_view Word;
  // CodeAndPunchOf acts on Code and Punch only; Number and Place are passed over there just as
  // Unknown is.
  CsvControlRole Role;
};

// Kept apart from the runner's words because the same word means something else here: "time"
// before the controls is the running time, but "time1" in a group is the punch at that control. A
// new word that occurs in both positions needs a row in each table.
constexpr ControlWord kControlWords[] = {
    {"no", CsvControlRole::Number},       {"nr", CsvControlRole::Number},
    {"nro", CsvControlRole::Number},      {"n°", CsvControlRole::Number},
    {"č.", CsvControlRole::Number},       {"番号", CsvControlRole::Number},
    {"control", CsvControlRole::Code},    {"posten", CsvControlRole::Code},
    {"poste", CsvControlRole::Code},      {"kontroll", CsvControlRole::Code},
    {"post", CsvControlRole::Code},       {"rasti", CsvControlRole::Code},
    {"kontrola", CsvControlRole::Code},   {"punto", CsvControlRole::Code},
    {"baliza", CsvControlRole::Code},     {"コントロール", CsvControlRole::Code},
    {"punch", CsvControlRole::Punch},     {"stempel", CsvControlRole::Punch},
    {"poinçon", CsvControlRole::Punch},   {"stämpling", CsvControlRole::Punch},
    {"stempling", CsvControlRole::Punch}, {"leima", CsvControlRole::Punch},
    {"ražení", CsvControlRole::Punch},    {"punzonatura", CsvControlRole::Punch},
    {"picada", CsvControlRole::Punch},    {"time", CsvControlRole::Punch},
    {"zeit", CsvControlRole::Punch},      {"temps", CsvControlRole::Punch},
    {"tid", CsvControlRole::Punch},       {"aika", CsvControlRole::Punch},
    {"čas", CsvControlRole::Punch},       {"tempo", CsvControlRole::Punch},
    {"tiempo", CsvControlRole::Punch},    {"パンチ", CsvControlRole::Punch},
    {"pl", CsvControlRole::Place},        {"place", CsvControlRole::Place},
    {"platz", CsvControlRole::Place},     {"plac", CsvControlRole::Place},
    {"plass", CsvControlRole::Place},     {"sij", CsvControlRole::Place},
    {"sija", CsvControlRole::Place},      {"místo", CsvControlRole::Place},
    {"pos", CsvControlRole::Place},       {"puesto", CsvControlRole::Place},
    {"順位", CsvControlRole::Place},
};

using FieldTable = std::unordered_map<std::string_view, std::vector<CsvField>>;

// The index from word to fields. The static local is filled once, on the first call, even when
// several threads arrive together, and is only read after that, so lookups need no lock.
const FieldTable& Fields() {
  static const FieldTable table = [] {
    FieldTable built;
    // Appending in table order keeps the preference among fields: "nom" yields Surname, then
    // ClubName. ReadWords takes the first field still without a column, so the first "Nom" of a
    // header becomes the surname and the second the club; swapping the two rows would swap those
    // columns.
    for (const HeaderWord& word : kHeaderWords) built[word.Word].push_back(word.Field);
    return built;
  }();
  return table;
}

}  // namespace

// Example: "  Club   Name " becomes "club name", which is a table word. A cell of nothing but
// blanks becomes an empty string.
std::string FoldCsvHeaderCell(std::string_view Cell) {
  // Narrowing runs before case folding, so the folding works on the narrowed letters.
  const std::string folded = FoldKeyCase(NarrowText(Cell, true, true, true, true, false, false));
  std::string out;
  // The result can't outgrow this: each space written stands for at least one blank dropped.
  out.reserve(folded.size());
  // True while a space is owed between two words. It is written only when another character
  // follows, so blanks at the end leave no trace.
  bool blank = false;
  for (const char c : folded) {
    // Going byte by byte is fine for UTF-8, where no byte of a multi-byte letter equals a space or
    // a tab.
    if (c == ' ' || c == '\t') {
      // Blanks before the first word owe no space, since nothing has been written yet.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Expects a folded word: "Nom" as it stands in the file finds nothing, "nom" does. An empty list
// differs from one holding Other: the first leaves the column open to the fallback by place, the
// second closes it.
const std::vector<CsvField>& CsvFieldsOfWord(std::string_view Folded) {
  // Static, because the function returns a reference and an unknown word needs an empty list that
  // outlives the call.
  static const std::vector<CsvField> kNone;
  const FieldTable& table = Fields();
  const auto found = table.find(Folded);
  return found == table.end() ? kNone : found->second;
}

// Scans the rows from the top and returns the first match. The number must already be cut off:
// "control" gives Code, "control1" gives Unknown. An empty word gives Unknown too, as no row is
// empty.
CsvControlRole CsvControlRoleOfWord(std::string_view Folded) {
  for (const ControlWord& word : kControlWords) {
    if (word.Word == Folded) return word.Role;
  }
  // Not an error: when the words leave the code or punch column open, CodeAndPunchOf looks for the
  // column with the most times in the first rows, or goes by position in the group.
  return CsvControlRole::Unknown;
}

// The runner's words come first, then those of the control groups, with repeats left in: "nom"
// appears twice from the first table, and "time" once from each. A caller that needs distinct
// words has to remove the duplicates.
std::vector<std::string_view> CsvHeaderWords() {
  std::vector<std::string_view> words;
  for (const HeaderWord& word : kHeaderWords) words.push_back(word.Word);
  for (const ControlWord& word : kControlWords) words.push_back(word.Word);
  return words;
}

}  // namespace vesk
