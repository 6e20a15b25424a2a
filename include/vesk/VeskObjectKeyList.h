// The contents list of analysis data sets and result sets: the log of every class, course and
// runner added, in order, as clsVeskObjectKey records. Data sets hand out their own list, shared.
#pragma once

#include <vesk/KeyedList.h>
#include <vesk/clsVeskObjectKey.h>

#include <memory>

namespace vesk {

using VeskObjectKeyList = KeyedList<std::shared_ptr<clsVeskObjectKey>>;

}  // namespace vesk
