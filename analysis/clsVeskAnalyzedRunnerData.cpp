#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>

#include "analysis/AnalysisHelpers.h"
#include "time/TimeFormat.h"
#include "objectmodel/ResultSortKey.h"

namespace vesk {
namespace {

constexpr TimeValue kNoMissTime = -10;

}  // namespace

std::shared_ptr<clsVeskAnalyzedRunnerData> clsVeskAnalyzedRunnerData::Create() {
  return std::shared_ptr<clsVeskAnalyzedRunnerData>(new clsVeskAnalyzedRunnerData());
}

size_t clsVeskAnalyzedRunnerData::Checked(int32_t Index, const char* what) const {
  if (Index < 0 || Index > legCount_) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    std::string("analysed runner: ") + what + " index " + std::to_string(Index) +
                        " out of range 0.." + std::to_string(legCount_));
  }
  return static_cast<size_t>(Index);
}

void clsVeskAnalyzedRunnerData::AttachRunner(const std::shared_ptr<clsVeskRunnerData>& Runner) {
  runner_ = Runner;
  result_ = Runner->Result();
  resultSortKey_ = Runner->ResultSortKey();
}

void clsVeskAnalyzedRunnerData::PrepareLegs() {
  legCount_ = runner_ ? runner_->LegCount() : 0;
  legs_.assign(static_cast<size_t>(legCount_) + 1, LegValues());
  legs_[0].missTime = 0;
}

void clsVeskAnalyzedRunnerData::SetResult(std::string_view Text) {
  result_.assign(Text);
  if (runner_ && Text == runner_->Result()) {
    resultSortKey_ = runner_->ResultSortKey();
  } else {
    resultSortKey_ = ResultTextSortKey(Text);
  }
}

int32_t clsVeskAnalyzedRunnerData::SplitRank(int32_t Index) const {
  return legs_[Checked(Index, "split rank")].splitRank;
}
void clsVeskAnalyzedRunnerData::SetSplitRank(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "split rank")].splitRank = Value;
}
std::string clsVeskAnalyzedRunnerData::SplitRankToString(int32_t Index, bool UseHyphen,
                                                         bool UseParentheses) const {
  return FormatRank(SplitRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::LapRank(int32_t Index) const {
  return legs_[Checked(Index, "lap rank")].lapRank;
}
void clsVeskAnalyzedRunnerData::SetLapRank(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "lap rank")].lapRank = Value;
}
std::string clsVeskAnalyzedRunnerData::LapRankToString(int32_t Index, bool UseHyphen,
                                                       bool UseParentheses) const {
  return FormatRank(LapRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::ModifiedSplitRank(int32_t Index) const {
  return legs_[Checked(Index, "modified split rank")].modifiedSplitRank;
}
void clsVeskAnalyzedRunnerData::SetModifiedSplitRank(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "modified split rank")].modifiedSplitRank = Value;
}
std::string clsVeskAnalyzedRunnerData::ModifiedSplitRankToString(int32_t Index, bool UseHyphen,
                                                                 bool UseParentheses) const {
  return FormatRank(ModifiedSplitRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::ModifiedLapRank(int32_t Index) const {
  return legs_[Checked(Index, "modified lap rank")].modifiedLapRank;
}
void clsVeskAnalyzedRunnerData::SetModifiedLapRank(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "modified lap rank")].modifiedLapRank = Value;
}
std::string clsVeskAnalyzedRunnerData::ModifiedLapRankToString(int32_t Index, bool UseHyphen,
                                                               bool UseParentheses) const {
  return FormatRank(ModifiedLapRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::TotalLapTo(int32_t Index) const {
  return legs_[Checked(Index, "span end")].totalLapTo;
}
int32_t clsVeskAnalyzedRunnerData::TotalLapFrom(int32_t Index) const {
  return legs_[Checked(Index, "span start")].totalLapFrom;
}
void clsVeskAnalyzedRunnerData::SetTotalLapFrom(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "span start")].totalLapFrom = Value;
}
void clsVeskAnalyzedRunnerData::SetTotalLapTo(int32_t Index, int32_t Value) {
  legs_[Checked(Index, "span end")].totalLapTo = Value;
}

bool clsVeskAnalyzedRunnerData::IsValidLapTime(int32_t Index) const {
  return legs_[Checked(Index, "lap validity")].isValidLapTime;
}
bool clsVeskAnalyzedRunnerData::IsValidSplitTime(int32_t Index) const {
  return legs_[Checked(Index, "split validity")].isValidSplitTime;
}
void clsVeskAnalyzedRunnerData::SetValidLapTime(int32_t Index, bool Value) {
  legs_[Checked(Index, "lap validity")].isValidLapTime = Value;
}
void clsVeskAnalyzedRunnerData::SetValidSplitTime(int32_t Index, bool Value) {
  legs_[Checked(Index, "split validity")].isValidSplitTime = Value;
}

std::string clsVeskAnalyzedRunnerData::CruiseSpeedToString(std::string_view FormatExpression,
                                                           std::string_view NoDataValue,
                                                           std::string_view SkipValue) const {
  return FormatRatio(cruiseSpeed_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::FirstHalfCruiseSpeedToString(
    std::string_view FormatExpression, std::string_view NoDataValue,
    std::string_view SkipValue) const {
  return FormatRatio(firstHalfCruiseSpeed_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::SecondHalfCruiseSpeedToString(
    std::string_view FormatExpression, std::string_view NoDataValue,
    std::string_view SkipValue) const {
  return FormatRatio(secondHalfCruiseSpeed_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::TotalTimeRelativeToString(std::string_view FormatExpression,
                                                                 std::string_view NoDataValue,
                                                                 std::string_view SkipValue) const {
  return FormatRatio(totalTimeRelative_, FormatExpression, NoDataValue, SkipValue);
}

float clsVeskAnalyzedRunnerData::LapRelative(int32_t Index) const {
  return legs_[Checked(Index, "relative lap time")].lapRelative;
}
void clsVeskAnalyzedRunnerData::SetLapRelative(int32_t Index, float Value) {
  legs_[Checked(Index, "relative lap time")].lapRelative = Value;
}
std::string clsVeskAnalyzedRunnerData::LapRelativeToString(int32_t Index,
                                                           std::string_view FormatExpression,
                                                           std::string_view NoDataValue,
                                                           std::string_view SkipValue) const {
  return FormatRatio(LapRelative(Index), FormatExpression, NoDataValue, SkipValue);
}

TimeValue clsVeskAnalyzedRunnerData::LapTime(int32_t Index) const {
  return runner_ ? runner_->LapTime(Index) : kTimeNoData;
}
std::string clsVeskAnalyzedRunnerData::LapTimeToString(int32_t Index,
                                                       std::string_view FormatExpression,
                                                       bool Compact, std::string_view NoDataValue,
                                                       std::string_view SkipValue,
                                                       std::string_view DisqValue) const {
  return FormatLapTime(LapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

int32_t clsVeskAnalyzedRunnerData::SerialNum() const { return runner_ ? runner_->SerialNum() : 0; }

TimeValue clsVeskAnalyzedRunnerData::SplitTime(int32_t Index) const {
  return legs_[Checked(Index, "split time")].splitTime;
}
void clsVeskAnalyzedRunnerData::SetSplitTime(int32_t Index, TimeValue Value) {
  legs_[Checked(Index, "split time")].splitTime = Value;
}
std::string clsVeskAnalyzedRunnerData::SplitTimeToString(int32_t Index,
                                                         std::string_view FormatExpression,
                                                         bool Compact, std::string_view NoDataValue,
                                                         std::string_view SkipValue,
                                                         std::string_view DisqValue) const {
  return FormatLapTime(SplitTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

TimeValue clsVeskAnalyzedRunnerData::ModifiedLapTime(int32_t Index) const {
  return legs_[Checked(Index, "modified lap time")].modifiedLapTime;
}
void clsVeskAnalyzedRunnerData::SetModifiedLapTime(int32_t Index, TimeValue Value) {
  legs_[Checked(Index, "modified lap time")].modifiedLapTime = Value;
}
std::string clsVeskAnalyzedRunnerData::ModifiedLapTimeToString(
    int32_t Index, std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  return FormatLapTime(ModifiedLapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

TimeValue clsVeskAnalyzedRunnerData::ModifiedSplitTime(int32_t Index) const {
  return legs_[Checked(Index, "modified split time")].modifiedSplitTime;
}
void clsVeskAnalyzedRunnerData::SetModifiedSplitTime(int32_t Index, TimeValue Value) {
  legs_[Checked(Index, "modified split time")].modifiedSplitTime = Value;
}
std::string clsVeskAnalyzedRunnerData::ModifiedSplitTimeToString(
    int32_t Index, std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  return FormatLapTime(ModifiedSplitTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

TimeValue clsVeskAnalyzedRunnerData::MissTime(int32_t Index) const {
  return legs_[Checked(Index, "miss time")].missTime;
}
void clsVeskAnalyzedRunnerData::SetMissTime(int32_t Index, TimeValue Value) {
  legs_[Checked(Index, "miss time")].missTime = Value;
}
std::string clsVeskAnalyzedRunnerData::MissTimeToString(int32_t Index,
                                                        std::string_view FormatExpression,
                                                        bool Compact, std::string_view NoDataValue,
                                                        std::string_view SkipValue,
                                                        std::string_view DisqValue) const {
  return FormatLapTime(MissTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue, kNoMissTime);
}
std::string clsVeskAnalyzedRunnerData::MissTimeTotalToString(std::string_view FormatExpression,
                                                             bool Compact,
                                                             std::string_view NoDataValue,
                                                             std::string_view SkipValue,
                                                             std::string_view DisqValue) const {
  return FormatLapTime(missTimeTotal_, FormatExpression, Compact, NoDataValue, SkipValue, DisqValue,
                       kNoMissTime);
}
std::string clsVeskAnalyzedRunnerData::MissRateToString(std::string_view FormatExpression,
                                                        std::string_view NoDataValue,
                                                        std::string_view SkipValue) const {
  return FormatRatio(missRate_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::TotalTimeWithoutMissToString(
    std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  return FormatLapTime(totalTimeWithoutMiss_, FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

namespace {
const std::string kEmpty;
}  // namespace

const std::string& clsVeskAnalyzedRunnerData::RunnerName() const {
  return runner_ ? runner_->RunnerName : kEmpty;
}
const std::string& clsVeskAnalyzedRunnerData::ClubName() const {
  return runner_ ? runner_->ClubName : kEmpty;
}
const std::string& clsVeskAnalyzedRunnerData::ResultRank() const {
  return runner_ ? runner_->Rank : kEmpty;
}
TimeValue clsVeskAnalyzedRunnerData::StartTime() const { return runner_ ? runner_->StartTime : 0; }

}  // namespace vesk
