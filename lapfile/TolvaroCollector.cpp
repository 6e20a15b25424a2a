// Everything is read from attributes; element and attribute names are compared exactly by their
// local name. Attribute values are trimmed, but those of <leg>.
#include "lapfile/TolvaroCollector.h"

#include <vesk/VeskError.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapTimeConst.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "objectmodel/clsVeskCourseDataImpl.h"
#include "text/TextFields.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

// The fault an exception tells: a FaultError's own, else its text (a VeskError of a value beyond a
// limit of the object model).
Fault FaultOf(const std::runtime_error& e) {
  // The cast works on a pointer, so an exception of another type gives null instead of throwing,
  // and its plain text is used below.
  if (const auto* fault = dynamic_cast<const FaultError*>(&e)) return fault->What();
  return Fault::Of(e.what());
}

// Builds the message for a node that stands among elements. With the kind "comment" and the parent
// "classes" it reads "a comment inside <classes> where only elements may stand".
Fault StrayChild(const char* kind, long line, std::string_view parent) {
  return Fault::AtLine(line, std::string("a ") + kind + " inside <" + std::string(parent) +
                                 "> where only elements may stand");
}

// Turns attribute text into a 32-bit number by taking its leading number and rounding it. A
// VeskError from either step becomes a FaultError that carries the line and the attribute's name.
// The message quotes at most the first 40 bytes of the text, so a very long value cannot swell it.
int32_t WholeNumber(long line, std::string_view name, std::string_view text) {
  try {
    return RoundToInt32(LeadingNumber(text));
  } catch (const VeskError&) {
    throw FaultError(line, "the number " + std::string(name) + "=\"" +
                               std::string(text.substr(0, 40)) + "\" is out of range");
  }
}

// The lap time of a leg: clock text, the disqualification and skip marks, or no data.
TimeValue LapTimeOf(std::string_view text) {
  // Clock text is tried first, then the marks, which must match exactly. Leg values arrive
  // untrimmed, so an "X" followed by a space is not taken as the disqualification mark. Text that
  // fits no case, such as a word, becomes no data and raises no fault.
  if (IsClockText(text)) return ParseSignedTimeText(text, false, false, 0);
  if (text == "X" || text == "\u00D7") return VESK_TIME_DISQ;
  if (text == "+" || text == "\u2193" || text == "\u2192") return VESK_TIME_SKIP;
  return VESK_TIME_NODATA;
}

}  // namespace

// Stores the fault in the slot of the entry it belongs to, replacing one already there, and sets
// faulted_. Nothing resets that flag, so from then on Enter reads no further element.
void TolvaroCollector::Record(TolvaroFault& slot, vesk::Fault fault) {
  slot = std::move(fault);
  faulted_ = true;
}

// Pushes exactly one frame for each start tag, also for ignored elements, because EndElement pops
// one frame for each end tag. When the root is not <tolvaro> its frame keeps the kind kIgnored,
// and everything below it is ignored in turn.
void TolvaroCollector::StartElement(const XmlStartTag& tag) {
  const Kind parent = frames_.empty() ? Kind::kRoot : frames_.back().kind;
  if (frames_.empty()) {
    content_.isTolvaro = tag.LocalName() == "tolvaro";
    Frame root;
    if (content_.isTolvaro) {
      root.kind = Kind::kRoot;
      ReadRoot(tag);
    }
    frames_.push_back(std::move(root));
    return;
  }
  // Counted before Enter and also after a fault, since ApplyClasses divides by this number. With
  // four children and a fault in the second, progress is reported as 25 and then 50.
  if (parent == Kind::kClasses && frames_.back().recorded) ++Classes().childCount;
  frames_.push_back(Enter(tag, parent));
}

// Decides from the parent's kind what an element is, reads its attributes and returns the frame
// for it. A frame left at kIgnored makes the whole subtree below it ignored, because the kIgnored
// case reads nothing.
TolvaroCollector::Frame TolvaroCollector::Enter(const XmlStartTag& tag, Kind parent) {
  Frame frame;
  // After a fault only the containers open at the fault still matter.
  if (faulted_) return frame;
  const std::string_view name = tag.LocalName();
  switch (parent) {
    case Kind::kRoot:
      // <event> gets no kind of its own, so its children are ignored; only its attributes count.
      // <classes> and <courses> are read in every load mode.
      if (name == "event" && loadMode_ == VESK_LOADMODE_NORMAL) {
        ReadEvent(tag);
      } else if (name == "meta" && loadMode_ == VESK_LOADMODE_NORMAL) {
        content_.parts.emplace_back(TolvaroMeta());
        frame.kind = Kind::kMeta;
      } else if (name == "classes") {
        content_.parts.emplace_back(TolvaroClasses());
        frame.kind = Kind::kClasses;
      } else if (name == "courses") {
        content_.parts.emplace_back(TolvaroCourses());
        frame.kind = Kind::kCourses;
      }
      break;
    case Kind::kMeta:
      // The element's name is not looked at. ApplyMeta later picks the entries it uses by their
      // type attribute.
      ReadFile(tag);
      break;
    case Kind::kClasses:
      // Any child of <classes> is a class, whatever its name; so on down.
      if (ReadClass(tag)) frame.kind = Kind::kClass;
      break;
    case Kind::kClass:
      // The frame becomes a runner even when ReadRunner fails. runner_ is then empty, so
      // EndElement has nothing to add.
      ReadRunner(tag);
      frame.kind = Kind::kRunner;
      break;
    case Kind::kRunner:
      if (name == "leg") ReadLeg(tag);
      break;
    case Kind::kCourses:
      if (ReadCourse(tag)) frame.kind = Kind::kCourse;
      break;
    case Kind::kCourse:
      ReadControl(tag);
      break;
    case Kind::kIgnored:
      break;
  }
  // A recorded frame promises that the container's entry is the last of its kind in the content.
  // OtherNode and RaiseStrayChild rely on this when they reach it through back().
  frame.recorded = frame.kind != Kind::kIgnored;
  if (frame.recorded) frame.name = name;
  return frame;
}

// Closes the innermost element. A runner joins its class only here, once all its legs are set; one
// dropped by a faulty leg has left runner_ empty and is not added. A stray node noted in a
// container is turned into its fault now, after everything inside has been read.
void TolvaroCollector::EndElement() {
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  if (frame.kind == Kind::kRunner && runner_) {
    Class().runners.push_back(std::move(runner_));
    runner_.reset();
  }
  if (frame.recorded && frame.stray) RaiseStrayChild(frame);
}

// Handles a node that is no element. Inside <classes> it becomes an entry of its own at once,
// while the other containers only remember it until they close. Nodes outside the root, in ignored
// elements or inside a runner have no effect.
void TolvaroCollector::OtherNode(const char* kind, long line) {
  if (frames_.empty()) return;
  Frame& frame = frames_.back();
  if (!frame.recorded) return;
  switch (frame.kind) {
    case Kind::kClasses:
      // Each child of <classes> is checked as its turn comes.
      ++Classes().childCount;
      if (!faulted_) {
        // The placeholder keeps the fault's place in the order. After two good classes it is the
        // third entry, so ApplyClasses registers both classes first and then raises this fault.
        TolvaroClass stray;
        stray.registers = false;
        Classes().classes.push_back(std::move(stray));
        Record(Class().fault, StrayChild(kind, line, "classes"));
      }
      break;
    case Kind::kMeta:
    case Kind::kClass:
    case Kind::kCourses:
    case Kind::kCourse:
      // The children of these are checked before any of them is read.
      if (!frame.stray) frame.stray = StrayChild(kind, line, frame.name);
      break;
    default:
      break;
  }
}

void TolvaroCollector::RaiseStrayChild(Frame& frame) {
  switch (frame.kind) {
    case Kind::kMeta:
      Meta().files.clear();
      Record(Meta().fault, std::move(*frame.stray));
      break;
    case Kind::kClass:
      Class().runners.clear();
      Record(Class().fault, std::move(*frame.stray));
      break;
    case Kind::kCourses:
      Courses().courses.clear();
      Record(Courses().fault, std::move(*frame.stray));
      break;
    case Kind::kCourse:
      Course().controls.clear();
      Record(Course().fault, std::move(*frame.stray));
      break;
    default:
      break;
  }
}

// A fault here goes to the content itself, which ApplyContent raises before it changes anything in
// the system.
void TolvaroCollector::ReadRoot(const XmlStartTag& tag) {
  try {
    std::string fileDate;
    if (tag.Attribute("filedate", fileDate)) content_.fileDate = TrimSpaces(fileDate);
  } catch (const std::runtime_error& e) {
    Record(content_.fault, FaultOf(e));
  }
}

// Keeps the attributes as text; ApplyEvent interprets them by name. The part is added even after a
// fault, so that the fault is raised at its place in document order, and its values are emptied so
// that none is set.
void TolvaroCollector::ReadEvent(const XmlStartTag& tag) {
  TolvaroEvent event;
  try {
    for (const XmlAttribute& attribute : tag.Attributes()) {
      event.values.emplace_back(attribute.name, TrimSpaces(attribute.value));
    }
  } catch (const std::runtime_error& e) {
    event.values.clear();
    Record(event.fault, FaultOf(e));
  }
  content_.parts.emplace_back(std::move(event));
}

// Adds the entry only when all its attributes could be read. Entries before a faulty one stay and
// are applied before the fault is raised. The values are kept untrimmed, as ApplyMeta trims them.
void TolvaroCollector::ReadFile(const XmlStartTag& tag) {
  TolvaroMeta::File file;
  try {
    tag.Attribute("type", file.type);
    tag.Attribute("application", file.application);
    file.hasDate = tag.Attribute("date", file.date);
    tag.Attribute("username", file.userName);
  } catch (const std::runtime_error& e) {
    Record(Meta().fault, FaultOf(e));
    return;
  }
  Meta().files.push_back(std::move(file));
}

bool TolvaroCollector::ReadClass(const XmlStartTag& tag) {
  // The entry is added before anything is read, so that a bad number has a slot for its fault.
  Classes().classes.emplace_back();
  TolvaroClass& entry = Class();
  try {
    for (const XmlAttribute& attribute : tag.Attributes()) {
      const std::string value = TrimSpaces(attribute.value);
      const std::string_view name = attribute.name;
      if (name == "name")
        entry.name = value;
      else if (name == "filename")
        entry.fileName = value;
      else if (name == "length")
        entry.length = WholeNumber(tag.Line(), name, value);
      else if (name == "climb")
        entry.climb = WholeNumber(tag.Line(), name, value);
      else if (name == "controls")
        entry.controlCount = WholeNumber(tag.Line(), name, value);
      else if (name == "course")
        entry.courseNum = WholeNumber(tag.Line(), name, value);
      else if (name == "cutoffrank")
        entry.cutOffRank = WholeNumber(tag.Line(), name, value);
    }
  } catch (const std::runtime_error& e) {
    // Makes ApplyClass raise the fault before it registers the class. Returning false leaves the
    // frame ignored, so no runner is read into this entry.
    entry.registers = false;
    Record(entry.fault, FaultOf(e));
    return false;
  }
  return true;
}

// Fills a local record and hands it to runner_ only when every attribute was accepted. On a fault
// this runner is lost, but those read before it stay in the class and are added before the fault
// is raised.
void TolvaroCollector::ReadRunner(const XmlStartTag& tag) {
  auto runner = std::make_shared<clsVeskRunnerData>();
  try {
    for (const XmlAttribute& attribute : tag.Attributes()) {
      const std::string value = TrimSpaces(attribute.value);
      const std::string_view name = attribute.name;
      if (name == "name")
        runner->RunnerName = value;
      else if (name == "id")
        runner->StartNumber = WholeNumber(tag.Line(), name, value);
      else if (name == "ecard")
        runner->Ecard = WholeNumber(tag.Line(), name, value);
      else if (name == "seed")
        runner->Seed = value;
      else if (name == "club")
        runner->ClubName = value;
      else if (name == "start") {
        // Text that is no clock time is passed over without a fault, and StartTime keeps its
        // initial value.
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
  } catch (const std::runtime_error& e) {
    Record(Class().fault, FaultOf(e));
    return;
  }
  runner_ = std::move(runner);
}

// Sets one lap time on the open runner. A VeskError raised on the way gets the line and the leg's
// index text, as in "leg 3: ...".
void TolvaroCollector::ReadLeg(const XmlStartTag& tag) {
  if (!runner_) return;
  try {
    std::string index, lapTime;
    // A leg without its number or its time carries nothing that could be placed.
    if (!tag.Attribute("index", index) || !tag.Attribute("laptime", lapTime)) return;
    try {
      runner_->SetLapTime(WholeNumber(tag.Line(), "index", index), LapTimeOf(lapTime));
    } catch (const VeskError& e) {
      throw FaultError(tag.Line(), "leg " + index + ": " + e.what());
    }
  } catch (const std::runtime_error& e) {
    // One bad leg drops the whole runner, not just the leg, since EndElement adds only what
    // runner_ still holds.
    runner_.reset();
    Record(Class().fault, FaultOf(e));
  }
}

// The entry gets its record only after both numbers were accepted. A null record tells
// ApplyCourses to raise the fault before registering the course.
bool TolvaroCollector::ReadCourse(const XmlStartTag& tag) {
  Courses().courses.emplace_back();
  TolvaroCourse& entry = Course();
  auto course = NewCourseData();
  try {
    try {
      for (const XmlAttribute& attribute : tag.Attributes()) {
        const std::string value = TrimSpaces(attribute.value);
        if (attribute.name == "number")
          course->SetCourseIndex(WholeNumber(tag.Line(), attribute.name, value));
        else if (attribute.name == "controls")
          course->SetControlCount(WholeNumber(tag.Line(), attribute.name, value));
      }
    } catch (const VeskError& e) {
      throw FaultError(tag.Line(), std::string("course: ") + e.what());
    }
  } catch (const std::runtime_error& e) {
    Record(entry.fault, FaultOf(e));
    return false;
  }
  entry.record = std::move(course);
  return true;
}

// The position is not checked against the course here. SetControlNum runs only when the content is
// applied, so the line is stored with the control for the message it may need then. A fault keeps
// the controls read before it.
void TolvaroCollector::ReadControl(const XmlStartTag& tag) {
  try {
    std::string index, unit;
    tag.Attribute("index", index);
    tag.Attribute("unit-number", unit);
    const int32_t position = WholeNumber(tag.Line(), "index", TrimSpaces(index));
    const int32_t unitNumber = WholeNumber(tag.Line(), "unit-number", TrimSpaces(unit));
    Course().controls.push_back({position, unitNumber, tag.Line()});
  } catch (const std::runtime_error& e) {
    Record(Course().fault, FaultOf(e));
  }
}

}  // namespace vesk
