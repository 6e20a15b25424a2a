// Gzip coding of a page for a client that takes it (zlib, in memory).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Bytes in the gzip format (RFC 1952); nothing when zlib fails (it can only run out of memory).
std::optional<std::string> GzipBytes(std::string_view Bytes);

}  // namespace vesk
