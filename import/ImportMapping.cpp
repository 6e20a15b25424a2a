/*
 * Carries an imported event into the system in two steps. MapRunners evens out the ranks of equal
 * times, then builds a record with result, rank and lap times for each imported runner and empties
 * the runner lists as it goes. MoveIntoSystem then takes the event together with those mapped
 * classes, matched by index, so the event's classes must keep their number and order between the
 * two calls. It adds the records to their classes and gives a class the system did not know its
 * course.
 */
#include "import/ImportMapping.h"

#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "time/OleDate.h"
#include "time/TimeFormat.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr int32_t kSecondsPerDay = 86400;
// Control codes that are no numbers get numbers from here on, far from any real control.
constexpr int32_t kFirstNamedControlNumber = 10000;

bool HasTimeResult(const ImportedRunner& runner) {
  return (runner.Status == ImportedStatus::OK || runner.Status == ImportedStatus::NotCompeting) &&
         runner.TimeSeconds.has_value();
}

// Number of a control code: its value when it is a whole number that fits, else a number of its
// own from kFirstNamedControlNumber, the same for the same code.
class ControlNumbers {
 public:
  int32_t Of(const std::string& code) {
    // Nine digits at most, so the value fits 32 bits. Leading zeros are lost: "031" and "31" are
    // both control 31.
    if (!code.empty() && code.size() < 10 &&
        code.find_first_not_of("0123456789") == std::string::npos) {
      return static_cast<int32_t>(std::stol(code));
    }
    // The first named code gets 10000, the next new one 10001; for a code already held emplace
    // adds nothing and its first number is returned.
    const auto [it, added] =
        named_.emplace(code, kFirstNamedControlNumber + static_cast<int32_t>(named_.size()));
    return it->second;
  }

 private:
  std::map<std::string, int32_t> named_;
};

// The courses of a system by their controls, so that each class finds its course at once however
// many courses there are.
class CourseIndex {
 public:
  explicit CourseIndex(clsVeskSystem& system) : system_(system) {
    for (int32_t i = 1; i <= system.CourseCount(); ++i) {
      const auto course = system.CourseData(i);
      std::vector<int32_t> numbers;
      for (int32_t c = 1; c <= course->ControlCount(); ++c)
        numbers.push_back(course->ControlNum(c));
      byControls_.emplace(std::move(numbers), course->CourseIndex());
      highest_ = std::max(highest_, course->CourseIndex());
    }
  }

  // The number of the course that runs exactly these controls: one the system has, else a new one.
  int32_t CourseFor(const std::vector<int32_t>& controls) {
    if (const auto it = byControls_.find(controls); it != byControls_.end()) return it->second;
    // Numbering goes on from the highest number in the system, so none in use is taken; gaps stay
    // unfilled.
    const auto course = system_.NewCourse(++highest_);
    course->SetControlCount(static_cast<int32_t>(controls.size()));
    for (size_t i = 0; i < controls.size(); ++i) {
      course->SetControlNum(static_cast<int32_t>(i + 1), controls[i]);
    }
    // Indexed at once, so a later class with the same controls in the same order shares this
    // course.
    byControls_.emplace(controls, highest_);
    return highest_;
  }

 private:
  clsVeskSystem& system_;
  std::map<std::vector<int32_t>, int32_t> byControls_;
  int32_t highest_ = 0;
};

std::shared_ptr<clsVeskRunnerData> RunnerRecord(const ImportedRunner& runner,
                                                const std::vector<std::string>& classCodes) {
  auto record = std::make_shared<clsVeskRunnerData>();
  record->RunnerName = runner.Name;
  record->ClubName = runner.Club;
  record->StartNumber = runner.StartNumber;
  record->Ecard = runner.Ecard;
  record->Sex = runner.Sex;
  if (runner.StartSeconds) {
    // A start past midnight wraps to the time of day: 90000 s becomes 3600 s, 1:00:00.
    record->StartTime = DaysOfSeconds(*runner.StartSeconds % kSecondsPerDay);
  }
  record->SetResult(ResultTextOf(runner));
  record->Rank = RankTextOf(runner);
  // A runner listed without any split (often one who did not start) runs the class's controls.
  std::vector<ImportedSplit> unpunched;
  if (runner.Splits.empty()) {
    for (const std::string& code : classCodes) unpunched.push_back({code, std::nullopt});
  }
  // There is one lap more than there are splits, for the leg to the finish. A finisher with a time
  // but no splits gets the whole time on that last leg, unless LapsUnknown blanks it below.
  std::vector<TimeValue> laps =
      LapTimesOf(runner.Splits.empty() ? unpunched : runner.Splits, runner);
  if (runner.LapsUnknown) std::fill(laps.begin(), laps.end(), VESK_TIME_NODATA);
  record->SetLegCount(static_cast<int32_t>(laps.size()));
  for (size_t i = 0; i < laps.size(); ++i) record->SetLapTime(static_cast<int32_t>(i + 1), laps[i]);
  return record;
}

}  // namespace

// Works in two passes: the lowest position for each time is found first, then given to all ranked
// runners with that time. Positions 3 and 4 at 1500 s both become 3. Runners without a rank keep
// their Position.
void ShareRanksOfEqualTimes(ImportedClass& Class) {
  // The best position given to each time, over the runners whose positions are ranks.
  std::map<int32_t, int32_t> best;
  for (const ImportedRunner& runner : Class.Runners) {
    // A rank text implies a time, so TimeSeconds may be dereferenced here and in the second pass.
    if (RankTextOf(runner).empty()) continue;
    auto [it, added] = best.emplace(*runner.TimeSeconds, runner.Position);
    if (!added) it->second = std::min(it->second, runner.Position);
  }
  for (ImportedRunner& runner : Class.Runners) {
    if (!RankTextOf(runner).empty()) runner.Position = best[*runner.TimeSeconds];
  }
}

std::vector<TimeValue> LapTimesOf(const std::vector<ImportedSplit>& Splits,
                                  const ImportedRunner& Runner) {
  // The other statuses, a missing punch among them, keep their finish time for the last leg.
  const bool finished =
      Runner.Status != ImportedStatus::DidNotFinish && Runner.Status != ImportedStatus::DidNotStart;
  std::vector<std::optional<int32_t>> times;
  times.reserve(Splits.size() + 1);
  for (const ImportedSplit& split : Splits) times.push_back(split.Seconds);
  times.push_back(finished ? Runner.TimeSeconds : std::nullopt);

  std::vector<TimeValue> laps(times.size(), VESK_TIME_NODATA);
  // Filled backwards, so that whether a later time exists is known at every leg.
  bool laterTime = false;
  for (size_t i = times.size(); i-- > 0;) {
    if (!times[i]) {
      // A control without a time counts as skipped only when a later time shows that the runner
      // went on.
      laps[i] = laterTime ? VESK_TIME_SKIP : VESK_TIME_NODATA;
    } else {
      laterTime = true;
    }
  }
  // Each lap runs from the last known time, so the lap after a skipped control covers both legs:
  // splits 60, none, 150 and a finish at 200 give 60, skip, 90, 50.
  int32_t previous = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    if (!times[i]) continue;
    const int32_t lap = *times[i] - previous;
    // This moves on even when the lap comes out as no time: after splits 100 and 90, a finish at
    // 150 gives a last lap of 60.
    previous = *times[i];
    laps[i] = lap > 0 ? DaysOfSeconds(lap) : static_cast<TimeValue>(VESK_TIME_NODATA);
  }
  return laps;
}

std::string ResultTextOf(const ImportedRunner& Runner) {
  switch (Runner.Status) {
    case ImportedStatus::OK:
    case ImportedStatus::NotCompeting:
      if (!Runner.TimeSeconds) return std::string();
      return FormatLapTime(DaysOfSeconds(*Runner.TimeSeconds), "h\\:nn\\:ss", false, "", "", "");
    case ImportedStatus::MissingPunch:
      return "MP";
    case ImportedStatus::DidNotFinish:
      return "DNF";
    case ImportedStatus::DidNotStart:
      return "DNS";
    case ImportedStatus::Disqualified:
      return "DISQ";
    case ImportedStatus::OverTime:
      return "OT";
  }
  return std::string();
}

std::string RankTextOf(const ImportedRunner& Runner) {
  if (Runner.Status != ImportedStatus::OK || !HasTimeResult(Runner) || Runner.Position <= 0) {
    return std::string();
  }
  return std::to_string(Runner.Position);
}

std::vector<MappedClass> MapRunners(ImportedEvent& Event) {
  std::vector<MappedClass> mapped;
  mapped.reserve(Event.Classes.size());
  for (ImportedClass& imported : Event.Classes) {
    ShareRanksOfEqualTimes(imported);
    MappedClass& one = mapped.emplace_back();
    one.Codes = imported.Course;
    one.Runners.reserve(imported.Runners.size());
    for (ImportedRunner& runner : imported.Runners) {
      one.Runners.push_back(RunnerRecord(runner, one.Codes));
      // What the record holds now need not be held twice.
      std::vector<ImportedSplit>().swap(runner.Splits);
    }
    std::vector<ImportedRunner>().swap(imported.Runners);
  }
  return mapped;
}

void MoveIntoSystem(const ImportedEvent& Event, const std::vector<MappedClass>& Mapped,
                    clsVeskSystem& System, int32_t LoadMode) {
  // In the other load modes the system keeps its own event name and date.
  if (LoadMode == VESK_LOADMODE_NORMAL) {
    System.EventData()->EventName = Event.EventName;
    System.EventData()->EventDate = Event.EventDate;
  }
  // One instance serves all classes, so a named code gets the same number in each of them.
  ControlNumbers numbers;
  CourseIndex courses(System);
  for (size_t i = 0; i < Event.Classes.size(); ++i) {
    const ImportedClass& imported = Event.Classes[i];
    const std::vector<std::string>& codes = Mapped[i].Codes;
    // Asked before NewClass, after which the class may exist. A known class is given no new
    // length, climb or course here, only further runners.
    const bool known = System.IsClassExists(imported.Name);
    const std::shared_ptr<clsVeskClassData> record = System.NewClass(imported.Name);
    if (!known) {
      record->Length = imported.Length;
      record->Climb = imported.Climb;
      record->ComparisonNote = imported.ComparisonNote;
      record->ControlCount = static_cast<int32_t>(codes.size());
      if (!codes.empty()) {
        std::vector<int32_t> controls;
        for (const std::string& code : codes) controls.push_back(numbers.Of(code));
        record->CourseNum = courses.CourseFor(controls);
      }
    }
    for (const auto& runner : Mapped[i].Runners) record->AddLapObject(runner, LoadMode);
  }
}

}  // namespace vesk
