#include "analysis/BestShareCruiseSpeed.h"

#include "analysis/AnalysisHelpers.h"

namespace vesk {
namespace {

// Courses up to this many legs sort a runner's legs by insertion as they are taken, in a buffer on
// the stack; longer ranges go to the sorter.
constexpr int32_t kInsertionLegs = 48;

// Key bits 0 stand for no number: only an all-ones bit pattern, a NaN, would map to them, and every
// NaN maps to the largest key. An entry with them sorts before every leg.
constexpr RankEntry kBelowEveryKey{0, 0};

// The legs of First..Last that qualify, with their ratios, in the order of the cruise speed rule:
// the smallest ratio first, among equal ratios the later leg first. Returns their number.
// Sorted[-1] must hold kBelowEveryKey, which stops the insertion without a count check.
size_t TakeLegsInOrder(const clsVeskAnalyzedRunnerDataImpl& a, const TimeValue* upperLap,
                       int32_t First, int32_t Last, RankEntry* Sorted) {
  size_t n = 0;
  for (int32_t l = First; l <= Last; ++l) {
    const TimeValue modified = a.legs_[l].modifiedLapTime;
    const TimeValue upper = upperLap[l];
    if (modified > 0 && upper != 0) {
      // CheckedNumber lets only finite ratios through.
      const RankEntry leg{NumberKeyBits(CheckedNumber(modified / upper, "relative lap time")), l};
      // Every leg comes after those taken before it, so it goes in front of those of equal ratio.
      RankEntry* at = Sorted + n++;
      for (; at[-1].key >= leg.key; --at) at[0] = at[-1];
      at[0] = leg;
    }
  }
  return n;
}

}  // namespace

float BestShareCruiseSpeed(const clsVeskAnalyzedRunnerDataImpl& a,
                           const clsVeskAnalyzedGeneralDataImpl& general, int32_t First,
                           int32_t Last, double StopShare, std::vector<RankEntry>& legs,
                           FlatRankSorter& sorter) {
  const TimeValue* upperLap = general.upperLapAverage_.data();
  const float* legLength = general.legLength_.data();
  RankEntry buffer[kInsertionLegs + 1];
  buffer[0] = kBelowEveryKey;
  const RankEntry* sorted = buffer + 1;
  size_t count = 0;
  if (Last - First < kInsertionLegs) {
    count = TakeLegsInOrder(a, upperLap, First, Last, buffer + 1);
  } else {
    legs.clear();
    for (int32_t l = First; l <= Last; ++l) {
      const TimeValue modified = a.legs_[l].modifiedLapTime;
      const TimeValue upper = upperLap[l];
      if (modified > 0 && upper != 0) {
        legs.push_back({NumberKeyBits(CheckedNumber(modified / upper, "relative lap time")), l});
      }
    }
    sorter.SortNewestFirst(legs);
    sorted = legs.data();
    count = legs.size();
  }
  float share = 0;
  TimeValue modifiedSum = 0;
  TimeValue upperSum = 0;
  for (size_t k = 0; k < count; ++k) {
    const int32_t l = sorted[k].item;
    share = share + legLength[l];
    modifiedSum = CheckedNumber(modifiedSum + a.legs_[l].modifiedLapTime, "modified lap sum");
    upperSum = CheckedNumber(upperSum + upperLap[l], "upper-lap sum");
    if (!(StopShare > share)) break;
  }
  return upperSum != 0 ? ToSingle(modifiedSum / upperSum, "cruise speed") : 0;
}

}  // namespace vesk
