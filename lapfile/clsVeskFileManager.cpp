/*
 * Loads lap files into a system, saves that system, and tells connected handlers how a load
 * proceeds. A load first settles the file type, then takes one of two paths: result files go
 * through LoadResultFile, lap data files through ReadTolvaro2File. On both, LoadStart comes first,
 * progress follows and LoadFinish carries the outcome. The system and the handlers are held
 * weakly, so their owners must keep them alive. The import race has to be set before the load that
 * should use it.
 */
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>

#include "foundation/TextHelpers.h"
#include "import/ResultFile.h"
#include "lapfile/TolvaroReader.h"
#include "lapfile/TolvaroWriter.h"
#include "lapfile/clsVeskFileManagerImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"
#include "platform/AtomicFile.h"
#include "resources/StringTable.h"

namespace vesk {

std::shared_ptr<clsVeskFileManager> NewFileManager(const std::shared_ptr<clsVeskSystem>& System) {
  auto manager = std::make_shared<clsVeskFileManagerImpl>();
  manager->system_ = System;
  return manager;
}

bool clsVeskFileManager::LoadLapFile(const std::string& FileName, int32_t LapFileType,
                                     int32_t LoadMode, const std::string& FileData) {
  clsVeskFileManagerImpl& d = ImplOf(*this);
  // The strong pointer keeps the system alive until the load ends, even if a handler releases the
  // last other reference.
  const std::shared_ptr<clsVeskSystem> system = d.system_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "the file manager has no system");
  // The comment and warnings of an earlier load are cleared before detection, because detection
  // may already set a new comment.
  ImplOf(*system).SetErrorComment("");
  d.loadWarnings_.clear();
  if (LapFileType == VESK_FILETYPE_AUTODETECT) {
    LapFileType = d.DetectLapFileType(FileName, FileData);
  }
  if (IsResultFileType(LapFileType)) {
    // A result file changes the system only once it has been read whole.
    d.RaiseLoadStart();
    Fault reason;
    const bool loaded = LoadResultFile(
        *system, FileName, FileData, LapFileType, LoadMode, d.importRace_,
        [&d](int32_t p) { d.RaiseProgress(p); }, reason, d.loadWarnings_);
    if (!loaded) {
      ImplOf(*system).SetErrorComment(LoadResString(104) + "\r\n" + FormatFault(reason));
    }
    d.RaiseLoadFinish(loaded);
    if (loaded) ImplOf(*system).SetFileName(FileName);
    return loaded;
  }
  // Only a normal load empties the system; other modes add to what it holds. This happens before
  // reading, so a failed normal load does not bring the old content back.
  if (LoadMode == VESK_LOADMODE_NORMAL) system->Clear();
  d.RaiseLoadStart();

  bool result = false;
  if (LapFileType == VESK_FILETYPE_TOLVARO2) {
    result = ReadTolvaro2File(*system, FileName, LoadMode, FileData,
                              [&d](int32_t Percent) { d.RaiseProgress(Percent); });
    // Runs after a failed read as well, since what was read before the failure stays in the
    // system. Sorting below waits for success.
    if (LoadMode == VESK_LOADMODE_NORMAL) system->MakeSegmentSet();
  }
  if (result) system->SortLap();
  d.RaiseLoadFinish(result);
  // The name is set only after the handlers have been told, so during LoadFinish it is not yet
  // that of this load.
  if (result) system->SetFileName(FileName);
  return result;
}

std::vector<std::string> clsVeskFileManager::LoadWarnings() const {
  return static_cast<const clsVeskFileManagerImpl&>(*this).loadWarnings_;
}

void clsVeskFileManager::SetImportRace(int32_t RaceNumber) {
  ImplOf(*this).importRace_ = RaceNumber;
}

int32_t clsVeskFileManager::ImportRace() const {
  return static_cast<const clsVeskFileManagerImpl&>(*this).importRace_;
}

bool clsVeskFileManager::SaveLapFile(const std::string& FileName, int32_t LapFileType,
                                     int32_t SaveMode) {
  // Autodetect has nothing to detect when saving and means the lap data format. Other types are
  // refused.
  if (LapFileType != VESK_FILETYPE_AUTODETECT && LapFileType != VESK_FILETYPE_TOLVARO2)
    return false;
  const std::shared_ptr<clsVeskSystem> system = ImplOf(*this).system_.lock();
  if (!system) return false;
  return WriteTolvaro2File(*system, FileName, SaveMode);
}

// The extension decides first, without opening the file, so a name ending in .tvx wins over
// whatever the data holds. Only then is the content tried as a result file. On failure the
// system's error comment gives the reason.
int32_t clsVeskFileManagerImpl::DetectLapFileType(const std::string& FileName,
                                                  const std::string& FileData) {
  try {
    if (GetFileExtension(FileName) == "tvx") return VESK_FILETYPE_TOLVARO2;
  } catch (const VeskError&) {
    // A name that is one double quote has no extension either.
  }
  if (FileData.empty()) {
    // A file that cannot be opened is said to be so, not to be of an unknown kind.
    std::string head;
    Fault fault;
    // Asking for one byte is enough to learn whether the file can be opened. When FileData is
    // given, the file is not looked at here.
    if (!ReadFileHead(FileName, 1, head, fault)) {
      if (const auto system = system_.lock()) {
        ImplOf(*system).SetErrorComment(LoadResString(104) + "\r\n" + FormatFault(fault));
      }
      return VESK_FILETYPE_UNKNOWN;
    }
  }
  if (const int32_t type = DetectResultFileType(FileName, FileData); type != VESK_FILETYPE_UNKNOWN)
    return type;
  if (const auto system = system_.lock()) {
    ImplOf(*system).SetErrorComment(LoadResString(103) + "\r\n" + LoadResString(117));
  }
  return VESK_FILETYPE_UNKNOWN;
}

// A null handler is ignored. Connecting the same handler twice makes it receive each event twice.
void clsVeskFileManager::Connect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler) {
  if (Handler) ImplOf(*this).handlers_.push_back(Handler);
}

// Removes every entry of this handler and, along the way, those whose handler no longer exists.
void clsVeskFileManager::Disconnect(const std::shared_ptr<clsVeskFileManagerEvents>& Handler) {
  std::erase_if(ImplOf(*this).handlers_, [&](const std::weak_ptr<clsVeskFileManagerEvents>& h) {
    const auto live = h.lock();
    return !live || live == Handler;
  });
}

// Returns a separate list of strong pointers, so a handler may connect or disconnect during an
// event without disturbing the loop that is calling it. The change takes effect with the next
// event.
std::vector<std::shared_ptr<clsVeskFileManagerEvents>> clsVeskFileManagerImpl::LiveHandlers() {
  std::vector<std::shared_ptr<clsVeskFileManagerEvents>> live;
  for (const auto& h : handlers_) {
    if (auto handler = h.lock()) live.push_back(std::move(handler));
  }
  return live;
}

void clsVeskFileManagerImpl::RaiseLoadStart() {
  for (const auto& h : LiveHandlers()) h->LoadStart();
}

void clsVeskFileManagerImpl::RaiseProgress(int32_t Percent) {
  for (const auto& h : LiveHandlers()) h->Progress(Percent);
}

void clsVeskFileManagerImpl::RaiseLoadFinish(bool SuccessFlag) {
  for (const auto& h : LiveHandlers()) h->LoadFinish(SuccessFlag);
}

}  // namespace vesk
