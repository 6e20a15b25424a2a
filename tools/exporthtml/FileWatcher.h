// Following one file while a race runs: the event program rewrites it every few seconds, in place
// or by renaming a new file over it. The watcher wakes when the file was closed after writing or
// renamed into place, waits until it stands still, and ends on SIGINT or SIGTERM; in between it
// sleeps in the kernel, so that watching costs no processor time.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "text/Fault.h"

namespace vesk {

class FileWatcher {
 public:
  // Watches Path (its folder, so that a file renamed over it counts). SIGINT and SIGTERM are
  // blocked in the calling thread from here on (threads made later inherit that) and end Wait
  // instead; the destructor gives back the signal mask it found. None, with error, when the
  // folder cannot be watched.
  static std::unique_ptr<FileWatcher> Start(const std::string& Path, Fault& error);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  enum class Event { Changed, Ended, TimeUp };
  // Blocks until the file was written and closed or renamed into place and then saw no change
  // for Settle (its size the same at both ends), until a signal ends the watch, or, when a
  // Timeout is given, until that has passed without a change.
  Event Wait(std::chrono::milliseconds Settle = std::chrono::milliseconds(50),
             std::optional<std::chrono::milliseconds> Timeout = std::nullopt);

 private:
  FileWatcher() = default;
  bool Touched(int timeoutMs);  // an event for the file within the time; false on timeout

  std::string folder_, name_;
  int inotify_ = -1, signals_ = -1;
  bool ended_ = false;
  struct Mask;
  std::unique_ptr<Mask> mask_;
};

}  // namespace vesk
