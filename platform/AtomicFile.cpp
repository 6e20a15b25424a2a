#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "text/TextHash.h"

namespace vesk {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(Fault& fault, const std::string& what, const std::string& path) {
  fault = Fault::OfAction(what, path, std::strerror(errno));
  return false;
}

bool Fail(Fault& fault, const std::string& what, const std::string& path, std::string why) {
  fault = Fault::OfAction(what, path, std::move(why));
  return false;
}

bool ValidPath(const std::string& path, Fault& fault) {
  if (!path.empty() && path.find('\0') == std::string::npos) return true;
  fault = Fault::Of("no valid file name given");
  return false;
}

// What a file that is no regular file is, for messages.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

// The file a symbolic link at path leads to, or path itself when it is no link.
bool FollowLink(const std::string& path, std::string& target, Fault& fault) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    target = path;
    return true;
  }
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return Fail(fault, "cannot follow the link", path);
  target = resolved.get();
  return true;
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kRandomLetters = 12, kCheckLetters = 4;

// The check letters of a temporary file's random part, so that only names this system made are
// taken for its abandoned files: a file of another program that merely starts with the prefix
// fails the check and is left alone.
std::string CheckLetters(std::string_view random) {
  // Over the letters and a word of this system.
  uint64_t hash = TextHash(std::string(random) + "vesk");
  std::string check;
  for (size_t i = 0; i < kCheckLetters; ++i, hash /= (sizeof kLetters - 1)) {
    check += kLetters[hash % (sizeof kLetters - 1)];
  }
  return check;
}

}  // namespace

std::string TemporaryFileName(std::string_view RandomLetters) {
  return std::string(kTemporaryFilePrefix) + std::string(RandomLetters) +
         CheckLetters(RandomLetters);
}

namespace {

bool IsOwnTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryFilePrefix)) return false;
  name.remove_prefix(kTemporaryFilePrefix.size());
  if (name.size() != kRandomLetters + kCheckLetters) return false;
  return CheckLetters(name.substr(0, kRandomLetters)) == name.substr(kRandomLetters);
}

// A new temporary file in folder, locked, created with mode 0666 less the umask.
FileHandle CreateTemporaryFile(const std::string& folder, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandomLetters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      return FileHandle();
    }
    std::string letters;
    for (unsigned char r : random) letters += kLetters[r % (sizeof kLetters - 1)];
    name = folder + "/" + TemporaryFileName(letters);
    FileHandle file(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file.ok() && errno == EEXIST) continue;
    if (file.ok() && ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      ::unlink(name.c_str());
      return FileHandle();
    }
    return file;
  }
  errno = EEXIST;
  return FileHandle();
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// When the running process started, in seconds since the epoch; 0 when it cannot be told.
time_t ProcessStartTime() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // The fields after the command name start with the third, the state; the start time is the
  // twenty-second, in clock ticks after boot.
  for (int i = 3; i <= 22 && (fields >> field); ++i) {
  }
  const long long ticks = std::atoll(field.c_str());
  std::ifstream kernel("/proc/stat");
  std::string key;
  long long bootTime = 0;
  while (kernel >> key) {
    if (key == "btime") {
      kernel >> bootTime;
      break;
    }
  }
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (bootTime <= 0 || ticks <= 0 || ticksPerSecond <= 0) return 0;
  return static_cast<time_t>(bootTime + ticks / ticksPerSecond);
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder) {
  const time_t started = ProcessStartTime();
  if (started == 0) return 0;
  struct DirClose {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
  };
  std::unique_ptr<DIR, DirClose> dir(::opendir(folder.c_str()));
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!IsOwnTemporaryName(name)) continue;
    FileHandle file(::openat(::dirfd(dir.get()), entry->d_name,
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!file.ok() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A file made since this process started may belong to a writer that has not locked it yet.
    if (info.st_mtime >= started) continue;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlinkat(::dirfd(dir.get()), entry->d_name, 0) == 0) ++removed;
  }
  return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, Fault& fault,
                         const AtomicWriteOptions& options) {
  return WriteFileAtomically(path, std::span<const std::string_view>(&text, 1), fault, options);
}

bool WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts,
                         Fault& fault, const AtomicWriteOptions& options) {
  if (!ValidPath(path, fault)) return false;
  std::string target = path;
  if (options.FollowLinks && !FollowLink(path, target, fault)) return false;
  struct stat existing;
  // Not following, a link at the target is no file to keep: the new file takes its place.
  const bool exists = options.FollowLinks
                          ? ::stat(target.c_str(), &existing) == 0
                          : ::lstat(target.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode);
  if (exists) {
    if (!S_ISREG(existing.st_mode)) {
      return Fail(fault, "cannot write", path, std::string("it is ") + KindOf(existing.st_mode));
    }
    if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      return Fail(fault, "cannot write", path, "the file is read-only");
    }
  }

  const std::string folder = FolderOf(target);
  RemoveStaleTemporaryFiles(folder);
  std::string temporary;
  FileHandle file = CreateTemporaryFile(folder, temporary);
  if (!file.ok()) return Fail(fault, "cannot create a temporary file beside", path);
  const auto abandon = [&](const char* what) {
    Fail(fault, what, path);
    ::unlink(temporary.c_str());
    return false;
  };
  if (exists) {
    // Where the rights allow, the replacement belongs to the owner of the file it replaces.
    [[maybe_unused]] const int owned = ::fchown(file.get(), existing.st_uid, existing.st_gid);
    if (::fchmod(file.get(), existing.st_mode & 07777) != 0) return abandon("cannot write");
  } else if (options.NewFileMode && ::fchmod(file.get(), *options.NewFileMode) != 0) {
    return abandon("cannot write");
  }
  for (const std::string_view part : parts) {
    if (!WriteAll(file.get(), part)) return abandon("cannot write");
  }
  if (::fsync(file.get()) != 0) return abandon("cannot write");
  // The lock is held until the rename, so that no other writer takes the file for a stale one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot replace");
  file.Close();
  FileHandle directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.ok()) ::fsync(directory.get());
  return true;
}

bool OpenFileForReading(const std::string& path, FileHandle& file, int64_t& size, Fault& fault) {
  if (!ValidPath(path, fault)) return false;
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below.
  file = FileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.ok()) return Fail(fault, "cannot open", path);
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return Fail(fault, "cannot read", path);
  if (!S_ISREG(info.st_mode)) {
    return Fail(fault, "cannot read", path, std::string("it is ") + KindOf(info.st_mode));
  }
  if (info.st_size > kMaxReadFileBytes) {
    return Fail(fault, "cannot read", path, "the file is larger than 2 GiB");
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  size = info.st_size;
  return true;
}

bool ReadFileHead(const std::string& path, size_t maxBytes, std::string& text, Fault& fault) {
  FileHandle file;
  int64_t size = 0;
  if (!OpenFileForReading(path, file, size, fault)) return false;
  text.clear();
  text.reserve(std::min(static_cast<size_t>(size), maxBytes));
  char buffer[1 << 16];
  while (text.size() < maxBytes) {
    const ssize_t n = ::read(file.get(), buffer, std::min(sizeof buffer, maxBytes - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(fault, "cannot read", path);
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& text, Fault& fault) {
  // kMaxReadFileBytes + 1 tells a file that grew beyond the bound while it was read.
  if (!ReadFileHead(path, static_cast<size_t>(kMaxReadFileBytes) + 1, text, fault)) return false;
  if (static_cast<int64_t>(text.size()) > kMaxReadFileBytes) {
    text.clear();
    return Fail(fault, "cannot read", path, "the file is larger than 2 GiB");
  }
  return true;
}

}  // namespace vesk
