#include <vesk/VeskError.h>
#include <vesk/clsVeskSystem.h>

#include <limits>
#include <vector>

#include "VeskVersion.h"
#include "foundation/CclsSplit.h"
#include "foundation/ConfigDataFactory.h"
#include "time/Pictures.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

// The project's version: major, minor, and its patch number as the revision.
constexpr int32_t kVersionMajor = VESK_VERSION_MAJOR;
constexpr int32_t kVersionMinor = VESK_VERSION_MINOR;
constexpr int32_t kVersionRevision = VESK_VERSION_PATCH;

// Classes are kept under their name behind a fixed mark, so that a class with an empty name has a
// key too and is found by its name like every other.
std::string ClassKey(std::string_view ClassName) {
  std::string key = "#";
  key.append(ClassName);
  return key;
}

std::string CourseKey(int32_t CourseIndex) { return std::to_string(CourseIndex); }

}  // namespace

std::shared_ptr<clsVeskSystem> clsVeskSystem::Create() {
  std::shared_ptr<clsVeskSystem> root(new clsVeskSystem());
  root->configData_ = NewConfigData();
  root->fileManager_ = clsVeskFileManager::Create();
  root->fileManager_->SetSystemObject(root);
  root->Clear();
  return root;
}

void clsVeskSystem::SetMainFormObject(std::shared_ptr<void> Value) {
  if (Value) mainForm_ = std::move(Value);
}

int32_t clsVeskSystem::NewRunnerSerialNumber() {
  if (serialCounter_ == std::numeric_limits<int32_t>::max()) {
    throw VeskError(VeskErrorCode::Overflow, "runner serial numbers exhausted");
  }
  return ++serialCounter_;
}

std::shared_ptr<clsVeskClassData> clsVeskSystem::NewClass(const std::string& ClassName) {
  try {
    const std::string key = ClassKey(ClassName);
    std::shared_ptr<clsVeskClassData> found;
    if (classes_.Exists(key)) {
      found = classes_.Item(key);
    } else {
      found = clsVeskClassData::Create();
      found->SetClassName(ClassName);
      classes_.Add(found, key);
    }
    found->SetSystemObject(shared_from_this());
    return found;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::RemoveClass(const std::string& ClassName) {
  try {
    const std::string key = ClassKey(ClassName);
    if (classes_.Exists(key)) classes_.Remove(key);
  } catch (...) {
    // An unknown or unusable name removes nothing.
  }
}

void clsVeskSystem::RenameClass(const std::string& OldName, const std::string& NewName) {
  int32_t position = 0;
  for (int32_t i = 1; i <= classes_.Count(); ++i) {
    if (classes_.Item(i)->ClassName() == OldName) {
      position = i;
      break;
    }
  }
  if (position == 0) return;
  const std::string key = ClassKey(NewName);
  if (classes_.Exists(key) && classes_.PositionOf(key) != position) {
    throw VeskError(VeskErrorCode::DuplicateKey, "rename of class \"" + OldName + "\": a class \"" +
                                                     classes_.Item(key)->ClassName() +
                                                     "\" already exists");
  }
  std::shared_ptr<clsVeskClassData> renamed = classes_.Item(position);
  classes_.Remove(position);
  renamed->SetClassName(NewName);
  if (position <= classes_.Count()) {
    classes_.AddBefore(renamed, position, key);
  } else {
    classes_.Add(renamed, key);
  }
  for (const auto& runner : renamed->runners_) runner->SetClassName(NewName);
}

std::shared_ptr<clsVeskClassData> clsVeskSystem::ClassData(int32_t ClassID) const {
  if (ClassID < 1 || ClassID > classes_.Count()) return nullptr;
  return classes_.Item(ClassID);
}

std::shared_ptr<clsVeskClassData> clsVeskSystem::ClassData(const std::string& ClassID) const {
  try {
    const std::string key = ClassKey(ClassID);
    return classes_.Exists(key) ? classes_.Item(key) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

bool clsVeskSystem::IsClassExists(const std::string& ClassName) const {
  try {
    return classes_.Exists(ClassKey(ClassName));
  } catch (...) {
    return false;
  }
}

std::shared_ptr<clsVeskCourseData> clsVeskSystem::NewCourse(int32_t CourseIndex) {
  try {
    const std::string key = CourseKey(CourseIndex);
    if (courses_.Exists(key)) return courses_.Item(key);
    std::shared_ptr<clsVeskCourseData> course = clsVeskCourseData::Create();
    course->SetCourseIndex(CourseIndex);
    courses_.Add(course, key);
    return course;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::RemoveCourse(int32_t CourseIndex) {
  try {
    const std::string key = CourseKey(CourseIndex);
    if (courses_.Exists(key)) courses_.Remove(key);
  } catch (...) {
    // An unknown index removes nothing.
  }
}

std::shared_ptr<clsVeskCourseData> clsVeskSystem::CourseData(int32_t CourseID) const {
  if (CourseID < 1 || CourseID > courses_.Count()) return nullptr;
  return courses_.Item(CourseID);
}

std::shared_ptr<clsVeskCourseData> clsVeskSystem::CourseData(const std::string& CourseID) const {
  try {
    return courses_.Exists(CourseID) ? courses_.Item(CourseID) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::ClearCourse() {
  courses_.Clear();
  segments_.Clear();
}

bool clsVeskSystem::IsCourseExists(int32_t CourseIndex) const {
  try {
    return courses_.Exists(CourseKey(CourseIndex));
  } catch (...) {
    return false;
  }
}

void clsVeskSystem::SortLap() {
  for (const auto& cls : classes_) cls->SortLap();
}

void clsVeskSystem::SortClass(std::string_view OrderExpression) {
  CclsSplit pieces;
  pieces.SetExpression(",", OrderExpression);
  const int32_t count = classes_.Count();
  std::vector<bool> placed(static_cast<size_t>(count) + 1, false);
  std::vector<std::shared_ptr<clsVeskClassData>> order;
  order.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i <= pieces.Bound(); ++i) {
    const int32_t position = RoundToInt32(LeadingNumber(pieces.Value(i)));
    if (position < 1) continue;
    if (position > count) {
      throw VeskError(VeskErrorCode::SubscriptOutOfRange, "class order \"" + pieces.Value(i) +
                                                              "\": position out of range 1.." +
                                                              std::to_string(count));
    }
    if (placed[static_cast<size_t>(position)]) continue;
    placed[static_cast<size_t>(position)] = true;
    order.push_back(classes_.Item(position));
  }
  for (int32_t position = 1; position <= count; ++position) {
    if (!placed[static_cast<size_t>(position)]) order.push_back(classes_.Item(position));
  }
  KeyedList<std::shared_ptr<clsVeskClassData>> sorted;
  for (auto& cls : order) {
    const std::string key = ClassKey(cls->ClassName());
    sorted.Add(std::move(cls), key);
  }
  classes_ = std::move(sorted);
}

std::shared_ptr<clsVeskSegmentData> clsVeskSystem::SegmentData(int32_t Index) const {
  return segments_.Item(Index);
}

void clsVeskSystem::Clear() {
  serialCounter_ = 0;
  classes_.Clear();
  courses_.Clear();
  segments_.Clear();
  eventData_ = clsVeskEventData::Create();
  metaData_ = clsVeskMetaData::Create();
  fileName_.clear();
  fileDate_ = 0;
}

std::string clsVeskSystem::Version(bool WithTestBuild) {
  std::string minor = std::to_string(kVersionMinor);
  if (minor.size() < 2) minor.insert(0, 2 - minor.size(), '0');
  std::string version = std::to_string(kVersionMajor) + "." + minor;
  if (WithTestBuild) version += " ( Build " + std::to_string(kVersionRevision) + " )";
  return version;
}

std::string clsVeskSystem::FileDate() const {
  return FormatDateTimePicture(fileDate_, "General Date");
}

void clsVeskSystem::SetFileDate(std::string_view Text) {
  const std::optional<double> value = ParseClockText(Text);
  if (!value) {
    throw VeskError(VeskErrorCode::TypeMismatch,
                    "file date \"" + std::string(Text) + "\" is no date and time");
  }
  fileDate_ = *value;
}

bool clsVeskSystem::AddClassObject(const std::shared_ptr<clsVeskClassData>& ClassData) {
  if (!ClassData) return false;
  try {
    const std::string key = ClassKey(ClassData->ClassName());
    if (classes_.Exists(key)) return false;
    classes_.Add(ClassData, key);
    return true;
  } catch (...) {
    return false;
  }
}

bool clsVeskSystem::AddCourseObject(const std::shared_ptr<clsVeskCourseData>& CourseData) {
  if (!CourseData) return false;
  try {
    const std::string key = CourseKey(CourseData->CourseIndex());
    if (courses_.Exists(key)) return false;
    courses_.Add(CourseData, key);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vesk
