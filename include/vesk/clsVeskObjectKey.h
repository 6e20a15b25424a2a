// clsVeskObjectKey names one class, course or runner in the contents lists of analysis data sets
// and result sets: a class key carries the class identifier (its position or name), a course key
// the course number, a runner key the runner object itself. Hosts may create keys with
// std::make_shared. Plain fields only.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskObjectType.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace vesk {

// A value (none, a whole number, a number, a text) or an object reference.
using VeskObjectKeyValue =
    std::variant<std::monostate, int32_t, double, std::string, std::shared_ptr<clsVeskRunnerData>>;

class VESK_EXPORT clsVeskObjectKey {
 public:
  VeskObjectType ObjectType = VESK_OBJECT_CLASS;
  VeskObjectKeyValue ObjectKey;
};

}  // namespace vesk
