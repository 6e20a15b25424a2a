// The event record (clsVeskEventData) has plain fields only; the root makes it as this derived
// object, the only one that may call its constructor.
#pragma once

#include <vesk/clsVeskEventData.h>

#include <memory>

namespace vesk {

class clsVeskEventDataImpl final : public clsVeskEventData {};

inline std::shared_ptr<clsVeskEventData> NewEventData() {
  return std::make_shared<clsVeskEventDataImpl>();
}

}  // namespace vesk
