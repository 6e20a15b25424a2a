// The legs of a course from its points as a course data file places them: which controls are
// punched, and how many metres each leg runs from one punched point to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vesk {

// Where a control stands: on the printed map, in mm from its lower left corner, and on the earth,
// in degrees; either may be unknown.
struct CoursePlace {
  struct MapPoint {
    double x = 0;
    double y = 0;
  };
  struct EarthPoint {
    double latitude = 0;
    double longitude = 0;
  };
  std::optional<MapPoint> Map;
  std::optional<EarthPoint> Earth;
};

// A point of a course in its order. Passed points (a crossing point, the end of a marked route)
// are run through but not punched.
struct CoursePoint {
  enum class Kind { Start, Control, Finish, Passed };
  Kind What = Kind::Control;
  std::optional<int32_t> Code;         // of a control: its number, when it has one
  const CoursePlace* Place = nullptr;  // null: not known
  std::optional<double> LegLength;     // the metres from the point before, as the file gives them
};

struct CourseLegs {
  std::vector<std::optional<int32_t>> Codes;      // the punched controls in order
  std::vector<std::optional<int32_t>> LegMetres;  // Codes.size() + 1 legs, start to finish
};

// The straight metres between two places: on the map (its scale, 1:MapScale) when both have a map
// position and the scale is known, else by the great circle when both have one on the earth; none
// otherwise.
std::optional<double> StraightMetres(const CoursePlace& From, const CoursePlace& To,
                                     std::optional<double> MapScale);

// The legs of the course of Points. Each leg adds the parts from the punched point (or the first
// start) it leaves to the next control or the finish; a part is its LegLength when the file gives
// one, else the straight metres between its two places. The first start begins the course and
// points after the first finish are not run; a course without a start or a finish has no first or
// last leg. A leg with a part of unknown length has none; the others are rounded to whole metres.
CourseLegs LegsOf(const std::vector<CoursePoint>& Points, std::optional<double> MapScale);

// The most metres a leg may have: beyond it a length read from a file is no leg's (half the
// earth's circumference).
inline constexpr double kMaxLegMetres = 20037509.0;

}  // namespace vesk
