// clsVeskResults ranks runners by their final result. It is filled like an analysis data set (a
// class, several classes, the classes of a course or single runners) and keeps every runner that
// has a result in ascending order of its ResultSortKey: times first, fastest first, then the result
// codes in the order of their keys; among equal keys the runner added last comes first. CalcRank
// gives every runner its competition rank within the current data set (1, 2, 2, 4) and tells
// whether enough runners carry an official rank to show those.
//
// Hosts get result sets from the root (clsVeskSystem::NewResults) or a segment
// (clsVeskSegmentData::Results); the set refers to its root without keeping it alive. Runners are
// shared with their classes and never copied or changed. The full set holds every runner added; the
// data set is the current selection from it (SelectItem, SelectAll, SelectNone).
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskObjectKeyList.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class clsVeskResultsImpl;

class VESK_EXPORT clsVeskResults {
 public:
  clsVeskResults(const clsVeskResults&) = delete;
  clsVeskResults& operator=(const clsVeskResults&) = delete;

  std::string DataSetFileName;
  bool DataSetIsMix = false;
  int32_t ControlCount = 0;
  int32_t Length = 0;
  int32_t Climb = 0;
  int32_t CutOffRank = 0;

  const std::shared_ptr<VeskObjectKeyList>& ContentsKey() const;
  // Replays Keys in order without clearing first (see clsVeskAnalyzer::SetContentsKey).
  void SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys);
  std::string ClassInfo() const;

  // Files the runner by its ResultSortKey when it has a result; logs it in any case. Fails with
  // object-not-set for nullptr.
  void AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject);
  // Never fails: an unknown class changes nothing.
  void AddClass(const std::string& ClassID);
  void AddClass(int32_t ClassID);
  void AddCourse(int32_t CourseNum);
  void Clear();

  int32_t Count() const;
  // The runner at Index of the data set, or nullptr.
  std::shared_ptr<clsVeskRunnerData> Item(int32_t Index) const;
  int32_t FullSetCount() const;
  std::shared_ptr<clsVeskRunnerData> FullSetItem(int32_t Index) const;

  // Ranks the data set and the full set; an empty data set leaves everything as it was.
  void CalcRank();
  // The rank of data-set runner Index in decimal when its result is a time, else empty; "0" before
  // any CalcRank. An Index outside 1..Count fails with subscript-out-of-range.
  std::string RankInDataSet(int32_t Index) const;
  // True when at least half the data set carried an official rank at the last CalcRank.
  bool RankIsAvalilable() const;

  const std::string& DataSetName() const;
  void SetDataSetName(std::string_view Value);

  // Inserts every full-set runner with that serial number into the data set (again, if present).
  void SelectItem(int32_t SerialNum);
  void SelectAll();
  void SelectNone();

 private:
  friend class clsVeskResultsImpl;

  clsVeskResults() = default;
};

}  // namespace vesk
