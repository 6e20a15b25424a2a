// The writer of IOF XML 3.0 result lists, so that other programs of the IOF data standard can take
// the system's data: a ResultList with the event, every class with its course length and climb,
// and every runner with club, bib and card numbers, start time, result, status, position and the
// cumulative split times at the controls of the class's course.
//
// Lap marks become split times as the readers expect them back: a skipped control is a split of
// status "Missing"; a leg without data is a split at the previous split's time when a later time
// follows (a difference of 0, read back as no data), else "Missing"; the splits after such a leg
// are counted back from the running time, since its laps were measured from an earlier split.
// Runners of equal results are written in reverse, as loading puts each in front of its equals.
// Runner names are split at their first space into the given and the family name. A start time
// carries the event's date (30 December 1899 when the event has none), since the standard wants a
// date with it.
#pragma once

#include <string>

#include "text/Fault.h"

namespace vesk {

class clsVeskSystem;

// The document as UTF-8 text.
std::string IofXml3ResultListText(const clsVeskSystem& System);

// Writes the document to Path atomically; on failure returns false and Error says why.
bool SaveIofXml3File(const clsVeskSystem& System, const std::string& Path, Fault& Error);

}  // namespace vesk
