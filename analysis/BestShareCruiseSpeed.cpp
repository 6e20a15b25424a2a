#include "analysis/BestShareCruiseSpeed.h"

#include "analysis/AnalysisHelpers.h"

namespace vesk {

float BestShareCruiseSpeed(const clsVeskAnalyzedRunnerDataImpl& a,
                           const clsVeskAnalyzedGeneralDataImpl& general, int32_t First,
                           int32_t Last, double StopShare, std::vector<RankEntry>& legs,
                           FlatRankSorter& sorter) {
  const TimeValue* upperLap = general.upperLapAverage_.data();
  const float* legLength = general.legLength_.data();
  legs.clear();
  for (int32_t l = First; l <= Last; ++l) {
    const TimeValue modified = a.legs_[l].modifiedLapTime;
    const TimeValue upper = upperLap[l];
    if (modified > 0 && upper != 0) {
      legs.push_back({OrderedKeyBits(CheckedNumber(modified / upper, "relative lap time")), l});
    }
  }
  sorter.SortNewestFirst(legs);
  float share = 0;
  TimeValue modifiedSum = 0;
  TimeValue upperSum = 0;
  for (const RankEntry& leg : legs) {
    const int32_t l = leg.item;
    share = share + legLength[l];
    modifiedSum = CheckedNumber(modifiedSum + a.legs_[l].modifiedLapTime, "modified lap sum");
    upperSum = CheckedNumber(upperSum + upperLap[l], "upper-lap sum");
    if (!(StopShare > share)) break;
  }
  return upperSum != 0 ? ToSingle(modifiedSum / upperSum, "cruise speed") : 0;
}

}  // namespace vesk
