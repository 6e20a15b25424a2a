// Ranking of numeric keys held in flat arrays, for passes that rank many values at once (the
// analysis ranks every leg of a data set). The order is the sorter's (CclsSort): ascending keys,
// NaN after every number and all NaNs equal, -0 equal to 0, and among equal keys the entry added
// last first; ranks are competition ranks (1, 2, 2, 4).
//
// A key is turned once into OrderedKeyBits, a 64-bit integer that orders as the number does under
// that rule, so that sorting needs no floating-point comparison and can go digit by digit.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace vesk {

// OrderedKeyBits of a key known to be a number, not NaN: spares the NaN test where the caller has
// ruled NaN out already.
inline uint64_t NumberKeyBits(double Key) {
  // Adding +0 turns -0 into +0 and leaves every other number as it is, so -0 sorts as 0.
  const uint64_t bits = std::bit_cast<uint64_t>(Key + 0.0);
  // Negative numbers have all their bits flipped, the others only the sign bit; the flips are
  // taken from the sign bit so that no branch depends on the sign.
  constexpr uint64_t kSign = uint64_t{1} << 63;
  const uint64_t flips = static_cast<uint64_t>(static_cast<int64_t>(bits) >> 63) | kSign;
  return bits ^ flips;
}

// Key bits that order as the sorter orders numbers: equal bits exactly for equal keys.
inline uint64_t OrderedKeyBits(double Key) {
  if (std::isnan(Key)) return std::numeric_limits<uint64_t>::max();
  return NumberKeyBits(Key);
}

// One entry to rank: its key bits and what it stands for (a row, a leg).
struct RankEntry {
  uint64_t key;
  int32_t item;
};

// Sorts entries, given in the order they were added, into the sorter's order: ascending keys, and
// among equal keys the entry added last first. It keeps its working space, so that repeated sorts
// allocate nothing.
class FlatRankSorter {
 public:
  void SortNewestFirst(std::vector<RankEntry>& Entries);
  // The same order written to Sorted, which holds Entries.size() entries and lies apart from them.
  void SortNewestFirst(std::span<const RankEntry> Entries, RankEntry* Sorted);

 private:
  void RadixSort(RankEntry* First, RankEntry* Last, RankEntry* Buffer);

  std::vector<RankEntry> scratch_;
  std::vector<RankEntry> radixBuffer_;
  std::vector<uint32_t> counts_;
  std::vector<uint32_t> digitCounts_;
};

// Calls Visit(entry, rank) for the entries of a sorted list in order, with competition ranks: equal
// keys share the position of the first of their run.
template <class F>
void ForEachCompetitionRank(std::span<const RankEntry> Sorted, F&& Visit) {
  int32_t rank = 0;
  for (size_t i = 0; i < Sorted.size(); ++i) {
    if (i == 0 || Sorted[i].key != Sorted[i - 1].key) rank = static_cast<int32_t>(i + 1);
    Visit(Sorted[i], rank);
  }
}

// Calls Visit(entry, rank) for the entries of two lists sorted by SortNewestFirst whose items are
// positions of addition to one sorter (a later item was added later), in the order of the sorter
// that got both and with the competition ranks of that order, without building the merged list.
template <class F>
void ForEachMergedCompetitionRank(const RankEntry* First, size_t FirstCount,
                                  const RankEntry* Second, size_t SecondCount, F&& Visit) {
  const RankEntry* const firstEnd = First + FirstCount;
  const RankEntry* const secondEnd = Second + SecondCount;
  int32_t position = 0;
  int32_t rank = 0;
  uint64_t previous = 0;
  const auto visit = [&](const RankEntry& entry) {
    ++position;
    if (position == 1 || entry.key != previous) rank = position;
    previous = entry.key;
    Visit(entry, rank);
  };
  // In the analysis the second list is the short one: the first list is walked in runs up to
  // each entry of the second, which goes first when its key is smaller, or equal and added later.
  for (; Second != secondEnd; ++Second) {
    while (First != firstEnd && (First->key < Second->key ||
                                 (First->key == Second->key && First->item > Second->item))) {
      visit(*First++);
    }
    visit(*Second);
  }
  while (First != firstEnd) visit(*First++);
}

}  // namespace vesk
