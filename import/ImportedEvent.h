// What a published result file says about an event, read but not yet mapped: the plain records the
// readers of IOF XML and OE/OS CSV fill and the mapping (ImportMapping.h) turns into classes,
// runners and courses of a system root. Keeping the two apart means a file is read completely, and
// every fault in it found, before the system is touched.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk {

// The outcome of a runner's race, in the words of the IOF data standard.
enum class ImportedStatus {
  OK,
  MissingPunch,
  DidNotFinish,
  DidNotStart,
  Disqualified,
  OverTime,
  NotCompeting,
};

// One control of a runner's course with the time since the start at which it was punched;
// no time: not punched (or not recorded).
struct ImportedSplit {
  std::string ControlCode;
  std::optional<double> Seconds;
};

struct ImportedRunner {
  std::string Name;
  std::string Club;
  int32_t StartNumber = 0;
  int32_t Ecard = 0;
  std::string Sex;                     // "M", "F" or empty
  std::optional<double> StartSeconds;  // the clock time of day of the start
  std::optional<double> TimeSeconds;   // the running time
  ImportedStatus Status = ImportedStatus::OK;
  int32_t Position = 0;  // the official position; 0: none
  std::vector<ImportedSplit> Splits;
};

struct ImportedClass {
  std::string Name;
  int32_t Length = 0;
  int32_t Climb = 0;
  std::vector<ImportedRunner> Runners;
};

struct ImportedEvent {
  std::string EventName;
  TimeValue EventDate = 0;
  std::vector<ImportedClass> Classes;
};

// A fault in a result file; the text names the line (and the column, where it is known).
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vesk
