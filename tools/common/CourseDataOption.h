// The --courses option of the programs that read events: a course data file (IOF XML 3.0
// CourseData, as course setting programs export it) whose courses give the classes of the event
// their length and climb where the event has none, and the legs of its courses their lengths.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "import/CourseDataMatch.h"
#include "import/IofCourseData.h"

namespace vesk {

// The course data of File for race Race (0: the first). A file that cannot be read whole is
// refused with one line on Err, "program: FILE: line N: cause", and none is returned.
std::optional<IofCourseData> ReadCourseDataOption(const std::string& File, int32_t Race,
                                                  std::string_view Program, std::ostream& Err);

// Matches Data to the courses of System (CourseDataMatch.h) and fills in the classes' missing
// lengths and climbs; says on Err what was found, "program: FILE: 2 of 3 courses found, 1 with
// the length of every leg", so that a user who sees no pace learns why. Returns the matches.
std::map<int32_t, MatchedCourse> ApplyCourseData(clsVeskSystem& System, const IofCourseData& Data,
                                                 const std::string& File, std::string_view Program,
                                                 std::ostream& Err);

}  // namespace vesk
