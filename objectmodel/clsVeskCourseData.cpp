#include <vesk/VeskError.h>
#include <vesk/clsVeskCourseData.h>

namespace vesk {
namespace {

[[noreturn]] void ThrowControlIndex(int32_t CourseIndex, const char* what, int32_t Index) {
  throw VeskError(VeskErrorCode::SubscriptOutOfRange, "course " + std::to_string(CourseIndex) +
                                                          ": " + what + " " +
                                                          std::to_string(Index) + " out of range");
}

}  // namespace

void clsVeskCourseData::SetControlCount(int32_t Value) {
  if (Value < 0 || Value > kMaxControlCount)
    ThrowControlIndex(courseIndex_, "control count", Value);
  controlNums_.assign(static_cast<size_t>(Value) + 1, 0);
  controlCount_ = Value;
}

int32_t clsVeskCourseData::ControlNum(int32_t Index) const {
  if (Index < 0) ThrowControlIndex(courseIndex_, "control index", Index);
  if (Index == 0) return kStartControl;
  if (Index > controlCount_) return kFinishControl;
  return controlNums_[static_cast<size_t>(Index)];
}

void clsVeskCourseData::SetControlNum(int32_t Index, int32_t Value) {
  if (Index < 0) ThrowControlIndex(courseIndex_, "control index", Index);
  if (Index > controlCount_) return;
  if (controlNums_.empty())
    ThrowControlIndex(courseIndex_, "control index (no controls yet)", Index);
  controlNums_[static_cast<size_t>(Index)] = Value;
}

}  // namespace vesk
