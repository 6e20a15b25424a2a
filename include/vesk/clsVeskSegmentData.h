// clsVeskSegmentData is a run of at least three consecutive control points that two or more courses
// share, found by clsVeskSystem::MakeSegmentSet. Its name is its control numbers joined by "-", the
// start written "S" and the finish "F" ("S-31-45", "50-60-70-F"); ControlCount is the number of
// points strictly inside it. TargetClassList names the classes that run it, one entry
// "ClassName;FirstLeg" per class stored under the key ClassName, FirstLeg being the number of the
// segment's first leg in that class's course. Segments keep class names as text: a class renamed or
// removed afterwards is no longer found through the segment.
#pragma once

#include <vesk/Export.h>
#include <vesk/KeyedList.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class clsVeskAnalyzer;
class clsVeskResults;
class clsVeskSegmentDataImpl;

class VESK_EXPORT clsVeskSegmentData {
 public:
  clsVeskSegmentData(const clsVeskSegmentData&) = delete;
  clsVeskSegmentData& operator=(const clsVeskSegmentData&) = delete;

  // Readable and replaceable by callers; created empty with the segment.
  std::shared_ptr<KeyedList<std::string>> TargetClassList =
      std::make_shared<KeyedList<std::string>>();

  int32_t ControlCount() const;
  const std::string& SegmentName() const;

  // A new data set holding every runner of the segment's classes (only those whose Sex is exactly
  // SexOption, unless it is empty) with the laps of the segment alone, named after the segment.
  // Fails with object-not-set when a class of TargetClassList no longer exists or the root is gone.
  std::shared_ptr<clsVeskAnalyzer> Analyzer(const std::string& SexOption = std::string()) const;
  std::shared_ptr<clsVeskResults> Results(const std::string& SexOption = std::string()) const;

 private:
  friend class clsVeskSegmentDataImpl;

  clsVeskSegmentData() = default;
};

}  // namespace vesk
