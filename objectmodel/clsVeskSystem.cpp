/*
 * Serves the root's public calls from the state kept in clsVeskSystemImpl, which they reach
 * through ImplOf. Classes and courses sit in keyed lists that are read either by 1-based position
 * or by a text key from ClassKey or CourseKey. A class's key has to agree with its name, so
 * renaming and sorting put entries in anew instead of only changing the name. Failed lookups and
 * additions mostly come back as nullptr or false, while a clashing rename, a bad sort position, an
 * unreadable file date and an exhausted serial counter throw VeskError.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskSystem.h>

#include <limits>
#include <vector>

#include "VeskVersion.h"
#include "foundation/CclsSplit.h"
#include "foundation/ConfigDataFactory.h"
#include "objectmodel/clsVeskClassDataImpl.h"
#include "objectmodel/clsVeskCourseDataImpl.h"
#include "objectmodel/clsVeskEventDataImpl.h"
#include "objectmodel/clsVeskMetaDataImpl.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"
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
  // The name "M21" gives "#M21" and the empty name gives "#".
  std::string key = "#";
  key.append(ClassName);
  return key;
}

std::string CourseKey(int32_t CourseIndex) { return std::to_string(CourseIndex); }

}  // namespace

// Clear leaves the settings store alone, so the store made here outlives every later Clear. The
// call to Clear also creates the event and meta records, which are null until then.
std::shared_ptr<clsVeskSystemImpl> NewRoot() {
  std::shared_ptr<clsVeskSystemImpl> root = std::make_shared<clsVeskSystemImpl>();
  root->configData_ = NewConfigData();
  root->Clear();
  return root;
}

const std::string& clsVeskSystem::ErrorComment() const { return ImplOf(*this).errorComment_; }
std::shared_ptr<clsVeskEventData> clsVeskSystem::EventData() const {
  return ImplOf(*this).eventData_;
}
std::shared_ptr<clsVeskFileManager> clsVeskSystem::FileControl() const {
  return ImplOf(*this).fileManager_;
}
std::shared_ptr<clsVeskConfigData> clsVeskSystem::ConfigControl() const {
  return ImplOf(*this).configData_;
}
std::shared_ptr<clsVeskMetaData> clsVeskSystem::MetaData() const { return ImplOf(*this).metaData_; }
int32_t clsVeskSystem::ClassCount() const { return ImplOf(*this).classes_.Count(); }
int32_t clsVeskSystem::CourseCount() const { return ImplOf(*this).courses_.Count(); }
int32_t clsVeskSystem::SegmentCount() const { return ImplOf(*this).segments_.Count(); }
const std::string& clsVeskSystem::FileName() const { return ImplOf(*this).fileName_; }
void clsVeskSystem::SetFileName(std::string_view Value) { ImplOf(*this).fileName_.assign(Value); }

void clsVeskSystem::SetMainFormObject(std::shared_ptr<void> Value) {
  auto& d = ImplOf(*this);
  // A null pointer is ignored, so an object set earlier stays held.
  if (Value) d.mainForm_ = std::move(Value);
}

int32_t clsVeskSystem::NewRunnerSerialNumber() {
  auto& d = ImplOf(*this);
  // Tested before the increment because overflowing a signed integer is undefined. The counter
  // holds the last number given out, so the first runner after Clear gets 1.
  if (d.serialCounter_ == std::numeric_limits<int32_t>::max()) {
    throw VeskError(VeskErrorCode::Overflow, "runner serial numbers exhausted");
  }
  return ++d.serialCounter_;
}

std::shared_ptr<clsVeskClassData> clsVeskSystem::NewClass(const std::string& ClassName) {
  auto& d = ImplOf(*this);
  try {
    const std::string key = ClassKey(ClassName);
    std::shared_ptr<clsVeskClassData> found;
    // A name already in the list gives back the existing class with its contents, not a fresh one.
    if (d.classes_.Exists(key)) {
      found = d.classes_.Item(key);
    } else {
      found = NewClassData();
      ImplOf(*found).SetClassName(ClassName);
      d.classes_.Add(found, key);
    }
    // Done for a found class too, so one that AddClassObject put in without a root gets it here.
    // shared_from_this needs the root to be owned by a shared pointer, as NewRoot makes it.
    ImplOf(*found).SetSystemObject(shared_from_this());
    return found;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::RemoveClass(const std::string& ClassName) {
  auto& d = ImplOf(*this);
  try {
    const std::string key = ClassKey(ClassName);
    if (d.classes_.Exists(key)) d.classes_.Remove(key);
  } catch (...) {
    // An unknown or unusable name removes nothing.
  }
}

void clsVeskSystem::RenameClass(const std::string& OldName, const std::string& NewName) {
  auto& d = ImplOf(*this);
  int32_t position = 0;
  // Searches by name and not by key because the position is needed later to put the class back in
  // its place. An unknown old name changes nothing.
  for (int32_t i = 1; i <= d.classes_.Count(); ++i) {
    if (d.classes_.Item(i)->ClassName() == OldName) {
      position = i;
      break;
    }
  }
  if (position == 0) return;
  const std::string key = ClassKey(NewName);
  // A key that leads to the class being renamed is no clash, so renaming a class to its present
  // name passes. The test comes before any change, so a refused rename leaves the list as it was.
  if (d.classes_.Exists(key) && d.classes_.PositionOf(key) != position) {
    throw VeskError(VeskErrorCode::DuplicateKey, "rename of class \"" + OldName + "\": a class \"" +
                                                     d.classes_.Item(key)->ClassName() +
                                                     "\" already exists");
  }
  // This pointer keeps the class alive once the list has let go of it.
  std::shared_ptr<clsVeskClassData> renamed = d.classes_.Item(position);
  d.classes_.Remove(position);
  ImplOf(*renamed).SetClassName(NewName);
  // After the removal the count is one lower. With three classes, renaming the second finds 2 <= 2
  // and inserts before the present second entry; renaming the third finds 3 > 2 and has to append,
  // as no entry is left to insert before.
  if (position <= d.classes_.Count()) {
    d.classes_.AddBefore(renamed, position, key);
  } else {
    d.classes_.Add(renamed, key);
  }
  // Runners hold their own copy of the class name, so they must follow the rename.
  for (const auto& runner : ImplOf(*renamed).Runners()) ImplOf(*runner).SetClassName(NewName);
}

// Takes the position in the list; a number outside 1 to the count gives nullptr.
std::shared_ptr<clsVeskClassData> clsVeskSystem::ClassData(int32_t ClassID) const {
  auto& d = ImplOf(*this);
  if (ClassID < 1 || ClassID > d.classes_.Count()) return nullptr;
  return d.classes_.Item(ClassID);
}

std::shared_ptr<clsVeskClassData> clsVeskSystem::ClassData(const std::string& ClassID) const {
  auto& d = ImplOf(*this);
  try {
    const std::string key = ClassKey(ClassID);
    return d.classes_.Exists(key) ? d.classes_.Item(key) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

bool clsVeskSystem::IsClassExists(const std::string& ClassName) const {
  auto& d = ImplOf(*this);
  try {
    return d.classes_.Exists(ClassKey(ClassName));
  } catch (...) {
    return false;
  }
}

std::shared_ptr<clsVeskCourseData> clsVeskSystem::NewCourse(int32_t CourseIndex) {
  auto& d = ImplOf(*this);
  try {
    const std::string key = CourseKey(CourseIndex);
    if (d.courses_.Exists(key)) return d.courses_.Item(key);
    std::shared_ptr<clsVeskCourseData> course = NewCourseData();
    course->SetCourseIndex(CourseIndex);
    d.courses_.Add(course, key);
    return course;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::RemoveCourse(int32_t CourseIndex) {
  auto& d = ImplOf(*this);
  try {
    const std::string key = CourseKey(CourseIndex);
    if (d.courses_.Exists(key)) d.courses_.Remove(key);
  } catch (...) {
    // An unknown index removes nothing.
  }
}

// The number is the position in the list, not the course index. If NewCourse(5) made the first
// course, it is CourseData(1) here and CourseData("5") in the text overload.
std::shared_ptr<clsVeskCourseData> clsVeskSystem::CourseData(int32_t CourseID) const {
  auto& d = ImplOf(*this);
  if (CourseID < 1 || CourseID > d.courses_.Count()) return nullptr;
  return d.courses_.Item(CourseID);
}

std::shared_ptr<clsVeskCourseData> clsVeskSystem::CourseData(const std::string& CourseID) const {
  auto& d = ImplOf(*this);
  try {
    // The text is used as the key unchanged, so it must be written as CourseKey writes the index.
    return d.courses_.Exists(CourseID) ? d.courses_.Item(CourseID) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

void clsVeskSystem::ClearCourse() {
  auto& d = ImplOf(*this);
  d.courses_.Clear();
  // Segments go together with the courses.
  d.segments_.Clear();
}

bool clsVeskSystem::IsCourseExists(int32_t CourseIndex) const {
  auto& d = ImplOf(*this);
  try {
    return d.courses_.Exists(CourseKey(CourseIndex));
  } catch (...) {
    return false;
  }
}

void clsVeskSystem::SortLap() {
  auto& d = ImplOf(*this);
  for (const auto& cls : d.classes_) cls->SortLap();
}

// Moves the classes at the listed positions to the front, in the order given, and lets the others
// follow in their present order. With four classes, "3,1" gives 3, 1, 2, 4.
void clsVeskSystem::SortClass(std::string_view OrderExpression) {
  auto& d = ImplOf(*this);
  CclsSplit pieces;
  pieces.SetExpression(",", OrderExpression);
  const int32_t count = d.classes_.Count();
  // One entry more than there are classes, so that 1-based positions index it directly.
  std::vector<bool> placed(static_cast<size_t>(count) + 1, false);
  std::vector<std::shared_ptr<clsVeskClassData>> order;
  order.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i <= pieces.Bound(); ++i) {
    const int32_t position = RoundToInt32(LeadingNumber(pieces.Value(i)));
    // Pieces that round to less than 1 are skipped, whereas one above the count fails the whole
    // call before the list is touched.
    if (position < 1) continue;
    if (position > count) {
      throw VeskError(VeskErrorCode::SubscriptOutOfRange, "class order \"" + pieces.Value(i) +
                                                              "\": position out of range 1.." +
                                                              std::to_string(count));
    }
    // A position named twice counts only the first time, otherwise the class would be added twice
    // under one key.
    if (placed[static_cast<size_t>(position)]) continue;
    placed[static_cast<size_t>(position)] = true;
    order.push_back(d.classes_.Item(position));
  }
  for (int32_t position = 1; position <= count; ++position) {
    if (!placed[static_cast<size_t>(position)]) order.push_back(d.classes_.Item(position));
  }
  // The new order is built in a separate list and swapped in at the end, so an exception on the
  // way leaves the old order standing.
  KeyedList<std::shared_ptr<clsVeskClassData>> sorted;
  for (auto& cls : order) {
    // The key is taken before the next line moves the pointer away.
    const std::string key = ClassKey(cls->ClassName());
    sorted.Add(std::move(cls), key);
  }
  d.classes_ = std::move(sorted);
}

std::shared_ptr<clsVeskSegmentData> clsVeskSystem::SegmentData(int32_t Index) const {
  auto& d = ImplOf(*this);
  // No range check here, unlike ClassData and CourseData: a bad index is left to the list.
  return d.segments_.Item(Index);
}

// Resets the event's data but keeps the settings store, file manager, main form object, last error
// comment and analysis arrays. Serial numbers start again at 1.
void clsVeskSystem::Clear() {
  auto& d = ImplOf(*this);
  d.serialCounter_ = 0;
  d.classes_.Clear();
  d.courses_.Clear();
  d.segments_.Clear();
  // New records replace the old ones, so a pointer fetched before Clear still refers to the former
  // record.
  d.eventData_ = NewEventData();
  d.metaData_ = NewMetaData();
  d.fileName_.clear();
  d.fileDate_ = 0;
}

std::string clsVeskSystem::Version(bool WithTestBuild) {
  std::string minor = std::to_string(kVersionMinor);
  // Pads the minor number to two digits: major 1 and minor 3 give "1.03", and with patch 5 the
  // long form is "1.03 ( Build 5 )".
  if (minor.size() < 2) minor.insert(0, 2 - minor.size(), '0');
  std::string version = std::to_string(kVersionMajor) + "." + minor;
  if (WithTestBuild) version += " ( Build " + std::to_string(kVersionRevision) + " )";
  return version;
}

std::string clsVeskSystem::FileDate() const {
  auto& d = ImplOf(*this);
  return FormatDateTimePicture(d.fileDate_, "General Date");
}

void clsVeskSystem::SetFileDate(std::string_view Text) {
  auto& d = ImplOf(*this);
  const std::optional<double> value = ParseClockText(Text);
  // Text that cannot be parsed throws before the assignment, so the earlier date stays.
  if (!value) {
    throw VeskError(VeskErrorCode::TypeMismatch,
                    "file date \"" + std::string(Text) + "\" is no date and time");
  }
  d.fileDate_ = *value;
}

bool clsVeskSystemImpl::AddClassObject(const std::shared_ptr<clsVeskClassData>& ClassData) {
  if (!ClassData) return false;
  try {
    // The key comes from the name the class has now, so the name must be set before the call and
    // later changed through RenameClass. The class is not given its root here, as NewClass does.
    const std::string key = ClassKey(ClassData->ClassName());
    if (classes_.Exists(key)) return false;
    classes_.Add(ClassData, key);
    return true;
  } catch (...) {
    return false;
  }
}

bool clsVeskSystemImpl::AddCourseObject(const std::shared_ptr<clsVeskCourseData>& CourseData) {
  if (!CourseData) return false;
  try {
    // The course must already carry its index, since the key is made from it.
    const std::string key = CourseKey(CourseData->CourseIndex());
    if (courses_.Exists(key)) return false;
    courses_.Add(CourseData, key);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vesk
