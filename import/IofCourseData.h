// The reader of IOF XML 3.0 CourseData files, as course setting programs export their courses: for
// each course its name, length and climb, the controls to punch in order and how long each leg is
// from the start through the controls to the finish; and which class runs which course. Result
// files rarely say how long a leg is; the course setter's file does, so that a page can tell a
// runner's speed on each leg.
//
// A leg's length is the one the file gives (a course control's LegLength, the metres from the
// point before it), else the straight line between the two points: on the printed map (MapPosition
// in mm, times the map's scale) where both have a map position, else on the earth (Position,
// latitude and longitude, by the great circle). Points between two controls that are not punched
// (a crossing point, the end of a marked route) add their parts to the leg they lie on. A leg with
// a part that cannot be known (an unknown control, a point without a position) has no length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// A course of the file.
struct IofCourse {
  std::string Name;
  int32_t Length = 0;  // metres, rounded; 0: not given
  int32_t Climb = 0;   // metres, rounded; 0: not given
  // The controls to punch in order, neither start nor finish: the number of each control's id,
  // none where the id is no whole number or the runner may punch one of several controls.
  std::vector<std::optional<int32_t>> Codes;
  // Each leg's length in whole metres, from the start to the first control, ..., from the last
  // control to the finish (Codes.size() + 1 legs); none where it cannot be known.
  std::vector<std::optional<int32_t>> LegMetres;
};

// A class of the event and the course it runs (a class with forked courses has one of these for
// each of them).
struct IofClassCourse {
  std::string ClassName;
  std::string CourseName;
};

struct IofCourseData {
  std::vector<IofCourse> Courses;
  std::vector<IofClassCourse> Assignments;
};

// The most elements one record of a course data file (a course, a control, a map) may hold: a
// course of the most controls the system takes, with every element the standard allows beside
// each control, stays below it.
inline constexpr size_t kMaxCourseRecordElements = 100000;

// Reads the course data at FileName, or the text FileData when that is not empty, record by record
// (see XmlRecord.h). Race chooses among the races of a file of several races (RaceCourseData by its
// raceNumber; one that names no race serves every race); 0 takes the first. Nothing is returned
// but a whole file: a file that is not well formed, is no CourseData, holds no course data of the
// race or gives a number that is none (a length "4.5km", a latitude of 200) throws FaultError
// naming the line.
IofCourseData ReadIofCourseData(const std::string& FileName, const std::string& FileData = {},
                                int32_t Race = 0);

}  // namespace vesk
