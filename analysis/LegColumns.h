// The working arrays of one Execute, leg by leg: the rankings walk one leg across every record, so
// the values they read are copied out of the records once, into arrays in which one leg's values
// for all records lie side by side. Entry l * Rows + r belongs to leg l and to row r, the record at
// position r of the result order. The analyzer keeps the arrays between runs so that a repeated
// Execute allocates nothing.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/FlatRanking.h"

namespace vesk {

struct LegColumns {
  // Sizes the per-leg arrays for Legs legs (indices 0..Legs) and Rows rows.
  void Resize(int32_t Legs, size_t Rows) {
    rows = Rows;
    const size_t size = (static_cast<size_t>(Legs) + 1) * Rows;
    lapTime.resize(size);
    splitTime.resize(size);
    modifiedLapTime.resize(size);
    modifiedSplitTime.resize(size);
    totalLapFrom.resize(size);
    flags.resize(size);
    lapRank.resize(size);
    splitRank.resize(size);
    modifiedLapRank.resize(size);
    modifiedSplitRank.resize(size);
    // Room for every row on every leg, so that the rankings are sorted straight into place.
    lapOrder.resize(static_cast<size_t>(Legs) * Rows);
    splitOrder.resize(static_cast<size_t>(Legs) * Rows);
    lapBegin.assign(static_cast<size_t>(Legs) + 2, 0);
    splitBegin.assign(static_cast<size_t>(Legs) + 2, 0);
  }
  size_t At(int32_t Leg, size_t Row) const { return static_cast<size_t>(Leg) * rows + Row; }

  static constexpr uint8_t kValidLap = 1;
  static constexpr uint8_t kValidSplit = 2;
  static constexpr uint8_t kModifiedSplitWritten = 4;

  size_t rows = 0;
  std::vector<TimeValue> lapTime;
  std::vector<TimeValue> splitTime;
  std::vector<TimeValue> modifiedLapTime;
  std::vector<TimeValue> modifiedSplitTime;
  std::vector<int32_t> totalLapFrom;
  std::vector<uint8_t> flags;
  // The ranks of the rankings, stored into the records by the next pass over them; 0 for a row
  // that takes no part.
  std::vector<int32_t> lapRank;
  std::vector<int32_t> splitRank;
  std::vector<int32_t> modifiedLapRank;
  std::vector<int32_t> modifiedSplitRank;
  // The sorted lap and split rankings of every leg, one after the other: leg l's entries are
  // [lapBegin[l], lapBegin[l + 1]); the room after the last leg's is unused.
  std::vector<RankEntry> lapOrder;
  std::vector<size_t> lapBegin;
  std::vector<RankEntry> splitOrder;
  std::vector<size_t> splitBegin;
  // Working space of the sorts.
  std::vector<RankEntry> entries;
  FlatRankSorter sorter;
};

}  // namespace vesk
