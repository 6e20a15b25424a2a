#include "import/IofXml3Reader.h"

#include <algorithm>
#include <map>

namespace vesk {
namespace {

// Which race's results are read: 0 takes every result (a list of one race).
struct RaceChoice {
  int32_t number = 0;
  TimeValue date = 0;  // the date of the race chosen, when the list gives one
};

RaceChoice ChooseRace(const XmlElement& event, int32_t wanted) {
  std::vector<std::pair<int32_t, const XmlElement*>> races;
  for (const XmlElement& race : ChildElements(event, "Race")) {
    races.emplace_back(LeadingWholeNumber(PathText(race, {"RaceNumber"})), &race);
  }
  if (races.empty()) return RaceChoice{wanted, 0};
  for (const auto& [number, race] : races) {
    if (wanted == 0 || number == wanted) {
      return RaceChoice{number, DateOf(PathText(*race, {"StartTime", "Date"}))};
    }
  }
  // The first few races and how many there are, however many the file lists.
  constexpr size_t kListed = 5;
  std::string known;
  for (size_t i = 0; i < races.size() && i < kListed; ++i) {
    known += (known.empty() ? "" : ", ") + std::to_string(races[i].first);
  }
  if (races.size() > kListed) known += " and " + std::to_string(races.size() - kListed) + " more";
  throw FaultError(event.Line(), "the event has no race " + std::to_string(wanted) +
                                     " (its races: " + known + ")");
}

// An element that may be given per race: it belongs to the race chosen when it names no race or
// names that one.
bool OfRace(const XmlElement& element, int32_t race) {
  std::string number;
  if (race == 0 || !element.Attribute("raceNumber", number)) return true;
  return LeadingWholeNumber(number) == race;
}

const XmlElement* ResultOfRace(const XmlElement& competitor, int32_t race) {
  for (const XmlElement& result : ChildElements(competitor, "Result")) {
    if (OfRace(result, race)) return &result;
  }
  return nullptr;
}

// The position on the runner's own race: the leg's position for a relay runner.
int32_t PositionIn(const XmlElement& result) {
  const XmlElement* plain = nullptr;
  for (const XmlElement& position : ChildElements(result, "Position")) {
    std::string type;
    if (!position.Attribute("type", type)) {
      if (!plain) plain = &position;
    } else if (type == "Leg") {
      return LeadingWholeNumber(position.Text());
    }
  }
  return plain ? LeadingWholeNumber(plain->Text()) : 0;
}

std::vector<ImportedSplit> SplitsOf(const XmlElement& result, const ReadPlace& place) {
  std::vector<ImportedSplit> splits;
  for (const XmlElement& split : ChildElements(result, "SplitTime")) {
    std::string status;
    split.Attribute("status", status);
    // Punches of controls that are not on the course carry nothing for the legs.
    if (status == "Additional") continue;
    ImportedSplit read{PathText(split, {"ControlCode"}), std::nullopt};
    if (status != "Missing") {
      if (const auto time = ChildElement(split, "Time")) {
        read.Seconds =
            DurationSecondsOf(*time, "split " + std::to_string(splits.size() + 1), place);
      }
    }
    splits.push_back(std::move(read));
  }
  // Every runner is held until the whole file is read: without the room the vector grew into.
  splits.shrink_to_fit();
  return splits;
}

void ReadPerson(const XmlElement& competitor, ImportedRunner& runner) {
  if (const auto person = ChildElement(competitor, "Person")) {
    if (const auto name = ChildElement(*person, "Name")) runner.Name = PersonNameOf(*name);
    std::string sex;
    if (person->Attribute("sex", sex)) runner.Sex = SexOf(sex);
  }
}

// The runner of a competitor (PersonResult, TeamMemberResult) from its Result element; the club
// is filled by the caller.
ImportedRunner RunnerOf(const XmlElement& competitor, const XmlElement& result, ReadPlace place) {
  ImportedRunner runner;
  runner.Line = competitor.Line();
  ReadPerson(competitor, runner);
  place.RunnerName = runner.Name;
  runner.StartNumber = NumberOrZero(PathText(result, {"BibNumber"}));
  runner.Ecard = NumberOrZero(PathText(result, {"ControlCard"}));
  runner.StartSeconds = ClockSecondsOf(PathText(result, {"StartTime"}));
  if (const auto time = ChildElement(result, "Time")) {
    runner.TimeSeconds = DurationSecondsOf(*time, "the time", place);
  }
  if (const auto status = ChildElement(result, "Status")) {
    runner.Status = StatusOf(*status, status->Text(), place);
  }
  runner.Position = PositionIn(result);
  runner.Splits = SplitsOf(result, place);
  return runner;
}

// The members of a team, each a runner of the leg class "-<leg>" of its class; the leg is the Leg
// of the member's result, else the member's place in the team (Leg is optional in the standard).
void ReadTeam(const XmlElement& team, int32_t race, const ReadPlace& place,
              std::map<int32_t, ImportedClass>& legs) {
  const std::string teamName = PathText(team, {"Name"});
  const int32_t teamBib = NumberOrZero(PathText(team, {"BibNumber"}));
  int32_t order = 0;
  for (const XmlElement& member : ChildElements(team, "TeamMemberResult")) {
    const XmlElement* result = ResultOfRace(member, race);
    if (!result) continue;
    ++order;
    const int32_t given = LeadingWholeNumber(PathText(*result, {"Leg"}));
    const int32_t leg = given > 0 ? given : order;
    // The leg class's name gets the class's in front once the class is read.
    ImportedClass& legClass = legs[leg];
    legClass.Name = "-" + std::to_string(leg);
    legClass.RelayLeg = true;
    ReadPlace memberPlace = place;
    memberPlace.ClassName = place.ClassName + legClass.Name;
    ImportedRunner runner = RunnerOf(member, *result, memberPlace);
    runner.Club = teamName;
    if (runner.StartNumber == 0) runner.StartNumber = teamBib;
    legClass.Runners.push_back(std::move(runner));
  }
}

// The list record by record: the event (the race chosen, its name and date), then each class's
// Class and Course before its competitors, in the order of the standard.
class ResultListReader final : public XmlRecordReader {
 public:
  ResultListReader(int32_t race, ImportedEvent& event)
      : XmlRecordReader(kMaxResultRecordElements), wanted_(race), race_{race, 0}, event_(event) {}

 private:
  void OnRoot(const XmlStartTag& root) override {
    if (root.LocalName() != "ResultList") {
      throw FaultError(root.Line(), "the document is a <" + std::string(root.LocalName()) +
                                        ">, not an IOF XML 3.0 <ResultList>");
    }
  }

  bool IsRecord(const XmlStartTag& tag, size_t depth) override {
    return depth > 2 || tag.LocalName() != "ClassResult";
  }

  void OnContainerStart(const XmlStartTag& tag, size_t) override {
    read_.Start(tag.Line(), ++classes_, event_);
    courseRead_ = false;
  }

  void OnRecord(const XmlElement& record, size_t depth) override {
    const std::string_view name = record.LocalName();
    if (depth == 2) {
      if (name == "Event") ReadEvent(record);
      return;
    }
    ReadPlace place{&event_.Warnings, read_.Class.Name, ""};
    if (name == "Class") {
      read_.Class.Name = PathText(record, {"Name"});
      if (read_.Class.Name.empty()) read_.Class.Name = PathText(record, {"ShortName"});
    } else if (name == "Course" && !courseRead_ && OfRace(record, race_.number)) {
      read_.Class.Length = LeadingWholeNumber(PathText(record, {"Length"}));
      read_.Class.Climb = LeadingWholeNumber(PathText(record, {"Climb"}));
      courseRead_ = true;
    } else if (name == "PersonResult") {
      const XmlElement* result = ResultOfRace(record, race_.number);
      if (result == nullptr) return;
      ImportedRunner runner = RunnerOf(record, *result, place);
      runner.Club = PathText(record, {"Organisation", "Name"});
      read_.Class.Runners.push_back(std::move(runner));
    } else if (name == "TeamResult") {
      ReadTeam(record, race_.number, place, read_.Legs);
    }
  }

  void OnContainerEnd(size_t) override { read_.Finish(event_); }

  void ReadEvent(const XmlElement& element) {
    race_ = ChooseRace(element, wanted_);
    event_.EventName = PathText(element, {"Name"});
    event_.EventDate = DateOf(PathText(element, {"StartTime", "Date"}));
    if (race_.date != 0) event_.EventDate = race_.date;
  }

  int32_t wanted_;
  RaceChoice race_;
  ImportedEvent& event_;
  ClassResultRead read_;
  bool courseRead_ = false;
  size_t classes_ = 0;
};

}  // namespace

ImportedEvent ReadIofXml3(const std::string& FileName, const std::string& FileData, int32_t Race,
                          const ImportProgress& Progress) {
  ImportedEvent event;
  ResultListReader reader(Race, event);
  StreamResultList(FileName, FileData, reader, Progress);
  return event;
}

}  // namespace vesk
