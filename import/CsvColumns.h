// The words OE and OS write in the headers of their CSV exports, in the languages events use, and
// the field of a runner's row each names. OE and OS translate their headers into the language of
// the program's user, so one layout comes with many sets of words; the reader finds a column by
// its word first and falls back on its place only where the word is not known here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// What a column before the controls holds.
enum class CsvField {
  StartNumber,
  Card,
  Surname,  // also the one name column of layouts without a first name
  FirstName,
  Sex,
  NotCompeting,  // the not-competing mark ("nc"): any text but "0" means not competing
  Start,         // the start, counted from the event's zero time
  Time,          // the running time
  Classifier,    // the status, 0 to 5
  ClubName,
  City,
  ShortClass,
  LongClass,
  Kilometres,      // the course's length
  Climb,           // the course's climb in metres
  CourseControls,  // the number of the course's controls
  Place,
  TeamNumber,   // relays: the team's start number
  TeamName,     // relays: the team's name
  Leg,          // relays: the runner's leg
  ForkVariant,  // relays: the forked variant of the leg run
  Other,        // a known column the reader does not use; no guess by place takes it
};
constexpr size_t kCsvFieldCount = static_cast<size_t>(CsvField::Other);

// What a column of a control's group holds ("No1;Control1;Punch1;Pl1").
enum class CsvControlRole { Unknown, Number, Code, Punch, Place };

// A header cell as its words are compared: full-width forms narrowed, case folded, blanks around
// it removed and runs of blanks inside it made one space.
std::string FoldCsvHeaderCell(std::string_view Cell);

// The fields a folded header word may name, in the order a column takes them: the first that no
// column before it took. French "Nom" is the surname, and the club's name when it comes again
// after the surname. Empty for a word not known.
const std::vector<CsvField>& CsvFieldsOfWord(std::string_view Folded);

// The role of a folded control group word without its number ("control" of "Control1").
CsvControlRole CsvControlRoleOfWord(std::string_view Folded);

// Every word of both tables, as written there.
std::vector<std::string_view> CsvHeaderWords();

}  // namespace vesk
