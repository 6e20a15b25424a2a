// Writing the system root as a lap data file (.tvx). Attributes are written in a fixed order, empty
// texts and zero numbers left out where the file format allows; the file is complete or absent.
#include "lapfile/TolvaroWriter.h"

#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskSystem.h>

#include <ctime>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "time/OleDate.h"
#include "time/Pictures.h"

namespace vesk {
namespace {

constexpr std::string_view kDateTimePicture = "yyyy\\/mm\\/dd hh\\:nn\\:ss";
// For the event's date, which is written without a time of day.
constexpr std::string_view kDatePicture = "yyyy\\/mm\\/dd";

// The local clock now, as a time value.
TimeValue Now() {
  // localtime_r fills the caller's own structure instead of a shared one, so another thread cannot
  // overwrite it in between.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: March 2024 arrives as 124 and 2 and is passed on
  // as 2024 and 3.
  const auto date = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const auto time = TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
  // Both parts must exist before they are added into one value; otherwise the result is 0.
  return date && time ? *date + *time : 0;
}

// Whole numbers of courses and controls: 0 is written as empty text.
std::string NumberOrEmpty(int32_t value) {
  // The attribute itself stays, so a course numbered 0 is written with number="", whereas NonZero
  // would leave the attribute out.
  return value == 0 ? std::string() : std::to_string(value);
}

// The three ways an attribute is written: always, only when not empty, only when not zero.
class LapFileWriter : public XmlTextWriter {
 public:
  void NonEmpty(std::string_view name, std::string_view value) {
    if (!value.empty()) Attribute(name, value);
  }
  // Negative numbers are written too. For a class, a number left out reads back as 0, the initial
  // value in TolvaroClass.
  void NonZero(std::string_view name, int32_t value) {
    if (value != 0) Attribute(name, std::to_string(value));
  }
};

// Builds the whole document in memory, in the order meta, event, classes, courses. An element's
// attributes must be written before its first child is started, and each element below the root is
// closed by its own EndElement. Loading applies the parts in this same order.
std::string BuildDocument(const clsVeskSystem& system, int32_t SaveMode) {
  LapFileWriter out;
  out.StartElement("tolvaro");
  // Of the root's three attributes, loading uses only filedate; the version and the type are not
  // checked.
  out.Attribute("version", clsVeskSystem::Version(false));
  out.Attribute("filedate", FormatDateTimePicture(Now(), kDateTimePicture));
  out.Attribute("type", "application/x-tolvaro2");

  const clsVeskMetaData& meta = *system.MetaData();
  out.StartElement("meta");
  const auto writeFile = [&](std::string_view type, const std::string& application, TimeValue date,
                             const std::string& user) {
    if (application.empty()) return;
    out.StartElement("file");
    out.Attribute("type", type);
    out.Attribute("application", application);
    out.Attribute("date", FormatDateTimePicture(date, kDateTimePicture));
    out.NonEmpty("username", user);
    out.EndElement();
  };
  writeFile("create", meta.CreateApplication, meta.CreateDate, meta.CreateUserName);
  writeFile("last-update", meta.LastUpdateApplication, meta.LastUpdateDate,
            meta.LastUpdateUserName);
  out.EndElement();

  const clsVeskEventData& event = *system.EventData();
  out.StartElement("event");
  out.Attribute("name", event.EventName);
  // 0 stands for no date, which is also what loading sets for a date it cannot read.
  if (event.EventDate != 0)
    out.Attribute("date", FormatDateTimePicture(event.EventDate, kDatePicture));
  out.NonEmpty("terrain", event.Terrain);
  out.NonEmpty("memo", event.Memo);
  out.NonEmpty("homepage", event.OfficialSite);
  out.NonEmpty("filename", event.FileName);
  out.EndElement();

  out.StartElement("classes");
  // The collections are numbered from 1, so the loops here and below run up to and including the
  // count.
  for (int32_t c = 1; c <= system.ClassCount(); ++c) {
    const std::shared_ptr<clsVeskClassData> data = system.ClassData(c);
    out.StartElement("class");
    out.Attribute("name", data->ClassName());
    out.NonZero("length", data->Length);
    out.NonZero("climb", data->Climb);
    out.NonZero("controls", data->ControlCount);
    out.NonZero("course", data->CourseNum);
    out.NonZero("cutoffrank", data->CutOffRank);
    out.NonEmpty("filename", data->FileName());
    for (int32_t r = 1; r <= data->LapCount(); ++r) {
      const std::shared_ptr<clsVeskRunnerData> runner = data->LapData(r);
      out.StartElement("runner");
      out.Attribute("name", runner->RunnerName);
      out.NonZero("id", runner->StartNumber);
      out.NonZero("ecard", runner->Ecard);
      out.NonEmpty("seed", runner->Seed);
      out.NonEmpty("club", runner->ClubName);
      // A start time of 0 counts as none and is left out.
      if (runner->StartTime != 0) out.Attribute("start", runner->StartTimeToString());
      out.NonEmpty("result", runner->Result());
      out.NonEmpty("rank", runner->Rank);
      out.NonEmpty("sex", runner->Sex);
      // These two attributes depend on the save mode only when writing; ReadRunner takes them
      // whenever they are present.
      if (SaveMode == VESK_SAVEMODE_FULL) {
        out.NonEmpty("rankfix", runner->RankFix);
        out.NonEmpty("age", runner->Age);
      }
      // Every leg up to the count is written, also one without a time, and carries its own index.
      // The marks agree with LapTimeOf, which reads "X" as disqualified and "+" as skipped.
      for (int32_t leg = 1; leg <= runner->LegCount(); ++leg) {
        out.StartElement("leg");
        out.Attribute("index", std::to_string(leg));
        out.Attribute("laptime", runner->LapTimeToString(leg, "h\\:nn\\:ss", false, "-", "+", "X"));
        out.EndElement();
      }
      out.EndElement();
    }
    out.EndElement();
  }
  out.EndElement();

  out.StartElement("courses");
  for (int32_t c = 1; c <= system.CourseCount(); ++c) {
    const std::shared_ptr<clsVeskCourseData> course = system.CourseData(c);
    out.StartElement("course");
    out.Attribute("number", NumberOrEmpty(course->CourseIndex()));
    out.Attribute("controls", NumberOrEmpty(course->ControlCount()));
    // Each position up to the control count gets an element. A position whose unit number is 0 is
    // written with unit-number="", so the positions after it keep their index.
    for (int32_t i = 1; i <= course->ControlCount(); ++i) {
      out.StartElement("control");
      out.Attribute("index", std::to_string(i));
      out.Attribute("unit-number", NumberOrEmpty(course->ControlNum(i)));
      out.EndElement();
    }
    out.EndElement();
  }
  out.EndElement();
  return out.Finish();
}

}  // namespace

// The text is complete before the file is touched, so an exception while building it returns false
// with nothing written. The reason for a failed write stays in the local fault; the caller learns
// only that it failed.
bool WriteTolvaro2File(const clsVeskSystem& System, const std::string& FileName, int32_t SaveMode) {
  try {
    const std::string text = BuildDocument(System, SaveMode);
    Fault fault;
    return WriteFileAtomically(FileName, text, fault);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vesk
