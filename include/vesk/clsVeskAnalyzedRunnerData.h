// clsVeskAnalyzedRunnerData holds everything an analysis computed for one runner of a data set:
// split times and the validity of every lap and split, lap and split ranks, the modified lap and
// split times that spread a lap over skipped controls, the runner's pace relative to the fastest
// runners (cruise speed), miss times and miss rate. It wraps the runner's record
// (clsVeskRunnerData), shared with the class that holds it. Only an analyzer (clsVeskAnalyzer)
// creates and fills these records; hosts read them, mostly through the ...ToString getters.
//
// Every per-leg array has the indices 0..leg count, the leg count being the runner's LegCount when
// the record was made; index 0 is never used. An Index outside that range fails with the
// subscript-out-of-range error and changes nothing. A miss time of -10 means "no data" (0 is a real
// miss time of zero); ratios of 0 mean no data and -1 a skipped control.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapTimeConst.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class clsVeskAnalyzer;
class clsVeskAnalyzedGeneralData;
struct AnalysisTestPeer;

class VESK_EXPORT clsVeskAnalyzedRunnerData {
 public:
  int32_t SplitRank(int32_t Index) const;
  void SetSplitRank(int32_t Index, int32_t Value);
  std::string SplitRankToString(int32_t Index, bool UseHyphen = true,
                                bool UseParentheses = false) const;
  int32_t LapRank(int32_t Index) const;
  void SetLapRank(int32_t Index, int32_t Value);
  std::string LapRankToString(int32_t Index, bool UseHyphen = true,
                              bool UseParentheses = false) const;
  int32_t ModifiedSplitRank(int32_t Index) const;
  void SetModifiedSplitRank(int32_t Index, int32_t Value);
  std::string ModifiedSplitRankToString(int32_t Index, bool UseHyphen = true,
                                        bool UseParentheses = false) const;
  int32_t ModifiedLapRank(int32_t Index) const;
  void SetModifiedLapRank(int32_t Index, int32_t Value);
  std::string ModifiedLapRankToString(int32_t Index, bool UseHyphen = true,
                                      bool UseParentheses = false) const;

  // First and last leg of the span of skipped controls that leg Index belongs to; 0 outside spans.
  int32_t TotalLapTo(int32_t Index) const;
  int32_t TotalLapFrom(int32_t Index) const;
  // The lap of leg Index is a real time of that leg alone.
  bool IsValidLapTime(int32_t Index) const;
  // The split at leg Index is a true elapsed time from the start.
  bool IsValidSplitTime(int32_t Index) const;

  // The rank within the data set, and the rank to display (the set's own or the lap data's).
  const std::string& RankInDataSet() const { return rankInDataSet_; }
  const std::string& Rank() const { return rank_; }

  float CruiseSpeed() const { return cruiseSpeed_; }
  void SetCruiseSpeed(float Value) { cruiseSpeed_ = Value; }
  std::string CruiseSpeedToString(std::string_view FormatExpression = "#0",
                                  std::string_view NoDataValue = "-",
                                  std::string_view SkipValue = "+") const;
  float FirstHalfCruiseSpeed() const { return firstHalfCruiseSpeed_; }
  void SetFirstHalfCruiseSpeed(float Value) { firstHalfCruiseSpeed_ = Value; }
  std::string FirstHalfCruiseSpeedToString(std::string_view FormatExpression = "#0",
                                           std::string_view NoDataValue = "-",
                                           std::string_view SkipValue = "+") const;
  float SecondHalfCruiseSpeed() const { return secondHalfCruiseSpeed_; }
  void SetSecondHalfCruiseSpeed(float Value) { secondHalfCruiseSpeed_ = Value; }
  std::string SecondHalfCruiseSpeedToString(std::string_view FormatExpression = "#0",
                                            std::string_view NoDataValue = "-",
                                            std::string_view SkipValue = "+") const;
  float TotalTimeRelative() const { return totalTimeRelative_; }
  void SetTotalTimeRelative(float Value) { totalTimeRelative_ = Value; }
  std::string TotalTimeRelativeToString(std::string_view FormatExpression = "#0",
                                        std::string_view NoDataValue = "-",
                                        std::string_view SkipValue = "+") const;
  float LapRelative(int32_t Index) const;
  void SetLapRelative(int32_t Index, float Value);
  std::string LapRelativeToString(int32_t Index, std::string_view FormatExpression = "#0",
                                  std::string_view NoDataValue = "-",
                                  std::string_view SkipValue = "+") const;

  // The runner's own lap time, read through (an Index above the runner's legs gives 0).
  TimeValue LapTime(int32_t Index) const;
  std::string LapTimeToString(int32_t Index, std::string_view FormatExpression = "h\\:nn\\:ss",
                              bool Compact = false, std::string_view NoDataValue = "-",
                              std::string_view SkipValue = "+",
                              std::string_view DisqValue = "X") const;
  int32_t SerialNum() const;

  TimeValue SplitTime(int32_t Index) const;
  void SetSplitTime(int32_t Index, TimeValue Value);
  std::string SplitTimeToString(int32_t Index, std::string_view FormatExpression = "h\\:nn\\:ss",
                                bool Compact = false, std::string_view NoDataValue = "-",
                                std::string_view SkipValue = "+",
                                std::string_view DisqValue = "X") const;
  TimeValue ModifiedLapTime(int32_t Index) const;
  void SetModifiedLapTime(int32_t Index, TimeValue Value);
  std::string ModifiedLapTimeToString(int32_t Index,
                                      std::string_view FormatExpression = "h\\:nn\\:ss",
                                      bool Compact = false, std::string_view NoDataValue = "-",
                                      std::string_view SkipValue = "+",
                                      std::string_view DisqValue = "X") const;
  TimeValue ModifiedSplitTime(int32_t Index) const;
  void SetModifiedSplitTime(int32_t Index, TimeValue Value);
  std::string ModifiedSplitTimeToString(int32_t Index,
                                        std::string_view FormatExpression = "h\\:nn\\:ss",
                                        bool Compact = false, std::string_view NoDataValue = "-",
                                        std::string_view SkipValue = "+",
                                        std::string_view DisqValue = "X") const;
  // Time lost on leg Index: -10 no data, -1 a skipped control inside a span.
  TimeValue MissTime(int32_t Index) const;
  void SetMissTime(int32_t Index, TimeValue Value);
  std::string MissTimeToString(int32_t Index, std::string_view FormatExpression = "h\\:nn\\:ss",
                               bool Compact = false, std::string_view NoDataValue = "-",
                               std::string_view SkipValue = "+",
                               std::string_view DisqValue = "X") const;
  TimeValue MissTimeTotal() const { return missTimeTotal_; }
  void SetMissTimeTotal(TimeValue Value) { missTimeTotal_ = Value; }
  std::string MissTimeTotalToString(std::string_view FormatExpression = "h\\:nn\\:ss",
                                    bool Compact = false, std::string_view NoDataValue = "-",
                                    std::string_view SkipValue = "+",
                                    std::string_view DisqValue = "X") const;
  float MissRate() const { return missRate_; }
  void SetMissRate(float Value) { missRate_ = Value; }
  std::string MissRateToString(std::string_view FormatExpression = "#0",
                               std::string_view NoDataValue = "-",
                               std::string_view SkipValue = "+") const;
  TimeValue TotalTimeWithoutMiss() const { return totalTimeWithoutMiss_; }
  void SetTotalTimeWithoutMiss(TimeValue Value) { totalTimeWithoutMiss_ = Value; }
  std::string TotalTimeWithoutMissToString(std::string_view FormatExpression = "h\\:nn\\:ss",
                                           bool Compact = false, std::string_view NoDataValue = "-",
                                           std::string_view SkipValue = "+",
                                           std::string_view DisqValue = "X") const;

  const std::string& RunnerName() const;
  const std::string& ClubName() const;
  // The record's own result text and key: the runner's, or the final split time for a runner
  // without a result whose splits are complete.
  const std::string& Result() const { return result_; }
  double ResultSortKey() const { return resultSortKey_; }
  // The runner's rank text from the lap data.
  const std::string& ResultRank() const;
  TimeValue StartTime() const;
  // The runner record itself.
  const std::shared_ptr<clsVeskRunnerData>& OtherData() const { return runner_; }

 private:
  friend class clsVeskAnalyzer;
  friend class clsVeskAnalyzedGeneralData;
  friend struct AnalysisTestPeer;

  clsVeskAnalyzedRunnerData() = default;
  static std::shared_ptr<clsVeskAnalyzedRunnerData> Create();

  // Stores the runner and copies its result text and key.
  void AttachRunner(const std::shared_ptr<clsVeskRunnerData>& Runner);
  // Sizes every array to 0..the runner's LegCount: 0 or false, miss times -10 from index 1.
  void PrepareLegs();
  void SetTotalLapFrom(int32_t Index, int32_t Value);
  void SetTotalLapTo(int32_t Index, int32_t Value);
  void SetValidLapTime(int32_t Index, bool Value);
  void SetValidSplitTime(int32_t Index, bool Value);
  void SetRankInDataSet(std::string_view Value) { rankInDataSet_.assign(Value); }
  void SetRank(std::string_view Value) { rank_.assign(Value); }
  // Stores Text unchanged and derives the record's sort key from it (the runner's key when Text is
  // the runner's own result).
  void SetResult(std::string_view Text);

  // The values of one leg, kept together: the analysis reads them leg by leg across the set.
  struct LegValues {
    TimeValue splitTime = 0;
    TimeValue modifiedLapTime = 0;
    TimeValue modifiedSplitTime = 0;
    TimeValue missTime = -10;
    int32_t lapRank = 0;
    int32_t splitRank = 0;
    int32_t modifiedLapRank = 0;
    int32_t modifiedSplitRank = 0;
    int32_t totalLapFrom = 0;
    int32_t totalLapTo = 0;
    float lapRelative = 0;
    bool isValidLapTime = false;
    bool isValidSplitTime = false;
  };

  int32_t LegCount() const { return legCount_; }
  size_t Checked(int32_t Index, const char* what) const;

  std::shared_ptr<clsVeskRunnerData> runner_;
  int32_t legCount_ = 0;
  std::string result_;
  double resultSortKey_ = 0;
  std::string rank_;
  std::string rankInDataSet_;
  std::vector<LegValues> legs_;  // indices 0..legCount_
  TimeValue missTimeTotal_ = -10;
  float missRate_ = 0;
  TimeValue totalTimeWithoutMiss_ = 0;
  float totalTimeRelative_ = 0;
  float cruiseSpeed_ = 0;
  float firstHalfCruiseSpeed_ = 0;
  float secondHalfCruiseSpeed_ = 0;
};

}  // namespace vesk
