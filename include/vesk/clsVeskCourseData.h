// clsVeskCourseData is the control sequence of one course. Control point 0 is the start (control
// number 0), points 1..ControlCount are the controls, and every point above ControlCount is the
// finish (control number 9999). The root creates courses (clsVeskSystem::NewCourse), as does the
// lap data file reader, and keeps them in its course list under their CourseIndex.
#pragma once

#include <vesk/Export.h>

#include <cstdint>

namespace vesk {

class clsVeskCourseDataImpl;

class VESK_EXPORT clsVeskCourseData {
 public:
  // Control counts beyond this cannot be stored; no course has that many controls.
  static constexpr int32_t kMaxControlCount = 9999;
  static constexpr int32_t kStartControl = 0;
  static constexpr int32_t kFinishControl = 9999;

  clsVeskCourseData(const clsVeskCourseData&) = delete;
  clsVeskCourseData& operator=(const clsVeskCourseData&) = delete;

  int32_t CourseIndex() const;
  void SetCourseIndex(int32_t Value);
  int32_t ControlCount() const;
  // Sets the control count; every control number reads 0 afterwards. A count below 0 or above
  // kMaxControlCount fails with the subscript-out-of-range error and changes nothing.
  void SetControlCount(int32_t Value);
  // 0 for Index 0, 9999 for an Index above ControlCount, else the stored number. A negative Index
  // fails with the subscript-out-of-range error.
  int32_t ControlNum(int32_t Index) const;
  // Stores Value at Index; an Index above ControlCount is ignored. A negative Index, or Index 0
  // before the control count was first set, fails with the subscript-out-of-range error.
  void SetControlNum(int32_t Index, int32_t Value);

 private:
  friend class clsVeskCourseDataImpl;

  clsVeskCourseData() = default;
};

}  // namespace vesk
