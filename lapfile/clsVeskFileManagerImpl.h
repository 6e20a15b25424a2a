// The private state of the file manager (clsVeskFileManager): its root and its event handlers, and
// the raising of the load events. The manager is made as this derived object (NewFileManager), so
// the library reaches its state through ImplOf without a further pointer. Reading and writing the
// file itself are free functions (lapfile/TolvaroReader.h, lapfile/TolvaroWriter.h).
#pragma once

#include <vesk/clsVeskFileManager.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

class clsVeskSystem;

class clsVeskFileManagerImpl final : public clsVeskFileManager {
 public:
  // The type of FileName by its extension, else of a result file by its content (FileData when
  // given, else the file's head); unknown (and the root's error comment set) otherwise.
  int32_t DetectLapFileType(const std::string& FileName, const std::string& FileData);

  void RaiseLoadStart();
  void RaiseProgress(int32_t Percent);
  void RaiseLoadFinish(bool SuccessFlag);
  // A copy of the live handlers, so that a handler may connect or disconnect while an event runs.
  std::vector<std::shared_ptr<clsVeskFileManagerEvents>> LiveHandlers();

 private:
  friend class clsVeskFileManager;
  friend std::shared_ptr<clsVeskFileManager> NewFileManager(
      const std::shared_ptr<clsVeskSystem>& System);

  std::weak_ptr<clsVeskSystem> system_;
  std::vector<std::weak_ptr<clsVeskFileManagerEvents>> handlers_;
  std::vector<std::string> loadWarnings_;  // of the last load
  int32_t importRace_ = 0;  // the race read from result files of several races; 0: the first
};

// A file manager bound to System; its root makes it once (clsVeskSystem::Create).
std::shared_ptr<clsVeskFileManager> NewFileManager(const std::shared_ptr<clsVeskSystem>& System);

inline clsVeskFileManagerImpl& ImplOf(clsVeskFileManager& Manager) {
  return static_cast<clsVeskFileManagerImpl&>(Manager);
}

}  // namespace vesk
