// The analysis entry points of segments: the data sets of a segment, whose runners are copies
// holding only the segment's laps.
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskSegmentData.h>
#include <vesk/clsVeskSystem.h>

#include "analysis/AnalysisHelpers.h"
#include "analysis/clsVeskAnalyzerImpl.h"
#include "analysis/clsVeskResultsImpl.h"
#include "foundation/TextHelpers.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"
#include "objectmodel/clsVeskSegmentDataImpl.h"
#include "time/TimeFormat.h"
#include "time/VariantConversions.h"

namespace vesk {

namespace {

// A copy of Source holding its laps FirstLeg..FirstLeg + ControlCount (same serial number).
std::shared_ptr<clsVeskRunnerData> MakeSegmentRunner(const clsVeskRunnerData& Source,
                                                     int32_t FirstLeg, int32_t ControlCount);

// Fills Set with the segment runners of every class of Targets, then names it.
template <class DataSet>
void FillSegmentDataSet(DataSet& Set, clsVeskSystem& System, const KeyedList<std::string>& Targets,
                        int32_t ControlCount, const std::string& Name,
                        const std::string& SexOption) {
  // The count is in place before the first runner is added; every copy made below has ControlCount
  // + 1 legs to match it.
  Set.ControlCount = ControlCount;
  for (const std::string& target : Targets) {
    // A target is text with semicolons between its fields: the first is the class name, the second
    // the leg on which the segment begins there. "M21;4" takes the laps of class M21 from leg 4
    // on, so the same segment can begin at a different leg in each class.
    const std::string className = GetField(target, 1, ";");
    const int32_t firstLeg = RoundToInt32(LeadingNumber(GetField(target, 2, ";")));
    const std::shared_ptr<clsVeskClassData> source = System.ClassData(className);
    if (!source) {
      throw VeskError(VeskErrorCode::ObjectNotSet,
                      "segment " + Name + ": class \"" + className + "\" no longer exists");
    }
    // Nothing is caught in this loop, so a runner that AddLap refuses ends the whole fill, unlike
    // in AddClassToDataSet, which leaves such a runner out and goes on.
    for (int32_t p = 1; p <= source->LapCount(); ++p) {
      const std::shared_ptr<clsVeskRunnerData> runner = source->LapData(p);
      // An empty option takes everyone; any other must equal the runner's Sex exactly.
      if (!SexOption.empty() && runner->Sex != SexOption) continue;
      Set.AddLap(MakeSegmentRunner(*runner, firstLeg, ControlCount));
    }
  }
  // With an option the name tells the sets of one segment apart: segment "A" with option "F"
  // becomes "A - F".
  Set.SetDataSetName(SexOption.empty() ? Name : Name + " - " + SexOption);
}

// The legs are renumbered from 1: source leg FirstLeg + i - 1 becomes leg i. With FirstLeg 4 and
// ControlCount 2 the source laps 4, 5 and 6 become legs 1, 2 and 3.
std::shared_ptr<clsVeskRunnerData> MakeSegmentRunner(const clsVeskRunnerData& Source,
                                                     int32_t FirstLeg, int32_t ControlCount) {
  auto runner = std::make_shared<clsVeskRunnerData>();
  runner->Age = Source.Age;
  clsVeskRunnerDataImpl& state = ImplOf(*runner);
  state.SetClassName(Source.ClassName());
  runner->ClubName = Source.ClubName;
  runner->Ecard = Source.Ecard;
  runner->StartNumber = Source.StartNumber;
  runner->Rank = Source.Rank;
  runner->RankFix = Source.RankFix;
  runner->RunnerName = Source.RunnerName;
  runner->Seed = Source.Seed;
  state.SetSerialNum(Source.SerialNum());
  runner->Sex = Source.Sex;

  // The time of day the runner reached the segment's first point.
  TimeValue start = Source.StartTime;
  // A start time of 0 stays 0, since adding laps to it would give a sum that is no time of day.
  if (start != 0) {
    for (int32_t i = 1; i <= FirstLeg - 1; ++i) {
      const TimeValue lap = Source.LapTime(i);
      // Laps of 0 or less add nothing: a start of 36000 with earlier laps 300, -1 and 200 gives
      // 36500.
      if (lap > 0) start = CheckedNumber(start + lap, "segment start time");
    }
  }
  runner->StartTime = start;

  // A stretch with n controls between its end points has n + 1 legs.
  const int32_t legs = ControlCount + 1;
  runner->SetLegCount(legs);
  TimeValue total = 0;
  bool complete = true;
  for (int32_t i = 1; i <= legs; ++i) {
    const TimeValue lap = Source.LapTime(FirstLeg + i - 1);
    // The lap is copied even when it is 0 or negative, so the copy shows the same gaps as its
    // source.
    runner->SetLapTime(i, lap);
    if (lap > 0) {
      total = CheckedNumber(total + lap, "segment time");
    } else {
      // One such leg is enough to lose the result: laps 60, 0 and 70 add up to 130, yet the text
      // becomes "DISQ".
      complete = false;
    }
  }
  // Only a segment run with a real time on every leg has a time; every other is "DISQ".
  runner->SetResult(complete && total > 0 ? FormatLapTime(total, "h\\:nn\\:ss", false, "", "", "")
                                          : std::string("DISQ"));
  return runner;
}

}  // namespace

// Every call builds and fills a new set, so changes to the classes show up only in sets made
// afterwards. The locked pointer keeps the root alive while its classes are read.
std::shared_ptr<clsVeskAnalyzer> clsVeskSegmentData::Analyzer(const std::string& SexOption) const {
  const clsVeskSegmentDataImpl& d = ImplOf(*this);
  const std::shared_ptr<clsVeskSystem> system = d.parent_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "segment: the root is gone");
  std::shared_ptr<clsVeskAnalyzer> analyzer = NewBoundAnalyzer(system);
  FillSegmentDataSet(*analyzer, *system, *TargetClassList, d.controlCount_, d.segmentName_,
                     SexOption);
  return analyzer;
}

// Takes the same path as Analyzer and differs only in the kind of set that is made.
std::shared_ptr<clsVeskResults> clsVeskSegmentData::Results(const std::string& SexOption) const {
  const clsVeskSegmentDataImpl& d = ImplOf(*this);
  const std::shared_ptr<clsVeskSystem> system = d.parent_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "segment: the root is gone");
  std::shared_ptr<clsVeskResults> results = NewBoundResults(system);
  FillSegmentDataSet(*results, *system, *TargetClassList, d.controlCount_, d.segmentName_,
                     SexOption);
  return results;
}

}  // namespace vesk
