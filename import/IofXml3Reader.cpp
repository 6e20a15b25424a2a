#include "import/IofXml3Reader.h"

#include <algorithm>
#include <map>

namespace vesk {
namespace {

// Which race's results are read: 0 takes every result (a list of one race).
struct RaceChoice {
  int32_t number = 0;
  std::optional<XmlNode> race;  // the Event/Race element of the race, when the list has one
};

RaceChoice ChooseRace(const XmlNode& event, int32_t wanted) {
  std::vector<std::pair<int32_t, XmlNode>> races;
  for (const XmlNode& race : ChildElements(event, "Race")) {
    races.emplace_back(LeadingWholeNumber(PathText(race, {"RaceNumber"})), race);
  }
  if (races.empty()) return RaceChoice{wanted, std::nullopt};
  if (wanted == 0) return RaceChoice{races.front().first, races.front().second};
  for (const auto& [number, race] : races) {
    if (number == wanted) return RaceChoice{number, race};
  }
  // The first few races and how many there are, however many the file lists.
  constexpr size_t kListed = 5;
  std::string known;
  for (size_t i = 0; i < races.size() && i < kListed; ++i) {
    known += (known.empty() ? "" : ", ") + std::to_string(races[i].first);
  }
  if (races.size() > kListed) known += " and " + std::to_string(races.size() - kListed) + " more";
  throw ImportError(LineOf(event) + "the event has no race " + std::to_string(wanted) +
                    " (its races: " + known + ")");
}

// An element that may be given per race: it belongs to the race chosen when it names no race or
// names that one.
bool OfRace(const XmlNode& element, int32_t race) {
  std::string number;
  if (race == 0 || !element.Attribute("raceNumber", number)) return true;
  return LeadingWholeNumber(number) == race;
}

std::optional<XmlNode> ResultOfRace(const XmlNode& competitor, int32_t race) {
  for (const XmlNode& result : ChildElements(competitor, "Result")) {
    if (OfRace(result, race)) return result;
  }
  return std::nullopt;
}

// The position on the runner's own race: the leg's position for a relay runner.
int32_t PositionIn(const XmlNode& result) {
  std::optional<XmlNode> plain;
  for (const XmlNode& position : ChildElements(result, "Position")) {
    std::string type;
    if (!position.Attribute("type", type)) {
      if (!plain) plain = position;
    } else if (type == "Leg") {
      return LeadingWholeNumber(position.Text());
    }
  }
  return plain ? LeadingWholeNumber(plain->Text()) : 0;
}

std::vector<ImportedSplit> SplitsOf(const XmlNode& result, const ReadPlace& place) {
  std::vector<ImportedSplit> splits;
  for (const XmlNode& split : ChildElements(result, "SplitTime")) {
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
  return splits;
}

void ReadPerson(const XmlNode& competitor, ImportedRunner& runner) {
  if (const auto person = ChildElement(competitor, "Person")) {
    if (const auto name = ChildElement(*person, "Name")) runner.Name = PersonNameOf(*name);
    std::string sex;
    if (person->Attribute("sex", sex)) runner.Sex = SexOf(sex);
  }
}

// The runner of a competitor (PersonResult, TeamMemberResult) from its Result element; the club
// is filled by the caller.
ImportedRunner RunnerOf(const XmlNode& competitor, const XmlNode& result, ReadPlace place) {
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

// The members of a team, each a runner of the leg class "<class>-<leg>"; the leg is the Leg of
// the member's result, else the member's place in the team (Leg is optional in the standard).
void ReadTeam(const XmlNode& team, int32_t race, const ReadPlace& place,
              std::map<int32_t, ImportedClass>& legs) {
  const std::string teamName = PathText(team, {"Name"});
  const int32_t teamBib = NumberOrZero(PathText(team, {"BibNumber"}));
  int32_t order = 0;
  for (const XmlNode& member : ChildElements(team, "TeamMemberResult")) {
    const std::optional<XmlNode> result = ResultOfRace(member, race);
    if (!result) continue;
    ++order;
    const int32_t given = LeadingWholeNumber(PathText(*result, {"Leg"}));
    const int32_t leg = given > 0 ? given : order;
    ImportedClass& legClass = legs[leg];
    legClass.Name = place.ClassName + "-" + std::to_string(leg);
    legClass.RelayLeg = true;
    ReadPlace memberPlace = place;
    memberPlace.ClassName = legClass.Name;
    ImportedRunner runner = RunnerOf(member, *result, memberPlace);
    runner.Club = teamName;
    if (runner.StartNumber == 0) runner.StartNumber = teamBib;
    legClass.Runners.push_back(std::move(runner));
  }
}

void ReadClassResult(const XmlNode& classResult, int32_t race, size_t number,
                     ImportedEvent& event) {
  ImportedClass read;
  read.Name = PathText(classResult, {"Class", "Name"});
  if (read.Name.empty()) read.Name = PathText(classResult, {"Class", "ShortName"});
  ReadPlace place{&event.Warnings, read.Name, ""};
  if (read.Name.empty()) {
    read.Name = place.ClassName = "Class " + std::to_string(number);
    place.Warn(classResult, "a class without a name: named \"" + read.Name + "\"");
  }
  for (const XmlNode& course : ChildElements(classResult, "Course")) {
    if (!OfRace(course, race)) continue;
    read.Length = LeadingWholeNumber(PathText(course, {"Length"}));
    read.Climb = LeadingWholeNumber(PathText(course, {"Climb"}));
    break;
  }
  std::map<int32_t, ImportedClass> legs;
  for (const XmlNode& child : classResult.Children()) {
    if (!child.IsElement()) continue;
    if (child.LocalName() == "PersonResult") {
      const std::optional<XmlNode> result = ResultOfRace(child, race);
      if (!result) continue;
      ImportedRunner runner = RunnerOf(child, *result, place);
      runner.Club = PathText(child, {"Organisation", "Name"});
      read.Runners.push_back(std::move(runner));
    } else if (child.LocalName() == "TeamResult") {
      ReadTeam(child, race, place, legs);
    }
  }
  if (legs.empty() || !read.Runners.empty()) event.Classes.push_back(std::move(read));
  for (auto& [leg, legClass] : legs) event.Classes.push_back(std::move(legClass));
}

}  // namespace

ImportedEvent ReadIofXml3(const XmlNode& root, int32_t Race, const ImportProgress& Progress) {
  if (root.LocalName() != "ResultList") {
    throw ImportError(LineOf(root) + "the document is a <" + std::string(root.LocalName()) +
                      ">, not an IOF XML 3.0 <ResultList>");
  }
  ImportedEvent event;
  RaceChoice race;
  if (const auto element = ChildElement(root, "Event")) {
    race = ChooseRace(*element, Race);
    event.EventName = PathText(*element, {"Name"});
    event.EventDate = DateOf(PathText(*element, {"StartTime", "Date"}));
    if (race.race) {
      const TimeValue raceDate = DateOf(PathText(*race.race, {"StartTime", "Date"}));
      if (raceDate != 0) event.EventDate = raceDate;
    }
  } else if (Race != 0) {
    race.number = Race;
  }
  const std::vector<XmlNode> classes = ChildElements(root, "ClassResult");
  for (size_t i = 0; i < classes.size(); ++i) {
    ReadClassResult(classes[i], race.number, i + 1, event);
    if (Progress) Progress(static_cast<int32_t>((i + 1) * 100 / classes.size()));
  }
  return event;
}

}  // namespace vesk
