#include <vesk/VeskError.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskSystem.h>

#include <type_traits>

#include "analysis/AnalysisHelpers.h"
#include "analysis/ContentsReplay.h"
#include "foundation/CclsSort.h"
#include "foundation/TextHelpers.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

using RunnerPtr = std::shared_ptr<clsVeskRunnerData>;

// A result that reads as a time gets a rank: clock texts and dates, and every duration the result
// reader accepts ("45:10" is 45 minutes 10 seconds, no clock time). Result codes never do.
bool IsTimedResult(const std::string& Result) {
  if (Result.empty()) return false;
  if (IsClockText(Result)) return true;
  constexpr TimeValue kNoTime = -1;
  return ParseTimeText(Result, kNoTime) != kNoTime;
}

}  // namespace

clsVeskResults::clsVeskResults()
    : dataSet_(std::make_unique<CclsSort>()), fullSet_(std::make_unique<CclsSort>()) {}

clsVeskResults::~clsVeskResults() = default;

std::shared_ptr<clsVeskResults> clsVeskResults::Create() {
  std::shared_ptr<clsVeskResults> results(new clsVeskResults());
  results->Clear();
  return results;
}

std::shared_ptr<clsVeskSystem> clsVeskResults::System() const {
  std::shared_ptr<clsVeskSystem> system = system_.lock();
  if (!system) throw VeskError(VeskErrorCode::ObjectNotSet, "result set: not bound to a system");
  return system;
}

void clsVeskResults::Clear() {
  contentsKey_ = std::make_shared<VeskObjectKeyList>();
  dataSet_->Clear();
  fullSet_->Clear();
  ControlCount = 0;
  Length = 0;
  Climb = 0;
  dataSetName_.clear();
  DataSetFileName.clear();
  DataSetIsMix = false;
}

void clsVeskResults::SetDataSetName(std::string_view Value) {
  dataSetName_.assign(Value);
  DataSetFileName = MakeFileNameKey(Value);
  DataSetIsMix = true;
}

std::string clsVeskResults::ClassInfo() const { return DataSetClassInfo(Length, Climb); }

void clsVeskResults::AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject) {
  if (!LapObject) throw VeskError(VeskErrorCode::ObjectNotSet, "result set: no runner to add");
  if (!LapObject->Result().empty()) {
    const double key = LapObject->ResultSortKey();
    dataSet_->AddObject(key, LapObject);
    fullSet_->AddObject(key, LapObject);
  }
  auto entry = std::make_shared<clsVeskObjectKey>();
  entry->ObjectType = VESK_OBJECT_RUNNER;
  entry->ObjectKey = LapObject;
  contentsKey_->Add(std::move(entry));
}

template <class Id>
void clsVeskResults::AddClassById(const Id& ClassID) {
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
    for (int32_t p = 1; p <= source->LapCount(); ++p) {
      try {
        AddLap(source->LapData(p));
      } catch (const std::exception&) {
      }
    }
    if (source->ControlCount != 0) ControlCount = source->ControlCount;
    if (source->Length != 0) Length = source->Length;
    if (source->Climb != 0) Climb = source->Climb;
  }
  try {
    auto entry = std::make_shared<clsVeskObjectKey>();
    entry->ObjectType = VESK_OBJECT_CLASS;
    entry->ObjectKey = ClassID;
    contentsKey_->Add(std::move(entry));
  } catch (const std::exception&) {
  }
}

void clsVeskResults::AddClass(const std::string& ClassID) { AddClassById(ClassID); }
void clsVeskResults::AddClass(int32_t ClassID) { AddClassById(ClassID); }

void clsVeskResults::AddCourse(int32_t CourseNum) {
  if (CourseNum < 1) return;
  const std::shared_ptr<clsVeskSystem> system = System();
  for (int32_t c = 1; c <= system->ClassCount(); ++c) {
    const std::shared_ptr<clsVeskClassData> candidate = system->ClassData(c);
    if (candidate && candidate->CourseNum == CourseNum) AddClass(candidate->ClassName());
  }
  auto entry = std::make_shared<clsVeskObjectKey>();
  entry->ObjectType = VESK_OBJECT_COURSE;
  entry->ObjectKey = CourseNum;
  contentsKey_->Add(std::move(entry));
}

void clsVeskResults::SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys) {
  for (const auto& key : KeysToReplay(Keys)) {
    const std::shared_ptr<clsVeskSystem> system = system_.lock();
    ReplayObjectKey(*this, *key, system ? system->ClassCount() : 0);
  }
}

int32_t clsVeskResults::Count() const { return dataSet_->Count(); }
int32_t clsVeskResults::FullSetCount() const { return fullSet_->Count(); }

std::shared_ptr<clsVeskRunnerData> clsVeskResults::Item(int32_t Index) const {
  if (Index < 1 || Index > dataSet_->Count()) return nullptr;
  return dataSet_->ObjectItem<clsVeskRunnerData>(Index);
}

std::shared_ptr<clsVeskRunnerData> clsVeskResults::FullSetItem(int32_t Index) const {
  if (Index < 1 || Index > fullSet_->Count()) return nullptr;
  return fullSet_->ObjectItem<clsVeskRunnerData>(Index);
}

void clsVeskResults::CalcRank() {
  const int32_t count = dataSet_->Count();
  if (count == 0) return;
  dataSet_->CalcRankOrder();
  fullSet_->CalcRankOrder();
  int32_t ranked = 0;
  for (const auto& line : *dataSet_->LineSet()) {
    if (!line->ItemObject<clsVeskRunnerData>()->Rank.empty()) ++ranked;
  }
  rankIsAvailable_ = static_cast<double>(ranked) / count >= 0.5;
}

std::string clsVeskResults::RankInDataSet(int32_t Index) const {
  const std::shared_ptr<CclsSortLine> line = dataSet_->LineObject(Index);
  if (!IsTimedResult(line->ItemObject<clsVeskRunnerData>()->Result())) return std::string();
  return std::to_string(line->RankOrder);
}

void clsVeskResults::SelectItem(int32_t SerialNum) {
  std::vector<std::shared_ptr<CclsSortLine>> matches;
  for (const auto& line : *fullSet_->LineSet()) {
    if (line->ItemObject<clsVeskRunnerData>()->SerialNum() == SerialNum) matches.push_back(line);
  }
  for (const auto& line : matches) {
    dataSet_->AddObject(line->SortKey, line->ItemObject<clsVeskRunnerData>());
  }
}

void clsVeskResults::SelectAll() {
  dataSet_->Clear();
  for (const auto& line : *fullSet_->LineSet()) {
    dataSet_->AddObject(line->SortKey, line->ItemObject<clsVeskRunnerData>());
  }
}

void clsVeskResults::SelectNone() { dataSet_->Clear(); }

}  // namespace vesk
