// The mapping of an imported event onto the object model: lap times from cumulative split times,
// result texts and ranks from statuses, a course per distinct control sequence, and the move of
// the whole into a system root. The rules are the same for every kind of result file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/ImportedEvent.h"

namespace vesk {

class clsVeskRunnerData;
class clsVeskSystem;

// The lap times of legs 1..n+1 of a runner with n splits: differences of the cumulative times, the
// last leg the running time minus the last split. A split without a time is a skipped control
// (VESK_TIME_SKIP) when any later time follows (the running time counts), else no data; a
// difference of 0 or less is no data, and the next leg is still measured from that split. The
// running time of a runner who did not finish or start is not used.
std::vector<TimeValue> LapTimesOf(const std::vector<ImportedSplit>& Splits,
                                  const ImportedRunner& Runner);

// "h:mm:ss" for a valid time result (OK, and NotCompeting, which has no rank), else the status's
// code: "MP", "DNF", "DNS", "DISQ", "OT".
std::string ResultTextOf(const ImportedRunner& Runner);

// The official position as text, for runners with a ranked time result only.
std::string RankTextOf(const ImportedRunner& Runner);

// Gives runners whose times read the same in whole seconds the better of their positions: a file's
// positions may follow tenths that the system does not keep, and two runners shown with one time
// must not read as 2 and 3 (nor, in the order their equal times sort, as 3 and 2).
void ShareRanksOfEqualTimes(ImportedClass& Class);

// The runner records of one class of an imported event and the control codes of its course.
struct MappedClass {
  std::vector<std::string> Codes;
  std::vector<std::shared_ptr<clsVeskRunnerData>> Runners;
};

// The runner records of every class of Event, whose runners are fitted to their courses
// (FitRunnersToCourses), in order, ranks of equal times shared. Made before the system changes,
// since making a record is where the limits of the object model can refuse a value (VeskError). The
// runners of Event are released as their records are made, so that the memory of a load holds
// each runner about once; the classes stay for MoveIntoSystem.
std::vector<MappedClass> MapRunners(ImportedEvent& Event);

// Moves Event, whose records MapRunners made, into System: classes (a class of a name met before
// takes the runners, as the lap data file reader does), runners through AddLapObject with
// LoadMode, and one course per distinct control sequence, shared by the classes that run it and
// numbered in order of first appearance after the courses System holds (a sequence equal to one
// of those reuses its number). Nothing in it fails on the content: every fault is found before.
void MoveIntoSystem(const ImportedEvent& Event, const std::vector<MappedClass>& Mapped,
                    clsVeskSystem& System, int32_t LoadMode);

}  // namespace vesk
