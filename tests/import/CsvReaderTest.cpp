// The reader of OE/OS CSV exports from small texts: columns found by the header's words in the
// languages events use and by their places where a word is not known, the control groups of each
// layout, relays, separators, placeholder headers, status words after names, and the faults that
// cost a value or a row with a warning rather than the file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "import/CsvColumns.h"
#include "import/CsvRows.h"
#include "import/OeCsvReader.h"

namespace vesk {
namespace {

ImportedEvent Read(const std::string& text) { return ReadOeCsv(text, nullptr); }

std::vector<std::string> WarningTexts(const ImportedEvent& event) {
  std::vector<std::string> texts;
  for (const ImportWarning& warning : event.Warnings) texts.push_back(FormatImportWarning(warning));
  return texts;
}

const char* StatusName(ImportedStatus status) {
  switch (status) {
    case ImportedStatus::OK:
      return "OK";
    case ImportedStatus::MissingPunch:
      return "MP";
    case ImportedStatus::DidNotFinish:
      return "DNF";
    case ImportedStatus::DidNotStart:
      return "DNS";
    case ImportedStatus::Disqualified:
      return "DISQ";
    case ImportedStatus::OverTime:
      return "OT";
    case ImportedStatus::NotCompeting:
      return "NC";
  }
  return "?";
}

std::string Seconds(const std::optional<int32_t>& seconds) {
  return seconds ? std::to_string(*seconds) : "-";
}

// "name|club|bib|card|sex|start|time|status|position|code@seconds ..." of a runner.
std::string Described(const ImportedRunner& runner) {
  std::string splits;
  for (const ImportedSplit& split : runner.Splits) {
    splits +=
        (splits.empty() ? "" : " ") + std::string(split.ControlCode) + "@" + Seconds(split.Seconds);
  }
  return runner.Name + "|" + runner.Club + "|" + std::to_string(runner.StartNumber) + "|" +
         std::to_string(runner.Ecard) + "|" + runner.Sex + "|" + Seconds(runner.StartSeconds) +
         "|" + Seconds(runner.TimeSeconds) + "|" + StatusName(runner.Status) + "|" +
         std::to_string(runner.Position) + "|" + splits;
}

// "class length climb: runner; runner" of every class.
std::string Described(const ImportedEvent& event) {
  std::string text;
  for (const ImportedClass& read : event.Classes) {
    if (!text.empty()) text += "\n";
    text += read.Name + " " + std::to_string(read.Length) + " " + std::to_string(read.Climb) +
            (read.RelayLeg ? " relay" : "") + ":";
    for (size_t i = 0; i < read.Runners.size(); ++i) {
      text += (i ? "; " : " ") + Described(read.Runners[i]);
    }
  }
  return text;
}

// A row of columns cells, the given ones filled, separated by ";".
std::string Row(std::initializer_list<std::pair<int, const char*>> fields, int columns) {
  std::vector<std::string> cells(static_cast<size_t>(columns));
  for (const auto& [column, text] : fields) cells[static_cast<size_t>(column)] = text;
  std::string row;
  for (const auto& cell : cells) row += cell + ";";
  return row + "\n";
}

std::string Placeholders(int columns) {
  std::string header;
  for (int i = 1; i <= columns; ++i) header += "Column" + std::to_string(i) + ";";
  return header + "\n";
}

// The real OE2003 header of surname and first name (English words), controls from column 47.
constexpr const char* kOe2003Front =
    "Stno;SI card;Database Id;Surname;First name;YB;S;Block;nc;Start;Finish;Time;Classifier;Club "
    "no.;Cl.name;City;Nat;Cl. no.;Short;Long;Num1;Num2;Num3;Text1;Text2;Text3;Adr. name;Street;"
    "Line2;Zip;City;Phone;Fax;EMail;Id/Club;Rented;Start fee;Paid;Course no.;Course;km;m;Course "
    "controls;Pl;Start punch;Finish punch;";

// The real OE2010 header up to its controls, which start at "No1" in column 60.
constexpr const char* kOe2010Front =
    "OE0016;Stno;XStno;Chipno;Database Id;Surname;First name;YB;S;Block;nc;Start;Finish;Time;"
    "Classifier;Credit -;Penalty +;Comment;Club no.;Cl.name;City;Nat;Location;Region;Cl. no.;"
    "Short;Long;Entry cl. No;Entry class (short);Entry class (long);Rank;Ranking points;Num1;Num2;"
    "Num3;Text1;Text2;Text3;Addr. surname;Addr. first name;Street;Line2;Zip;Addr. city;Phone;"
    "Mobile;Fax;EMail;Rented;Start fee;Paid;Team;Course no.;Course;km;m;Course controls;Place;"
    "Total;";

// The same runner under the headers of each language, the fields in one order that is no OE
// layout's, so that only the words can place them.
TEST(CsvHeaderWords, EveryLanguageNamesTheSameFields) {
  const std::string row =
      "17;8044;Berg;Anna;F;10:00:00;20:31;0;OK;Lund;D21;4,2;120;2;1;31;5:00;32;12:10\n";
  const std::string everything =
      "D21 4200 120: Anna Berg|OK Lund|17|8044|F|36000|1231|OK|1|31@300 32@730";
  struct Case {
    const char* language;
    const char* header;
  } cases[] = {
      {"English",
       "Stno;SI card;Surname;First name;S;Start;Time;Classifier;Cl.name;City;Short;km;m;"
       "Course controls;Pl;Control1;Punch1;Control2;Punch2"},
      {"English in capitals",
       "STNO;CHIPNO;SURNAME;FIRST NAME;SEX;START;TIME;CLASSIFIER;CLUB;CITY;CLASS;KM;CLIMB;COURSE  "
       "CONTROLS;PLACE;CONTROL1;PUNCH1;CONTROL2;PUNCH2"},
      {"German",
       "Startnr;Chipnr;Nachname;Vorname;G;Start;Zeit;Wertung;Abk;Ort;Kurz;km;Hm;Bahn "
       "Posten;Platz;Posten1;Stempel1;Posten2;Stempel2"},
      // "Nom" is the surname first and the club's name after it.
      {"French",
       "N° dép.;Puce;Nom;PRÉNOM;S;Départ;Temps;Evaluation;Nom;Ville;Court;km;m;Postes du "
       "circuit;Pl;Poste1;Poinçon1;Poste2;Poinçon2"},
      {"Swedish",
       "Startnr;Bricka;Efternamn;Förnamn;Kön;Start;Tid;Status;Klubb;Ort;Kort;km;m;"
       "Kontroller;Plac;Kontroll1;Stämpling1;Kontroll2;Stämpling2"},
      {"Norwegian",
       "Startnr;Brikke;Etternavn;Fornavn;Kjønn;Start;Tid;Status;Klubb;Sted;Kort;km;"
       "Stigning;Poster;Plass;Post1;Stempling1;Post2;Stempling2"},
      {"Danish",
       "Startnr;Brik;Efternavn;Fornavn;Køn;Start;Tid;Status;Klub;By;Kort;km;m;Poster;"
       "Placering;Post1;Stempling1;Post2;Stempling2"},
      {"Finnish",
       "Lnro;Emit;Sukunimi;Etunimi;Sukupuoli;Lähtö;Aika;Tila;Seura;Kaupunki;Lyhyt;km;"
       "Nousu;Radan rastit;Sija;Rasti1;Leima1;Rasti2;Leima2"},
      {"Czech",
       "Číslo;Čip;Příjmení;Jméno;Pohlaví;Start;Čas;Klasifikace;Oddíl;Město;Kategorie;km;"
       "Převýšení;Počet kontrol;Místo;Kontrola1;Ražení1;Kontrola2;Ražení2"},
      {"Italian",
       "Pettorale;Chip;Cognome;Nome;Sesso;Partenza;Tempo;Valutazione;Società;Città;"
       "Categoria;km;Dislivello;Punti;Posizione;Punto1;Tempo1;Punto2;Tempo2"},
      {"Spanish",
       "Dorsal;Chip;Apellidos;Nombre;Sexo;Salida;Tiempo;Estado;Club;Ciudad;Categoría;"
       "km;Desnivel;Controles;Puesto;Baliza1;Picada1;Baliza2;Picada2"},
      // Full-width digits after the control words; no Japanese word for the city is known here.
      {"Japanese",
       "ゼッケン;カード番号;姓;名;性別;スタート;タイム;状態;所属;City;クラス;距離;"
       "登距離;コントロール数;順位;コントロール１;パンチ１;コントロール２;パンチ２"},
  };
  for (const Case& c : cases) {
    const ImportedEvent event = Read(std::string(c.header) + "\n" + row);
    EXPECT_EQ(Described(event), everything) << c.language;
    EXPECT_EQ(WarningTexts(event), std::vector<std::string>()) << c.language;
  }
}

// A word written otherwise than folded in the table would never match a header.
TEST(CsvHeaderWords, TableWordsAreFolded) {
  for (const std::string_view word : CsvHeaderWords()) {
    EXPECT_EQ(FoldCsvHeaderCell(word), word);
  }
}

// A field no word names takes its place in the OE layout whose first control code stands where
// this file's does, unless the header's word there is a known one naming something else.
TEST(CsvLayouts, UnknownWordsFallBackOnTheLayoutsPlaces) {
  struct Case {
    const char* shortWord;
    const char* longWord;
    const char* className;
  } cases[] = {
      {"Short", "Long", "D21"},
      {"Kurzklasse", "Langklasse", "D21"},
      // "Finish" is known, so the short class does not take its column; the long one does.
      {"Finish", "Langklasse", "D21 lang"},
  };
  for (const Case& c : cases) {
    std::string header = kOe2003Front;
    header.replace(header.find(";Short;"), 7, std::string(";") + c.shortWord + ";");
    header.replace(header.find(";Long;"), 6, std::string(";") + c.longWord + ";");
    const ImportedEvent event =
        Read(header + "Control1;Punch1;\n" +
             Row({{3, "Berg"}, {4, "Anna"}, {18, "D21"}, {19, "D21 lang"}, {46, "31"}}, 48));
    ASSERT_EQ(event.Classes.size(), 1u) << c.shortWord;
    EXPECT_EQ(event.Classes[0].Name, c.className) << c.shortWord;
  }
}

TEST(CsvLayouts, Oe2010GroupsOfFourFromNo1) {
  const ImportedEvent event =
      Read(std::string(kOe2010Front) +
           "No1;Control1;Punch1;Pl1;No2;Control2;Punch2;Pl2;(may be more) ...;\n" +
           Row({{1, "76"},       {3, "410999"},   {5, "Ikonen"},
                {6, "Pasi"},     {8, "M"},        {11, "2:15:00"},
                {13, "0:25:24"}, {14, "0"},       {20, "Vaajakosken Terä"},
                {25, "H21A"},    {54, "4,5"},     {55, "0"},
                {56, "9"},       {57, "1"},       {59, "7"},
                {60, "121"},     {61, "0:22:24"}, {62, "1"},
                {63, "9"},       {64, "125"},     {65, "0:25:02"},
                {66, "1"}},
               68));
  EXPECT_EQ(Described(event),
            "H21A 4500 0: Pasi Ikonen|Vaajakosken Terä|76|410999|M|8100|1524|OK|1|121@1344 "
            "125@1502");
}

// Group words not known here: the column that holds times is the punch, the code stands before it.
TEST(CsvLayouts, UnknownGroupWordsAreToldByTheData) {
  const ImportedEvent event = Read(
      "Name;Class;Time;Qa1;Qb1;Qc1;Qd1;Qa2;Qb2;Qc2;Qd2\n"
      "Anna Berg;D21;30:00;1;31;10:00;4;2;32;20:00;1\n");
  EXPECT_EQ(Described(event), "D21 0 0: Anna Berg||0|0||-|1800|OK|0|31@600 32@1200");
}

TEST(CsvLayouts, SeparatorsCommaAndTabReadAsSemicolons) {
  const std::string header = "Stno;Name;Short;km;Time;Control1;Punch1;Control2;Punch2\n";
  const std::string rows =
      "1;\"Berg, Anna\";D21;4.2;20:31;31;5:00;32;12:10\n"
      "2;Eva Ek;D21;4.2;;31;6:00;32;\n";
  const std::string expected =
      "D21 4200 0: Berg, Anna||1|0||-|1231|OK|0|31@300 32@730; Eva Ek||2|0||-|-|DNF|0|31@360 "
      "32@-";
  for (const char separator : {';', ',', '\t'}) {
    std::string text = header + rows;
    bool quoted = false;
    for (char& c : text) {
      if (c == '"') quoted = !quoted;
      if (c == ';' && !quoted) c = separator;
    }
    EXPECT_EQ(CsvSeparatorOf(text.substr(0, text.find('\n'))), separator);
    EXPECT_EQ(Described(Read(text)), expected) << "separator " << static_cast<int>(separator);
  }
}

// Some programs re-save an export under "Column1;Column2;...": where the controls start, and so
// the layout, comes from the first row that has a control code and a time twice.
TEST(CsvLayouts, PlaceholderHeaderTakesTheLayoutFromTheData) {
  // OE2003 with one name column: controls from column 45; the first runner punched nothing.
  const ImportedEvent oe2003 =
      Read(Placeholders(48) +
           Row({{3, "Eva Ek"}, {16, "H21"}, {38, "2.5"}, {44, "31"}, {46, "32"}}, 48) +
           Row({{0, "7"},
                {3, "Anna Berg"},
                {9, "30:00"},
                {16, "H21"},
                {38, "2.5"},
                {41, "1"},
                {44, "31"},
                {45, "10:00"},
                {46, "32"},
                {47, "20:00"}},
               48));
  EXPECT_EQ(Described(oe2003),
            "H21 2500 0: Eva Ek||0|0||-|-|DNS|0|31@- 32@-; "
            "Anna Berg||7|0||-|1800|OK|1|31@600 32@1200");
  // OE2010: four columns a control, the code in column 61.
  const ImportedEvent oe2010 = Read(Placeholders(68) + Row({{5, "Ikonen"},
                                                            {6, "Pasi"},
                                                            {13, "0:25:24"},
                                                            {25, "H21A"},
                                                            {59, "7"},
                                                            {60, "121"},
                                                            {61, "0:22:24"},
                                                            {62, "1"},
                                                            {63, "9"},
                                                            {64, "125"},
                                                            {65, "0:25:02"}},
                                                           68));
  EXPECT_EQ(Described(oe2010), "H21A 0 0: Pasi Ikonen||0|0||-|1524|OK|0|121@1344 125@1502");
}

TEST(CsvStatusWords, AWordAfterTheNameOfARunnerWithoutAPlaceIsTheStatus) {
  struct Case {
    const char* name;
    const char* place;
    const char* expected;  // name|status
  } cases[] = {
      {"Anna Berg mp", "", "Anna Berg|MP"},
      {"Anna Berg DSQ", "dsq", "Anna Berg|DISQ"},
      {"Anna Berg disq", "", "Anna Berg|DISQ"},
      {"Anna Berg ret", "", "Anna Berg|DNF"},
      {"Anna Berg dnf", "", "Anna Berg|DNF"},
      {"Anna Berg dns", "", "Anna Berg|DNS"},
      {"Anna Berg n/c", "n/c", "Anna Berg|NC"},
      // A placed runner keeps the name whole; so does a word that is a part of a name.
      {"Anna Berg dns", "3", "Anna Berg dns|OK"},
      {"Anna Bergmp", "", "Anna Bergmp|OK"},
      {"mp", "", "mp|OK"},
  };
  for (const Case& c : cases) {
    const ImportedEvent event = Read("Name;Short;Time;Pl;Control1;Punch1\n" + std::string(c.name) +
                                     ";H21;20:00;" + c.place + ";31;10:00\n");
    ASSERT_EQ(event.Classes.size(), 1u) << c.name;
    const ImportedRunner& runner = event.Classes[0].Runners[0];
    EXPECT_EQ(runner.Name + "|" + StatusName(runner.Status), c.expected) << c.name;
  }
}

TEST(CsvRelays, Os2010LegsAreClassesOfTheirOwn) {
  // Finnish OS2010: the controls from column 33 in groups of four; each runner's forked variant
  // has its own controls, read as they stand.
  const std::string finnish =
      "OS0016;Lnro;Osuus;Emit;Tietokanta id;Sukunimi;Etunimi;Sv;S;nc;Lähtö;Maali;Aika;Tila;Seura "
      "nro;Joukkue;Kaupunki;Kans.;Sarja nro;Lyhyt;Pitkä;Vuokrattu;Osallistumismaksu;Maksettu;Rata "
      "nro;Rata;km;m;Radan rastit;Hajontavaihtoehto;Kokonaisaika;Sija;Nro1;Rasti1;Leima1;Sij1;Nro2;"
      "Rasti2;Leima2;Sij2;Nro3;Rasti3;Leima3;Sij3\n"
      ";101;1;511;;Ikonen;Pasi;1980;M;0;12:00:00;12:30:00;30:00;0;;Hiisirasti 1;;FIN;;H21;H21;;;;;"
      "1;5,1;150;3;AC;30:00;1;1;31;8:00;1;2;33;19:00;1;3;100;29:30;1\n"
      ";101;2;512;;Pohjala;Johannes;1988;M;0;12:30:00;13:05:00;35:00;0;;Hiisirasti 1;;FIN;;H21;H21;"
      ";;;;2;5,3;160;3;BC;65:00;1;1;32;9:00;1;2;33;21:00;1;3;100;34:40;1\n"
      ";102;1;513;;Pihl;Peeter;1984;M;0;12:00:00;;;2;;MS Parma 1;;FIN;;H21;H21;;;;;1;5,1;150;3;BC;;"
      ";1;32;9:30;;2;33;;;3;100;;\n";
  EXPECT_EQ(Described(Read(finnish)),
            "H21-1 5100 150 relay: Pasi Ikonen|Hiisirasti 1|101|511|M|43200|1800|OK|1|31@480 "
            "33@1140 100@1770; Peeter Pihl|MS Parma 1|102|513|M|43200|-|DNF|0|32@570 33@- 100@-\n"
            "H21-2 5300 160 relay: Johannes Pohjala|Hiisirasti 1|101|512|M|45000|2100|OK|1|32@540 "
            "33@1260 100@2080");
  // English words; the team's number stands in for a runner without a start number.
  const std::string english =
      "OS0014;Stno;Team no.;Leg;Chipno;Surname;First name;Start;Time;Classifier;Team;Cl.name;Short;"
      "Course controls;Variant;Total;Place;No1;Control1;Punch1;Pl1\n"
      ";;7;2;511;Ikonen;Pasi;;30:00;0;OK Lund 1;OK Lund;D21;1;A;60:00;2;1;31;8:00;1\n";
  EXPECT_EQ(Described(Read(english)),
            "D21-2 0 0 relay: Pasi Ikonen|OK Lund 1|7|511||-|1800|OK|2|31@480");
}

// What costs a value or a row, and the warning that says so.
TEST(CsvTolerance, FaultsOfARowCostOnlyWhatTheyTouch) {
  const ImportedEvent event = Read(
      "Stno;Name;Short;Start;Time;Classifier;Control1;Punch1;Control2;Punch2\n"
      "1;Anna Berg;H21;10:00:00;20:00;0;31;5:00;32;12x\n"
      "2;Nils Ek;;10:02:00;21:00;0;31;6:00;32;14:00\n"
      "3;Eva Ek;H21;1500:00;abc;;31;-----;32;25:00:00\n"
      "4;Ola Ek;H21;10:04:00;22:00;9;31;5:30\n"
      "5;Per Ek;H21\n");
  EXPECT_EQ(WarningTexts(event),
            (std::vector<std::string>{
                "line 2, H21, Anna Berg: split 2 \"12x\" is no time: no data",
                "line 3, Nils Ek: no class: the row is left out",
                "line 4, H21, Eva Ek: start \"1500:00\" is 24 hours or more: dropped",
                "line 4, H21, Eva Ek: time \"abc\" is no time: no data",
                "line 4, H21, Eva Ek: split 2 \"25:00:00\" is 24 hours or more: no data",
                "line 5, H21, Ola Ek: classifier \"9\" is none of 0 to 5: the status is told from "
                "the place and the punches",
            }));
  EXPECT_EQ(Described(event),
            "H21 0 0: Anna Berg||1|0||36000|1200|OK|0|31@300 32@-; "
            "Eva Ek||3|0||-|-|DNS|0|31@- 32@-; "
            "Ola Ek||4|0||36240|1320|OK|0|31@330; "
            "Per Ek||5|0||-|-|DNS|0|");
  std::vector<long> lines;
  for (const ImportedRunner& runner : event.Classes[0].Runners) lines.push_back(runner.Line);
  EXPECT_EQ(lines, (std::vector<long>{2, 4, 5, 6}));
}

TEST(CsvTolerance, FaultsOfTheWholeFileNameTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "line 1: the file is empty"},
      {"one column", "just some words\nmore words\n",
       "line 1: no header of CSV columns: the first line has no \";\", \",\" or tab"},
      {"no header", "1;Anna Berg;H21;31;5:00;32;12:10\n",
       "line 1: no header: the first line holds a runner's controls"},
      {"an unclosed quote", "Name;Short;Control1;Punch1\n\"Anna;H21;31;5:00\n",
       "line 2: a quoted field is not closed"},
      {"no class column", "Name;Time;Control1;Punch1\nAnna;20:00;31;5:00\n",
       "line 1: no class column: no word of the header names one, and no layout known here has "
       "its first control code in column 3"},
      {"placeholders over no controls", Placeholders(4) + "Anna;H21;;\n",
       "line 1: no class column: no word of the header names one, and no control columns tell "
       "the layout"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.text);
      ADD_FAILURE() << c.what << ": read";
    } catch (const FaultError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
  }
}

TEST(CsvDetection, TellsExportsFromOtherTexts) {
  const std::string oe2010 = std::string(kOe2010Front) + "No1;Control1;Punch1;Pl1;No2;\n";
  struct Case {
    const char* what;
    std::string head;
    bool isCsv;
  } cases[] = {
      {"OE2003", std::string(kOe2003Front) + "Control1;Punch1;Control2;Punch2\r\n1;2", true},
      {"OE2010", oe2010, true},
      {"OS2010", "OS0016;Lnro;Osuus;Sija;Nro1;Rasti1;Leima1;Sij1;Nro2;Rasti2;Leima2;Sij2\n", true},
      {"commas", "Stno,Name,Short,Control1,Punch1,Control2,Punch2\n", true},
      {"tabs", "Stno\tName\tShort\tControl1\tPunch1\n", true},
      {"Windows-1252 with a byte order mark",
       "\xEF\xBB\xBFN\xB0 d\xE9p.;Puce;Poste1;Poin\xE7on1;Poste2;Poin\xE7on2\n", true},
      {"placeholders over controls",
       "Column1;Column2;Column3;Column4;Column5;Column6\r\n"
       "Anna;H21;31;5:00;32;9:00\r\n",
       true},
      {"placeholders over a runner without punches",
       "Column1;Column2;Column3;Column4;Column5;Column6\nAnna;H21;31;;32;\n", false},
      {"placeholders alone", "Column1;Column2;Column3\n", false},
      {"IOF XML", "<?xml version=\"1.0\"?>\n<ResultList>Control1;Punch1;</ResultList>", false},
      {"HTML", " \r\n<html><pre>Control1;Punch1;Control2;Punch2\n", false},
      {"text", "Control1 Punch1 Control2 Punch2\n", false},
      {"the first line of data", "1;Anna;H21;31;5:00;32;9:00\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasOeCsvHeader(c.head), c.isCsv) << c.what;
}

// Linear in the size of the file, however its columns are made: one row of 200,000 columns
// against the header's words, the same again under placeholders found from the data, and a long
// name over faulty splits, whose warnings each name the runner.
TEST(CsvTolerance, WideRowsCostLinearTime) {
  // Rows as wide as the row bound allows.
  constexpr int kGroups = 24000;
  std::string groups, faults;
  for (int i = 0; i < kGroups; ++i) {
    groups += "31;1:00;";
    faults += "31;x;";
  }
  const auto start = std::chrono::steady_clock::now();
  const ImportedEvent faulty =
      Read("Name;Short;Control1;Punch1\n" + std::string(kGroups, 'A') + ";H21;" + faults);
  ASSERT_EQ(faulty.Warnings.size(), 6u);
  EXPECT_EQ(faulty.Warnings[4].Text, "split 5 \"x\" is no time: no data");
  EXPECT_EQ(faulty.Warnings[5].Text, "23995 more splits are no time or 24 hours or more: no data");
  const ImportedEvent named =
      Read("Name;Short;Control1;Punch1;Control2;Punch2\nAnna;H21;" + groups + "\n");
  ASSERT_EQ(named.Classes.size(), 1u);
  EXPECT_EQ(named.Classes[0].Runners[0].Splits.size(), size_t{kGroups});
  const ImportedEvent placeholders =
      Read(Placeholders(2 * kGroups + 46) + std::string(44, ';').replace(16, 0, "H21") + groups);
  ASSERT_EQ(placeholders.Classes.size(), 1u);
  EXPECT_EQ(placeholders.Classes[0].Runners[0].Splits.size(), size_t{kGroups});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // A wider row is refused before it is held: no runner has as many controls.
  try {
    Read("Name;Short;Control1;Punch1\nAnna;H21;" + groups + groups + groups);
    ADD_FAILURE() << "a row of 144,002 fields was read";
  } catch (const FaultError& e) {
    EXPECT_EQ(std::string(e.what()),
              "line 2: a row of more than 50000 fields, more than any runner's controls (at most "
              "9999) need");
  }
}

}  // namespace
}  // namespace vesk
