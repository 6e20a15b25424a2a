#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>

#include "foundation/TextHelpers.h"
#include "import/ResultFile.h"
#include "resources/StringTable.h"

namespace vesk {

std::shared_ptr<clsVeskFileManager> clsVeskFileManager::Create() {
  return std::shared_ptr<clsVeskFileManager>(new clsVeskFileManager());
}

bool clsVeskFileManager::LoadLapFile(const std::string& FileName, int32_t LapFileType,
                                     int32_t LoadMode, const std::string& FileData) {
  const std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "the file manager has no system");
  system->SetErrorComment("");
  if (LapFileType == VESK_FILETYPE_AUTODETECT) LapFileType = DetectLapFileType(FileName, FileData);
  if (IsResultFileType(LapFileType)) {
    // A result file changes the system only once it has been read whole.
    RaiseLoadStart();
    std::string reason;
    const bool loaded = LoadResultFile(
        *system, FileName, FileData, LapFileType, LoadMode, importRace_,
        [this](int32_t p) { RaiseProgress(p); }, reason);
    if (!loaded) system->SetErrorComment(LoadResString(104) + "\r\n" + reason);
    RaiseLoadFinish(loaded);
    if (loaded) system->SetFileName(FileName);
    return loaded;
  }
  if (LoadMode == VESK_LOADMODE_NORMAL) system->Clear();
  RaiseLoadStart();

  bool result = false;
  if (LapFileType == VESK_FILETYPE_TOLVARO2) {
    result = LoadTolvaro2File(FileName, LoadMode, FileData);
    if (LoadMode == VESK_LOADMODE_NORMAL) system->MakeSegmentSet();
  }
  if (result) system->SortLap();
  RaiseLoadFinish(result);
  if (result) system->SetFileName(FileName);
  return result;
}

bool clsVeskFileManager::SaveLapFile(const std::string& FileName, int32_t LapFileType,
                                     int32_t SaveMode) {
  if (LapFileType != VESK_FILETYPE_AUTODETECT && LapFileType != VESK_FILETYPE_TOLVARO2)
    return false;
  return SaveTolvaro2File(FileName, SaveMode);
}

int32_t clsVeskFileManager::DetectLapFileType(const std::string& FileName,
                                              const std::string& FileData) {
  try {
    if (GetFileExtension(FileName) == "tvx") return VESK_FILETYPE_TOLVARO2;
  } catch (const VeskError&) {
    // A name that is one double quote has no extension either.
  }
  if (const int32_t type = DetectResultFileType(FileName, FileData); type != VESK_FILETYPE_UNKNOWN)
    return type;
  if (const auto system = system_.lock())
    system->SetErrorComment(LoadResString(103) + "\r\n" + LoadResString(117));
  return VESK_FILETYPE_UNKNOWN;
}

void clsVeskFileManager::Connect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler) {
  if (Handler) handlers_.push_back(Handler);
}

void clsVeskFileManager::Disconnect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler) {
  std::erase_if(handlers_, [&](const std::weak_ptr<clsVeskFileManagerEvents>& h) {
    const auto live = h.lock();
    return !live || live == Handler;
  });
}

// A copy of the live handlers, so that a handler may connect or disconnect while an event runs.
std::vector<std::shared_ptr<clsVeskFileManagerEvents>> clsVeskFileManager::LiveHandlers() {
  std::vector<std::shared_ptr<clsVeskFileManagerEvents>> live;
  for (const auto& h : handlers_) {
    if (auto handler = h.lock()) live.push_back(std::move(handler));
  }
  return live;
}

void clsVeskFileManager::RaiseLoadStart() {
  for (const auto& h : LiveHandlers()) h->LoadStart();
}

void clsVeskFileManager::RaiseProgress(int32_t Percent) {
  for (const auto& h : LiveHandlers()) h->Progress(Percent);
}

void clsVeskFileManager::RaiseLoadFinish(bool SuccessFlag) {
  for (const auto& h : LiveHandlers()) h->LoadFinish(SuccessFlag);
}

}  // namespace vesk
