/*
 * Decides whether a class's split analysis is still held back. HoldOf takes the last start from
 * the embargo's list or, without an entry there, from the runners, rounds it up to a full minute
 * and compares that with EmbargoClock. All these times are seconds since midnight, without a date.
 */
#include "tools/exporthtml/Embargo.h"

#include <vesk/clsVeskRunnerData.h>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vesk {
namespace {

constexpr int32_t kSecondsPerDay = 86400;

std::optional<int32_t> LastStartOfRunners(const clsVeskClassData& Class) {
  std::optional<int32_t> last;
  for (int32_t i = 1; i <= Class.LapCount(); ++i) {
    const auto runner = Class.LapData(i);
    // A runner without a start time (one who did not start, or a free start) says nothing.
    if (!runner || runner->StartTime <= 0) continue;
    const double day = runner->StartTime - std::floor(runner->StartTime);
    // StartTime counts in days, so its fraction is the time of day: 0.75 gives 64800, which is
    // 18:00. A fraction that rounds up to 86400 wraps to 0.
    const auto seconds = static_cast<int32_t>(std::llround(day * kSecondsPerDay)) % kSecondsPerDay;
    if (!last || seconds > *last) last = seconds;
  }
  return last;
}

}  // namespace

int32_t EmbargoClock(const ExportEmbargo& Embargo) {
  if (Embargo.ClockNow) return *Embargo.ClockNow;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::optional<SplitHold> HoldOf(const clsVeskClassData& Class, const ExportEmbargo& Embargo) {
  if (!Embargo.On) return std::nullopt;
  std::optional<int32_t> last;
  auto listed = Embargo.LastStarts.find(Class.ClassName());
  if (listed == Embargo.LastStarts.end()) {
    const std::string& name = Class.ClassName();
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos) listed = Embargo.LastStarts.find(name.substr(0, dash));
  }
  // An entry without a time still counts as found: last stays empty and the class is held,
  // whatever its runners' start times say.
  if (listed != Embargo.LastStarts.end()) {
    last = listed->second;
  } else {
    last = LastStartOfRunners(Class);
  }
  if (!last) return SplitHold{};
  // Shown from the minute after the last start, which the page names.
  const int32_t release = (*last + 59) / 60 * 60;
  // A last start at 19:44:30 (71070) gives a release of 71100, so the class is held until 19:45.
  if (EmbargoClock(Embargo) >= release) return std::nullopt;
  return SplitHold{release};
}

std::string HoldClockText(int32_t Seconds) {
  const int32_t minutes = Seconds / 60;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
  return text;
}

}  // namespace vesk
