// What an analysis data set (clsVeskAnalyzer) and a result set (clsVeskResults) share, written
// once: the state of being bound to a root and logging what was added, and the intake of classes
// and courses, which fills the set's descriptors (name, file name, mixed flag, control count,
// length, climb, cut-off rank) and hands every runner to the set's own AddLap.
//
// A set's private implementation derives from its public class and from DataSetState; the
// templates below take that implementation.
#pragma once

#include <vesk/VeskError.h>
#include <vesk/VeskObjectKeyList.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "analysis/ContentsReplay.h"
#include "foundation/TextHelpers.h"

namespace vesk {

struct DataSetState {
  // The root the set was made by, which it refers to without keeping it alive; object-not-set,
  // naming the set (What), once it is gone.
  std::shared_ptr<clsVeskSystem> BoundSystem(const char* What) const {
    std::shared_ptr<clsVeskSystem> system = system_.lock();
    if (!system) {
      throw VeskError(VeskErrorCode::ObjectNotSet, std::string(What) + ": not bound to a system");
    }
    return system;
  }

  void AppendKey(VeskObjectType ObjectType, VeskObjectKeyValue Key) {
    auto key = std::make_shared<clsVeskObjectKey>();
    key->ObjectType = ObjectType;
    key->ObjectKey = std::move(Key);
    contentsKey_->Add(std::move(key));
  }

  std::weak_ptr<clsVeskSystem> system_;
  std::shared_ptr<VeskObjectKeyList> contentsKey_ = std::make_shared<VeskObjectKeyList>();
  std::string dataSetName_;
};

// Empties the log and the descriptors; the cut-off rank stays.
template <class SetImpl>
void ClearDataSetDescriptors(SetImpl& Set) {
  Set.contentsKey_ = std::make_shared<VeskObjectKeyList>();
  Set.ControlCount = 0;
  Set.Length = 0;
  Set.Climb = 0;
  Set.dataSetName_.clear();
  Set.DataSetFileName.clear();
  Set.DataSetIsMix = false;
}

// Stores the name, makes DataSetFileName its file-name form and sets DataSetIsMix.
template <class SetImpl>
void NameDataSet(SetImpl& Set, std::string_view Value) {
  Set.dataSetName_.assign(Value);
  Set.DataSetFileName = MakeFileNameKey(Value);
  Set.DataSetIsMix = true;
}

// Adds the class named ClassID (or at position ClassID): its name and facts join the descriptors,
// then every runner goes to the set's AddLap. Never fails: an unknown class changes nothing, a step
// that fails is skipped and the next one runs.
template <class SetImpl, class Id>
void AddClassToDataSet(SetImpl& Set, const Id& ClassID) {
  const std::shared_ptr<clsVeskSystem> system = Set.system_.lock();
  if (!system) return;
  if constexpr (std::is_same_v<Id, std::string>) {
    if (!system->IsClassExists(ClassID)) return;
  } else {
    if (ClassID < 1 || ClassID > system->ClassCount()) return;
  }
  const std::shared_ptr<clsVeskClassData> source = system->ClassData(ClassID);
  if (source) {
    if (Set.dataSetName_.empty()) {
      Set.dataSetName_ = source->ClassName();
      Set.DataSetFileName = source->FileName();
      Set.CutOffRank = source->CutOffRank;
    } else {
      Set.dataSetName_ += "/" + source->ClassName();
      Set.DataSetFileName += "_" + source->FileName();
      Set.DataSetIsMix = true;
      Set.CutOffRank = 0;
    }
    // Before the runners: an analysis data set takes its leg count from them.
    if (source->ControlCount != 0) Set.ControlCount = source->ControlCount;
    if (source->Length != 0) Set.Length = source->Length;
    if (source->Climb != 0) Set.Climb = source->Climb;
    for (int32_t p = 1; p <= source->LapCount(); ++p) {
      try {
        Set.AddLap(source->LapData(p));
      } catch (const std::exception&) {
        // A runner that cannot be added (fewer legs than the set, no runner) is left out.
      }
    }
  }
  try {
    Set.AppendKey(VESK_OBJECT_CLASS, ClassID);
  } catch (const std::exception&) {
  }
}

// Adds every class that runs course CourseNum; a number below 1 does nothing. Object-not-set,
// naming the set (What), when the root is gone.
template <class SetImpl>
void AddCourseToDataSet(SetImpl& Set, int32_t CourseNum, const char* What) {
  if (CourseNum < 1) return;
  const std::shared_ptr<clsVeskSystem> system = Set.BoundSystem(What);
  for (int32_t c = 1; c <= system->ClassCount(); ++c) {
    const std::shared_ptr<clsVeskClassData> candidate = system->ClassData(c);
    if (candidate && candidate->CourseNum == CourseNum) Set.AddClass(candidate->ClassName());
  }
  Set.AppendKey(VESK_OBJECT_COURSE, CourseNum);
}

// Replays Keys on the set (see clsVeskAnalyzer::SetContentsKey).
template <class SetImpl>
void ReplayContentsKey(SetImpl& Set, const std::shared_ptr<VeskObjectKeyList>& Keys) {
  for (const auto& key : KeysToReplay(Keys)) {
    const std::shared_ptr<clsVeskSystem> system = Set.system_.lock();
    ReplayObjectKey(Set, *key, system ? system->ClassCount() : 0);
  }
}

}  // namespace vesk
