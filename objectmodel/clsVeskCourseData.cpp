/*
 * Keeps the control numbers of a course at indices 1 to the control count; start and finish are
 * answered by ControlNum and not stored. SetControlCount must run before the numbers are set,
 * because it sizes the list and clears it.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskCourseData.h>

#include "objectmodel/clsVeskCourseDataImpl.h"

namespace vesk {
namespace {

[[noreturn]] void ThrowControlIndex(int32_t CourseIndex, const char* what, int32_t Index) {
  throw VeskError(VeskErrorCode::SubscriptOutOfRange, "course " + std::to_string(CourseIndex) +
                                                          ": " + what + " " +
                                                          std::to_string(Index) + " out of range");
}

}  // namespace

int32_t clsVeskCourseData::CourseIndex() const { return ImplOf(*this).courseIndex_; }
void clsVeskCourseData::SetCourseIndex(int32_t Value) { ImplOf(*this).courseIndex_ = Value; }
int32_t clsVeskCourseData::ControlCount() const { return ImplOf(*this).controlCount_; }

void clsVeskCourseData::SetControlCount(int32_t Value) {
  clsVeskCourseDataImpl& d = ImplOf(*this);
  if (Value < 0 || Value > kMaxControlCount)
    ThrowControlIndex(d.courseIndex_, "control count", Value);
  // Slot 0 keeps the indices 1-based, so 3 controls take four slots. Earlier numbers are lost even
  // if the count only grows.
  d.controlNums_.assign(static_cast<size_t>(Value) + 1, 0);
  d.controlCount_ = Value;
}

int32_t clsVeskCourseData::ControlNum(int32_t Index) const {
  const clsVeskCourseDataImpl& d = ImplOf(*this);
  if (Index < 0) ThrowControlIndex(d.courseIndex_, "control index", Index);
  if (Index == 0) return kStartControl;
  // Any index past the last control is the finish: with 3 controls, both 4 and 10. MakeSegmentSet
  // relies on this when it reads up to the count plus 1.
  if (Index > d.controlCount_) return kFinishControl;
  return d.controlNums_[static_cast<size_t>(Index)];
}

void clsVeskCourseData::SetControlNum(int32_t Index, int32_t Value) {
  clsVeskCourseDataImpl& d = ImplOf(*this);
  if (Index < 0) ThrowControlIndex(d.courseIndex_, "control index", Index);
  if (Index > d.controlCount_) return;
  // Only index 0 gets here with an empty list, since the count is then 0 and higher indices have
  // already returned.
  if (d.controlNums_.empty())
    ThrowControlIndex(d.courseIndex_, "control index (no controls yet)", Index);
  d.controlNums_[static_cast<size_t>(Index)] = Value;
}

}  // namespace vesk
