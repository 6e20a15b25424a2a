#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include <type_traits>

#include "analysis/AnalysisHelpers.h"
#include "analysis/ContentsReplay.h"
#include "foundation/CclsSort.h"
#include "foundation/TextHelpers.h"

namespace vesk {

std::shared_ptr<clsVeskAnalyzer> clsVeskAnalyzer::Create() {
  std::shared_ptr<clsVeskAnalyzer> analyzer(new clsVeskAnalyzer());
  analyzer->Clear();
  return analyzer;
}

std::shared_ptr<clsVeskSystem> clsVeskAnalyzer::System() const {
  std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "analyzer: not bound to a system");
  return system;
}

void clsVeskAnalyzer::Clear() {
  contentsKey_ = std::make_shared<VeskObjectKeyList>();
  selected_.clear();
  full_.clear();
  generalData_ = clsVeskAnalyzedGeneralData::Create();
  generalData_->AttachAnalyzer(weak_from_this());
  ControlCount = 0;
  Length = 0;
  Climb = 0;
  dataSetName_.clear();
  DataSetFileName.clear();
  DataSetIsMix = false;
  executed_ = false;
}

void clsVeskAnalyzer::SetDataSetName(std::string_view Value) {
  dataSetName_.assign(Value);
  DataSetFileName = MakeFileNameKey(Value);
  DataSetIsMix = true;
}

std::string clsVeskAnalyzer::ClassInfo() const { return DataSetClassInfo(Length, Climb); }

void clsVeskAnalyzer::AppendKey(int32_t ObjectType, VeskObjectKeyValue Key) {
  auto key = std::make_shared<clsVeskObjectKey>();
  key->ObjectType = static_cast<VeskObjectType>(ObjectType);
  key->ObjectKey = std::move(Key);
  contentsKey_->Add(std::move(key));
}

void clsVeskAnalyzer::AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject) {
  if (!LapObject) throw VeskError(VeskErrorCode::ObjectNotSet, "analyzer: no runner to add");
  clsVeskRunnerData& runner = *LapObject;
  const int32_t legCount = runner.LegCount();
  if (legCount == 0) return;

  // The class's own control count counts only for the first runner of an empty set; every later
  // runner sets the control count by its own legs.
  if (ControlCount != 0) {
    ControlCount = legCount - 1;
  } else {
    const std::shared_ptr<clsVeskClassData> owner = System()->ClassData(runner.ClassName());
    ControlCount = owner ? owner->ControlCount : legCount - 1;
  }
  const int64_t legs = static_cast<int64_t>(ControlCount) + 1;
  if (legs < 0 || legs > legCount) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    "analyzer: runner \"" + runner.RunnerName + "\" has " +
                        std::to_string(legCount) + " legs, the set " + std::to_string(legs));
  }
  const int32_t n = static_cast<int32_t>(legs);

  RecordPtr record = clsVeskAnalyzedRunnerData::Create();
  record->AttachRunner(LapObject);
  record->PrepareLegs();
  clsVeskAnalyzedRunnerData& a = *record;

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

  full_.push_back(record);
  for (int32_t i : unfinishedSkips) runner.SetLapTime(i, kTimeNoData);
  executed_ = false;
  AppendKey(VESK_OBJECT_RUNNER, LapObject);
}

template <class Id>
void clsVeskAnalyzer::AddClassById(const Id& ClassID) {
  // Nothing here reaches the caller: a step that fails is skipped and the next one runs.
  const std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) return;
  if constexpr (std::is_same_v<Id, std::string>) {
    if (!system->IsClassExists(ClassID)) return;
  } else {
    if (ClassID < 1 || ClassID > system->ClassCount()) return;
  }
  const std::shared_ptr<clsVeskClassData> source = system->ClassData(ClassID);
  if (source) {
    if (dataSetName_.empty()) {
      dataSetName_ = source->ClassName();
      DataSetFileName = source->FileName();
      CutOffRank = source->CutOffRank;
    } else {
      dataSetName_ += "/" + source->ClassName();
      DataSetFileName += "_" + source->FileName();
      DataSetIsMix = true;
      CutOffRank = 0;
    }
    if (source->ControlCount != 0) ControlCount = source->ControlCount;
    if (source->Length != 0) Length = source->Length;
    if (source->Climb != 0) Climb = source->Climb;
    for (int32_t p = 1; p <= source->LapCount(); ++p) {
      try {
        AddLap(source->LapData(p));
      } catch (const std::exception&) {
        // A runner that cannot be added (fewer legs than the set, no runner) is left out.
      }
    }
  }
  try {
    AppendKey(VESK_OBJECT_CLASS, ClassID);
  } catch (const std::exception&) {
  }
}

void clsVeskAnalyzer::AddClass(const std::string& ClassID) { AddClassById(ClassID); }
void clsVeskAnalyzer::AddClass(int32_t ClassID) { AddClassById(ClassID); }

void clsVeskAnalyzer::AddCourse(int32_t CourseNum) {
  if (CourseNum < 1) return;
  const std::shared_ptr<clsVeskSystem> system = System();
  for (int32_t c = 1; c <= system->ClassCount(); ++c) {
    const std::shared_ptr<clsVeskClassData> candidate = system->ClassData(c);
    if (candidate && candidate->CourseNum == CourseNum) AddClass(candidate->ClassName());
  }
  AppendKey(VESK_OBJECT_COURSE, CourseNum);
}

void clsVeskAnalyzer::SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys) {
  for (const auto& key : KeysToReplay(Keys)) {
    const std::shared_ptr<clsVeskSystem> system = system_.lock();
    ReplayObjectKey(*this, *key, system ? system->ClassCount() : 0);
  }
}

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzer::Item(int32_t Index) const {
  if (Index < 1 || Index > Count()) return nullptr;
  return selected_[static_cast<size_t>(Index - 1)];
}

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzer::FullSetItem(int32_t Index) const {
  if (Index < 1 || Index > FullSetCount()) return nullptr;
  return full_[static_cast<size_t>(Index - 1)];
}

void clsVeskAnalyzer::SelectItem(int32_t SerialNum) {
  for (const RecordPtr& record : full_) {
    if (record->SerialNum() == SerialNum) {
      selected_.push_back(record);
      return;
    }
  }
}

void clsVeskAnalyzer::SelectSort() {
  CclsSort sorter;
  for (const RecordPtr& record : selected_) sorter.AddObject(record->ResultSortKey(), record);
  std::vector<RecordPtr> sorted;
  sorted.reserve(selected_.size());
  for (const auto& line : *sorter.LineSet()) {
    sorted.push_back(line->ItemObject<clsVeskAnalyzedRunnerData>());
  }
  selected_ = std::move(sorted);
}

void clsVeskAnalyzer::SelectAll() { selected_ = full_; }

void clsVeskAnalyzer::SelectNone() { selected_.clear(); }

}  // namespace vesk
