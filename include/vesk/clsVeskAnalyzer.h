// clsVeskAnalyzer holds one analysis data set and analyses it. The set is a list of runners taken
// from one class, from several classes, from all classes of a course or from single runner records,
// with a few descriptors (name, file name, mixed flag, control count, length, climb, cut-off rank).
// Hosts get analyzers from the root (clsVeskSystem::NewAnalyzer) or from a segment
// (clsVeskSegmentData::Analyzer); both bind it to the root, which it refers to without keeping it
// alive and through which it looks classes up.
//
// Intake (AddLap, AddClass, AddCourse, SetContentsKey) wraps every runner in a
// clsVeskAnalyzedRunnerData and prepares its split times, the validity of each lap and split and
// the spans of skipped controls. Execute ranks the set (result order, rank in the set, lap and
// split ranks, the fastest runners of every leg and their averages) and estimates every runner's
// cruise speed and miss times; ExtraAnalyze adds the part cruise speeds and the leg difficulties.
// Both leave every record in the selected set, which SelectItem, SelectSort, SelectAll and
// SelectNone then reshape; the full set keeps every record.
//
// All rankings go through the library's sorter: ascending keys, among equal keys the entry added
// last first, competition ranks (1, 2, 2, 4). Ratios are computed in double precision and stored in
// single precision.
//
// Failures: a runner with fewer legs than the set is the subscript-out-of-range error (AddLap,
// Execute, ExtraAnalyze), a sum that leaves the range of numbers the overflow error, a missing
// runner or an unbound analyzer the object-not-set error. Execute and ExtraAnalyze check every
// record's legs before they write anything; an overflow stops them where it happens, with the
// executed flag false. No division by zero can happen and no infinity or NaN is ever stored.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskObjectKeyList.h>
#include <vesk/clsVeskAnalyzedGeneralData.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class clsVeskAnalyzerImpl;

class VESK_EXPORT clsVeskAnalyzer : public std::enable_shared_from_this<clsVeskAnalyzer> {
 public:
  clsVeskAnalyzer(const clsVeskAnalyzer&) = delete;
  clsVeskAnalyzer& operator=(const clsVeskAnalyzer&) = delete;

  // File-name form of the set's name, for naming output files.
  std::string DataSetFileName;
  // True when the set mixes classes or was named through SetDataSetName.
  bool DataSetIsMix = false;
  // The set has ControlCount + 1 legs; the last runs to the finish.
  int32_t ControlCount = 0;
  int32_t Length = 0;      // metres, descriptor only
  int32_t Climb = 0;       // metres, descriptor only
  int32_t CutOffRank = 0;  // descriptor only

  // The log of what was added, shared (not a copy).
  const std::shared_ptr<VeskObjectKeyList>& ContentsKey() const;
  // Replays Keys in order (class, course and runner keys; others are ignored) without clearing the
  // set first; the replayed operations log their own keys. Keys may be this analyzer's own list:
  // only the keys it held at the call are replayed. The first failure is reported.
  void SetContentsKey(const std::shared_ptr<VeskObjectKeyList>& Keys);
  // "length 4500m climb 120m" in the user's language; empty when Length is 0.
  std::string ClassInfo() const;

  // Adds one runner; a runner without legs is ignored. Fails with object-not-set for nullptr (or
  // an unbound analyzer that must look the runner's class up), with subscript-out-of-range when the
  // runner has fewer legs than the control count taken from its class, and with overflow when its
  // lap times sum beyond every number. A failed call adds nothing and leaves the runner unchanged.
  void AddLap(const std::shared_ptr<clsVeskRunnerData>& LapObject);
  // Adds every runner of the class named ClassID (or at position ClassID); never fails: an unknown
  // class changes nothing and a runner that cannot be added is skipped.
  void AddClass(const std::string& ClassID);
  void AddClass(int32_t ClassID);
  // Adds every class that runs course CourseNum; a number below 1 does nothing.
  void AddCourse(int32_t CourseNum);

  bool IsExecuted() const;
  void Clear();

  int32_t Count() const;
  // The record at Index (1-based) of the selected set, or nullptr.
  std::shared_ptr<clsVeskAnalyzedRunnerData> Item(int32_t Index) const;
  int32_t FullSetCount() const;
  // The record at Index (1-based) of the full set, or nullptr.
  std::shared_ptr<clsVeskAnalyzedRunnerData> FullSetItem(int32_t Index) const;
  const std::shared_ptr<clsVeskAnalyzedGeneralData>& GeneralData() const;

  const std::string& DataSetName() const;
  // Stores the name, makes DataSetFileName its file-name form and sets DataSetIsMix.
  void SetDataSetName(std::string_view Value);

  // Ranks and analyses the set; afterwards both sets list every record in result order.
  void Execute();
  // Part cruise speeds of every record and the leg difficulties; resets the selected set.
  void ExtraAnalyze();

  // Appends the first record of the full set whose runner has SerialNum; none: no change.
  void SelectItem(int32_t SerialNum);
  // Puts the selected set in the order of the records' ResultSortKey.
  void SelectSort();
  void SelectAll();
  void SelectNone();

 private:
  friend class clsVeskAnalyzerImpl;

  clsVeskAnalyzer() = default;
};

}  // namespace vesk
