// The root's list of everything that can be analysed, as selection texts
// "ClassIndex,CourseNum,ValueName,FileName,RunnerCount", and the parser of those texts.
#include <vesk/clsVeskSystem.h>

#include <vector>

#include "foundation/CclsSplit.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr int32_t kFieldValueName = 2;
constexpr int32_t kFieldFileName = 3;
constexpr int32_t kFieldRunnerCount = 4;

// The leading number of Text rounded half to even; fails with the overflow error when it does not
// fit.
int32_t ReadWholeNumber(const std::string& Text) { return RoundToInt32(LeadingNumber(Text)); }

// The course entry Entry with one more class: its name and file name appended to the lists, its
// runners added to the count. The fields are read trimmed.
std::string ExtendCourseEntry(std::string_view Entry, const clsVeskClassData& Class) {
  CclsSplit split;
  split.SetExpression(",", Entry);
  std::vector<std::string> fields;
  for (int32_t i = 0; i <= split.Bound(); ++i) fields.push_back(split.Value(i));
  fields.resize(std::max<size_t>(fields.size(), kFieldRunnerCount + 1));
  fields[kFieldValueName] += "/" + Class.ClassName();
  fields[kFieldFileName] += "_" + Class.FileName();
  fields[kFieldRunnerCount] = std::to_string(
      static_cast<int64_t>(ReadWholeNumber(fields[kFieldRunnerCount])) + Class.LapCount());
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined += ",";
    joined += fields[i];
  }
  return joined;
}

bool IsSharedCourseEntry(std::string_view Entry) {
  CclsSplit split;
  split.SetExpression(",", Entry);
  return split.Value(kFieldValueName).find('/') != std::string::npos &&
         split.Value(kFieldFileName).find('_') != std::string::npos;
}

}  // namespace

std::shared_ptr<KeyedList<std::string>> clsVeskSystem::ClassAndCourseList() const {
  auto& d = ImplOf(*this);
  auto list = std::make_shared<KeyedList<std::string>>();
  // Course entries under their course number; an entry moves to the end whenever a class of its
  // course is added, so the entries follow the last class of each course.
  KeyedList<std::string> courseEntries;
  for (int32_t i = 1; i <= d.classes_.Count(); ++i) {
    try {
      const clsVeskClassData& cls = *d.classes_.Item(i);
      const std::string runners = std::to_string(cls.LapCount());
      list->Add(std::to_string(i) + ",," + cls.ClassName() + "," + cls.FileName() + "," + runners);
      if (cls.CourseNum == 0) continue;
      const std::string key = std::to_string(cls.CourseNum);
      std::string entry;
      if (courseEntries.Exists(key)) {
        entry = ExtendCourseEntry(courseEntries.Item(key), cls);
        courseEntries.Remove(key);
      } else {
        entry = "," + key + "," + cls.ClassName() + "," + cls.FileName() + "," + runners;
      }
      courseEntries.Add(std::move(entry), key);
    } catch (...) {
      // The entry concerned stays as it was.
    }
  }
  for (const std::string& entry : courseEntries) {
    try {
      if (IsSharedCourseEntry(entry)) list->Add(entry);
    } catch (...) {
      // An entry that cannot be added is left out.
    }
  }
  return list;
}

void clsVeskSystem::SeparateClassAndCourseValue(std::string_view Expression, std::string* ValueName,
                                                int32_t* ClassIndex, int32_t* CourseNum,
                                                std::string* FileName, int32_t* RunnerCount) {
  CclsSplit split;
  split.SetExpression(",", Expression);
  const auto number = [&split](int32_t position) -> int32_t {
    try {
      return ReadWholeNumber(split.Value(position));
    } catch (...) {
      return 0;
    }
  };
  if (ClassIndex) *ClassIndex = number(0);
  if (CourseNum) *CourseNum = number(1);
  if (ValueName) *ValueName = split.Value(kFieldValueName);
  if (FileName) *FileName = split.Value(kFieldFileName);
  if (RunnerCount) *RunnerCount = number(kFieldRunnerCount);
}

}  // namespace vesk
