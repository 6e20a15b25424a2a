#include "import/CourseLegs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vesk {
namespace {

// The mean radius of the earth (IUGG). Over the few kilometres of a leg the earth's flattening
// changes a length by well under a metre in a thousand.
constexpr double kEarthRadiusMetres = 6371008.8;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The haversine form, which stays exact for the short distances of legs.
double GreatCircleMetres(const CoursePlace::EarthPoint& a, const CoursePlace::EarthPoint& b) {
  const double latitude = Radians(b.latitude - a.latitude);
  const double longitude = Radians(b.longitude - a.longitude);
  const double h = std::sin(latitude / 2) * std::sin(latitude / 2) +
                   std::cos(Radians(a.latitude)) * std::cos(Radians(b.latitude)) *
                       std::sin(longitude / 2) * std::sin(longitude / 2);
  return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(h, 1.0)));
}

std::optional<int32_t> WholeMetres(std::optional<double> metres) {
  if (!metres || !std::isfinite(*metres) || *metres < 0 || *metres > kMaxLegMetres) {
    return std::nullopt;
  }
  return static_cast<int32_t>(std::lround(*metres));
}

}  // namespace

std::optional<double> StraightMetres(const CoursePlace& From, const CoursePlace& To,
                                     std::optional<double> MapScale) {
  if (From.Map && To.Map && MapScale) {
    // mm on the map times the scale are mm on the ground.
    return std::hypot(To.Map->x - From.Map->x, To.Map->y - From.Map->y) * *MapScale / 1000.0;
  }
  if (From.Earth && To.Earth) return GreatCircleMetres(*From.Earth, *To.Earth);
  return std::nullopt;
}

CourseLegs LegsOf(const std::vector<CoursePoint>& Points, std::optional<double> MapScale) {
  using Kind = CoursePoint::Kind;
  CourseLegs legs;
  std::optional<double> leg;  // the metres run since the last punched point; none: not known
  const CoursePoint* previous = nullptr;
  bool started = false, finished = false;
  for (const CoursePoint& point : Points) {
    if (point.What == Kind::Start && !started) {
      // The LegLength of a start runs from the time start to the start flag, before the course.
      started = true;
      leg = 0.0;
      previous = &point;
      continue;
    }
    std::optional<double> part = point.LegLength;
    if (!part && previous && previous->Place && point.Place) {
      part = StraightMetres(*previous->Place, *point.Place, MapScale);
    }
    leg = leg && part ? std::optional<double>(*leg + *part) : std::nullopt;
    previous = &point;
    if (point.What == Kind::Control || point.What == Kind::Finish) {
      legs.LegMetres.push_back(WholeMetres(leg));
      leg = 0.0;
    }
    if (point.What == Kind::Control) legs.Codes.push_back(point.Code);
    if (point.What == Kind::Finish) {
      finished = true;
      break;
    }
  }
  if (!finished) legs.LegMetres.push_back(std::nullopt);
  return legs;
}

}  // namespace vesk
