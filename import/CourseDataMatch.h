// The courses of a course data file (IofCourseData.h) matched to the courses of a system: which
// course setter's course each of the system's courses is, so that its classes get their length and
// climb and its legs their lengths.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "import/IofCourseData.h"

namespace vesk {

// What the course data says of one course of the system.
struct MatchedCourse {
  std::string Name;    // the course's name in the course data
  int32_t Length = 0;  // metres; 0: not given
  int32_t Climb = 0;   // metres; 0: not given
  // The metres of every leg, ControlCount + 1 of them; empty unless the course data knows every
  // leg: a speed on some legs and none on others would compare runners on different terms.
  std::vector<int32_t> LegMetres;
};

// The course of Data for each course of System that has one, by the system course's CourseIndex
// (a class's CourseNum): the first course with the same control numbers in the same order, else
// the course that the classes of the system course are assigned to by name (case ignored), when
// their assignments name one and the same course. A course found by assignment gives leg lengths
// only when it has as many controls as the system's course; forked classes, assigned to several
// courses, find none this way.
std::map<int32_t, MatchedCourse> MatchCourseData(const clsVeskSystem& System,
                                                 const IofCourseData& Data);

// Gives each class of System whose Length or Climb is 0 that of its course's match, where the
// match has it; a figure the class has is never replaced.
void FillClassLengths(clsVeskSystem& System, const std::map<int32_t, MatchedCourse>& Matches);

}  // namespace vesk
