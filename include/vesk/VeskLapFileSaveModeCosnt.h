// How much of each runner a saved lap data file keeps.
#pragma once

#include <cstdint>

namespace vesk {

enum VeskLapFileSaveModeCosnt : int32_t {
  VESK_SAVEMODE_NORMAL = 0,  // the runner fields RankFix and Age are left out
  VESK_SAVEMODE_FULL = 1,    // every runner field is saved
};

}  // namespace vesk
