#include "import/IofCourseData.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "import/CourseLegs.h"
#include "import/IofXmlElements.h"

namespace vesk {
namespace {

// The bounds of a number the file gives, and what it is called when it is none.
struct NumberKind {
  const char* what;
  double least;
  double most;
};
constexpr NumberKind kMetres{"length in metres", 0, kMaxLegMetres};
constexpr NumberKind kScale{"map scale", 1e-9, 1e9};
constexpr NumberKind kMillimetres{"map position in mm", -1e9, 1e9};
constexpr NumberKind kLatitude{"latitude", -90, 90};
constexpr NumberKind kLongitude{"longitude", -180, 180};

// The xsd:double of text within the bounds of kind; none for an empty text. Anything else refuses
// the file at Line: a course setter's program writes numbers, and a length read wrongly would be
// shown as a runner's speed.
std::optional<double> NumberOf(std::string_view text, const NumberKind& kind, long Line,
                               std::string_view Name) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + (text.front() == '+'), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < kind.least ||
      value > kind.most) {
    throw FaultError(Line, std::string(Name) + " \"" + std::string(text.substr(0, 40)) +
                               "\" is no " + kind.what);
  }
  return value;
}

// The number of a child element's text; none when the element is missing or empty.
std::optional<double> ChildNumber(const XmlElement& parent, std::string_view name,
                                  const NumberKind& kind) {
  const XmlElement* child = ChildElement(parent, name);
  if (child == nullptr) return std::nullopt;
  return NumberOf(child->Text(), kind, child->Line(), "<" + std::string(name) + ">");
}

// The number of an attribute the standard requires; an element without it refuses the file.
double AttributeNumber(const XmlElement& element, std::string_view name, const NumberKind& kind) {
  std::string text;
  const std::string where = "<" + std::string(element.LocalName()) + "> " + std::string(name);
  if (!element.Attribute(name, text)) throw FaultError(element.Line(), where + " is missing");
  const auto value = NumberOf(text, kind, element.Line(), where);
  if (!value) throw FaultError(element.Line(), where + " is empty");
  return *value;
}

int32_t WholeMetres(std::optional<double> metres) {
  return metres ? static_cast<int32_t>(std::lround(*metres)) : 0;
}

// The number a control's id gives when it is a whole number ("31", "031"); none for "S1", "F".
std::optional<int32_t> CodeNumber(std::string_view id) {
  constexpr size_t kMostDigits = 9;  // every such number fits in 32 bits
  if (id.empty() || id.size() > kMostDigits ||
      id.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int32_t number = 0;
  std::from_chars(id.data(), id.data() + id.size(), number);
  return number;
}

// A control as the race's Control elements define it.
struct ControlRead {
  CoursePlace place;
  std::string type;  // its type attribute; empty: a control (the standard's default)
};

// A course control as read, resolved once every control is known.
struct CourseControlRead {
  std::vector<std::string> ids;  // the controls of which the runner punches one
  std::string type;              // empty: the type of its control
  std::optional<double> legLength;
};

struct CourseRead {
  IofCourse course;
  std::string mapId;
  std::optional<double> length;
  std::optional<double> climb;
  std::vector<CourseControlRead> controls;
};

CoursePoint::Kind KindOf(const std::string& type) {
  if (type == "Start") return CoursePoint::Kind::Start;
  if (type == "Finish") return CoursePoint::Kind::Finish;
  if (type == "CrossingPoint" || type == "EndOfMarkedRoute") return CoursePoint::Kind::Passed;
  return CoursePoint::Kind::Control;
}

// The file record by record: the maps, controls, courses and class assignments of the race chosen,
// which are put together once the whole file is read, whatever order they came in.
class CourseDataReader final : public XmlRecordReader {
 public:
  explicit CourseDataReader(int32_t race)
      : XmlRecordReader(kMaxCourseRecordElements), race_(race) {}

  IofCourseData Finish() {
    if (!raceFound_) {
      throw FaultError(
          Fault::Of(race_ == 0 ? std::string("the file holds no <RaceCourseData>")
                               : "the file holds no course data of race " + std::to_string(race_)));
    }
    IofCourseData data;
    for (CourseRead& read : courses_) {
      std::vector<CoursePoint> points;
      points.reserve(read.controls.size());
      for (const CourseControlRead& control : read.controls) {
        CoursePoint point;
        const ControlRead* known = nullptr;
        if (control.ids.size() == 1) {
          const auto found = controls_.find(control.ids.front());
          if (found != controls_.end()) known = &found->second;
          point.Code = CodeNumber(control.ids.front());
        }
        point.What = KindOf(!control.type.empty() ? control.type : known ? known->type : "");
        point.Place = known ? &known->place : nullptr;
        point.LegLength = control.legLength;
        points.push_back(point);
      }
      CourseLegs legs = LegsOf(points, ScaleOf(read.mapId));
      read.course.Codes = std::move(legs.Codes);
      read.course.LegMetres = std::move(legs.LegMetres);
      read.course.Length = WholeMetres(read.length);
      read.course.Climb = WholeMetres(read.climb);
      data.Courses.push_back(std::move(read.course));
    }
    data.Assignments = std::move(assignments_);
    return data;
  }

 private:
  void OnRoot(const XmlStartTag& root) override {
    if (root.LocalName() != "CourseData") {
      throw FaultError(root.Line(), "the document is a <" + std::string(root.LocalName()) +
                                        ">, not an IOF XML 3.0 <CourseData>");
    }
  }

  bool IsRecord(const XmlStartTag& tag, size_t depth) override {
    return depth > 2 || tag.LocalName() != "RaceCourseData";
  }

  // The first RaceCourseData of the race is read; one that names no race serves every race.
  void OnContainerStart(const XmlStartTag& tag, size_t) override {
    std::string number;
    reading_ = !raceFound_ && (race_ == 0 || !tag.Attribute("raceNumber", number) ||
                               LeadingWholeNumber(number) == race_);
    raceFound_ = raceFound_ || reading_;
  }

  void OnContainerEnd(size_t) override { reading_ = false; }

  void OnRecord(const XmlElement& record, size_t depth) override {
    if (depth != 3 || !reading_) return;
    const std::string_view name = record.LocalName();
    if (name == "Map") {
      ReadMap(record);
    } else if (name == "Control") {
      ReadControl(record);
    } else if (name == "Course") {
      ReadCourse(record);
    } else if (name == "ClassCourseAssignment") {
      IofClassCourse assignment{PathText(record, {"ClassName"}), PathText(record, {"CourseName"})};
      // One that names a course family alone leaves open which course of it the class runs.
      if (!assignment.CourseName.empty()) assignments_.push_back(std::move(assignment));
    }
  }

  void ReadMap(const XmlElement& record) {
    const auto scale = ChildNumber(record, "Scale", kScale);
    if (!scale) return;
    maps_.emplace_back(PathText(record, {"Id"}), *scale);
  }

  void ReadControl(const XmlElement& record) {
    ControlRead control;
    record.Attribute("type", control.type);
    if (const XmlElement* position = ChildElement(record, "Position")) {
      control.place.Earth = CoursePlace::EarthPoint{AttributeNumber(*position, "lat", kLatitude),
                                                    AttributeNumber(*position, "lng", kLongitude)};
    }
    if (const XmlElement* position = ChildElement(record, "MapPosition")) {
      std::string unit;
      // A position in pixels needs the resolution of an image the file does not give.
      if (!position->Attribute("unit", unit) || unit == "mm") {
        control.place.Map = CoursePlace::MapPoint{AttributeNumber(*position, "x", kMillimetres),
                                                  AttributeNumber(*position, "y", kMillimetres)};
      }
    }
    // A control defined twice is the place the file gives last.
    controls_[PathText(record, {"Id"})] = std::move(control);
  }

  void ReadCourse(const XmlElement& record) {
    CourseRead read;
    read.course.Name = PathText(record, {"Name"});
    read.mapId = PathText(record, {"MapId"});
    read.length = ChildNumber(record, "Length", kMetres);
    read.climb = ChildNumber(record, "Climb", kMetres);
    for (const XmlElement& element : ChildElements(record, "CourseControl")) {
      CourseControlRead control;
      element.Attribute("type", control.type);
      for (const XmlElement& id : ChildElements(element, "Control")) {
        control.ids.emplace_back(Trimmed(id.Text()));
      }
      control.legLength = ChildNumber(element, "LegLength", kMetres);
      read.controls.push_back(std::move(control));
    }
    courses_.push_back(std::move(read));
  }

  // The scale of the course's map: the map its MapId names, else the first map.
  std::optional<double> ScaleOf(const std::string& mapId) const {
    for (const auto& [id, scale] : maps_) {
      if (!mapId.empty() && id == mapId) return scale;
    }
    if (maps_.empty()) return std::nullopt;
    return maps_.front().second;
  }

  int32_t race_;
  bool reading_ = false;
  bool raceFound_ = false;
  std::vector<std::pair<std::string, double>> maps_;  // id, scale
  std::map<std::string, ControlRead> controls_;
  std::vector<CourseRead> courses_;
  std::vector<IofClassCourse> assignments_;
};

}  // namespace

IofCourseData ReadIofCourseData(const std::string& FileName, const std::string& FileData,
                                int32_t Race) {
  CourseDataReader reader(Race);
  StreamResultList(FileName, FileData, reader, {});
  return reader.Finish();
}

}  // namespace vesk
