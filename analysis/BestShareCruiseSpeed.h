// The best-share rule of the cruise speeds: a runner's pace over the legs on which it ran best
// relative to the fastest runners, covering a given share of the course. Execute takes half of the
// course, ExtraAnalyze a fifth within each part.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/clsVeskAnalyzedGeneralDataImpl.h"
#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"
#include "foundation/FlatRanking.h"

namespace vesk {

// The runner's pace over its relatively best legs of First..Last: the legs with a modified lap time
// and an upper-lap average, taken from the smallest ratio of the two (among equal ratios the later
// leg first) until their shares reach StopShare. 0 when no leg qualifies. Legs and Sorter are
// working space. Fails with the overflow error when a ratio or sum leaves the range of its type.
float BestShareCruiseSpeed(const clsVeskAnalyzedRunnerDataImpl& a,
                           const clsVeskAnalyzedGeneralDataImpl& general, int32_t First,
                           int32_t Last, double StopShare, std::vector<RankEntry>& legs,
                           FlatRankSorter& sorter);

}  // namespace vesk
