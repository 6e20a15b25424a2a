/*
 * Turns a parsed class page into a class with its runners in the system. Lap cells pass through
 * one chain: dots become colons, the normaliser brings the text to the time picture, and
 * ClockTextToTime makes a value of it; result cells stop at the normalised text. The event date is
 * settled before the class is created, and pages added after it is set leave it alone.
 */
#include "tools/winsplits/WsoImport.h"

#include <vesk/clsVeskSystem.h>

#include <cmath>

#include "foundation/TextHelpers.h"
#include "time/OleDate.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr std::string_view kTimePicture = "hh\\:nn\\:ss";

// The service writes "1.23" for 1:23 and "1.02.03" for 1:02:03; a text with exactly two dots is
// left to the normaliser as it stands.
std::string PrepareTimeCell(const std::string& Cell) {
  if (CountText(Cell, ".") == 2) return Cell;
  std::string text = Cell;
  for (char& ch : text) {
    if (ch == '.') ch = ':';
  }
  return text;
}

// "3/11/2009" gives day 3, month 11 and year 2009, and the year is tested first. Each field is
// read by its leading number and rounded.
TimeValue EventDateOf(const std::string& DateText) {
  const std::string day = GetField(DateText, 1, "/");
  const std::string month = GetField(DateText, 2, "/");
  const std::string year = GetField(DateText, 3, "/");
  const std::string what = "the event date \"" + DateText + "\" is no day/month/year";
  if (CountText(DateText, "/") < 2) throw FaultError(Fault::Of(what));
  int32_t fields[3] = {};
  const std::string* texts[3] = {&year, &month, &day};
  for (int i = 0; i < 3; ++i) {
    const double value = std::nearbyint(LeadingNumber(*texts[i]));
    // Written as a negated comparison so that a value that is not a number fails too; the bound
    // keeps the cast below in range.
    if (!(std::fabs(value) <= 32767)) throw FaultError(Fault::Of(what));
    fields[i] = static_cast<int32_t>(value);
  }
  if (fields[0] >= 0 && fields[0] <= 99) fields[0] = ExpandTwoDigitYear(fields[0]);
  const std::optional<double> days = DateSerial(fields[0], fields[1], fields[2]);
  if (!days) throw FaultError(Fault::Of(what));
  return EncodeContinuousDays(*days);
}

}  // namespace

TimeValue ClockTextToTime(std::string_view Text) {
  const std::string narrow = NarrowText(Text, true, true, true, true, false, false);
  return ParseClockText(narrow).value_or(VESK_TIME_NODATA);
}

std::string FreeClassName(const clsVeskSystem& System, const std::string& ClassName) {
  if (!System.IsClassExists(ClassName)) return ClassName;
  // With "H21" taken the next tries are "H212" and "H213"; the loop ends only at a free name.
  for (int32_t suffix = 2;; ++suffix) {
    std::string name = ClassName + std::to_string(suffix);
    if (!System.IsClassExists(name)) return name;
  }
}

void AddClassPage(clsVeskSystem& System, const WsoClassPage& Page) {
  const std::shared_ptr<clsVeskEventData> event = System.EventData();
  // Read the date before anything changes, so that a broken page leaves the system as it was.
  const bool firstPage = event->EventDate == 0;
  // An event date of 0 counts as not set. Once it is set, the date text of further pages is not
  // even parsed.
  const TimeValue date = firstPage ? EventDateOf(Page.DateText) : event->EventDate;

  const std::shared_ptr<clsVeskClassData> classData =
      System.NewClass(FreeClassName(System, Page.ClassName));
  if (firstPage) event->EventDate = date;
  if (event->EventName.empty()) event->EventName = Page.EventName;
  classData->ControlCount = Page.ControlCount;

  for (const WsoRunnerRow& row : Page.Runners) {
    const std::shared_ptr<clsVeskRunnerData> runner = classData->AddLap();
    runner->Rank = row.Rank;
    runner->RunnerName = row.RunnerName;
    runner->ClubName = row.ClubName;
    if (Page.HasResultColumn) {
      runner->SetResult(NormalizeTimeText(PrepareTimeCell(row.ResultCell), kTimePicture));
    }
    for (std::size_t k = 0; k < row.LapCells.size(); ++k) {
      const std::string& cell = row.LapCells[k];
      // Cell 0 holds leg 1, and the last cell holds the leg to the finish, one more than the
      // controls.
      const auto leg = static_cast<int32_t>(k + 1);
      if (TrimSpaces(cell).empty()) {
        // A blank cell is stored as VESK_TIME_DISQ, while a filled cell that cannot be read
        // becomes VESK_TIME_NODATA.
        runner->SetLapTime(leg, VESK_TIME_DISQ);
      } else {
        runner->SetLapTime(leg,
                           ClockTextToTime(NormalizeTimeText(PrepareTimeCell(cell), kTimePicture)));
      }
    }
  }
}

}  // namespace vesk
