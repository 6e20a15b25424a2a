#include "import/IofXml2Reader.h"

namespace vesk {
namespace {

std::string ClassNameOf(const XmlNode& classResult) {
  for (const auto& path : {std::initializer_list<std::string_view>{"ClassShortName"},
                           std::initializer_list<std::string_view>{"Class", "ClassShortName"},
                           std::initializer_list<std::string_view>{"Class", "Name"}}) {
    std::string name = PathText(classResult, path);
    if (!name.empty()) return name;
  }
  throw ImportError(LineOf(classResult) + "a class without a name");
}

// The Result element of the race chosen: a competitor of several days holds one RaceResult a day.
std::optional<XmlNode> ResultOfRace(const XmlNode& personResult, int32_t race) {
  const std::vector<XmlNode> days = ChildElements(personResult, "RaceResult");
  if (days.empty()) return race <= 1 ? ChildElement(personResult, "Result") : std::nullopt;
  const size_t day = race <= 1 ? 0 : static_cast<size_t>(race - 1);
  if (day >= days.size()) return std::nullopt;
  return ChildElement(days[day], "Result");
}

std::optional<double> TimeOf(const XmlNode& parent) {
  const auto time = ChildElement(parent, "Time");
  if (!time) return std::nullopt;
  return DurationSecondsOf(*time, time->Text());
}

ImportedRunner RunnerOf(const XmlNode& personResult, const XmlNode& result) {
  ImportedRunner runner;
  if (const auto person = ChildElement(personResult, "Person")) {
    if (const auto name = ChildElement(*person, "PersonName")) runner.Name = PersonNameOf(*name);
    std::string sex;
    if (person->Attribute("sex", sex)) runner.Sex = SexOf(sex);
  }
  runner.Club = PathText(personResult, {"Club", "Name"});
  if (runner.Club.empty()) runner.Club = PathText(personResult, {"Club", "ShortName"});
  std::string bib = PathText(result, {"BibNumber"});
  if (bib.empty()) bib = PathText(personResult, {"BibNumber"});
  runner.StartNumber = NumberOrZero(bib);
  runner.Ecard = NumberOrZero(PathText(result, {"CCardId"}));
  runner.StartSeconds = ClockSecondsOf(PathText(result, {"StartTime", "Clock"}));
  runner.TimeSeconds = TimeOf(result);
  if (const auto status = ChildElement(result, "CompetitorStatus")) {
    std::string value;
    status->Attribute("value", value);
    runner.Status = StatusOf(*status, value);
  }
  runner.Position = LeadingWholeNumber(PathText(result, {"ResultPosition"}));
  for (const XmlNode& split : ChildElements(result, "SplitTime")) {
    runner.Splits.push_back({PathText(split, {"ControlCode"}), TimeOf(split)});
  }
  return runner;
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
  for (size_t i = 0; i < classes.size(); ++i) {
    ImportedClass read;
    read.Name = ClassNameOf(classes[i]);
    for (const XmlNode& personResult : ChildElements(classes[i], "PersonResult")) {
      const std::optional<XmlNode> result = ResultOfRace(personResult, Race);
      if (!result) continue;
      if (read.Length == 0) read.Length = LeadingWholeNumber(PathText(*result, {"CourseLength"}));
      read.Runners.push_back(RunnerOf(personResult, *result));
    }
    event.Classes.push_back(std::move(read));
    if (Progress) Progress(static_cast<int32_t>((i + 1) * 100 / classes.size()));
  }
  return event;
}

}  // namespace vesk
