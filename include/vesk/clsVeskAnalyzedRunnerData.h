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

namespace vesk {

class clsVeskAnalyzedRunnerDataImpl;

class VESK_EXPORT clsVeskAnalyzedRunnerData {
 public:
  clsVeskAnalyzedRunnerData(const clsVeskAnalyzedRunnerData&) = delete;
  clsVeskAnalyzedRunnerData& operator=(const clsVeskAnalyzedRunnerData&) = delete;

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
  const std::string& RankInDataSet() const;
  const std::string& Rank() const;

  float CruiseSpeed() const;
  void SetCruiseSpeed(float Value);
  std::string CruiseSpeedToString(std::string_view FormatExpression = "#0",
                                  std::string_view NoDataValue = "-",
                                  std::string_view SkipValue = "+") const;
  float FirstHalfCruiseSpeed() const;
  void SetFirstHalfCruiseSpeed(float Value);
  std::string FirstHalfCruiseSpeedToString(std::string_view FormatExpression = "#0",
                                           std::string_view NoDataValue = "-",
                                           std::string_view SkipValue = "+") const;
  float SecondHalfCruiseSpeed() const;
  void SetSecondHalfCruiseSpeed(float Value);
  std::string SecondHalfCruiseSpeedToString(std::string_view FormatExpression = "#0",
                                            std::string_view NoDataValue = "-",
                                            std::string_view SkipValue = "+") const;
  float TotalTimeRelative() const;
  void SetTotalTimeRelative(float Value);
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
  TimeValue MissTimeTotal() const;
  void SetMissTimeTotal(TimeValue Value);
  std::string MissTimeTotalToString(std::string_view FormatExpression = "h\\:nn\\:ss",
                                    bool Compact = false, std::string_view NoDataValue = "-",
                                    std::string_view SkipValue = "+",
                                    std::string_view DisqValue = "X") const;
  float MissRate() const;
  void SetMissRate(float Value);
  std::string MissRateToString(std::string_view FormatExpression = "#0",
                               std::string_view NoDataValue = "-",
                               std::string_view SkipValue = "+") const;
  TimeValue TotalTimeWithoutMiss() const;
  void SetTotalTimeWithoutMiss(TimeValue Value);
  std::string TotalTimeWithoutMissToString(std::string_view FormatExpression = "h\\:nn\\:ss",
                                           bool Compact = false, std::string_view NoDataValue = "-",
                                           std::string_view SkipValue = "+",
                                           std::string_view DisqValue = "X") const;

  const std::string& RunnerName() const;
  const std::string& ClubName() const;
  // The record's own result text and key: the runner's, or the final split time for a runner
  // without a result whose splits are complete.
  const std::string& Result() const;
  double ResultSortKey() const;
  // The runner's rank text from the lap data.
  const std::string& ResultRank() const;
  TimeValue StartTime() const;
  // The runner record itself.
  const std::shared_ptr<clsVeskRunnerData>& OtherData() const;

 private:
  friend class clsVeskAnalyzedRunnerDataImpl;

  clsVeskAnalyzedRunnerData() = default;
};

}  // namespace vesk
