// What a published result file says about an event, read but not yet mapped: the plain records the
// readers of IOF XML and OE/OS CSV fill and the mapping (ImportMapping.h) turns into classes,
// runners and courses of a system root. Keeping the two apart means a file is read completely, and
// every fault in it found, before the system is touched.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Fault.h"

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

// A control code as result files give it. A file's every punch holds one until the whole file is
// read, so it takes half the room of a std::string: codes of up to 15 bytes ("31", "S1", "FINISH")
// are held in place, longer ones on the heap.
class ControlCodeText {
 public:
  ControlCodeText() { SetInline(0); }
  ControlCodeText(std::string_view text);  // NOLINT: a code is written as its text
  ControlCodeText(const std::string& text) : ControlCodeText(std::string_view(text)) {}
  ControlCodeText(const char* text) : ControlCodeText(std::string_view(text)) {}
  ControlCodeText(const ControlCodeText& other) : ControlCodeText(other.View()) {}
  ControlCodeText(ControlCodeText&& other) noexcept;
  ControlCodeText& operator=(const ControlCodeText& other);
  ControlCodeText& operator=(ControlCodeText&& other) noexcept;
  ~ControlCodeText();

  std::string_view View() const {
    if (IsInline()) {
      return std::string_view(bytes_, kInline - static_cast<unsigned char>(bytes_[kInline]));
    }
    return std::string_view(HeapText(), HeapSize());
  }
  operator std::string_view() const { return View(); }          // NOLINT
  operator std::string() const { return std::string(View()); }  // NOLINT
  bool operator==(const ControlCodeText& other) const { return View() == other.View(); }

 private:
  static constexpr size_t kInline = 15;
  static constexpr unsigned char kOnHeap = 0xFF;

  bool IsInline() const { return static_cast<unsigned char>(bytes_[kInline]) != kOnHeap; }
  void SetInline(size_t size) { bytes_[kInline] = static_cast<char>(kInline - size); }
  char* HeapText() const;
  uint32_t HeapSize() const;
  void Release();

  // A code in place is its bytes, the last byte kInline minus its size (0 for one of 15 bytes,
  // and so the end of its text); one on the heap is the pointer, then its size, the last byte
  // kOnHeap.
  char bytes_[kInline + 1];
};

// One control of a runner's course with the time since the start at which it was punched, in
// whole seconds; no time: not punched (or not recorded).
struct ImportedSplit {
  ControlCodeText ControlCode;
  std::optional<int32_t> Seconds;
};

struct ImportedRunner {
  long Line = 0;  // where the runner stands in the file, for warnings; 0: unknown
  std::string Name;
  std::string Club;
  int32_t StartNumber = 0;
  int32_t Ecard = 0;
  std::string Sex;                      // "M", "F" or empty
  std::optional<int32_t> StartSeconds;  // the clock time of day of the start, whole seconds
  std::optional<int32_t> TimeSeconds;   // the running time, whole seconds
  ImportedStatus Status = ImportedStatus::OK;
  int32_t Position = 0;  // the official position; 0: none
  std::vector<ImportedSplit> Splits;
  // Punches that fit no course: the runner keeps its result and has no data on any leg.
  bool LapsUnknown = false;
};

struct ImportedClass {
  std::string Name;
  int32_t Length = 0;
  int32_t Climb = 0;
  // A leg of a relay: its runners may run forked variants of the leg, which are compared at the
  // controls every variant has.
  bool RelayLeg = false;
  std::string ComparisonNote;  // how the legs were compared, when not all runners ran alike
  std::vector<ImportedRunner> Runners;
  // The control codes of its course, once its runners are fitted to it (CourseFitting.h).
  std::vector<std::string> Course;
};

// One repair or skip made while reading a file that is sound as a whole: where, and what was found
// and done. Line 0, an empty class or an empty runner: not known or not concerned.
struct ImportWarning {
  long Line = 0;
  std::string ClassName;
  std::string RunnerName;
  std::string Text;
};

// "line 5426, Men, Daniel Hubmann: split 7 "-----" is no time: no data"
std::string FormatImportWarning(const ImportWarning& Warning);

struct ImportedEvent {
  std::string EventName;
  TimeValue EventDate = 0;
  std::vector<ImportedClass> Classes;
  std::vector<ImportWarning> Warnings;
};

// Progress of a read in percent, 0..100.
using ImportProgress = std::function<void(int32_t Percent)>;

}  // namespace vesk
