// Reading helpers shared by the IOF XML readers: the stream of a list's records, child elements by
// local name, trimmed texts, numbers, times and dates in the forms the two versions of the standard
// write, and the statuses of both versions. A value that cannot be read costs that value: a warning
// names the line of its element, the class and the runner.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/ImportedEvent.h"
#include "platform/XmlRecord.h"

namespace vesk {

// The most elements one competitor's record (a PersonResult, a TeamResult) may hold: a runner of
// the longest course the system takes, with every element the standard allows around its splits,
// stays far below it.
inline constexpr size_t kMaxResultRecordElements = 200000;

// Streams the result list at FileName, or the text FileData when that is not empty, to Reader,
// telling the progress of a file in percent. Throws FaultError with the parser's fault.
void StreamResultList(const std::string& FileName, const std::string& FileData,
                      XmlRecordReader& Reader, const ImportProgress& Progress);

// Where a reader stands, for the warnings it gives: the class and the runner being read.
struct ReadPlace {
  std::vector<ImportWarning>* Warnings = nullptr;
  std::string ClassName;
  std::string RunnerName;

  void Warn(long Line, std::string text) const;
};

// A ClassResult while it is read: the class, and the classes of its relay legs by leg number,
// each named "-<leg>" until the class's name is known.
struct ClassResultRead {
  ImportedClass Class;
  std::map<int32_t, ImportedClass> Legs;
  long Line = 0;
  size_t Number = 0;        // its place among the list's classes, from 1
  size_t FirstWarning = 0;  // the first of the event's warnings given while it was read

  // Starts the Number-th class of event, at Line.
  void Start(long Line, size_t Number, const ImportedEvent& Event);
  // Adds the class and its legs to Event. A class without a name is named by its place ("Class
  // 3"), and what was said about its runners is said of that name.
  void Finish(ImportedEvent& Event);
};

// The first child element with this local name; null when there is none.
const XmlElement* ChildElement(const XmlElement& parent, std::string_view name);
// Every child element with this local name, in document order.
std::vector<std::reference_wrapper<const XmlElement>> ChildElements(const XmlElement& parent,
                                                                    std::string_view name);
// The trimmed text of the element at the end of a path of child names; empty when it is missing.
std::string PathText(const XmlElement& parent, std::initializer_list<std::string_view> path);

// "Given Family" of a person's name element (either part may be missing).
std::string PersonNameOf(const XmlElement& name);

// A bib or card number: the whole number a text of digits gives, 0 for anything else (an empty
// text, "1-2A", a number beyond 32 bits).
int32_t NumberOrZero(std::string_view text);
// The whole number of digits at the start of the text, so that a position in an ordinal form such
// as "1st" reads as 1 and a length of "4650.0" as 4650; 0 when there is none.
int32_t LeadingWholeNumber(std::string_view text);
// "M" or "F" from a sex attribute; empty for anything else.
std::string SexOf(std::string_view text);

// Text without the blanks, tabs and line breaks XML puts around an element's value.
std::string_view Trimmed(std::string_view text);
// The time of day of an ISO 8601 date and time ("2011-07-30T10:00:00+01:00"), a time alone
// ("10:00:00.5Z"), in whole seconds; the time zone is ignored. nullopt when text is none.
std::optional<int32_t> ClockSecondsOf(std::string_view text);
// The date of "YYYY-MM-DD" as a time value; 0 when text is none.
TimeValue DateOf(std::string_view text);
// The duration of element in any of the forms of result lists, in whole seconds: seconds ("1438",
// "1438.5", "1438,5") or clock forms ("27:35", "00:27:35", "27:35,4"). nullopt for an empty text,
// and, with a warning that calls the value What ("split 7"), for a text that is none of these or a
// time of 24 hours or more.
std::optional<int32_t> DurationSecondsOf(const XmlElement& element, std::string_view What,
                                         const ReadPlace& Place);

// A competitor status of IOF XML 3.0 or 2.0.3 ("MisPunch", "SportWithdr", ...). A word neither
// version knows is read as NotCompeting (the time stays, without a rank), with a warning.
ImportedStatus StatusOf(const XmlElement& element, std::string_view text, const ReadPlace& Place);

}  // namespace vesk
