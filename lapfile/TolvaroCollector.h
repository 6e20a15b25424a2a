// Collects what a lap data file holds (TolvaroContent.h) from the events of its document, in one
// pass. Values are read and checked as they come; after the first fault the rest of the document
// is only scanned, for the children that decide where that fault is raised.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lapfile/TolvaroContent.h"
#include "platform/XmlStream.h"

namespace vesk {

class TolvaroCollector final : public XmlEventHandler {
 public:
  // LoadMode decides whether <event> and <meta> are read at all.
  explicit TolvaroCollector(int32_t LoadMode) : loadMode_(LoadMode) {}

  TolvaroContent& Content() { return content_; }

  void StartElement(const XmlStartTag& tag) override;
  void EndElement() override;
  void OtherNode(const char* kind, long line) override;

 private:
  enum class Kind { kIgnored, kRoot, kMeta, kClasses, kClass, kRunner, kCourses, kCourse };
  struct Frame {
    Kind kind = Kind::kIgnored;
    // Opened before any fault, so that its entry in the content is the last of its kind.
    bool recorded = false;
    std::string name;    // the element's local name, for messages
    TolvaroFault stray;  // its first child that is no element, where only elements may stand
  };

  Frame Enter(const XmlStartTag& tag, Kind parent);
  void ReadRoot(const XmlStartTag& tag);
  void ReadEvent(const XmlStartTag& tag);
  void ReadFile(const XmlStartTag& tag);
  bool ReadClass(const XmlStartTag& tag);
  void ReadRunner(const XmlStartTag& tag);
  void ReadLeg(const XmlStartTag& tag);
  bool ReadCourse(const XmlStartTag& tag);
  void ReadControl(const XmlStartTag& tag);
  // A stray child found when its container closes outranks every fault inside the container.
  void RaiseStrayChild(Frame& frame);
  void Record(TolvaroFault& slot, vesk::Fault fault);

  TolvaroMeta& Meta() { return std::get<TolvaroMeta>(content_.parts.back()); }
  TolvaroClasses& Classes() { return std::get<TolvaroClasses>(content_.parts.back()); }
  TolvaroClass& Class() { return Classes().classes.back(); }
  TolvaroCourses& Courses() { return std::get<TolvaroCourses>(content_.parts.back()); }
  TolvaroCourse& Course() { return Courses().courses.back(); }

  int32_t loadMode_;
  TolvaroContent content_;
  std::vector<Frame> frames_;
  bool faulted_ = false;
  std::shared_ptr<clsVeskRunnerData> runner_;  // the runner being read, until its end tag
};

}  // namespace vesk
