/*
 * Writes an event as a lap data file for the window and the headless mode alike, leaving the file
 * type to autodetection.
 */
#include "tools/winsplits/WsoSave.h"

#include <vesk/VeskSystem.h>

namespace vesk {

bool SaveEventFile(clsVeskSystem& System, const std::string& FileName) {
  return System.FileControl()->SaveLapFile(FileName, VESK_FILETYPE_AUTODETECT,
                                           VESK_SAVEMODE_NORMAL);
}

}  // namespace vesk
