// The kinds of file the file manager knows: its own lap data file, and the result files that event
// programs publish, which it reads (and detects by their content) but does not write.
#pragma once

#include <cstdint>

namespace vesk {

enum VeskLapFileTypeConst : int32_t {
  VESK_FILETYPE_AUTODETECT = 0,  // loading: detect from the file name; saving: the lap data format
  VESK_FILETYPE_UNKNOWN = 1,     // not a lap data file: loading and saving fail
  VESK_FILETYPE_TOLVARO2 = 2,    // the lap data file (.tvx)
  VESK_FILETYPE_IOFXML3 = 3,     // an IOF XML 3.0 ResultList
  VESK_FILETYPE_IOFXML2 = 4,     // an IOF XML 2.0.3 ResultList
  VESK_FILETYPE_OECSV = 5,       // a result export of OE or OS (CSV: ";", "," or tab separated)
  VESK_FILETYPE_SIHTML = 6,      // an HTML split list of SportIdent's event software
};

}  // namespace vesk
