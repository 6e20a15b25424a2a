// A 64-bit hash of a text, for names made from texts: the short tail of a page name that was cut,
// the check letters of a temporary file. FNV-1a; its start value is the one the system has always
// used, since the names made from it stand in folders already.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk {

constexpr uint64_t TextHash(std::string_view Text) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : Text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace vesk
