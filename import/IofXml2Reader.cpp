#include "import/IofXml2Reader.h"

#include <algorithm>
#include <map>

namespace vesk {
namespace {

std::string ClassNameOf(const XmlNode& classResult) {
  for (const auto& path : {std::initializer_list<std::string_view>{"ClassShortName"},
                           std::initializer_list<std::string_view>{"Class", "ClassShortName"},
                           std::initializer_list<std::string_view>{"Class", "Name"},
                           std::initializer_list<std::string_view>{"ClassId"},
                           std::initializer_list<std::string_view>{"Class", "ClassId"}}) {
    std::string name = PathText(classResult, path);
    if (!name.empty()) return name;
  }
  return std::string();
}

// The Result element of the race chosen: a competitor of several days holds one RaceResult a day.
std::optional<XmlNode> ResultOfRace(const XmlNode& personResult, int32_t race) {
  const std::vector<XmlNode> days = ChildElements(personResult, "RaceResult");
  if (days.empty()) return race <= 1 ? ChildElement(personResult, "Result") : std::nullopt;
  const size_t day = race <= 1 ? 0 : static_cast<size_t>(race - 1);
  if (day >= days.size()) return std::nullopt;
  return ChildElement(days[day], "Result");
}

// The number of races of the list: the most RaceResult elements of one competitor, at least one.
int32_t RaceCount(const std::vector<XmlNode>& classes) {
  size_t races = 1;
  for (const XmlNode& classResult : classes) {
    for (const XmlNode& personResult : ChildElements(classResult, "PersonResult")) {
      races = std::max(races, ChildElements(personResult, "RaceResult").size());
    }
  }
  return static_cast<int32_t>(std::min<size_t>(races, INT32_MAX));
}

std::optional<int32_t> TimeOf(const XmlNode& parent, std::string_view what,
                              const ReadPlace& place) {
  const auto time = ChildElement(parent, "Time");
  if (!time) return std::nullopt;
  return DurationSecondsOf(*time, what, place);
}

// A runner from the element that holds the person (PersonResult, TeamMemberResult) and the one
// that holds the result (its Result, or the same TeamMemberResult).
ImportedRunner RunnerOf(const XmlNode& competitor, const XmlNode& result, ReadPlace place) {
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
  for (const XmlNode& element : ChildElements(result, "SplitTime")) {
    const std::string what = "split " + std::to_string(++split);
    runner.Splits.push_back({PathText(element, {"ControlCode"}), TimeOf(element, what, place)});
  }
  return runner;
}

// The members of a team, each a runner of the leg class "<class>-<leg>"; the leg is the member's
// Leg element, else its place among the team's members.
void ReadTeam(const XmlNode& team, const ReadPlace& place, std::map<int32_t, ImportedClass>& legs) {
  const std::string teamName = PathText(team, {"TeamName"});
  const int32_t teamBib = NumberOrZero(PathText(team, {"BibNumber"}));
  int32_t order = 0;
  for (const XmlNode& member : ChildElements(team, "TeamMemberResult")) {
    ++order;
    const int32_t leg = LeadingWholeNumber(PathText(member, {"Leg"}));
    ImportedClass& legClass = legs[leg > 0 ? leg : order];
    legClass.Name = place.ClassName + "-" + std::to_string(leg > 0 ? leg : order);
    legClass.RelayLeg = true;
    ReadPlace memberPlace = place;
    memberPlace.ClassName = legClass.Name;
    ImportedRunner runner = RunnerOf(member, member, memberPlace);
    runner.Club = teamName;
    if (runner.StartNumber == 0) runner.StartNumber = teamBib;
    if (legClass.Length == 0)
      legClass.Length = LeadingWholeNumber(PathText(member, {"CourseLength"}));
    legClass.Runners.push_back(std::move(runner));
  }
}

}  // namespace

ImportedEvent ReadIofXml2(const XmlNode& root, int32_t Race, const ImportProgress& Progress) {
  if (root.LocalName() != "ResultList") {
    throw ImportError(LineOf(root) + "the document is a <" + std::string(root.LocalName()) +
                      ">, not an IOF XML 2.0.3 <ResultList>");
  }
  ImportedEvent event;
  if (const auto element = ChildElement(root, "Event")) {
    event.EventName = PathText(*element, {"Name"});
    event.EventDate = DateOf(PathText(*element, {"StartDate", "Date"}));
  }
  const std::vector<XmlNode> classes = ChildElements(root, "ClassResult");
  if (const int32_t races = RaceCount(classes); Race > races) {
    throw ImportError(
        LineOf(root) + "the list has no race " + std::to_string(Race) +
        (races == 1 ? " (it holds one race)" : " (its races: 1 to " + std::to_string(races) + ")"));
  }
  for (size_t i = 0; i < classes.size(); ++i) {
    ReadPlace place{&event.Warnings, ClassNameOf(classes[i]), ""};
    if (place.ClassName.empty()) {
      place.ClassName = "Class " + std::to_string(i + 1);
      place.Warn(classes[i], "a class without a name: named \"" + place.ClassName + "\"");
    }
    ImportedClass read;
    read.Name = place.ClassName;
    std::map<int32_t, ImportedClass> legs;
    for (const XmlNode& child : classes[i].Children()) {
      if (!child.IsElement()) continue;
      if (child.LocalName() == "PersonResult") {
        const std::optional<XmlNode> result = ResultOfRace(child, Race);
        if (!result) continue;
        if (read.Length == 0) read.Length = LeadingWholeNumber(PathText(*result, {"CourseLength"}));
        read.Runners.push_back(RunnerOf(child, *result, place));
      } else if (child.LocalName() == "TeamResult") {
        ReadTeam(child, place, legs);
      }
    }
    if (legs.empty() || !read.Runners.empty()) event.Classes.push_back(std::move(read));
    for (auto& [leg, legClass] : legs) event.Classes.push_back(std::move(legClass));
    if (Progress) Progress(static_cast<int32_t>((i + 1) * 100 / classes.size()));
  }
  return event;
}

}  // namespace vesk
