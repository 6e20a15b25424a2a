// The events a file manager raises while it loads a lap data file. A host derives from this class,
// overrides what it wants to hear, and connects an instance with clsVeskFileManager::Connect.
// Events arrive synchronously, in the order raised, on the thread that called LoadLapFile.
#pragma once

#include <vesk/Export.h>

#include <cstdint>

namespace vesk {

class VESK_EXPORT clsVeskFileManagerEvents {
 public:
  virtual ~clsVeskFileManagerEvents() = default;

  // Once at the start of every load.
  virtual void LoadStart() {}
  // 0 when the document is about to be read, then once before each class is read, 100 at the end.
  virtual void Progress(int32_t Percent) { (void)Percent; }
  // Once at the end of every load; the root's file name is not yet updated while this runs.
  virtual void LoadFinish(bool SuccessFlag) { (void)SuccessFlag; }
};

}  // namespace vesk
