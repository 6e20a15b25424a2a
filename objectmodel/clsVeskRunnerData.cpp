/*
 * Holds one runner as plain public fields plus a separate state object for the values that must
 * change together. SetResult stores a result text with its sort key, and SetLapTime and
 * SetLegCount keep the lap list one slot longer than the leg count. Copying a runner copies the
 * state object too, so two runners never share one.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskRunnerData.h>

#include <cmath>

#include "foundation/TextHelpers.h"
#include "objectmodel/ResultSortKey.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"
#include "time/TimeFormat.h"
#include "time/TimeText.h"

namespace vesk {

void clsVeskRunnerDataImpl::ThrowLegIndex(int32_t Index, const char* what) {
  throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                  std::string("runner: ") + what + " " + std::to_string(Index) + " out of range");
}

clsVeskRunnerData::clsVeskRunnerData() : impl_(std::make_unique<clsVeskRunnerDataImpl>()) {}

// A field added to the class must be listed here and in operator=, or copies lose it without
// notice.
clsVeskRunnerData::clsVeskRunnerData(const clsVeskRunnerData& Other)
    : RunnerName(Other.RunnerName),
      ClubName(Other.ClubName),
      Rank(Other.Rank),
      StartNumber(Other.StartNumber),
      Ecard(Other.Ecard),
      StartTime(Other.StartTime),
      RankFix(Other.RankFix),
      Seed(Other.Seed),
      Age(Other.Age),
      Sex(Other.Sex),
      impl_(std::make_unique<clsVeskRunnerDataImpl>(*Other.impl_)) {}

clsVeskRunnerData& clsVeskRunnerData::operator=(const clsVeskRunnerData& Other) {
  if (this == &Other) return *this;
  // All copying that can fail happens here, before the target is touched, so an exception leaves
  // the target as it was.
  clsVeskRunnerData copy(Other);
  RunnerName = std::move(copy.RunnerName);
  ClubName = std::move(copy.ClubName);
  Rank = std::move(copy.Rank);
  StartNumber = copy.StartNumber;
  Ecard = copy.Ecard;
  StartTime = copy.StartTime;
  RankFix = std::move(copy.RankFix);
  Seed = std::move(copy.Seed);
  Age = std::move(copy.Age);
  Sex = std::move(copy.Sex);
  // The state object stays in place: pointers to it remain valid.
  *impl_ = std::move(*copy.impl_);
  return *this;
}

// Defined here because unique_ptr needs the complete state type to delete it.
clsVeskRunnerData::~clsVeskRunnerData() = default;

int32_t clsVeskRunnerData::SerialNum() const { return impl_->serialNum_; }
const std::string& clsVeskRunnerData::ClassName() const { return impl_->className_; }
int32_t clsVeskRunnerData::LegCount() const { return impl_->legCount_; }
const std::string& clsVeskRunnerData::Result() const { return impl_->result_; }
double clsVeskRunnerData::ResultSortKey() const { return impl_->resultSortKey_; }

TimeValue clsVeskRunnerData::LapTime(int32_t Index) const { return impl_->LapTime(Index); }

std::string clsVeskRunnerData::LapTimeToString(int32_t Index, std::string_view FormatExpression,
                                               bool Compact, std::string_view NoDataValue,
                                               std::string_view SkipValue,
                                               std::string_view DisqValue) const {
  return FormatLapTime(LapTime(Index), FormatExpression, Compact, NoDataValue, SkipValue,
                       DisqValue);
}

// Setting a lap past the end extends the list: with 3 legs, setting lap 6 makes the leg count 6
// and leaves 4 and 5 as VESK_TIME_NODATA.
void clsVeskRunnerData::SetLapTime(int32_t Index, TimeValue Value) {
  clsVeskRunnerDataImpl& d = *impl_;
  if (Index < 0 || Index > kMaxLegCount) clsVeskRunnerDataImpl::ThrowLegIndex(Index, "lap index");
  // Index 0 never extends the list, so it can be written only once another lap or a leg count has
  // created it.
  if (d.lapTimes_.empty() && Index == 0)
    clsVeskRunnerDataImpl::ThrowLegIndex(Index, "lap index (no lap times yet)");
  if (Index > d.legCount_) {
    d.lapTimes_.resize(static_cast<size_t>(Index) + 1, VESK_TIME_NODATA);
    d.legCount_ = Index;
  }
  d.lapTimes_[static_cast<size_t>(Index)] = Value;
}

// Discards all lap times, even when the count stays the same, so it belongs before the SetLapTime
// calls.
void clsVeskRunnerData::SetLegCount(int32_t Value) {
  if (Value < 0 || Value > kMaxLegCount) clsVeskRunnerDataImpl::ThrowLegIndex(Value, "leg count");
  impl_->lapTimes_.assign(static_cast<size_t>(Value) + 1, VESK_TIME_NODATA);
  impl_->legCount_ = Value;
}

void clsVeskRunnerData::SetResult(std::string_view Text) {
  // ResultTextSortKey compares the text as it stands, so the text must be narrowed first.
  std::string normalised = NarrowText(Text, true, true, true, true, true, false);
  double key = kUnreadableResultKey;
  try {
    key = ResultTextSortKey(normalised);
  } catch (...) {
    // Unreadable text keeps the key of an unreadable result.
  }
  // Text and key are stored only after both are ready, so SortLap never sees the key of an earlier
  // result.
  impl_->result_ = std::move(normalised);
  impl_->resultSortKey_ = key;
}

// Uses the same formatter as the lap times, with a fixed picture and without the compact form.
std::string clsVeskRunnerData::StartTimeToString() const {
  return FormatLapTime(StartTime, "h\\:nn\\:ss", false, "", "", "");
}

}  // namespace vesk
