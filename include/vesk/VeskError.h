// VeskError is how every public member of the library reports a failure: an exception derived from
// std::runtime_error carrying one of the numbered error kinds below and a message that names the
// thing that failed ("course 3: control index 12 out of range"). Members documented as never
// failing never throw it.
#pragma once

#include <vesk/Export.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vesk {

// The error kinds, numbered as hosts know them.
enum class VeskErrorCode : int32_t {
  InvalidArgument = 5,
  Overflow = 6,
  SubscriptOutOfRange = 9,
  TypeMismatch = 13,
  FileNotFound = 53,
  PermissionDenied = 70,
  PathFileAccessError = 75,
  PathNotFound = 76,
  ObjectNotSet = 91,
  DuplicateKey = 457,
};

class VESK_EXPORT VeskError : public std::runtime_error {
 public:
  VeskError(VeskErrorCode code, const std::string& message)
      : std::runtime_error(message), code_(code) {}

  VeskErrorCode code() const noexcept { return code_; }

 private:
  VeskErrorCode code_;
};

}  // namespace vesk
