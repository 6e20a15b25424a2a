// Reading a lap data file (.tvx) into the system root: the document is read in one pass into its
// content (TolvaroCollector), and only a well-formed document's content reaches the root.
//
// A node that is no element where an element must stand (a comment inside <classes>, say), a
// number beyond 32 bits or a record that refuses a value ends the load where it stands; what was
// read before stays.
#include "lapfile/TolvaroReader.h"

#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "foundation/TextHelpers.h"
#include "lapfile/DateTimeText.h"
#include "lapfile/TolvaroCollector.h"
#include "objectmodel/clsVeskClassDataImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "platform/XmlStream.h"
#include "resources/StringTable.h"
#include "text/TextFields.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

void Raise(const TolvaroFault& fault) {
  if (fault) throw FaultError(*fault);
}

void ApplyEvent(clsVeskSystemImpl& system, const TolvaroEvent& part) {
  Raise(part.fault);
  clsVeskEventData& event = *system.EventData();
  for (const auto& [attribute, value] : part.values) {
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
}

void ApplyMeta(clsVeskSystemImpl& system, const TolvaroMeta& part) {
  clsVeskMetaData& meta = *system.MetaData();
  for (const TolvaroMeta::File& file : part.files) {
    const std::string type = TrimSpaces(file.type);
    const TimeValue when = file.hasDate ? ParseDateTimeText(TrimSpaces(file.date), 0) : 0;
    if (type == "create") {
      meta.CreateApplication = TrimSpaces(file.application);
      meta.CreateDate = when;
      meta.CreateUserName = TrimSpaces(file.userName);
    } else if (type == "last-update") {
      meta.LastUpdateApplication = TrimSpaces(file.application);
      meta.LastUpdateDate = when;
      meta.LastUpdateUserName = TrimSpaces(file.userName);
    }
  }
  Raise(part.fault);
}

void ApplyClass(clsVeskSystemImpl& system, const TolvaroClass& entry, int32_t LoadMode) {
  if (!entry.registers) Raise(entry.fault);
  std::shared_ptr<clsVeskClassData> record = NewClassData();
  ImplOf(*record).SetSystemObject(system.shared_from_this());
  record->Length = entry.length;
  record->Climb = entry.climb;
  record->ControlCount = entry.controlCount;
  record->CourseNum = entry.courseNum;
  record->CutOffRank = entry.cutOffRank;
  ImplOf(*record).SetClassName(entry.name);
  const std::string fileKey = MakeFileNameKey(entry.fileName);
  if (!fileKey.empty()) record->SetFileName(fileKey);

  // A class met before takes the runners; a record that cannot be registered is read and dropped.
  if (system.IsClassExists(entry.name)) {
    record = system.ClassData(entry.name);
  } else {
    system.AddClassObject(record);
  }
  for (const auto& runner : entry.runners) record->AddLapObject(runner, LoadMode);
  Raise(entry.fault);
}

void ApplyClasses(clsVeskSystemImpl& system, const TolvaroClasses& part, int32_t LoadMode,
                  const std::function<void(int32_t)>& Progress) {
  const double count = static_cast<double>(part.childCount);
  for (size_t i = 0; i < part.classes.size(); ++i) {
    Progress(RoundToInt32(static_cast<double>(i + 1) / count * 100.0));
    ApplyClass(system, part.classes[i], LoadMode);
  }
}

void ApplyCourses(clsVeskSystemImpl& system, const TolvaroCourses& part) {
  Raise(part.fault);
  for (const TolvaroCourse& entry : part.courses) {
    if (!entry.record) Raise(entry.fault);
    // A course whose number is known already keeps its controls; this record is read and dropped.
    system.AddCourseObject(entry.record);
    for (const TolvaroCourse::Control& control : entry.controls) {
      try {
        entry.record->SetControlNum(control.position, control.unitNumber);
      } catch (const VeskError& e) {
        throw FaultError(control.line,
                         "control " + std::to_string(control.position) + ": " + e.what());
      }
    }
    Raise(entry.fault);
  }
}

void ApplyContent(clsVeskSystemImpl& system, const TolvaroContent& content, int32_t LoadMode,
                  const std::function<void(int32_t)>& Progress) {
  Raise(content.fault);
  if (IsClockText(content.fileDate)) system.SetFileDate(ParseDateTimeText(content.fileDate, 0));
  for (const TolvaroPart& part : content.parts) {
    if (const auto* event = std::get_if<TolvaroEvent>(&part)) {
      ApplyEvent(system, *event);
    } else if (const auto* meta = std::get_if<TolvaroMeta>(&part)) {
      ApplyMeta(system, *meta);
    } else if (const auto* classes = std::get_if<TolvaroClasses>(&part)) {
      ApplyClasses(system, *classes, LoadMode, Progress);
    } else {
      ApplyCourses(system, std::get<TolvaroCourses>(part));
    }
  }
}

}  // namespace

bool ReadTolvaro2File(clsVeskSystem& System, const std::string& FileName, int32_t LoadMode,
                      const std::string& FileData, const std::function<void(int32_t)>& Progress) {
  clsVeskSystemImpl& system = ImplOf(System);
  Progress(0);
  Fault reason;
  try {
    TolvaroCollector collector(LoadMode);
    const bool read = FileData.empty() ? StreamXmlFile(FileName, collector, reason)
                                       : StreamXmlText(FileData, collector, reason);
    if (read && !collector.Content().isTolvaro) {
      reason =
          Fault();  // a document of another kind: the comment says only that it cannot be opened
    } else if (read) {
      ApplyContent(system, collector.Content(), LoadMode, Progress);
      Progress(100);
      return true;
    }
  } catch (const FaultError& e) {
    reason = e.What();
  } catch (const std::exception& e) {
    reason = Fault::Of(e.what());
  }
  system.SetErrorComment(LoadResString(104) + "\r\n" + FormatFault(reason));
  return false;
}

}  // namespace vesk
