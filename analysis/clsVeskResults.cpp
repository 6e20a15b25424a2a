#include <vesk/VeskError.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskSystem.h>

#include "analysis/AnalysisHelpers.h"
#include "analysis/DataSetIntake.h"
#include "analysis/clsVeskResultsImpl.h"
#include "foundation/CclsSort.h"
#include "time/TimeText.h"
#include "time/VariantConversions.h"

namespace vesk {
namespace {

constexpr const char* kSetName = "result set";

// A result that reads as a time gets a rank: clock texts and dates, and every duration the result
// reader accepts ("45:10" is 45 minutes 10 seconds, no clock time). Result codes never do.
bool IsTimedResult(const std::string& Result) {
  if (Result.empty()) return false;
  if (IsClockText(Result)) return true;
  constexpr TimeValue kNoTime = -1;
  return ParseTimeText(Result, kNoTime) != kNoTime;
}

}  // namespace

std::shared_ptr<clsVeskResults> NewBoundResults(const std::shared_ptr<clsVeskSystem>& System) {
  auto results = std::make_shared<clsVeskResultsImpl>();
  results->system_ = System;
  results->Clear();
  return results;
}

const std::shared_ptr<VeskObjectKeyList>& clsVeskResults::ContentsKey() const {
  return ImplOf(*this).contentsKey_;
}
bool clsVeskResults::RankIsAvalilable() const { return ImplOf(*this).rankIsAvailable_; }
const std::string& clsVeskResults::DataSetName() const { return ImplOf(*this).dataSetName_; }

void clsVeskResults::Clear() {
  clsVeskResultsImpl& d = ImplOf(*this);
  ClearDataSetDescriptors(d);
  d.dataSet_.Clear();
  d.fullSet_.Clear();
}

void clsVeskResults::SetDataSetName(std::string_view Value) { NameDataSet(ImplOf(*this), Value); }

std::string clsVeskResults::ClassInfo() const { return DataSetClassInfo(Length, Climb); }

void clsVeskResults::AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject) {
  if (!LapObject) throw VeskError(VeskErrorCode::ObjectNotSet, "result set: no runner to add");
  clsVeskResultsImpl& d = ImplOf(*this);
  if (!LapObject->Result().empty()) {
    const double key = LapObject->ResultSortKey();
    d.dataSet_.AddObject(key, LapObject);
    d.fullSet_.AddObject(key, LapObject);
  }
  d.AppendKey(VESK_OBJECT_RUNNER, LapObject);
}

void clsVeskResults::AddClass(const std::string& ClassID) {
  AddClassToDataSet(ImplOf(*this), ClassID);
}
void clsVeskResults::AddClass(int32_t ClassID) { AddClassToDataSet(ImplOf(*this), ClassID); }

void clsVeskResults::AddCourse(int32_t CourseNum) {
  AddCourseToDataSet(ImplOf(*this), CourseNum, kSetName);
}

void clsVeskResults::SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys) {
  ReplayContentsKey(ImplOf(*this), Keys);
}

int32_t clsVeskResults::Count() const { return ImplOf(*this).dataSet_.Count(); }
int32_t clsVeskResults::FullSetCount() const { return ImplOf(*this).fullSet_.Count(); }

std::shared_ptr<clsVeskRunnerData> clsVeskResults::Item(int32_t Index) const {
  const clsVeskResultsImpl& d = ImplOf(*this);
  if (Index < 1 || Index > d.dataSet_.Count()) return nullptr;
  return d.dataSet_.ObjectItem<clsVeskRunnerData>(Index);
}

std::shared_ptr<clsVeskRunnerData> clsVeskResults::FullSetItem(int32_t Index) const {
  const clsVeskResultsImpl& d = ImplOf(*this);
  if (Index < 1 || Index > d.fullSet_.Count()) return nullptr;
  return d.fullSet_.ObjectItem<clsVeskRunnerData>(Index);
}

void clsVeskResults::CalcRank() {
  clsVeskResultsImpl& d = ImplOf(*this);
  const int32_t count = d.dataSet_.Count();
  if (count == 0) return;
  d.dataSet_.CalcRankOrder();
  d.fullSet_.CalcRankOrder();
  int32_t ranked = 0;
  for (const auto& line : *d.dataSet_.LineSet()) {
    if (!line->ItemObject<clsVeskRunnerData>()->Rank.empty()) ++ranked;
  }
  d.rankIsAvailable_ = static_cast<double>(ranked) / count >= 0.5;
}

std::string clsVeskResults::RankInDataSet(int32_t Index) const {
  const clsVeskResultsImpl& d = ImplOf(*this);
  const std::shared_ptr<CclsSortLine> line = d.dataSet_.LineObject(Index);
  if (!IsTimedResult(line->ItemObject<clsVeskRunnerData>()->Result())) return std::string();
  return std::to_string(line->RankOrder);
}

void clsVeskResults::SelectItem(int32_t SerialNum) {
  clsVeskResultsImpl& d = ImplOf(*this);
  std::vector<std::shared_ptr<CclsSortLine>> matches;
  for (const auto& line : *d.fullSet_.LineSet()) {
    if (line->ItemObject<clsVeskRunnerData>()->SerialNum() == SerialNum) matches.push_back(line);
  }
  for (const auto& line : matches) {
    d.dataSet_.AddObject(line->SortKey, line->ItemObject<clsVeskRunnerData>());
  }
}

void clsVeskResults::SelectAll() {
  clsVeskResultsImpl& d = ImplOf(*this);
  d.dataSet_.Clear();
  for (const auto& line : *d.fullSet_.LineSet()) {
    d.dataSet_.AddObject(line->SortKey, line->ItemObject<clsVeskRunnerData>());
  }
}

void clsVeskResults::SelectNone() { ImplOf(*this).dataSet_.Clear(); }

}  // namespace vesk
