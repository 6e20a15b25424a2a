// The private state of a segment (clsVeskSegmentData): its root, name and control count. Every
// segment is made as this derived object (NewSegmentData, by the root's MakeSegmentSet), so the
// library reaches the state of any segment through ImplOf without a further pointer.
#pragma once

#include <vesk/clsVeskSegmentData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace vesk {

class clsVeskSystem;

class clsVeskSegmentDataImpl final : public clsVeskSegmentData {
 public:
  // A segment of Root, named by its controls, with ControlCount controls between its ends.
  void Define(const std::shared_ptr<clsVeskSystem>& Root, std::string Name, int32_t ControlCount) {
    parent_ = Root;
    segmentName_ = std::move(Name);
    controlCount_ = ControlCount;
  }

 private:
  friend class clsVeskSegmentData;

  std::weak_ptr<clsVeskSystem> parent_;
  int32_t controlCount_ = 0;
  std::string segmentName_;
};

inline std::shared_ptr<clsVeskSegmentDataImpl> NewSegmentData() {
  return std::make_shared<clsVeskSegmentDataImpl>();
}

inline clsVeskSegmentDataImpl& ImplOf(clsVeskSegmentData& Segment) {
  return static_cast<clsVeskSegmentDataImpl&>(Segment);
}
inline const clsVeskSegmentDataImpl& ImplOf(const clsVeskSegmentData& Segment) {
  return static_cast<const clsVeskSegmentDataImpl&>(Segment);
}

}  // namespace vesk
