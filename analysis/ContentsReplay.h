// Replaying a contents list on a data set (analyzer or result set): class keys add the class by
// name or position, course keys the course, runner keys the runner.
#pragma once

#include <vesk/VeskError.h>
#include <vesk/VeskObjectKeyList.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisHelpers.h"
#include "time/VariantConversions.h"

namespace vesk {

// The keys to replay, taken before the replay appends keys of its own (Keys may be the data set's
// own list, which would otherwise grow while it is read). Object-not-set for a missing list or key.
inline std::vector<std::shared_ptr<clsVeskObjectKey>> KeysToReplay(
    const std::shared_ptr<VeskObjectKeyList>& Keys) {
  if (!Keys) throw VeskError(VeskErrorCode::ObjectNotSet, "contents keys: no list given");
  std::vector<std::shared_ptr<clsVeskObjectKey>> keys;
  keys.reserve(static_cast<size_t>(Keys->Count()));
  for (const auto& key : *Keys) {
    if (!key) throw VeskError(VeskErrorCode::ObjectNotSet, "contents keys: empty entry");
    keys.push_back(key);
  }
  return keys;
}

// Replays Key on Set. A class key holding a number outside 1..ClassCount, nothing or an object adds
// nothing; a runner key without a runner object is a type mismatch; other key types are ignored.
template <class DataSet>
void ReplayObjectKey(DataSet& Set, const clsVeskObjectKey& Key, int32_t ClassCount) {
  const VeskObjectKeyValue& value = Key.ObjectKey;
  switch (Key.ObjectType) {
    case VESK_OBJECT_CLASS:
      if (const std::string* name = std::get_if<std::string>(&value)) {
        Set.AddClass(*name);
      } else if (const int32_t* position = std::get_if<int32_t>(&value)) {
        Set.AddClass(*position);
      } else if (const double* number = std::get_if<double>(&value)) {
        if (*number >= 1 && *number <= ClassCount) Set.AddClass(RoundToInt32(*number));
      }
      break;
    case VESK_OBJECT_COURSE:
      Set.AddCourse(ObjectKeyToLong(value));
      break;
    case VESK_OBJECT_RUNNER:
      if (const auto* runner = std::get_if<std::shared_ptr<clsVeskRunnerData>>(&value)) {
        Set.AddLap(*runner);
      } else {
        throw VeskError(VeskErrorCode::TypeMismatch, "contents key: runner key holds no runner");
      }
      break;
    default:
      break;
  }
}

}  // namespace vesk
