// The private state of a course (clsVeskCourseData): its index and control sequence. Every course
// is made as this derived object (NewCourseData), so the library reaches the state of any course
// through ImplOf without a further pointer.
#pragma once

#include <vesk/clsVeskCourseData.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

class clsVeskCourseDataImpl final : public clsVeskCourseData {
 private:
  friend class clsVeskCourseData;

  int32_t courseIndex_ = 0;
  int32_t controlCount_ = 0;
  std::vector<int32_t> controlNums_;  // empty until the control count is first set
};

inline std::shared_ptr<clsVeskCourseData> NewCourseData() {
  return std::make_shared<clsVeskCourseDataImpl>();
}

inline clsVeskCourseDataImpl& ImplOf(clsVeskCourseData& Course) {
  return static_cast<clsVeskCourseDataImpl&>(Course);
}
inline const clsVeskCourseDataImpl& ImplOf(const clsVeskCourseData& Course) {
  return static_cast<const clsVeskCourseDataImpl&>(Course);
}

}  // namespace vesk
