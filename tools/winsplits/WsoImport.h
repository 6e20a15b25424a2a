// Puts a class page of the split service (WsoPage.h) into a system root: a new class under the
// first free name, the event's name and date from the first page, one runner per row with its
// result and lap times.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <string>
#include <string_view>

#include "tools/winsplits/WsoPage.h"

namespace vesk {

class clsVeskSystem;

// The time value of a clock text, after narrowing full-width forms; VESK_TIME_NODATA when the text
// is neither a date nor a clock time.
TimeValue ClockTextToTime(std::string_view Text);

// The class name, or the name with 2, 3, ... appended when the system has that class already.
std::string FreeClassName(const clsVeskSystem& System, const std::string& ClassName);

// Adds the class of Page to System. The event takes Page's name when it has none and Page's date
// when it has none; a date text that is no day/month/year throws FaultError.
void AddClassPage(clsVeskSystem& System, const WsoClassPage& Page);

}  // namespace vesk
