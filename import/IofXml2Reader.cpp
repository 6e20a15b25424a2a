#include "import/IofXml2Reader.h"

#include <algorithm>
#include <array>
#include <map>

namespace vesk {
namespace {

// The names a ClassResult may give its class, the one to take first.
enum ClassNameKind { kShortName, kClassShortName, kClassName, kId, kClassId, kNameKinds };
using ClassNames = std::array<std::string, kNameKinds>;

void ReadClassNames(const XmlElement& record, ClassNames& names) {
  const std::string_view name = record.LocalName();
  if (name == "ClassShortName") names[kShortName] = PathText(record, {});
  if (name == "ClassId") names[kId] = PathText(record, {});
  if (name == "Class") {
    names[kClassShortName] = PathText(record, {"ClassShortName"});
    names[kClassName] = PathText(record, {"Name"});
    names[kClassId] = PathText(record, {"ClassId"});
  }
}

std::string FirstName(const ClassNames& names) {
  for (const std::string& name : names) {
    if (!name.empty()) return name;
  }
  return std::string();
}

// The Result element of the race chosen: a competitor of several days holds one RaceResult a day.
const XmlElement* ResultOfRace(const XmlElement& personResult, int32_t race) {
  const auto days = ChildElements(personResult, "RaceResult");
  if (days.empty()) return race <= 1 ? ChildElement(personResult, "Result") : nullptr;
  const size_t day = race <= 1 ? 0 : static_cast<size_t>(race - 1);
  if (day >= days.size()) return nullptr;
  return ChildElement(days[day], "Result");
}

std::optional<int32_t> TimeOf(const XmlElement& parent, std::string_view what,
                              const ReadPlace& place) {
  const auto time = ChildElement(parent, "Time");
  if (!time) return std::nullopt;
  return DurationSecondsOf(*time, what, place);
}

// A runner from the element that holds the person (PersonResult, TeamMemberResult) and the one
// that holds the result (its Result, or the same TeamMemberResult).
ImportedRunner RunnerOf(const XmlElement& competitor, const XmlElement& result, ReadPlace place) {
  ImportedRunner runner;
  runner.Line = competitor.Line();
  if (const auto person = ChildElement(competitor, "Person")) {
    if (const auto name = ChildElement(*person, "PersonName")) runner.Name = PersonNameOf(*name);
    std::string sex;
    if (person->Attribute("sex", sex)) runner.Sex = SexOf(sex);
  }
  place.RunnerName = runner.Name;
  runner.Club = PathText(competitor, {"Club", "Name"});
  if (runner.Club.empty()) runner.Club = PathText(competitor, {"Club", "ShortName"});
  std::string bib = PathText(result, {"BibNumber"});
  if (bib.empty()) bib = PathText(competitor, {"BibNumber"});
  runner.StartNumber = NumberOrZero(bib);
  std::string card = PathText(result, {"CCardId"});
  if (card.empty()) card = PathText(result, {"CCard", "CCardId"});
  runner.Ecard = NumberOrZero(card);
  runner.StartSeconds = ClockSecondsOf(PathText(result, {"StartTime", "Clock"}));
  runner.TimeSeconds = TimeOf(result, "the time", place);
  if (const auto status = ChildElement(result, "CompetitorStatus")) {
    std::string value;
    status->Attribute("value", value);
    runner.Status = StatusOf(*status, value, place);
  }
  runner.Position = LeadingWholeNumber(PathText(result, {"ResultPosition"}));
  int split = 0;
  for (const XmlElement& element : ChildElements(result, "SplitTime")) {
    const std::string what = "split " + std::to_string(++split);
    runner.Splits.push_back({PathText(element, {"ControlCode"}), TimeOf(element, what, place)});
  }
  runner.Splits.shrink_to_fit();  // held until the whole file is read
  return runner;
}

// The members of a team, each a runner of the leg class "<class>-<leg>"; the leg is the member's
// Leg element, else its place among the team's members.
void ReadTeam(const XmlElement& team, const ReadPlace& place,
              std::map<int32_t, ImportedClass>& legs) {
  const std::string teamName = PathText(team, {"TeamName"});
  const int32_t teamBib = NumberOrZero(PathText(team, {"BibNumber"}));
  int32_t order = 0;
  for (const XmlElement& member : ChildElements(team, "TeamMemberResult")) {
    ++order;
    const int32_t leg = LeadingWholeNumber(PathText(member, {"Leg"}));
    // The leg class's name gets the class's in front once the class is read.
    ImportedClass& legClass = legs[leg > 0 ? leg : order];
    legClass.Name = "-" + std::to_string(leg > 0 ? leg : order);
    legClass.RelayLeg = true;
    ReadPlace memberPlace = place;
    memberPlace.ClassName = place.ClassName + legClass.Name;
    ImportedRunner runner = RunnerOf(member, member, memberPlace);
    runner.Club = teamName;
    if (runner.StartNumber == 0) runner.StartNumber = teamBib;
    if (legClass.Length == 0)
      legClass.Length = LeadingWholeNumber(PathText(member, {"CourseLength"}));
    legClass.Runners.push_back(std::move(runner));
  }
}

// The list record by record: the event, then each class's names before its competitors, in the
// order of the standard.
class ResultListReader final : public XmlRecordReader {
 public:
  ResultListReader(int32_t race, ImportedEvent& event)
      : XmlRecordReader(kMaxResultRecordElements), race_(race), event_(event) {}

  // The number of races of the list: the most RaceResult elements of one competitor, at least
  // one.
  size_t Races() const { return races_; }
  long RootLine() const { return rootLine_; }

 private:
  void OnRoot(const XmlStartTag& root) override {
    rootLine_ = root.Line();
    if (root.LocalName() != "ResultList") {
      throw FaultError(root.Line(), "the document is a <" + std::string(root.LocalName()) +
                                        ">, not an IOF XML 2.0.3 <ResultList>");
    }
  }

  bool IsRecord(const XmlStartTag& tag, size_t depth) override {
    return depth > 2 || tag.LocalName() != "ClassResult";
  }

  void OnContainerStart(const XmlStartTag& tag, size_t) override {
    read_.Start(tag.Line(), ++classes_, event_);
    names_ = ClassNames();
  }

  void OnRecord(const XmlElement& record, size_t depth) override {
    const std::string_view name = record.LocalName();
    if (depth == 2) {
      if (name == "Event") {
        event_.EventName = PathText(record, {"Name"});
        event_.EventDate = DateOf(PathText(record, {"StartDate", "Date"}));
      }
      return;
    }
    if (name != "PersonResult" && name != "TeamResult") {
      ReadClassNames(record, names_);
      return;
    }
    // The elements that name the class come before its competitors.
    if (read_.Class.Name.empty()) read_.Class.Name = FirstName(names_);
    const ReadPlace place{&event_.Warnings, read_.Class.Name, ""};
    if (name == "PersonResult") {
      races_ = std::max(races_, ChildElements(record, "RaceResult").size());
      const XmlElement* result = ResultOfRace(record, race_);
      if (result == nullptr) return;
      if (read_.Class.Length == 0) {
        read_.Class.Length = LeadingWholeNumber(PathText(*result, {"CourseLength"}));
      }
      read_.Class.Runners.push_back(RunnerOf(record, *result, place));
    } else {
      ReadTeam(record, place, read_.Legs);
    }
  }

  void OnContainerEnd(size_t) override {
    if (read_.Class.Name.empty()) read_.Class.Name = FirstName(names_);
    read_.Finish(event_);
  }

  int32_t race_;
  ImportedEvent& event_;
  ClassResultRead read_;
  ClassNames names_;
  long rootLine_ = 0;
  size_t classes_ = 0;
  size_t races_ = 1;
};

}  // namespace

ImportedEvent ReadIofXml2(const std::string& FileName, const std::string& FileData, int32_t Race,
                          const ImportProgress& Progress) {
  ImportedEvent event;
  ResultListReader reader(Race, event);
  StreamResultList(FileName, FileData, reader, Progress);
  if (const size_t races = reader.Races(); Race > 0 && static_cast<size_t>(Race) > races) {
    throw FaultError(reader.RootLine(),
                     "the list has no race " + std::to_string(Race) +
                         (races == 1 ? " (it holds one race)"
                                     : " (its races: 1 to " + std::to_string(races) + ")"));
  }
  return event;
}

}  // namespace vesk
