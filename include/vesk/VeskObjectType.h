// The kind of thing a clsVeskObjectKey names in the contents lists of analysis data sets and result
// sets: a class, a course or a runner.
#pragma once

#include <cstdint>

namespace vesk {

enum VeskObjectType : int32_t {
  VESK_OBJECT_CLASS = 0,
  VESK_OBJECT_COURSE = 1,
  VESK_OBJECT_RUNNER = 2,
};

}  // namespace vesk
