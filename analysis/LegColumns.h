// The working arrays of one Execute, leg by leg: the rankings walk one leg across every record, so
// the values they read are copied out of the records once, into arrays in which one leg's values
// for all records lie side by side. Entry l * Rows + r belongs to leg l and to row r, the record at
// position r of the result order. The analyzers of a root share one set of arrays
// (clsVeskSystemImpl::AnalysisWorkspace) and keep it between runs, so that a repeated Execute
// allocates nothing and the next class is analysed in memory that is still in the cache.
#pragma once

#include <vesk/VeskLapTimeConst.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/FlatRanking.h"

namespace vesk {

// An allocator whose new elements are left unset: every value of the columns is written by a pass
// before any other reads it, so filling them with zeros first would be wasted work.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};

template <class T>
using Column = std::vector<T, UnsetAllocator<T>>;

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
  static constexpr uint8_t kSpanEnd = 8;  // the last leg of a span of skipped controls

  size_t rows = 0;
  Column<TimeValue> lapTime;
  Column<TimeValue> splitTime;
  Column<TimeValue> modifiedLapTime;
  Column<TimeValue> modifiedSplitTime;
  Column<int32_t> totalLapFrom;
  Column<uint8_t> flags;
  // The ranks of the rankings, stored into the records by the next pass over them; 0 for a row
  // that takes no part.
  Column<int32_t> lapRank;
  Column<int32_t> splitRank;
  Column<int32_t> modifiedLapRank;
  Column<int32_t> modifiedSplitRank;
  // The sorted lap and split rankings of every leg, one after the other: leg l's entries are
  // [lapBegin[l], lapBegin[l + 1]); the room after the last leg's is unused.
  Column<RankEntry> lapOrder;
  std::vector<size_t> lapBegin;
  Column<RankEntry> splitOrder;
  std::vector<size_t> splitBegin;
  // Working space of the sorts.
  std::vector<RankEntry> entries;
  FlatRankSorter sorter;
};

}  // namespace vesk
