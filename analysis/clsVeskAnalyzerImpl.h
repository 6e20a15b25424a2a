// The private state of an analysis data set (clsVeskAnalyzer): the root and contents log it shares
// in kind with result sets (DataSetState), the selected and full sets of records, the per-leg
// values and the executed flag, and the passes of the analysis (AnalyzerExecute.cpp) with their
// working arrays, which the analyzers of a root share. Every analyzer is made as this derived
// object (NewBoundAnalyzer), so the library reaches its state through ImplOf without a further
// pointer.
#pragma once

#include <vesk/clsVeskAnalyzer.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/DataSetIntake.h"
#include "analysis/LegColumns.h"
#include "analysis/clsVeskAnalyzedGeneralDataImpl.h"
#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"

namespace vesk {

class clsVeskAnalyzerImpl final : public clsVeskAnalyzer, public DataSetState {
 public:
  using RecordPtr = std::shared_ptr<clsVeskAnalyzedRunnerData>;

  // Fails with subscript-out-of-range when a record has fewer legs than LegCount.
  void CheckRecordLegs(int32_t LegCount, const char* operation) const;
  void RankResults();
  // Copies what the rankings and the spreading of spans read out of the records into the leg
  // columns.
  void GatherLegColumns(int32_t legs);
  // The rankings of every leg, over the leg columns; the ranks stay in the columns until a pass
  // over the records stores them.
  void RankLaps(int32_t legs);
  void RankSplits(int32_t legs);
  void RankModifiedLaps(int32_t legs);
  void RankModifiedSplits(int32_t legs);
  // Stores the lap and split ranks of the columns into the records of rows [begin, end).
  void StoreLapAndSplitRanks(size_t begin, size_t end, int32_t legs);
  void StoreLegValues(size_t begin, size_t end, int32_t legs, bool spans);
  // Copies the modified times of rows [begin, end) into the leg columns.
  void GatherModifiedTimes(size_t begin, size_t end, int32_t legs);
  bool SpreadSpans(int32_t legs, bool& Spans);
  // The passes over the records, record by record (row r); they read the lap times out of the
  // columns.
  bool ModifyLapTimes(size_t r, int32_t legs);
  void EstimateMistakes(size_t r, int32_t legs);
  void ExtraAnalyzeRecords(int32_t legs);

  clsVeskAnalyzedGeneralDataImpl& General() { return ImplOf(*generalData_); }

  std::vector<RecordPtr> selected_;
  std::vector<RecordPtr> full_;
  std::shared_ptr<clsVeskAnalyzedGeneralData> generalData_;
  bool executed_ = false;

  // Takes the working arrays that the analyzers of the bound root share, or arrays of the
  // analyzer's own when no root is bound.
  void AttachWorkspace();
  LegColumns& Columns() { return *workspace_; }

  // The records of selected_ while Execute runs, row by row.
  std::vector<clsVeskAnalyzedRunnerDataImpl*> rows_;
  std::shared_ptr<LegColumns> workspace_;
};

// A new, empty analyzer bound to System.
std::shared_ptr<clsVeskAnalyzer> NewBoundAnalyzer(const std::shared_ptr<clsVeskSystem>& System);

inline clsVeskAnalyzerImpl& ImplOf(clsVeskAnalyzer& Analyzer) {
  return static_cast<clsVeskAnalyzerImpl&>(Analyzer);
}
inline const clsVeskAnalyzerImpl& ImplOf(const clsVeskAnalyzer& Analyzer) {
  return static_cast<const clsVeskAnalyzerImpl&>(Analyzer);
}

}  // namespace vesk
