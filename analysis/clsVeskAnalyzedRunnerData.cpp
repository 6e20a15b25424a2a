/*
 * Gives access to one runner's analysed values and formats them as text. AttachRunner ties the
 * record to a runner and copies its result, then PrepareLegs sizes the per-leg table from that
 * runner's leg count. Most per-leg accessors go through Get and Set, which check the index and
 * pick one member of LegValues, while values of the whole course are plain members. The setters
 * only store: no total, rank or ratio is recalculated from another. Name, club, start time and
 * serial number are read from the attached runner at each call, with an empty text or 0 when there
 * is none.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>

#include "analysis/AnalysisHelpers.h"
#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"
#include "objectmodel/ResultSortKey.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"
#include "time/TimeFormat.h"

namespace vesk {
namespace {

// Passed to FormatLapTime by the two miss-time formatters only; the other times leave that last
// parameter at its default.
constexpr TimeValue kNoMissTime = -10;

using LegValues = clsVeskAnalyzedRunnerDataImpl::LegValues;

// One value of the per-leg table, with the name its range errors give.
template <class T>
struct LegField {
  // A pointer to a member selects the value without a reference to any record, so one Get and one
  // Set serve all the columns of the table.
  T LegValues::*member;
  const char* name;
};

// The type in the angle brackets must be that of the member, or the line does not compile. The
// name is used for error texts only: index 9 in a record of 8 legs reports "split rank index 9 out
// of range 0..8".
constexpr LegField<int32_t> kSplitRank{&LegValues::splitRank, "split rank"};
constexpr LegField<int32_t> kLapRank{&LegValues::lapRank, "lap rank"};
constexpr LegField<int32_t> kModifiedSplitRank{&LegValues::modifiedSplitRank,
                                               "modified split rank"};
constexpr LegField<int32_t> kModifiedLapRank{&LegValues::modifiedLapRank, "modified lap rank"};
constexpr LegField<int32_t> kTotalLapTo{&LegValues::totalLapTo, "span end"};
constexpr LegField<int32_t> kTotalLapFrom{&LegValues::totalLapFrom, "span start"};
constexpr LegField<bool> kValidLapTime{&LegValues::isValidLapTime, "lap validity"};
constexpr LegField<bool> kValidSplitTime{&LegValues::isValidSplitTime, "split validity"};
constexpr LegField<float> kLapRelative{&LegValues::lapRelative, "relative lap time"};
constexpr LegField<TimeValue> kSplitTime{&LegValues::splitTime, "split time"};
constexpr LegField<TimeValue> kModifiedLapTime{&LegValues::modifiedLapTime, "modified lap time"};
constexpr LegField<TimeValue> kModifiedSplitTime{&LegValues::modifiedSplitTime,
                                                 "modified split time"};
constexpr LegField<TimeValue> kMissTime{&LegValues::missTime, "miss time"};

// T follows from the field, so callers never name it. The value is returned as a copy and stays
// valid when PrepareLegs replaces the table.
template <class T>
T Get(const clsVeskAnalyzedRunnerData& Record, int32_t Index, LegField<T> Field) {
  const clsVeskAnalyzedRunnerDataImpl& d = ImplOf(Record);
  // Field.member binds tighter than the .* operator, so this reads the member that Field names
  // from the leg's element.
  return d.legs_[d.Checked(Index, Field.name)].*Field.member;
}

// T is deduced from both Field and Value, so the two must agree exactly: an int32_t value for a
// float field does not compile instead of being converted unnoticed.
template <class T>
void Set(clsVeskAnalyzedRunnerData& Record, int32_t Index, LegField<T> Field, T Value) {
  clsVeskAnalyzedRunnerDataImpl& d = ImplOf(Record);
  d.legs_[d.Checked(Index, Field.name)].*Field.member = Value;
}

}  // namespace

// Compares with legCount_ and not with the size of the table, so the two must change together, as
// they do in PrepareLegs. Index 0 is always accepted for a prepared record.
size_t clsVeskAnalyzedRunnerDataImpl::Checked(int32_t Index, const char* what) const {
  if (Index < 0 || Index > legCount_) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                    std::string("analysed runner: ") + what + " index " + std::to_string(Index) +
                        " out of range 0.." + std::to_string(legCount_));
  }
  return static_cast<size_t>(Index);
}

// Runner must not be null, as it is dereferenced at once. The legs are not touched; PrepareLegs
// does that and reads runner_, so it has to follow this call.
void clsVeskAnalyzedRunnerDataImpl::AttachRunner(const std::shared_ptr<clsVeskRunnerData>& Runner) {
  runner_ = Runner;
  // A plain pointer into the runner, valid only because runner_ keeps that runner alive; the two
  // must be replaced together.
  runnerState_ = &ImplOf(*Runner);
  // Result and sort key are copies: a later change in the runner does not reach them, and
  // SetResult can change them here without altering the runner.
  result_ = Runner->Result();
  resultSortKey_ = Runner->ResultSortKey();
}

// Discards all earlier per-leg values, so anything set on a leg before this call is lost. Without
// a runner the count is 0 and only the element for leg 0 remains.
void clsVeskAnalyzedRunnerDataImpl::PrepareLegs() {
  legCount_ = runner_ ? runner_->LegCount() : 0;
  legs_.assign(static_cast<size_t>(legCount_) + 1, LegValues());
  // Leg 0 gets a miss time of 0, whereas the other legs keep the value that LegValues starts with.
  legs_[0].missTime = 0;
}

// Changes the text and the sort key together, so that the order of the records always fits the
// result they show. The runner's own result stays as it is.
void clsVeskAnalyzedRunnerDataImpl::SetResult(std::string_view Text) {
  result_.assign(Text);
  // Text equal to the runner's result takes over the key the runner already has; only a differing
  // text, or a record without a runner, has its key worked out from the text.
  if (runner_ && Text == runner_->Result()) {
    resultSortKey_ = runner_->ResultSortKey();
  } else {
    resultSortKey_ = ResultTextSortKey(Text);
  }
}

// The texts are returned by reference into the record: they last only as long as it does and
// change when the analysis writes new ones.
const std::string& clsVeskAnalyzedRunnerData::RankInDataSet() const {
  return ImplOf(*this).rankInDataSet_;
}
const std::string& clsVeskAnalyzedRunnerData::Rank() const { return ImplOf(*this).rank_; }
const std::string& clsVeskAnalyzedRunnerData::Result() const { return ImplOf(*this).result_; }
double clsVeskAnalyzedRunnerData::ResultSortKey() const { return ImplOf(*this).resultSortKey_; }
// Null until a runner is attached. The reference is to the record's own pointer, so a caller that
// must outlast the record has to copy it.
const std::shared_ptr<clsVeskRunnerData>& clsVeskAnalyzedRunnerData::OtherData() const {
  return ImplOf(*this).runner_;
}

float clsVeskAnalyzedRunnerData::CruiseSpeed() const { return ImplOf(*this).cruiseSpeed_; }
// Stored as given, without a range check. The speeds of the two halves are separate values and do
// not follow.
void clsVeskAnalyzedRunnerData::SetCruiseSpeed(float Value) { ImplOf(*this).cruiseSpeed_ = Value; }
float clsVeskAnalyzedRunnerData::FirstHalfCruiseSpeed() const {
  return ImplOf(*this).firstHalfCruiseSpeed_;
}
void clsVeskAnalyzedRunnerData::SetFirstHalfCruiseSpeed(float Value) {
  ImplOf(*this).firstHalfCruiseSpeed_ = Value;
}
float clsVeskAnalyzedRunnerData::SecondHalfCruiseSpeed() const {
  return ImplOf(*this).secondHalfCruiseSpeed_;
}
void clsVeskAnalyzedRunnerData::SetSecondHalfCruiseSpeed(float Value) {
  ImplOf(*this).secondHalfCruiseSpeed_ = Value;
}
float clsVeskAnalyzedRunnerData::TotalTimeRelative() const {
  return ImplOf(*this).totalTimeRelative_;
}
void clsVeskAnalyzedRunnerData::SetTotalTimeRelative(float Value) {
  ImplOf(*this).totalTimeRelative_ = Value;
}
TimeValue clsVeskAnalyzedRunnerData::MissTimeTotal() const { return ImplOf(*this).missTimeTotal_; }
// The miss rate and the time without misses are stored on their own, so whoever changes the total
// must set them as well.
void clsVeskAnalyzedRunnerData::SetMissTimeTotal(TimeValue Value) {
  ImplOf(*this).missTimeTotal_ = Value;
}
float clsVeskAnalyzedRunnerData::MissRate() const { return ImplOf(*this).missRate_; }
void clsVeskAnalyzedRunnerData::SetMissRate(float Value) { ImplOf(*this).missRate_ = Value; }
TimeValue clsVeskAnalyzedRunnerData::TotalTimeWithoutMiss() const {
  return ImplOf(*this).totalTimeWithoutMiss_;
}
void clsVeskAnalyzedRunnerData::SetTotalTimeWithoutMiss(TimeValue Value) {
  ImplOf(*this).totalTimeWithoutMiss_ = Value;
}

int32_t clsVeskAnalyzedRunnerData::SplitRank(int32_t Index) const {
  return Get(*this, Index, kSplitRank);
}
void clsVeskAnalyzedRunnerData::SetSplitRank(int32_t Index, int32_t Value) {
  Set(*this, Index, kSplitRank, Value);
}
// The index is checked by SplitRank before anything is formatted, so a leg out of range raises the
// error and yields no placeholder text. The other per-leg rank texts work the same way.
std::string clsVeskAnalyzedRunnerData::SplitRankToString(int32_t Index, bool UseHyphen,
                                                         bool UseParentheses) const {
  return FormatRank(SplitRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::LapRank(int32_t Index) const {
  return Get(*this, Index, kLapRank);
}
// Changes this record's rank on the leg only; the ranks of the other records are not moved to make
// room.
void clsVeskAnalyzedRunnerData::SetLapRank(int32_t Index, int32_t Value) {
  Set(*this, Index, kLapRank, Value);
}
std::string clsVeskAnalyzedRunnerData::LapRankToString(int32_t Index, bool UseHyphen,
                                                       bool UseParentheses) const {
  return FormatRank(LapRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::ModifiedSplitRank(int32_t Index) const {
  return Get(*this, Index, kModifiedSplitRank);
}
// Separate from the plain split rank: both are kept for every leg, and setting one leaves the
// other.
void clsVeskAnalyzedRunnerData::SetModifiedSplitRank(int32_t Index, int32_t Value) {
  Set(*this, Index, kModifiedSplitRank, Value);
}
std::string clsVeskAnalyzedRunnerData::ModifiedSplitRankToString(int32_t Index, bool UseHyphen,
                                                                 bool UseParentheses) const {
  return FormatRank(ModifiedSplitRank(Index), UseHyphen, UseParentheses);
}

int32_t clsVeskAnalyzedRunnerData::ModifiedLapRank(int32_t Index) const {
  return Get(*this, Index, kModifiedLapRank);
}
void clsVeskAnalyzedRunnerData::SetModifiedLapRank(int32_t Index, int32_t Value) {
  Set(*this, Index, kModifiedLapRank, Value);
}
std::string clsVeskAnalyzedRunnerData::ModifiedLapRankToString(int32_t Index, bool UseHyphen,
                                                               bool UseParentheses) const {
  return FormatRank(ModifiedLapRank(Index), UseHyphen, UseParentheses);
}

// Span ends and starts, like the two validity flags below, are only read through these accessors:
// no Set call names their fields. Code that determines them writes to legs_ directly.
int32_t clsVeskAnalyzedRunnerData::TotalLapTo(int32_t Index) const {
  return Get(*this, Index, kTotalLapTo);
}
int32_t clsVeskAnalyzedRunnerData::TotalLapFrom(int32_t Index) const {
  return Get(*this, Index, kTotalLapFrom);
}

bool clsVeskAnalyzedRunnerData::IsValidLapTime(int32_t Index) const {
  return Get(*this, Index, kValidLapTime);
}
bool clsVeskAnalyzedRunnerData::IsValidSplitTime(int32_t Index) const {
  return Get(*this, Index, kValidSplitTime);
}

// Formats the stored ratio as it is. The three texts go on to FormatRatio unchanged, and the same
// holds for the other ratio formatters.
std::string clsVeskAnalyzedRunnerData::CruiseSpeedToString(std::string_view FormatExpression,
                                                           std::string_view NoDataValue,
                                                           std::string_view SkipValue) const {
  return FormatRatio(ImplOf(*this).cruiseSpeed_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::FirstHalfCruiseSpeedToString(
    std::string_view FormatExpression, std::string_view NoDataValue,
    std::string_view SkipValue) const {
  return FormatRatio(ImplOf(*this).firstHalfCruiseSpeed_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::SecondHalfCruiseSpeedToString(
    std::string_view FormatExpression, std::string_view NoDataValue,
    std::string_view SkipValue) const {
  return FormatRatio(ImplOf(*this).secondHalfCruiseSpeed_, FormatExpression, NoDataValue,
                     SkipValue);
}
std::string clsVeskAnalyzedRunnerData::TotalTimeRelativeToString(std::string_view FormatExpression,
                                                                 std::string_view NoDataValue,
                                                                 std::string_view SkipValue) const {
  return FormatRatio(ImplOf(*this).totalTimeRelative_, FormatExpression, NoDataValue, SkipValue);
}

float clsVeskAnalyzedRunnerData::LapRelative(int32_t Index) const {
  return Get(*this, Index, kLapRelative);
}
// The value is a float, so a ratio computed in TimeValue has to be narrowed by the caller.
void clsVeskAnalyzedRunnerData::SetLapRelative(int32_t Index, float Value) {
  Set(*this, Index, kLapRelative, Value);
}
std::string clsVeskAnalyzedRunnerData::LapRelativeToString(int32_t Index,
                                                           std::string_view FormatExpression,
                                                           std::string_view NoDataValue,
                                                           std::string_view SkipValue) const {
  return FormatRatio(LapRelative(Index), FormatExpression, NoDataValue, SkipValue);
}

// The lap time has no LegField and so no setter of this kind. It comes from the implementation's
// LapTime, the same call that CalcUpperLapAverage sums, so both see the same value.
TimeValue clsVeskAnalyzedRunnerData::LapTime(int32_t Index) const {
  return ImplOf(*this).LapTime(Index);
}
std::string clsVeskAnalyzedRunnerData::LapTimeToString(int32_t Index,
                                                       std::string_view FormatExpression,
                                                       bool Compact, std::string_view NoDataValue,
                                                       std::string_view SkipValue,
                                                       std::string_view DisqValue) const {
  return FormatLapTime(LapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

// Asked of the runner at each call, unlike the result, which was copied when the runner was
// attached.
int32_t clsVeskAnalyzedRunnerData::SerialNum() const {
  const clsVeskAnalyzedRunnerDataImpl& d = ImplOf(*this);
  return d.runner_ ? d.runner_->SerialNum() : 0;
}

TimeValue clsVeskAnalyzedRunnerData::SplitTime(int32_t Index) const {
  return Get(*this, Index, kSplitTime);
}
// Changes one leg only: the split times of later legs are not shifted, nor is any lap time
// adjusted to fit.
void clsVeskAnalyzedRunnerData::SetSplitTime(int32_t Index, TimeValue Value) {
  Set(*this, Index, kSplitTime, Value);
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
  return Get(*this, Index, kModifiedLapTime);
}
// BestShareCruiseSpeed reads this value straight from legs_: a leg with 0 or less is left out of
// the cruise speed, and a positive one counts in its ratio and its sum.
void clsVeskAnalyzedRunnerData::SetModifiedLapTime(int32_t Index, TimeValue Value) {
  Set(*this, Index, kModifiedLapTime, Value);
}
std::string clsVeskAnalyzedRunnerData::ModifiedLapTimeToString(
    int32_t Index, std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  return FormatLapTime(ModifiedLapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

TimeValue clsVeskAnalyzedRunnerData::ModifiedSplitTime(int32_t Index) const {
  return Get(*this, Index, kModifiedSplitTime);
}
// Not derived from the modified lap times, so after changing one of those the modified splits from
// that leg on must be set as well.
void clsVeskAnalyzedRunnerData::SetModifiedSplitTime(int32_t Index, TimeValue Value) {
  Set(*this, Index, kModifiedSplitTime, Value);
}
std::string clsVeskAnalyzedRunnerData::ModifiedSplitTimeToString(
    int32_t Index, std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  return FormatLapTime(ModifiedSplitTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

TimeValue clsVeskAnalyzedRunnerData::MissTime(int32_t Index) const {
  return Get(*this, Index, kMissTime);
}
// The total of the miss times is a value of its own and does not change with this leg.
void clsVeskAnalyzedRunnerData::SetMissTime(int32_t Index, TimeValue Value) {
  Set(*this, Index, kMissTime, Value);
}
std::string clsVeskAnalyzedRunnerData::MissTimeToString(int32_t Index,
                                                        std::string_view FormatExpression,
                                                        bool Compact, std::string_view NoDataValue,
                                                        std::string_view SkipValue,
                                                        std::string_view DisqValue) const {
  // The extra last argument is what sets this call apart from the formatters of lap and split
  // times.
  return FormatLapTime(MissTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue, kNoMissTime);
}
std::string clsVeskAnalyzedRunnerData::MissTimeTotalToString(std::string_view FormatExpression,
                                                             bool Compact,
                                                             std::string_view NoDataValue,
                                                             std::string_view SkipValue,
                                                             std::string_view DisqValue) const {
  // Must pass the same constant as MissTimeToString, so that the total and the single legs are
  // formatted by one rule.
  return FormatLapTime(ImplOf(*this).missTimeTotal_, FormatExpression, Compact, NoDataValue,
                       SkipValue, DisqValue, kNoMissTime);
}
std::string clsVeskAnalyzedRunnerData::MissRateToString(std::string_view FormatExpression,
                                                        std::string_view NoDataValue,
                                                        std::string_view SkipValue) const {
  return FormatRatio(ImplOf(*this).missRate_, FormatExpression, NoDataValue, SkipValue);
}
std::string clsVeskAnalyzedRunnerData::TotalTimeWithoutMissToString(
    std::string_view FormatExpression, bool Compact, std::string_view NoDataValue,
    std::string_view SkipValue, std::string_view DisqValue) const {
  // This is a running time and not a miss time, so it is formatted like the lap times, without
  // kNoMissTime.
  return FormatLapTime(ImplOf(*this).totalTimeWithoutMiss_, FormatExpression, Compact, NoDataValue,
                       SkipValue, DisqValue);
}

namespace {
// The accessors below return references, so the text for a missing runner has to be an object that
// outlives the call.
const std::string kEmpty;
}  // namespace

// Refers to the runner's own text, so a change there shows at once. Both arms must stay existing
// strings: a literal "" in place of kEmpty would make the expression a temporary and leave the
// reference dangling.
const std::string& clsVeskAnalyzedRunnerData::RunnerName() const {
  const std::shared_ptr<clsVeskRunnerData>& runner = ImplOf(*this).runner_;
  return runner ? runner->RunnerName : kEmpty;
}
const std::string& clsVeskAnalyzedRunnerData::ClubName() const {
  const std::shared_ptr<clsVeskRunnerData>& runner = ImplOf(*this).runner_;
  return runner ? runner->ClubName : kEmpty;
}
// The rank held by the runner itself, whereas Rank and RankInDataSet return texts stored in this
// record.
const std::string& clsVeskAnalyzedRunnerData::ResultRank() const {
  const std::shared_ptr<clsVeskRunnerData>& runner = ImplOf(*this).runner_;
  return runner ? runner->Rank : kEmpty;
}
// The 0 for a missing runner looks the same as a runner whose start time is 0; OtherData tells the
// two apart.
TimeValue clsVeskAnalyzedRunnerData::StartTime() const {
  const std::shared_ptr<clsVeskRunnerData>& runner = ImplOf(*this).runner_;
  return runner ? runner->StartTime : 0;
}

}  // namespace vesk
