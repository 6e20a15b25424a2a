// The meta record (clsVeskMetaData) has plain fields only; the root makes it as this derived
// object, the only one that may call its constructor.
#pragma once

#include <vesk/clsVeskMetaData.h>

#include <memory>

namespace vesk {

class clsVeskMetaDataImpl final : public clsVeskMetaData {};

inline std::shared_ptr<clsVeskMetaData> NewMetaData() {
  return std::make_shared<clsVeskMetaDataImpl>();
}

}  // namespace vesk
