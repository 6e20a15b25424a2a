// Durations and clock times as result files write them, read exactly: the digits are taken as whole
// tenths of a second, never through a fraction of a day, so that "0:47.5" rounds to 48 seconds as
// the system shows times (halves up), and hours are not wrapped at 24.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// What a duration text held.
struct DurationText {
  enum class Kind {
    Empty,    // nothing (blanks only)
    Seconds,  // a time: Seconds holds it, rounded to whole seconds, halves up
    NoTime,   // text that is no time ("-----", "12x")
    TooLong,  // a time of 24 hours or more, which the system cannot hold
  };
  Kind kind = Kind::Empty;
  int32_t Seconds = 0;
};

// A duration: seconds with an optional fraction ("1438", "1438.5", "1438,5") when PlainSeconds,
// and the clock forms "m:ss" (minutes unbounded, "264:00") and "h:mm:ss", each with an optional
// fraction after "." or "," ("27:35,4"). Blanks around the text are ignored.
DurationText ReadDurationText(std::string_view Text, bool PlainSeconds);

// A time of day "hh:mm:ss" with an optional fraction, alone or after the "T" of an ISO 8601 date
// and time, a time zone after it ignored; nullopt when Text is none or the time is not within a
// day. Rounded to whole seconds, halves up; 23:59:59.5 stays 86399.
std::optional<int32_t> ReadClockSeconds(std::string_view Text);

// The text of a duration fault for a warning: "\"-----\" is no time" or "\"91:09:59\" is 24
// hours or more"; empty for a time or an empty text.
std::string DurationFault(const DurationText& Read, std::string_view Text);

}  // namespace vesk
