// The private state of the system root (clsVeskSystem): the class, course and segment lists, the
// records and services it hands out, the serial counter, the last file error, the file's name and
// date, and the analyzers' shared working arrays. The root is made as this derived object
// (clsVeskSystem::Create), so the library reaches its state through ImplOf without a further
// pointer.
//
// clsVeskSystem::Create (system/) puts a root together: NewRoot here, then its file manager, which
// lives a floor higher (lapfile/).
#pragma once

#include <vesk/KeyedList.h>
#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

// The working arrays of the analysis (analysis/LegColumns.h), only held here.
struct LegColumns;

class clsVeskSystemImpl final : public clsVeskSystem {
 public:
  void SetErrorComment(std::string_view Value) { errorComment_.assign(Value); }
  // Appends a class built elsewhere under its name; false (nothing added) when the name is taken.
  bool AddClassObject(const std::shared_ptr<clsVeskClassData>& ClassData);
  // Appends a course built elsewhere under its index; false (nothing added) when the index is
  // taken.
  bool AddCourseObject(const std::shared_ptr<clsVeskCourseData>& CourseData);

  // The working arrays of the analysis (analysis/LegColumns.h), which the analyzers bound to this
  // root share: a program analyses one class after another, and each analysis then works in the
  // memory the one before left in the cache instead of in arrays of its own that have long left it.
  // Only the analysis makes and reads them, one analysis at a time: the root and everything made
  // from it belong to one thread at a time, so no lock guards them.
  std::shared_ptr<LegColumns>& AnalysisWorkspace() { return analysisWorkspace_; }
  void SetFileManager(std::shared_ptr<clsVeskFileManager> FileManager) {
    fileManager_ = std::move(FileManager);
  }
  // The date the last lap data file read was written.
  void SetFileDate(TimeValue Value) { fileDate_ = Value; }
  // Where the serial numbers of new runners go on from; tests set it near its end.
  void SetSerialCounter(int32_t Value) { serialCounter_ = Value; }

 private:
  // The root's own functions are the public class's; the state is theirs alone.
  friend class clsVeskSystem;
  friend std::shared_ptr<clsVeskSystemImpl> NewRoot();

  KeyedList<std::shared_ptr<clsVeskClassData>> classes_;
  KeyedList<std::shared_ptr<clsVeskCourseData>> courses_;
  KeyedList<std::shared_ptr<clsVeskSegmentData>> segments_;
  std::shared_ptr<clsVeskEventData> eventData_;
  std::shared_ptr<clsVeskMetaData> metaData_;
  std::shared_ptr<clsVeskConfigData> configData_;
  std::shared_ptr<clsVeskFileManager> fileManager_;
  std::shared_ptr<void> mainForm_;
  std::shared_ptr<LegColumns> analysisWorkspace_;
  std::string errorComment_;
  int32_t serialCounter_ = 0;
  std::string fileName_;
  TimeValue fileDate_ = 0;
};

// A root cleared, with its settings store and no file manager yet (clsVeskSystem::Create adds it).
std::shared_ptr<clsVeskSystemImpl> NewRoot();

inline clsVeskSystemImpl& ImplOf(clsVeskSystem& System) {
  return static_cast<clsVeskSystemImpl&>(System);
}
inline const clsVeskSystemImpl& ImplOf(const clsVeskSystem& System) {
  return static_cast<const clsVeskSystemImpl&>(System);
}

}  // namespace vesk
