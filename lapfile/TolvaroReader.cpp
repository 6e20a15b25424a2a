// Reading a lap data file (.tvx) into the system root.
//
// Everything is read from attributes; element and attribute names are compared exactly by their
// local name. A node that is no element where an element must stand (a comment inside <classes>,
// say), a number beyond 32 bits or a record that refuses a value ends the load; what was read
// before stays.
#include "lapfile/TolvaroReader.h"

#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/TextHelpers.h"
#include "lapfile/DateTimeText.h"
#include "objectmodel/clsVeskClassDataImpl.h"
#include "objectmodel/clsVeskCourseDataImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

// A failure while the tree is read; its text becomes the reason in the error comment.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Where(const XmlNode& node) { return "line " + std::to_string(node.Line()) + ": "; }

// Children of an element that must all be elements.
std::vector<XmlNode> ElementChildren(const XmlNode& parent) {
  std::vector<XmlNode> children = parent.Children();
  for (const XmlNode& child : children) {
    if (!child.IsElement()) {
      throw ReadError(Where(child) + "a " + child.KindName() + " inside <" +
                      std::string(parent.LocalName()) + "> where only elements may stand");
    }
  }
  return children;
}

int32_t WholeNumber(const XmlNode& element, std::string_view name, std::string_view text) {
  try {
    return RoundToInt32(LeadingNumber(text));
  } catch (const VeskError&) {
    throw ReadError(Where(element) + "the number " + std::string(name) + "=\"" +
                    std::string(text.substr(0, 40)) + "\" is out of range");
  }
}

// The lap time of a leg: clock text, the disqualification and skip marks, or no data.
TimeValue LapTimeOf(std::string_view text) {
  if (IsClockText(text)) return ParseSignedTimeText(text, false, false, 0);
  if (text == "X" || text == "\u00D7") return VESK_TIME_DISQ;
  if (text == "+" || text == "\u2193" || text == "\u2192") return VESK_TIME_SKIP;
  return VESK_TIME_NODATA;
}

std::shared_ptr<clsVeskRunnerData> ReadRunner(const XmlNode& element) {
  auto runner = std::make_shared<clsVeskRunnerData>();
  for (const auto& [name, raw] : element.Attributes()) {
    const std::string value = TrimSpaces(raw);
    if (name == "name")
      runner->RunnerName = value;
    else if (name == "id")
      runner->StartNumber = WholeNumber(element, name, value);
    else if (name == "ecard")
      runner->Ecard = WholeNumber(element, name, value);
    else if (name == "seed")
      runner->Seed = value;
    else if (name == "club")
      runner->ClubName = value;
    else if (name == "start") {
      if (IsClockText(value)) runner->StartTime = ParseSignedTimeText(value, false, false, 0);
    } else if (name == "result")
      runner->SetResult(value);
    else if (name == "rank")
      runner->Rank = value;
    else if (name == "sex")
      runner->Sex = value;
    else if (name == "rankfix")
      runner->RankFix = value;
    else if (name == "age")
      runner->Age = value;
  }
  for (const XmlNode& leg : element.Children()) {
    if (!leg.IsElement() || leg.LocalName() != "leg") continue;
    std::string index, lapTime;
    // A leg without its number or its time carries nothing that could be placed.
    if (!leg.Attribute("index", index) || !leg.Attribute("laptime", lapTime)) continue;
    try {
      runner->SetLapTime(WholeNumber(leg, "index", index), LapTimeOf(lapTime));
    } catch (const VeskError& e) {
      throw ReadError(Where(leg) + "leg " + index + ": " + e.what());
    }
  }
  return runner;
}

void ReadClass(clsVeskSystemImpl& system, const XmlNode& element, int32_t LoadMode);
void ReadCourse(clsVeskSystemImpl& system, const XmlNode& element);

void ReadDocument(clsVeskSystemImpl& system, const XmlNode& root, int32_t LoadMode,
                  const std::function<void(int32_t)>& Progress) {
  std::string fileDate;
  if (root.Attribute("filedate", fileDate)) {
    fileDate = TrimSpaces(fileDate);
    if (IsClockText(fileDate)) system.fileDate_ = ParseDateTimeText(fileDate, 0);
  }
  for (const XmlNode& child : root.Children()) {
    if (!child.IsElement()) continue;
    const std::string_view name = child.LocalName();
    if (name == "event" && LoadMode == VESK_LOADMODE_NORMAL) {
      clsVeskEventData& event = *system.EventData();
      for (const auto& [attribute, raw] : child.Attributes()) {
        const std::string value = TrimSpaces(raw);
        if (attribute == "name")
          event.EventName = value;
        else if (attribute == "date")
          event.EventDate = ParseDateTimeText(value, 0);
        else if (attribute == "terrain")
          event.Terrain = value;
        else if (attribute == "memo")
          event.Memo = value;
        else if (attribute == "homepage")
          event.OfficialSite = value;
        else if (attribute == "filename")
          event.FileName = MakeFileNameKey(value);
      }
    } else if (name == "meta" && LoadMode == VESK_LOADMODE_NORMAL) {
      clsVeskMetaData& meta = *system.MetaData();
      for (const XmlNode& file : ElementChildren(child)) {
        std::string type, application, date, user;
        file.Attribute("type", type);
        file.Attribute("application", application);
        const bool hasDate = file.Attribute("date", date);
        file.Attribute("username", user);
        type = TrimSpaces(type);
        const TimeValue when = hasDate ? ParseDateTimeText(TrimSpaces(date), 0) : 0;
        if (type == "create") {
          meta.CreateApplication = TrimSpaces(application);
          meta.CreateDate = when;
          meta.CreateUserName = TrimSpaces(user);
        } else if (type == "last-update") {
          meta.LastUpdateApplication = TrimSpaces(application);
          meta.LastUpdateDate = when;
          meta.LastUpdateUserName = TrimSpaces(user);
        }
      }
    } else if (name == "classes") {
      const std::vector<XmlNode> classes = child.Children();
      const double count = static_cast<double>(classes.size());
      for (size_t i = 0; i < classes.size(); ++i) {
        Progress(RoundToInt32(static_cast<double>(i + 1) / count * 100.0));
        if (!classes[i].IsElement()) {
          throw ReadError(Where(classes[i]) + "a " + classes[i].KindName() +
                          " inside <classes> where only elements may stand");
        }
        ReadClass(system, classes[i], LoadMode);
      }
    } else if (name == "courses") {
      for (const XmlNode& course : ElementChildren(child)) ReadCourse(system, course);
    }
  }
}

void ReadClass(clsVeskSystemImpl& system, const XmlNode& element, int32_t LoadMode) {
  std::shared_ptr<clsVeskClassData> record = NewClassData();
  ImplOf(*record).SetSystemObject(system.shared_from_this());
  std::string className, fileName;
  for (const auto& [name, raw] : element.Attributes()) {
    const std::string value = TrimSpaces(raw);
    if (name == "name")
      className = value;
    else if (name == "filename")
      fileName = value;
    else if (name == "length")
      record->Length = WholeNumber(element, name, value);
    else if (name == "climb")
      record->Climb = WholeNumber(element, name, value);
    else if (name == "controls")
      record->ControlCount = WholeNumber(element, name, value);
    else if (name == "course")
      record->CourseNum = WholeNumber(element, name, value);
    else if (name == "cutoffrank")
      record->CutOffRank = WholeNumber(element, name, value);
  }
  ImplOf(*record).SetClassName(className);
  const std::string fileKey = MakeFileNameKey(fileName);
  if (!fileKey.empty()) record->SetFileName(fileKey);

  // A class met before takes the runners; a record that cannot be registered is read and dropped.
  if (system.IsClassExists(className)) {
    record = system.ClassData(className);
  } else {
    system.AddClassObject(record);
  }
  for (const XmlNode& runner : ElementChildren(element)) {
    record->AddLapObject(ReadRunner(runner), LoadMode);
  }
}

void ReadCourse(clsVeskSystemImpl& system, const XmlNode& element) {
  std::shared_ptr<clsVeskCourseData> course = NewCourseData();
  try {
    for (const auto& [name, raw] : element.Attributes()) {
      const std::string value = TrimSpaces(raw);
      if (name == "number")
        course->SetCourseIndex(WholeNumber(element, name, value));
      else if (name == "controls")
        course->SetControlCount(WholeNumber(element, name, value));
    }
  } catch (const VeskError& e) {
    throw ReadError(Where(element) + "course: " + e.what());
  }
  // A course whose number is known already keeps its controls; this record is read and dropped.
  system.AddCourseObject(course);
  for (const XmlNode& control : ElementChildren(element)) {
    std::string index, unit;
    control.Attribute("index", index);
    control.Attribute("unit-number", unit);
    const int32_t position = WholeNumber(control, "index", TrimSpaces(index));
    try {
      course->SetControlNum(position, WholeNumber(control, "unit-number", TrimSpaces(unit)));
    } catch (const VeskError& e) {
      throw ReadError(Where(control) + "control " + std::to_string(position) + ": " + e.what());
    }
  }
}

}  // namespace

bool ReadTolvaro2File(clsVeskSystem& System, const std::string& FileName, int32_t LoadMode,
                      const std::string& FileData, const std::function<void(int32_t)>& Progress) {
  clsVeskSystemImpl& system = ImplOf(System);
  Progress(0);
  std::string reason;
  try {
    const XmlParseResult parsed =
        FileData.empty() ? ParseXmlFile(FileName) : ParseXmlText(FileData);
    if (!parsed) {
      reason = parsed.error;
    } else if (parsed.Root().LocalName() != "tolvaro") {
      reason.clear();  // a document of another kind: the comment says only that it cannot be opened
    } else {
      ReadDocument(system, parsed.Root(), LoadMode, Progress);
      Progress(100);
      return true;
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  system.SetErrorComment(LoadResString(104) + "\r\n" + reason);
  return false;
}

}  // namespace vesk
