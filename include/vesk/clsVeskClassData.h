// clsVeskClassData is one competition class: a few course facts, a name, the file-name form of the
// name, and the ordered list of its runners (positions 1..LapCount). Only the root
// (clsVeskSystem::NewClass) and the lap data file reader create class records; the root keeps them
// in its class list and the class refers back to its root, without keeping it alive, to draw runner
// serial numbers.
//
// Runners enter the system here: AddLap makes a fresh runner, AddLapObject takes one built
// elsewhere and appends it, merges it into a runner already in the class or drops it, as the load
// mode says (VeskLapFileLoadModeCosnt).
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class clsVeskClassDataImpl;

class VESK_EXPORT clsVeskClassData {
 public:
  clsVeskClassData(const clsVeskClassData&) = delete;
  clsVeskClassData& operator=(const clsVeskClassData&) = delete;

  int32_t ControlCount = 0;  // controls of the class's course
  int32_t CourseNum = 0;     // course the class runs; 0: none
  int32_t Length = 0;        // metres
  int32_t Climb = 0;         // metres
  int32_t CutOffRank = 0;    // rank limit, copied into analyses and result sets of the class
  // How the legs of an imported class were compared when its runners did not all run alike
  // ("forked: 3 variants, compared at the 12 common controls"); empty otherwise. Not kept in the
  // lap data file, whose laps already are the compared ones.
  std::string ComparisonNote;

  const std::string& ClassName() const;
  // "length 4500m climb 120m" in the user's language; empty when Length is 0.
  std::string ClassInfo() const;
  // Stores the file-name form of Text as the explicit file name; the text "0" is ignored.
  void SetFileName(std::string_view Text);
  // The explicit file name when there is one, else the file-name form of the class name.
  const std::string& FileName() const;

  // Gives RunnerData this class's name, then appends it with a new serial number (modes NORMAL and
  // APPEND), merges it into the first matching runner, or drops it. True only when the runner was
  // appended without error. Never fails.
  bool AddLapObject(const std::shared_ptr<clsVeskRunnerData>& RunnerData,
                    int32_t LapFileLoadMode = VESK_LOADMODE_NORMAL);
  // Appends a new runner with this class's name and the root's next serial number. Fails with the
  // object-not-set error when the root is gone and with the overflow error when serial numbers are
  // exhausted; nothing is added then.
  std::shared_ptr<clsVeskRunnerData> AddLap();
  // Removes the runner at Index; an Index outside 1..LapCount is ignored.
  void RemoveLap(int32_t Index);
  void ClearLap();
  // The runner at Index, or nullptr when Index is outside 1..LapCount.
  std::shared_ptr<clsVeskRunnerData> LapData(int32_t Index) const;
  int32_t LapCount() const;
  // Orders the runners by ResultSortKey, ascending; runners with equal keys come out in the reverse
  // of their previous order.
  void SortLap();

 private:
  friend class clsVeskClassDataImpl;

  clsVeskClassData() = default;
};

}  // namespace vesk
