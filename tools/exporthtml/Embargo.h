// Holding back a class's split analysis while runners of the class are still to start, so that
// they learn nothing about the legs from the pages (--embargo): the class's page keeps its results
// and says when the analysis comes. The rule: a class is held until the clock passes its last
// start, from a start list where one is given, else from its runners' start times; a class whose
// last start is unknown stays held while the embargo is on.
#pragma once

#include <vesk/clsVeskClassData.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vesk {

struct ExportEmbargo {
  bool On = false;
  // By class name, the last start of a start list (--startlist); none where it is unknown. A leg
  // of a relay, "<class>-<leg>", not in it is looked up by its relay's name.
  std::map<std::string, std::optional<int32_t>> LastStarts;
  std::optional<int32_t> ClockNow;  // seconds of the day; none: the local clock
};

// A class held back: until the time of day Until (seconds, the minute after its last start), or,
// when that is unknown, for as long as the embargo is on.
struct SplitHold {
  std::optional<int32_t> Until;
};

// Whether Class is held at the embargo's clock; none when its analysis may be shown.
std::optional<SplitHold> HoldOf(const clsVeskClassData& Class, const ExportEmbargo& Embargo);

// The time of day now, in seconds, by the embargo's clock.
int32_t EmbargoClock(const ExportEmbargo& Embargo);

// "19:45" of a time of day in seconds.
std::string HoldClockText(int32_t Seconds);

}  // namespace vesk
