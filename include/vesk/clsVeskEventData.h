// clsVeskEventData describes the event of a root: its name, date, terrain, a memo, the event's file
// name and official site. The root creates one on creation and on every Clear and hands it out
// through EventData; hosts and the lap data file reader change its fields in place.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapTimeConst.h>

#include <string>
#include <string_view>

namespace vesk {

class clsVeskEventDataImpl;

class VESK_EXPORT clsVeskEventData {
 public:
  // Made by the library only: a copy would be no record of a root.
  clsVeskEventData(const clsVeskEventData&) = delete;
  clsVeskEventData& operator=(const clsVeskEventData&) = delete;

  std::string EventName;
  TimeValue EventDate = 0;  // a calendar date; 0: none
  std::string Terrain;
  std::string Memo;
  std::string FileName;
  std::string OfficialSite;

  // EventName, then " [Terrain] " when there is a terrain, then " " and the locale's long date when
  // EventDate is above 0.
  std::string ToString() const;
  // EventDate in FormatExpression ("Long Date", "Short Date", "General Date" or a date picture);
  // empty when EventDate is 0.
  std::string EventDateToString(std::string_view FormatExpression = "Long Date") const;

 private:
  friend class clsVeskEventDataImpl;

  clsVeskEventData() = default;
};

}  // namespace vesk
