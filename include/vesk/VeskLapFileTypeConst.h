// The kinds of lap data file the file manager knows.
#pragma once

#include <cstdint>

namespace vesk {

enum VeskLapFileTypeConst : int32_t {
  VESK_FILETYPE_AUTODETECT = 0,  // loading: detect from the file name; saving: the lap data format
  VESK_FILETYPE_UNKNOWN = 1,     // not a lap data file: loading and saving fail
  VESK_FILETYPE_TOLVARO2 = 2,    // the lap data file (.tvx)
};

}  // namespace vesk
