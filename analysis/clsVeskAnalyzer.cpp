#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include "analysis/AnalysisHelpers.h"
#include "analysis/DataSetIntake.h"
#include "analysis/clsVeskAnalyzerImpl.h"
#include "foundation/CclsSort.h"

namespace vesk {

namespace {

constexpr const char* kSetName = "analyzer";

}  // namespace

std::shared_ptr<clsVeskAnalyzer> NewBoundAnalyzer(const std::shared_ptr<clsVeskSystem>& System) {
  auto analyzer = std::make_shared<clsVeskAnalyzerImpl>();
  analyzer->system_ = System;
  analyzer->Clear();
  return analyzer;
}

const std::shared_ptr<VeskObjectKeyList>& clsVeskAnalyzer::ContentsKey() const {
  return ImplOf(*this).contentsKey_;
}
bool clsVeskAnalyzer::IsExecuted() const { return ImplOf(*this).executed_; }
int32_t clsVeskAnalyzer::Count() const {
  return static_cast<int32_t>(ImplOf(*this).selected_.size());
}
int32_t clsVeskAnalyzer::FullSetCount() const {
  return static_cast<int32_t>(ImplOf(*this).full_.size());
}
const std::shared_ptr<clsVeskAnalyzedGeneralData>& clsVeskAnalyzer::GeneralData() const {
  return ImplOf(*this).generalData_;
}
const std::string& clsVeskAnalyzer::DataSetName() const { return ImplOf(*this).dataSetName_; }

void clsVeskAnalyzer::Clear() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  ClearDataSetDescriptors(d);
  d.selected_.clear();
  d.full_.clear();
  d.generalData_ = NewAnalyzedGeneralData(weak_from_this());
  d.executed_ = false;
}

void clsVeskAnalyzer::SetDataSetName(std::string_view Value) { NameDataSet(ImplOf(*this), Value); }

std::string clsVeskAnalyzer::ClassInfo() const { return DataSetClassInfo(Length, Climb); }

void clsVeskAnalyzer::AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject) {
  if (!LapObject) throw VeskError(VeskErrorCode::ObjectNotSet, "analyzer: no runner to add");
  clsVeskRunnerData& runner = *LapObject;
  const int32_t legCount = runner.LegCount();
  if (legCount == 0) return;

  // The class's own control count counts only for the first runner of an empty set; every later
  // runner sets the control count by its own legs.
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  if (ControlCount != 0) {
    ControlCount = legCount - 1;
  } else {
    const std::shared_ptr<clsVeskClassData> owner =
        d.BoundSystem(kSetName)->ClassData(runner.ClassName());
    ControlCount = owner ? owner->ControlCount : legCount - 1;
  }
  const int64_t legs = static_cast<int64_t>(ControlCount) + 1;
  if (legs < 0 || legs > legCount) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "analyzer: runner \"" + runner.RunnerName + "\" has " +
                        std::to_string(legCount) + " legs, the set " + std::to_string(legs));
  }
  const int32_t n = static_cast<int32_t>(legs);

  const std::shared_ptr<clsVeskAnalyzedRunnerDataImpl> record = NewAnalyzedRunnerData();
  record->AttachRunner(LapObject);
  record->PrepareLegs();
  clsVeskAnalyzedRunnerDataImpl& a = *record;

  std::vector<TimeValue> laps(static_cast<size_t>(n) + 2, kTimeNoData);
  for (int32_t i = 1; i <= n; ++i) laps[i] = runner.LapTime(i);
  // nextReal[i]: the first leg after i with a real time, 0 when there is none.
  std::vector<int32_t> nextReal(static_cast<size_t>(n) + 2, 0);
  for (int32_t i = n - 1; i >= 1; --i) nextReal[i] = laps[i + 1] > 0 ? i + 1 : nextReal[i + 1];
  // Skipped controls without a later real time become no data in the runner itself, once the
  // runner is certain to be added.
  std::vector<int32_t> unfinishedSkips;

  TimeValue total = 0;
  for (int32_t i = 1; i <= n; ++i) {
    TimeValue lap = laps[i];
    if (a.legs_[i].totalLapFrom == 0 && lap == kTimeSkip) {
      const int32_t j = nextReal[i];
      if (j != 0) {
        for (int32_t k = i; k <= j; ++k) {
          a.legs_[k].totalLapFrom = i;
          a.legs_[k].totalLapTo = j;
        }
      } else {
        unfinishedSkips.push_back(i);
        lap = kTimeNoData;
      }
    }
    const bool splitBefore = i == 1 || a.legs_[i - 1].isValidSplitTime;
    if (lap > 0) {
      total = CheckedNumber(total + lap, "split time");
      a.legs_[i].splitTime = total;
      a.legs_[i].isValidLapTime = i == 1 || laps[i - 1] >= 0;
      a.legs_[i].isValidSplitTime = splitBefore;
    } else if (lap == kTimeSkip) {
      a.legs_[i].splitTime = kTimeSkip;
      a.legs_[i].isValidLapTime = false;
      a.legs_[i].isValidSplitTime = splitBefore;
    } else if (lap == kTimeNoData || lap == kTimeDisq) {
      a.legs_[i].splitTime = lap;
      a.legs_[i].isValidLapTime = false;
      a.legs_[i].isValidSplitTime = false;
    }
  }

  if (a.result_.empty() && n >= 1 && a.legs_[n].isValidSplitTime) {
    a.SetResult(a.SplitTimeToString(n, "h\\:nn\\:ss", false, "-", "+", "X"));
  }

  d.full_.push_back(record);
  for (int32_t i : unfinishedSkips) runner.SetLapTime(i, kTimeNoData);
  d.executed_ = false;
  d.AppendKey(VESK_OBJECT_RUNNER, LapObject);
}

void clsVeskAnalyzer::AddClass(const std::string& ClassID) {
  AddClassToDataSet(ImplOf(*this), ClassID);
}
void clsVeskAnalyzer::AddClass(int32_t ClassID) { AddClassToDataSet(ImplOf(*this), ClassID); }

void clsVeskAnalyzer::AddCourse(int32_t CourseNum) {
  AddCourseToDataSet(ImplOf(*this), CourseNum, kSetName);
}

void clsVeskAnalyzer::SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys) {
  ReplayContentsKey(ImplOf(*this), Keys);
}

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzer::Item(int32_t Index) const {
  if (Index < 1 || Index > Count()) return nullptr;
  return ImplOf(*this).selected_[static_cast<size_t>(Index - 1)];
}

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzer::FullSetItem(int32_t Index) const {
  if (Index < 1 || Index > FullSetCount()) return nullptr;
  return ImplOf(*this).full_[static_cast<size_t>(Index - 1)];
}

void clsVeskAnalyzer::SelectItem(int32_t SerialNum) {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  for (const clsVeskAnalyzerImpl::RecordPtr& record : d.full_) {
    if (record->SerialNum() == SerialNum) {
      d.selected_.push_back(record);
      return;
    }
  }
}

void clsVeskAnalyzer::SelectSort() {
  std::vector<clsVeskAnalyzerImpl::RecordPtr>& selected = ImplOf(*this).selected_;
  CclsSort sorter;
  for (const auto& record : selected) sorter.AddObject(record->ResultSortKey(), record);
  std::vector<clsVeskAnalyzerImpl::RecordPtr> sorted;
  sorted.reserve(selected.size());
  for (const auto& line : *sorter.LineSet()) {
    sorted.push_back(line->ItemObject<clsVeskAnalyzedRunnerData>());
  }
  selected = std::move(sorted);
}

void clsVeskAnalyzer::SelectAll() {
  clsVeskAnalyzerImpl& d = ImplOf(*this);
  d.selected_ = d.full_;
}

void clsVeskAnalyzer::SelectNone() { ImplOf(*this).selected_.clear(); }

}  // namespace vesk
