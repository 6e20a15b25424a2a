#include "tools/exporthtml/PagePath.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace vesk {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes Text; nothing when an escape is cut short or not hexadecimal.
std::optional<std::string> Decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The path /proc shows for an open descriptor: where the file that was opened lies now.
std::string OpenedPath(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return std::string();
  return std::string(buffer.data(), static_cast<size_t>(length));
}

bool IsInside(const std::string& path, const std::string& folder) {
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  return path.size() > prefix.size() && path.starts_with(prefix);
}

}  // namespace

PageTarget PathOfTarget(std::string_view Target) {
  // The query is no part of the file's name; a fragment never reaches a server, and is cut too.
  const size_t end = Target.find_first_of("?#");
  const std::string_view path = Target.substr(0, end);
  if (!path.starts_with('/')) return {400, {}};
  const auto decoded = Decode(path);
  if (!decoded) return {400, {}};
  for (const char c : *decoded) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return {400, {}};
    if (c == '\\') return {403, {}};
  }
  std::string relative;
  size_t start = 1;
  while (start <= decoded->size()) {
    size_t slash = decoded->find('/', start);
    if (slash == std::string::npos) slash = decoded->size();
    const std::string_view segment = std::string_view(*decoded).substr(start, slash - start);
    if (segment == "." || segment == "..") return {403, {}};
    if (!segment.empty()) {
      if (!relative.empty()) relative += '/';
      relative += segment;
    }
    start = slash + 1;
  }
  if (relative.empty()) return {200, "index.htm"};
  // A folder is never listed; only the site's root has a page of its own.
  if (decoded->ends_with('/')) return {404, {}};
  return {200, relative};
}

std::optional<OpenedPage> OpenPage(const std::string& Folder, const std::string& Relative) {
  const std::string joined = Folder + "/" + Relative;
  std::vector<char> resolved(PATH_MAX + 1);
  if (realpath(joined.c_str(), resolved.data()) == nullptr) return std::nullopt;
  OpenedPage page;
  page.Path = resolved.data();
  if (!IsInside(page.Path, Folder)) return std::nullopt;
  // O_NOFOLLOW: the last step was resolved above, a link there now is a link put in since.
  // O_NONBLOCK: a FIFO put in place of a page must not hold the thread in open.
  page.File = FileHandle(
      open(page.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!page.File.ok()) return std::nullopt;
  if (fstat(page.File.get(), &page.Stat) != 0 || !S_ISREG(page.Stat.st_mode)) return std::nullopt;
  // Required: what is served is what was checked. A folder on the way replaced by a link between
  // realpath and open shows here as another path.
  if (OpenedPath(page.File.get()) != page.Path) return std::nullopt;
  return page;
}

}  // namespace vesk
