// The private state of a class (clsVeskClassData): its root, its name and file names and its list
// of runners. Every class is made as this derived object (NewClassData), so the library reaches the
// state of any class through ImplOf without a further pointer.
#pragma once

#include <vesk/clsVeskClassData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class clsVeskSystem;

class clsVeskClassDataImpl final : public clsVeskClassData {
 public:
  void SetSystemObject(const std::shared_ptr<clsVeskSystem>& System) { parent_ = System; }
  // Stores the name and the file-name form it gives.
  void SetClassName(std::string_view Value);
  // The root's next runner serial number; object-not-set when the root is gone.
  int32_t DrawSerialNumber() const;
  // The first runner AddLapObject merges Incoming into, or nullptr.
  clsVeskRunnerData* FindMatch(const clsVeskRunnerData& Incoming, int32_t LapFileLoadMode) const;
  const std::vector<std::shared_ptr<clsVeskRunnerData>>& Runners() const { return runners_; }

 private:
  friend class clsVeskClassData;

  std::weak_ptr<clsVeskSystem> parent_;
  std::string className_;
  std::string defaultFileName_;
  std::string explicitFileName_;
  std::vector<std::shared_ptr<clsVeskRunnerData>> runners_;
};

inline std::shared_ptr<clsVeskClassData> NewClassData() {
  return std::make_shared<clsVeskClassDataImpl>();
}

inline clsVeskClassDataImpl& ImplOf(clsVeskClassData& Class) {
  return static_cast<clsVeskClassDataImpl&>(Class);
}
inline const clsVeskClassDataImpl& ImplOf(const clsVeskClassData& Class) {
  return static_cast<const clsVeskClassDataImpl&>(Class);
}

}  // namespace vesk
