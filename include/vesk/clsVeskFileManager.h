// clsVeskFileManager loads lap data files, and the result files that event programs publish
// (IOF XML 3.0 and 2.0.3 result lists, OE/OS CSV exports), into its system root, and saves the root
// to lap data files. A result file is read whole before the root changes: a faulty one leaves the
// root as it was. Each clsVeskSystem owns exactly one, made with the root and handed out by its
// FileControl(); the file manager refers back to the root without keeping it alive.
//
// Within a result file that is sound as a whole nothing is refused wholesale: a bad value or an
// odd runner costs that value or that runner, and each repair is listed in LoadWarnings().
//
// Loading reports failure by a false result and the root's ErrorComment() ("Unknown format" when
// the type could not be detected, "Cannot open the file" + CR LF + the reason when the document
// could not be read); saving by its false result only. A save is complete or absent: a failed save
// leaves an existing file untouched.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileSaveModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskFileManagerEvents.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

class clsVeskFileManagerImpl;

class VESK_EXPORT clsVeskFileManager {
 public:
  clsVeskFileManager(const clsVeskFileManager&) = delete;
  clsVeskFileManager& operator=(const clsVeskFileManager&) = delete;

  // Reads the lap data file FileName, or the document text FileData when that is not empty
  // (FileName then only names it). In VESK_LOADMODE_NORMAL the root is cleared first.
  bool LoadLapFile(const std::string& FileName, int32_t LapFileType = VESK_FILETYPE_AUTODETECT,
                   int32_t LoadMode = VESK_LOADMODE_NORMAL,
                   const std::string& FileData = std::string());
  bool SaveLapFile(const std::string& FileName, int32_t LapFileType = VESK_FILETYPE_AUTODETECT,
                   int32_t SaveMode = VESK_SAVEMODE_NORMAL);

  // The repairs and skips of the last load of a result file, one text each ("line 5426, Men,
  // Daniel Hubmann: split 7 \"-----\" is no time: no data"): what had to be mended or left out of a
  // file that was read. Empty after a lap data file, a clean result file or a failed load.
  std::vector<std::string> LoadWarnings() const;

  // The race read from a result file of several races (its race number); 0, the default, reads
  // the first.
  void SetImportRace(int32_t RaceNumber);
  int32_t ImportRace() const;

  // Handlers are not owned: a handler that is destroyed is dropped from the list.
  void Connect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler);
  void Disconnect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler);

 private:
  friend class clsVeskFileManagerImpl;

  clsVeskFileManager() = default;
};

}  // namespace vesk
