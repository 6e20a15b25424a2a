/*
 * Turns kernel events into one of three answers: the file changed, the watch ended or the time is
 * up. Start opens an inotify descriptor on the folder and a signalfd; Wait then calls Touched,
 * which polls both, first for a change and after that for quiet. The two share ended_, which is
 * set once and not cleared, so a Wait after the end returns Ended at once.
 */
#include "tools/exporthtml/FileWatcher.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vesk {

struct FileWatcher::Mask {
  sigset_t before;
};

std::unique_ptr<FileWatcher> FileWatcher::Start(const std::string& Path, Fault& error) {
  std::unique_ptr<FileWatcher> watcher(new FileWatcher);
  const std::filesystem::path path(Path);
  watcher->folder_ = path.has_parent_path() ? path.parent_path().string() : ".";
  watcher->name_ = path.filename().string();
  watcher->inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watcher->inotify_ < 0 ||
      inotify_add_watch(watcher->inotify_, watcher->folder_.c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
    error = Fault::OfAction("folder", watcher->folder_,
                            std::string("cannot be watched: ") + std::strerror(errno));
    return nullptr;
  }
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  watcher->mask_ = std::make_unique<Mask>();
  // Done before signalfd: a signal that is not blocked takes its usual action, by default ending
  // the process, instead of waiting for the descriptor.
  pthread_sigmask(SIG_BLOCK, &ending, &watcher->mask_->before);
  watcher->signals_ = signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
  if (watcher->signals_ < 0) {
    error = Fault::Of(std::string("the signals cannot be watched: ") + std::strerror(errno));
    return nullptr;
  }
  return watcher;
}

FileWatcher::~FileWatcher() {
  if (inotify_ >= 0) close(inotify_);
  if (signals_ >= 0) close(signals_);
  if (mask_) pthread_sigmask(SIG_SETMASK, &mask_->before, nullptr);
}

bool FileWatcher::Touched(int timeoutMs) {
  pollfd fds[2] = {{inotify_, POLLIN, 0}, {signals_, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (fds[1].revents & POLLIN) {
      signalfd_siginfo info;
      // Reading takes the pending signals away, so that the destructor's return to the old mask
      // does not deliver them after all.
      while (read(signals_, &info, sizeof info) == sizeof info) {
      }
      ended_ = true;
      return false;
    }
    bool touched = false;
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t n;
    while ((n = read(inotify_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) touched = true;
        // The folder itself gone: nothing more can come.
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ended_ = true;
        // Records vary in length: a 16-byte header with a name field of 16 bytes moves at by 32.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (touched || ended_) return touched;
  }
}

FileWatcher::Event FileWatcher::Wait(std::chrono::milliseconds Settle,
                                     std::optional<std::chrono::milliseconds> Timeout) {
  // -1 stands for a failed stat, so a file that vanishes between two looks counts as changed in
  // size.
  const auto size = [&] {
    struct stat info {};
    const std::string path = folder_ + "/" + name_;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1LL;
  };
  while (!ended_) {
    // poll takes a negative time as forever, which is wanted only without a Timeout; a negative
    // Timeout is raised to 0.
    if (!Touched(Timeout ? static_cast<int>(std::max<int64_t>(Timeout->count(), 0)) : -1)) {
      if (!ended_ && Timeout) return Event::TimeUp;
      continue;
    }
    // Stands still: no further write within Settle, and the same size at both ends of it.
    for (;;) {
      // A writer that still holds the file open causes no close event: 1000 bytes before and 1500
      // after Settle start another round.
      const long long before = size();
      if (Touched(static_cast<int>(Settle.count()))) continue;
      if (ended_) break;
      if (size() == before) return Event::Changed;
    }
  }
  return Event::Ended;
}

}  // namespace vesk
