// Prints of what the pages of an export are made from: a class's runners and their times, and the
// settings every page depends on (the event, the class list, the style sheet, the language). An
// export that is made again and again while a race runs (arena mode) remakes only the pages whose
// prints changed.
#pragma once

#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

struct ExportOptions;

// Every field of the class and of each of its runners that a page shows or analyses.
uint64_t ClassPrint(const clsVeskClassData& Class);

// The event, its classes' names and page names, and the options that shape every page.
uint64_t SettingsPrint(const clsVeskSystem& System, const ExportOptions& Options);

// A print of prints, in order (a course's page of its classes, a relay's of its legs).
uint64_t CombinedPrint(uint64_t Print, uint64_t Next);

}  // namespace vesk
