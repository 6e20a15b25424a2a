/*
 * Builds the texts that show an event: its name with terrain and date where set, or the date alone
 * in a given format.
 */
#include <vesk/clsVeskEventData.h>

#include "time/Pictures.h"

namespace vesk {

std::string clsVeskEventData::ToString() const {
  std::string text = EventName;
  if (!Terrain.empty()) text += " [" + Terrain + "] ";
  if (EventDate > 0) text += " " + FormatDateTimePicture(EventDate, "Long Date");
  return text;
}

std::string clsVeskEventData::EventDateToString(std::string_view FormatExpression) const {
  if (EventDate == 0) return std::string();
  return FormatDateTimePicture(EventDate, FormatExpression);
}

}  // namespace vesk
