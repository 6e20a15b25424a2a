#include "tools/winsplits/WsoSave.h"

#include <vesk/VeskSystem.h>

namespace vesk {

#if __has_include(<vesk/clsVeskFileManager.h>)
bool SaveEventFile(clsVeskSystem& System, const std::string& FileName) {
  return System.FileControl()->SaveLapFile(FileName, VESK_FILETYPE_AUTODETECT,
                                           VESK_SAVEMODE_NORMAL);
}
#else
// The lap data file writer has not joined the library in this build yet.
bool SaveEventFile(clsVeskSystem&, const std::string&) { return false; }
#endif

}  // namespace vesk
