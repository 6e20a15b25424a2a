/*
 * Turns the text of parsed XML elements into typed values for the result list readers, and
 * collects a class while its records stream in. The readers hand a file or a text to the stream,
 * then take child elements by name and pass their text to the converters. Most converters give 0,
 * an empty string or nullopt for text they cannot read; durations and statuses also leave a
 * warning through ReadPlace. A class is read between Start and Finish, which share the event's
 * warning list.
 */
#include "import/IofXmlElements.h"

#include <charconv>
#include <cmath>

#include "import/DurationText.h"
#include "time/OleDate.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string_view();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

namespace {

// Parsing stops at the first character that is no digit and ignores the rest, so "12x" gives 12. A
// leading minus is accepted, a leading blank is not, and a number beyond 32 bits gives nullopt.
// Callers that need stricter input check it first.
std::optional<int32_t> Digits(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

}  // namespace

void StreamResultList(const std::string& FileName, const std::string& FileData,
                      XmlRecordReader& Reader, const ImportProgress& Progress) {
  Fault error;
  const bool read = FileData.empty() ? StreamXmlFile(FileName, Reader, error, Progress)
                                     : StreamXmlText(FileData, Reader, error, Progress);
  if (!read) throw FaultError(error);
}

// Without a warning list the message is dropped.
void ReadPlace::Warn(long Line, std::string text) const {
  if (Warnings) Warnings->push_back({Line, ClassName, RunnerName, std::move(text)});
}

void ClassResultRead::Start(long AtLine, size_t AtNumber, const ImportedEvent& Event) {
  Class = ImportedClass();
  Legs.clear();
  Line = AtLine;
  Number = AtNumber;
  // Marks where this class's warnings begin, so Start must run before the first of them is added.
  FirstWarning = Event.Warnings.size();
}

void ClassResultRead::Finish(ImportedEvent& Event) {
  if (Class.Name.empty()) {
    Class.Name = "Class " + std::to_string(Number);
    // Warnings given before the name was known get it put in front: a ClassName of "-2" becomes
    // "Class 3-2". The warning about the missing name is added after this loop, so it is not
    // prefixed a second time.
    for (size_t i = FirstWarning; i < Event.Warnings.size(); ++i) {
      Event.Warnings[i].ClassName.insert(0, Class.Name);
    }
    ReadPlace{&Event.Warnings, Class.Name, ""}.Warn(
        Line, "a class without a name: named \"" + Class.Name + "\"");
  }
  // A class whose runners are all in its legs is not added itself; one without legs is added even
  // when it has no runners.
  if (Legs.empty() || !Class.Runners.empty()) Event.Classes.push_back(std::move(Class));
  for (auto& [leg, legClass] : Legs) {
    legClass.Name.insert(0, Class.Name);
    Event.Classes.push_back(std::move(legClass));
  }
  Legs.clear();
}

const XmlElement* ChildElement(const XmlElement& parent, std::string_view name) {
  for (const XmlElement& child : parent.Children()) {
    if (child.LocalName() == name) return &child;
  }
  return nullptr;
}

// The references point into parent's children, so parent must outlive them.
std::vector<std::reference_wrapper<const XmlElement>> ChildElements(const XmlElement& parent,
                                                                    std::string_view name) {
  std::vector<std::reference_wrapper<const XmlElement>> out;
  for (const XmlElement& child : parent.Children()) {
    if (child.LocalName() == name) out.push_back(child);
  }
  return out;
}

std::string PathText(const XmlElement& parent, std::initializer_list<std::string_view> path) {
  const XmlElement* element = &parent;
  // Each step takes the first child of that name and never goes back to try a later sibling. An
  // empty path gives parent's own text.
  for (std::string_view name : path) {
    element = ChildElement(*element, name);
    if (element == nullptr) return std::string();
  }
  return std::string(Trimmed(element->Text()));
}

std::string PersonNameOf(const XmlElement& name) {
  const std::string given = PathText(name, {"Given"});
  const std::string family = PathText(name, {"Family"});
  if (given.empty()) return family;
  if (family.empty()) return given;
  return given + " " + family;
}

int32_t NumberOrZero(std::string_view text) {
  text = Trimmed(text);
  // Checking the whole text first keeps Digits from accepting a sign or the front part of "12-3".
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return Digits(text).value_or(0);
}

int32_t LeadingWholeNumber(std::string_view text) {
  text = Trimmed(text);
  // Cutting at the first other character also rejects a sign: "-5" leaves an empty text and gives
  // 0.
  const auto end = text.find_first_not_of("0123456789");
  return Digits(text.substr(0, end)).value_or(0);
}

std::string SexOf(std::string_view text) {
  text = Trimmed(text);
  if (text == "M" || text == "m") return "M";
  if (text == "F" || text == "f") return "F";
  return std::string();
}

std::optional<int32_t> ClockSecondsOf(std::string_view text) { return ReadClockSeconds(text); }

TimeValue DateOf(std::string_view text) {
  text = Trimmed(text);
  // The length test comes first because it makes indexes 4 and 7 valid. Text after the tenth
  // character is ignored, so "2011-07-30T10:00" still gives its date.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return 0;
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return 0;
  const std::optional<double> serial = DateSerial(*year, *month, *day);
  return serial ? EncodeContinuousDays(*serial) : 0;
}

std::optional<int32_t> DurationSecondsOf(const XmlElement& element, std::string_view What,
                                         const ReadPlace& Place) {
  const std::string& text = element.Text();
  const DurationText read = ReadDurationText(text, true);
  // An empty element is an absent time, so it returns before the warning below.
  if (read.kind == DurationText::Kind::Empty) return std::nullopt;
  if (read.kind == DurationText::Kind::Seconds) return read.Seconds;
  Place.Warn(element.Line(), std::string(What) + " " + DurationFault(read, text) + ": no data");
  return std::nullopt;
}

ImportedStatus StatusOf(const XmlElement& element, std::string_view text, const ReadPlace& Place) {
  struct Word {
    std::string_view text;
    ImportedStatus status;
  };
  static constexpr Word kWords[] = {
      {"OK", ImportedStatus::OK},
      {"Finished", ImportedStatus::OK},
      {"MissingPunch", ImportedStatus::MissingPunch},
      {"MisPunch", ImportedStatus::MissingPunch},
      {"DidNotFinish", ImportedStatus::DidNotFinish},
      {"SportingWithdrawal", ImportedStatus::DidNotFinish},
      {"SportWithdr", ImportedStatus::DidNotFinish},
      {"DidNotStart", ImportedStatus::DidNotStart},
      {"DidNotEnter", ImportedStatus::DidNotStart},
      {"Inactive", ImportedStatus::DidNotStart},
      {"Active", ImportedStatus::DidNotStart},
      {"Cancelled", ImportedStatus::DidNotStart},
      {"Moved", ImportedStatus::DidNotStart},
      {"MovedUp", ImportedStatus::DidNotStart},
      {"Disqualified", ImportedStatus::Disqualified},
      {"OverTime", ImportedStatus::OverTime},
      {"NotCompeting", ImportedStatus::NotCompeting},
  };
  text = Trimmed(text);
  // The comparison is exact and case matters: "ok" or an empty text matches no word and ends in
  // the warning below.
  for (const Word& word : kWords) {
    if (word.text == text) return word.status;
  }
  // The quoted word is cut to 40 characters to keep the warning short.
  Place.Warn(element.Line(), "unknown competitor status \"" + std::string(text.substr(0, 40)) +
                                 "\": the time without a rank");
  return ImportedStatus::NotCompeting;
}

}  // namespace vesk
