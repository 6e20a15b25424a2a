/*
 * Gathers the values a page depends on into one byte string and hashes it, so that two states can
 * be compared by a single number. Text and numbers are added in a fixed order through the two Add
 * overloads, and a value left out here can change without changing the print. ClassPrint and
 * SettingsPrint each start from an empty string; CombinedPrint joins finished prints and reads no
 * data.
 */
#include "tools/exporthtml/PagePrints.h"

#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "text/TextHash.h"
#include "tools/exporthtml/ClassExport.h"

namespace vesk {
namespace {

// Fields end with a byte no text holds, so that "ab" + "c" and "a" + "bc" differ.
void Add(std::string& text, std::string_view field) {
  text += field;
  text += '\x1f';
}

// Adds the raw bytes of the number, so that the smallest change in a time counts and no formatting
// rounds it away. The width is fixed, so no end mark is needed.
void Add(std::string& text, double number) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  text.append(bytes, sizeof number);
}

}  // namespace

uint64_t ClassPrint(const clsVeskClassData& Class) {
  std::string text;
  Add(text, Class.ClassName());
  Add(text, Class.FileName());
  Add(text, Class.ComparisonNote);
  for (const double number : {double(Class.Length), double(Class.Climb), double(Class.ControlCount),
                              double(Class.CourseNum)}) {
    Add(text, number);
  }
  for (int32_t i = 1; i <= Class.LapCount(); ++i) {
    const auto runner = Class.LapData(i);
    // Laps are numbered from 1, and a number without data adds nothing.
    if (!runner) continue;
    for (const std::string* field : {&runner->RunnerName, &runner->ClubName, &runner->Rank,
                                     &runner->RankFix, &runner->Seed, &runner->Age, &runner->Sex}) {
      Add(text, *field);
    }
    Add(text, runner->Result());
    // The leg count goes in ahead of the lap times, so that it tells where this runner's times end
    // and the next runner's fields begin.
    for (const double number : {double(runner->StartNumber), double(runner->Ecard),
                                runner->StartTime, double(runner->LegCount())}) {
      Add(text, number);
    }
    for (int32_t j = 1; j <= runner->LegCount(); ++j) Add(text, runner->LapTime(j));
  }
  return TextHash(text);
}

uint64_t SettingsPrint(const clsVeskSystem& System, const ExportOptions& Options) {
  std::string text;
  if (const auto event = System.EventData()) {
    Add(text, event->EventName);
    Add(text, event->Terrain);
    Add(text, event->FileName);
    Add(text, event->EventDate);
  }
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    if (const auto cls = System.ClassData(i)) {
      Add(text, cls->ClassName());
      Add(text, cls->FileName());
      Add(text, double(cls->CourseNum));
    }
  }
  Add(text, Options.StyleSheetPath);
  // The error_code form does not throw: a style sheet whose time cannot be read adds no time, and
  // the print is still made. Otherwise a newly written style sheet changes the print even under
  // the same path.
  std::error_code error;
  const auto written = std::filesystem::last_write_time(Options.StyleSheetPath, error);
  if (!error) Add(text, double(written.time_since_epoch().count()));
  Add(text, Options.Language);
  // Two flags in one number: with each 0 or 1, the four combinations give 0, 1, 2 and 3.
  Add(text, double(Options.WriteXml) + 2 * double(Options.CoursePages));
  Add(text, double(Options.Live.RefreshSeconds));
  for (const auto& [course, metres] : Options.LegLengths) {
    Add(text, double(course));
    for (const int32_t leg : metres) Add(text, double(leg));
  }
  return TextHash(text);
}

uint64_t CombinedPrint(uint64_t Print, uint64_t Next) {
  // The XOR and product are the same either way round; the unequal shifts make the order count.
  // For 1 and 2 they add 256, for 2 and 1 only 128. Unsigned overflow simply wraps.
  return (Print ^ Next) * 1099511628211ull + (Next << 7) + (Print >> 3);
}

}  // namespace vesk
