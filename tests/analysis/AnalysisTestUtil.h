// Fixtures of the analysis tests: a root with classes of runners built from lap times in seconds,
// and access to the analysed records' internal operations.
#pragma once

#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskResults.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"
#include "testutil.h"

namespace vesk {

struct AnalysisTestPeer {
  static std::shared_ptr<clsVeskAnalyzedRunnerData> Record(
      const std::shared_ptr<clsVeskRunnerData>& Runner) {
    auto record = NewAnalyzedRunnerData();
    record->AttachRunner(Runner);
    record->PrepareLegs();
    return record;
  }
  static void SetResult(clsVeskAnalyzedRunnerData& Record, const std::string& Text) {
    ImplOf(Record).SetResult(Text);
  }
};

namespace testing {

// Lap marks in the lap lists below; every other value is a time in seconds.
inline constexpr double SKIP = -1;
inline constexpr double DISQ = -2;
inline constexpr double NODATA = 0;

inline TimeValue Sec(double Seconds) { return Seconds * kOneSecond; }
inline double ToSec(TimeValue Value) { return Value / kOneSecond; }

inline TimeValue LapValue(double v) { return v > 0 ? Sec(v) : v; }

// A root whose classes are filled runner by runner.
class Event {
 public:
  Event() : root(clsVeskSystem::Create()) {}

  std::shared_ptr<clsVeskClassData> Class(const std::string& Name, int32_t ControlCount,
                                          int32_t CourseNum = 0) {
    auto c = root->NewClass(Name);
    c->ControlCount = ControlCount;
    c->CourseNum = CourseNum;
    return c;
  }

  // A runner of class C with these laps (seconds or marks) and result text.
  static std::shared_ptr<clsVeskRunnerData> Runner(const std::shared_ptr<clsVeskClassData>& C,
                                                   const std::string& Name,
                                                   std::initializer_list<double> Laps,
                                                   const std::string& Result = std::string(),
                                                   const std::string& Rank = std::string()) {
    auto r = C->AddLap();
    r->RunnerName = Name;
    r->SetLegCount(static_cast<int32_t>(Laps.size()));
    int32_t i = 0;
    for (double v : Laps) r->SetLapTime(++i, LapValue(v));
    r->SetResult(Result);
    r->Rank = Rank;
    return r;
  }

  std::shared_ptr<clsVeskAnalyzer> Analyze(const std::string& ClassName) {
    auto a = root->NewAnalyzer();
    a->AddClass(ClassName);
    a->Execute();
    return a;
  }

  std::shared_ptr<clsVeskSystem> root;
};

// Names of the selected set, in order.
inline std::vector<std::string> SelectedNames(const clsVeskAnalyzer& A) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= A.Count(); ++i) names.push_back(A.Item(i)->RunnerName());
  return names;
}

// The record of the runner named Name in the full set.
inline std::shared_ptr<clsVeskAnalyzedRunnerData> Find(const clsVeskAnalyzer& A,
                                                       const std::string& Name) {
  for (int32_t i = 1; i <= A.FullSetCount(); ++i) {
    if (A.FullSetItem(i)->RunnerName() == Name) return A.FullSetItem(i);
  }
  ADD_FAILURE() << "no runner " << Name;
  return nullptr;
}

}  // namespace testing
}  // namespace vesk
