// Makes the settings store that a system root owns; hosts get it from the root.
#pragma once

#include <vesk/clsVeskConfigData.h>

#include <memory>

namespace vesk {

std::shared_ptr<clsVeskConfigData> NewConfigData();

}  // namespace vesk
