// clsVeskSystem is the root of the object model and the one object a host creates
// (clsVeskSystem::Create()). It owns the class list and the course list, the segment list built
// from them, the event and meta records and the settings store; it hands out runner serial numbers,
// remembers the last file error and reports the library version. Classes and courses are kept under
// keys that compare without regard to case: a class under its current name, a course under its
// CourseIndex in decimal.
//
// Clear replaces the lists and records by new empty ones and restarts the serial numbers at 1;
// objects handed out before stay valid for their holders but are no longer reachable from the root.
// Look-ups (NewClass, RemoveClass, ClassData, IsClassExists and their course twins) never fail: a
// missing class or course gives nullptr or false.
//
// Threads: a root and everything made from it (its classes, runners, courses, file manager,
// analyzers, result sets and the records they hand out) belong to one thread at a time; the library
// takes no lock, and the analyzers of one root share working memory. Separate roots may be used on
// separate threads at the same time: they share nothing but the user's language and the string
// table, which are only read.
#pragma once

#include <vesk/Export.h>
#include <vesk/KeyedList.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskConfigData.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskMetaData.h>
#include <vesk/clsVeskSegmentData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class clsVeskAnalyzer;
class clsVeskResults;
class clsVeskSystemImpl;

class VESK_EXPORT clsVeskSystem : public std::enable_shared_from_this<clsVeskSystem> {
 public:
  static std::shared_ptr<clsVeskSystem> Create();
  clsVeskSystem(const clsVeskSystem&) = delete;
  clsVeskSystem& operator=(const clsVeskSystem&) = delete;

  // Remembers the host's main window; nullptr is ignored and the previous reference stays.
  void SetMainFormObject(std::shared_ptr<void> Value);
  // The next runner serial number: 1 after creation and after Clear. Fails with the overflow error
  // when the counter stands at its maximum, which it keeps.
  int32_t NewRunnerSerialNumber();
  // The last failure the file manager recorded.
  const std::string& ErrorComment() const;
  std::shared_ptr<clsVeskEventData> EventData() const;
  // The file manager, made once with the root; it loads into and saves from this root.
  std::shared_ptr<clsVeskFileManager> FileControl() const;
  // The settings store, made once with the root; it survives Clear.
  std::shared_ptr<clsVeskConfigData> ConfigControl() const;
  std::shared_ptr<clsVeskMetaData> MetaData() const;

  // The class named ClassName (case ignored), or a new one appended under that name.
  std::shared_ptr<clsVeskClassData> NewClass(const std::string& ClassName);
  // Removes the class named ClassName (case ignored), with its runners; an unknown name is ignored.
  void RemoveClass(const std::string& ClassName);
  // Renames the first class whose name is exactly OldName, keeping its position, and every one of
  // its runners. Nothing happens when no class has that name. A NewName that another class has
  // (case ignored) fails with the duplicate-key error and changes nothing.
  void RenameClass(const std::string& OldName, const std::string& NewName);
  // The class at position ClassID (1..ClassCount), or nullptr.
  std::shared_ptr<clsVeskClassData> ClassData(int32_t ClassID) const;
  // The class named ClassID (case ignored), or nullptr.
  std::shared_ptr<clsVeskClassData> ClassData(const std::string& ClassID) const;
  int32_t ClassCount() const;
  bool IsClassExists(const std::string& ClassName) const;

  // The course with that index, or a new one appended under it.
  std::shared_ptr<clsVeskCourseData> NewCourse(int32_t CourseIndex);
  // Removes the course with that index; an unknown index is ignored.
  void RemoveCourse(int32_t CourseIndex);
  // The course at position CourseID of the course list (not its index), or nullptr.
  std::shared_ptr<clsVeskCourseData> CourseData(int32_t CourseID) const;
  // The course stored under the key CourseID (its index in decimal), or nullptr.
  std::shared_ptr<clsVeskCourseData> CourseData(const std::string& CourseID) const;
  int32_t CourseCount() const;
  // Empties the course list and the segment list.
  void ClearCourse();
  bool IsCourseExists(int32_t CourseIndex) const;

  // One entry "ClassIndex,,ClassName,FileName,RunnerCount" per class in list order, then one entry
  // ",CourseNum,Name1/Name2,file1_file2,RunnerCount" per course that two or more classes share.
  // The list is new on every call and lives as long as the returned pointer: keep the pointer in a
  // variable before iterating (`for (auto& e : *ClassAndCourseList())` would walk a freed list).
  std::shared_ptr<KeyedList<std::string>> ClassAndCourseList() const;
  // Splits an entry of ClassAndCourseList into its five fields; outputs left nullptr are skipped.
  // Numbers read as their leading numeric part rounded half to even, 0 when there is none or it
  // does not fit. Never fails.
  static void SeparateClassAndCourseValue(std::string_view Expression,
                                          std::string* ValueName = nullptr,
                                          int32_t* ClassIndex = nullptr,
                                          int32_t* CourseNum = nullptr,
                                          std::string* FileName = nullptr,
                                          int32_t* RunnerCount = nullptr);

  // Sorts the runners of every class by result.
  void SortLap();
  // Reorders the classes: the positions listed in OrderExpression ("3,1") first, in that order,
  // then the others in their order. Pieces below 1 are skipped and a repeated position counts once.
  // A position above ClassCount fails with the subscript-out-of-range error, one beyond every whole
  // number with the overflow error; the order stays as it was then.
  void SortClass(std::string_view OrderExpression);

  // The segment at Index (1..SegmentCount); other indices fail with the subscript-out-of-range
  // error.
  std::shared_ptr<clsVeskSegmentData> SegmentData(int32_t Index) const;
  int32_t SegmentCount() const;
  // Rebuilds the segment list from the current courses and classes.
  void MakeSegmentSet();

  void Clear();
  // A new, empty analysis data set and result set bound to this root.
  std::shared_ptr<clsVeskAnalyzer> NewAnalyzer();
  std::shared_ptr<clsVeskResults> NewResults();
  // "2.00 ( Build 0 )", or "2.00" without the build.
  static std::string Version(bool WithTestBuild = true);

  const std::string& FileName() const;
  void SetFileName(std::string_view Value);
  // The file date as the locale's general date text.
  std::string FileDate() const;
  // Reads Text as a date and time; a text that is none fails with the type-mismatch error and the
  // stored date stays.
  void SetFileDate(std::string_view Text);

 private:
  friend class clsVeskSystemImpl;

  clsVeskSystem() = default;
};

}  // namespace vesk
