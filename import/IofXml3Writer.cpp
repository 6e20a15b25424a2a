/*
 * Turns the system's data into a result list held in memory as one text, which the save function
 * then hands to an atomic file write. Each class writes its name and course before its runners,
 * because the reader in IofXml3Reader takes them in that order. A runner's total is worked out
 * first, since the split times are partly counted back from it. Laps, totals and splits share one
 * rounding to whole seconds, so that their differences give the same laps when read back.
 */
#include "import/IofXml3Writer.h"

#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <vector>

#include "import/IofXml3Reader.h"
#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "time/OleDate.h"
#include "time/TimeText.h"

namespace vesk {
namespace {

constexpr double kSecondsPerDay = 86400.0;

std::string TwoDigits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string IsoDate(TimeValue date) {
  // The floor drops the time of day. A date that cannot be decoded becomes day zero of OLE dates,
  // so the result is a full date in either case.
  const std::optional<CivilDateTime> fields = DecodeOleDate(std::floor(date));
  if (!fields) return "1899-12-30";
  std::string year = std::to_string(fields->year);
  while (year.size() < 4) year.insert(0, "0");
  return year + "-" + TwoDigits(fields->month) + "-" + TwoDigits(fields->day);
}

std::string IsoClock(TimeValue timeOfDay) {
  // The remainder keeps the hour within 00 to 23 even when the count reaches 86400. 3725 seconds
  // gives 01:02:05.
  const int32_t seconds = TimeOfDaySeconds(timeOfDay) % 86400;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

int64_t WholeSecondsOf(TimeValue value) {
  // Rounds to the nearest second. A fraction of a day is seldom exact in binary, so 600 seconds
  // may come back as 599.9999, which cutting off would turn into 599.
  return static_cast<int64_t>(std::floor(value * kSecondsPerDay + 0.5));
}

// The status of a result text of the system.
std::string StatusOfResult(const std::string& result, bool isTime) {
  if (isTime) return "OK";
  // The order matters: DNF also begins with D, so it must be matched before the test that makes
  // the other D texts Disqualified. DNS, an empty text and unknown texts fall through to
  // DidNotStart.
  if (result == "MP") return "MissingPunch";
  if (result == "DNF") return "DidNotFinish";
  if (result == "OT" || result == "OCL") return "OverTime";
  if (!result.empty() && result[0] == 'D' && result != "DNS") return "Disqualified";
  return "DidNotStart";
}

void Element(XmlTextWriter& out, std::string_view name, std::string_view text) {
  out.StartElement(name);
  out.Text(text);
  out.EndElement();
}

std::shared_ptr<clsVeskCourseData> CourseOf(const clsVeskSystem& system,
                                            const clsVeskClassData& record) {
  // Course number 0 means the class has no course; the null result makes WriteSplits use leg
  // numbers as control codes.
  if (record.CourseNum == 0) return nullptr;
  return system.CourseData(std::to_string(record.CourseNum));
}

// The running time: the result's time, else the laps up to a timed last leg.
std::optional<int64_t> RunningSeconds(const clsVeskRunnerData& runner, bool isTime) {
  if (isTime) return WholeSecondsOf(ParseTimeText(runner.Result(), 0));
  if (runner.LegCount() == 0 || runner.LapTime(runner.LegCount()) <= 0) return std::nullopt;
  int64_t total = 0;
  for (int32_t leg = 1; leg <= runner.LegCount(); ++leg) {
    // Each lap is rounded before it is added, as in SplitSeconds, so the total agrees with the
    // splits. Legs of zero or less add nothing: laps of 60, 0 and 90 seconds give 150.
    if (runner.LapTime(leg) > 0) total += WholeSecondsOf(runner.LapTime(leg));
  }
  return total;
}

// The cumulative times of the splits 1..LegCount-1 that give the runner's laps back; none for a
// split read back as missing.
std::vector<std::optional<int64_t>> SplitSeconds(const clsVeskRunnerData& runner,
                                                 std::optional<int64_t> total) {
  const int32_t legs = runner.LegCount();
  // Indexed by leg number, so entry 0 stays unused; the size is at least one even for a runner
  // without legs.
  std::vector<std::optional<int64_t>> splits(static_cast<size_t>(std::max(legs, 1)));
  int64_t elapsed = 0;
  int32_t lastGap = 0;  // the last leg without data that a later time follows
  // The last leg with a time, found once: whether a time follows a leg is then one comparison, so
  // that a runner of many legs without data costs no more than its legs.
  int32_t lastTimed = 0;
  for (int32_t leg = legs; leg >= 1 && lastTimed == 0; --leg) {
    if (runner.LapTime(leg) > 0) lastTimed = leg;
  }
  // The last leg is left out because it ends at the finish, where the total stands. A negative lap
  // leaves its split empty and the elapsed time unchanged: laps of 60, -1 and 90 give 60, none and
  // 150.
  for (int32_t leg = 1; leg < legs; ++leg) {
    const TimeValue lap = runner.LapTime(leg);
    const bool laterTime = lastTimed > leg;
    if (lap > 0) {
      elapsed += WholeSecondsOf(lap);
      splits[static_cast<size_t>(leg)] = elapsed;
    } else if (lap == 0 && laterTime) {  // 0: no data
      splits[static_cast<size_t>(leg)] = elapsed;
      lastGap = leg;
    }
  }
  // A leg without data was a split at or before the one before it; the laps after it were measured
  // from that split, so those splits are counted back from the running time.
  if (lastGap > 0 && total) {
    // Works on a copy, so that the forward splits can still be returned when counting back fails.
    // With laps 60, 0, 90, 30 and a total of 170, the forward splits are 60, 60, 150, which would
    // make the last lap 20. Counting back gives 60, 50, 140, and the laps 90 and 30 are kept.
    std::vector<std::optional<int64_t>> back = splits;
    int64_t remaining = *total;
    for (int32_t leg = legs; leg > lastGap; --leg) {
      // A leg without a time breaks the chain of differences, so nothing before it can be counted
      // back.
      if (runner.LapTime(leg) <= 0) return splits;
      remaining -= WholeSecondsOf(runner.LapTime(leg));
      back[static_cast<size_t>(leg - 1)] = remaining;
    }
    // The split of the gap must not be later than the forward time, else the leg without data
    // would gain a lap. With a total of 200 in the example above it would be 80 against 60, so the
    // forward splits stay.
    if (remaining <= *splits[static_cast<size_t>(lastGap)]) return back;
  }
  return splits;
}

void WriteSplits(XmlTextWriter& out, const clsVeskRunnerData& runner,
                 const clsVeskCourseData* course, std::optional<int64_t> total) {
  const std::vector<std::optional<int64_t>> splits = SplitSeconds(runner, total);
  for (int32_t leg = 1; leg < runner.LegCount(); ++leg) {
    const std::optional<int64_t>& at = splits[static_cast<size_t>(leg)];
    out.StartElement("SplitTime");
    if (!at) out.Attribute("status", "Missing");
    // Without a course, or for a leg beyond its controls, the leg number stands in as the code.
    const int32_t code = course && leg <= course->ControlCount() ? course->ControlNum(leg) : leg;
    Element(out, "ControlCode", std::to_string(code));
    if (at) Element(out, "Time", std::to_string(*at));
    out.EndElement();
  }
}

void WriteRunner(XmlTextWriter& out, const clsVeskRunnerData& runner,
                 const clsVeskCourseData* course, const std::string& eventDate) {
  out.StartElement("PersonResult");
  out.StartElement("Person");
  if (runner.Sex == "M" || runner.Sex == "F") out.Attribute("sex", runner.Sex);
  out.StartElement("Name");
  // A name without a space goes wholly into Family, and Given is written empty.
  const size_t space = runner.RunnerName.find(' ');
  Element(out, "Family",
          space == std::string::npos ? runner.RunnerName : runner.RunnerName.substr(space + 1));
  Element(out, "Given", space == std::string::npos ? "" : runner.RunnerName.substr(0, space));
  out.EndElement();
  out.EndElement();
  if (!runner.ClubName.empty()) {
    out.StartElement("Organisation");
    Element(out, "Name", runner.ClubName);
    out.EndElement();
  }
  out.StartElement("Result");
  if (runner.StartNumber != 0) Element(out, "BibNumber", std::to_string(runner.StartNumber));
  if (runner.StartTime != 0) {
    Element(out, "StartTime", eventDate + "T" + IsoClock(runner.StartTime));
  }
  // A sort key strictly between 0 and 1 marks a result that is a time, as a fraction of a day.
  const bool isTime = runner.ResultSortKey() > 0 && runner.ResultSortKey() < 1;
  const bool finished = runner.Result() != "DNF" && runner.Result() != "DNS";
  // DNF and DNS get no total even when their last leg is timed, so their splits are never counted
  // back. Other results without a time, such as MP, may still get one from their laps.
  const std::optional<int64_t> seconds =
      finished ? RunningSeconds(runner, isTime) : std::optional<int64_t>();
  if (seconds) Element(out, "Time", std::to_string(*seconds));
  // A rank that does not begin with a number gives 0 and writes no position.
  const int32_t position = std::atoi(runner.Rank.c_str());
  if (isTime && position > 0) Element(out, "Position", std::to_string(position));
  Element(out, "Status", StatusOfResult(runner.Result(), isTime));
  WriteSplits(out, runner, course, seconds);
  if (runner.Ecard != 0) Element(out, "ControlCard", std::to_string(runner.Ecard));
  out.EndElement();
  out.EndElement();
}

std::string CreateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The time is taken in UTC because the format ends in Z.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string IofXml3ResultListText(const clsVeskSystem& System) {
  XmlTextWriter out;
  out.StartElement("ResultList");
  out.Attribute("xmlns", kIof3Namespace);
  out.Attribute("iofVersion", "3.0");
  out.Attribute("createTime", CreateTime());
  out.Attribute("creator", "VeskSystem " + clsVeskSystem::Version(false));
  out.Attribute("status", "Complete");
  const clsVeskEventData& event = *System.EventData();
  out.StartElement("Event");
  Element(out, "Name", event.EventName);
  if (event.EventDate > 0) {
    out.StartElement("StartTime");
    Element(out, "Date", IsoDate(event.EventDate));
    out.EndElement();
  }
  out.EndElement();
  // Needed even when the event has no date, since every start time is written with one.
  const std::string eventDate = event.EventDate > 0 ? IsoDate(event.EventDate) : "1899-12-30";
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto record = System.ClassData(i);
    out.StartElement("ClassResult");
    out.StartElement("Class");
    Element(out, "Name", record->ClassName());
    out.EndElement();
    if (record->Length != 0 || record->Climb != 0) {
      out.StartElement("Course");
      if (record->Length > 0) Element(out, "Length", std::to_string(record->Length));
      if (record->Climb > 0) Element(out, "Climb", std::to_string(record->Climb));
      out.EndElement();
    }
    const auto course = CourseOf(System, *record);
    // Loading sorts by result and puts each runner in front of those with an equal result, so
    // runners of equal results are written in reverse to be read back in the order they have.
    for (int32_t first = 1; first <= record->LapCount();) {
      int32_t last = first;
      // Finds the end of a run of equal sort keys. For keys a, b, b, c the runners are written in
      // the order 1, 3, 2, 4.
      while (last < record->LapCount() && record->LapData(last + 1)->ResultSortKey() ==
                                              record->LapData(first)->ResultSortKey()) {
        ++last;
      }
      for (int32_t r = last; r >= first; --r) {
        WriteRunner(out, *record->LapData(r), course.get(), eventDate);
      }
      first = last + 1;
    }
    out.EndElement();
  }
  return out.Finish();
}

bool SaveIofXml3File(const clsVeskSystem& System, const std::string& Path, Fault& Error) {
  try {
    // The whole text is built before the write begins, so an exception while building it leaves
    // Path untouched and is reported through Error like a failed write.
    return WriteFileAtomically(Path, IofXml3ResultListText(System), Error);
  } catch (const std::exception& e) {
    Error = Fault::OfAction("cannot write", Path, e.what());
    return false;
  }
}

}  // namespace vesk
