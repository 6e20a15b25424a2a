// Writing the system root as a lap data file (.tvx). Attributes are written in a fixed order, empty
// texts and zero numbers left out where the file format allows; the file is complete or absent.
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <ctime>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/OleDate.h"
#include "platform/Pictures.h"
#include "platform/Xml.h"

namespace vesk {
namespace {

constexpr std::string_view kDateTimePicture = "yyyy\\/mm\\/dd hh\\:nn\\:ss";
constexpr std::string_view kDatePicture = "yyyy\\/mm\\/dd";

// The local clock now, as a time value.
TimeValue Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto date = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const auto time = TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
  return date && time ? *date + *time : 0;
}

// Whole numbers of courses and controls: 0 is written as empty text.
std::string NumberOrEmpty(int32_t value) {
  return value == 0 ? std::string() : std::to_string(value);
}

class ElementWriter {
 public:
  ElementWriter(XmlBuilder& builder, xmlNode* element) : builder_(builder), element_(element) {}

  void Always(std::string_view name, std::string_view value) {
    builder_.SetAttribute(element_, name, value);
  }
  void NonEmpty(std::string_view name, std::string_view value) {
    if (!value.empty()) Always(name, value);
  }
  void NonZero(std::string_view name, int32_t value) {
    if (value != 0) Always(name, std::to_string(value));
  }

 private:
  XmlBuilder& builder_;
  xmlNode* element_;
};

}  // namespace

bool clsVeskFileManager::SaveTolvaro2File(const std::string& FileName, int32_t SaveMode) {
  const std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) return false;
  try {
    const std::string text = BuildDocument(*system, SaveMode);
    std::string error;
    return WriteFileAtomically(FileName, text, error);
  } catch (const std::exception&) {
    return false;
  }
}

std::string clsVeskFileManager::BuildDocument(clsVeskSystem& system, int32_t SaveMode) const {
  XmlBuilder builder("tolvaro");
  ElementWriter root(builder, builder.Root());
  root.Always("version", clsVeskSystem::Version(false));
  root.Always("filedate", FormatDateTimePicture(Now(), kDateTimePicture));
  root.Always("type", "application/x-tolvaro2");

  const clsVeskMetaData& meta = *system.MetaData();
  xmlNode* metaElement = builder.AppendElement(builder.Root(), "meta");
  const auto writeFile = [&](std::string_view type, const std::string& application, TimeValue date,
                             const std::string& user) {
    if (application.empty()) return;
    ElementWriter file(builder, builder.AppendElement(metaElement, "file"));
    file.Always("type", type);
    file.Always("application", application);
    file.Always("date", FormatDateTimePicture(date, kDateTimePicture));
    file.NonEmpty("username", user);
  };
  writeFile("create", meta.CreateApplication, meta.CreateDate, meta.CreateUserName);
  writeFile("last-update", meta.LastUpdateApplication, meta.LastUpdateDate,
            meta.LastUpdateUserName);

  const clsVeskEventData& event = *system.EventData();
  ElementWriter eventElement(builder, builder.AppendElement(builder.Root(), "event"));
  eventElement.Always("name", event.EventName);
  if (event.EventDate != 0)
    eventElement.Always("date", FormatDateTimePicture(event.EventDate, kDatePicture));
  eventElement.NonEmpty("terrain", event.Terrain);
  eventElement.NonEmpty("memo", event.Memo);
  eventElement.NonEmpty("homepage", event.OfficialSite);
  eventElement.NonEmpty("filename", event.FileName);

  xmlNode* classes = builder.AppendElement(builder.Root(), "classes");
  for (int32_t c = 1; c <= system.ClassCount(); ++c) {
    const std::shared_ptr<clsVeskClassData> data = system.ClassData(c);
    xmlNode* classNode = builder.AppendElement(classes, "class");
    ElementWriter classElement(builder, classNode);
    classElement.Always("name", data->ClassName());
    classElement.NonZero("length", data->Length);
    classElement.NonZero("climb", data->Climb);
    classElement.NonZero("controls", data->ControlCount);
    classElement.NonZero("course", data->CourseNum);
    classElement.NonZero("cutoffrank", data->CutOffRank);
    classElement.NonEmpty("filename", data->FileName());
    for (int32_t r = 1; r <= data->LapCount(); ++r) {
      const std::shared_ptr<clsVeskRunnerData> runner = data->LapData(r);
      xmlNode* runnerNode = builder.AppendElement(classNode, "runner");
      ElementWriter runnerElement(builder, runnerNode);
      runnerElement.Always("name", runner->RunnerName);
      runnerElement.NonZero("id", runner->StartNumber);
      runnerElement.NonZero("ecard", runner->Ecard);
      runnerElement.NonEmpty("seed", runner->Seed);
      runnerElement.NonEmpty("club", runner->ClubName);
      if (runner->StartTime != 0) runnerElement.Always("start", runner->StartTimeToString());
      runnerElement.NonEmpty("result", runner->Result());
      runnerElement.NonEmpty("rank", runner->Rank);
      runnerElement.NonEmpty("sex", runner->Sex);
      if (SaveMode == VESK_SAVEMODE_FULL) {
        runnerElement.NonEmpty("rankfix", runner->RankFix);
        runnerElement.NonEmpty("age", runner->Age);
      }
      for (int32_t leg = 1; leg <= runner->LegCount(); ++leg) {
        ElementWriter legElement(builder, builder.AppendElement(runnerNode, "leg"));
        legElement.Always("index", std::to_string(leg));
        legElement.Always("laptime",
                          runner->LapTimeToString(leg, "h\\:nn\\:ss", false, "-", "+", "X"));
      }
    }
  }

  xmlNode* courses = builder.AppendElement(builder.Root(), "courses");
  for (int32_t c = 1; c <= system.CourseCount(); ++c) {
    const std::shared_ptr<clsVeskCourseData> course = system.CourseData(c);
    xmlNode* courseNode = builder.AppendElement(courses, "course");
    ElementWriter courseElement(builder, courseNode);
    courseElement.Always("number", NumberOrEmpty(course->CourseIndex()));
    courseElement.Always("controls", NumberOrEmpty(course->ControlCount()));
    for (int32_t i = 1; i <= course->ControlCount(); ++i) {
      ElementWriter control(builder, builder.AppendElement(courseNode, "control"));
      control.Always("index", std::to_string(i));
      control.Always("unit-number", NumberOrEmpty(course->ControlNum(i)));
    }
  }
  return builder.ToText();
}

}  // namespace vesk
