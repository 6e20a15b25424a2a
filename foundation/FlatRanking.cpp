#include "foundation/FlatRanking.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace vesk {
namespace {

// Below this size an insertion sort beats the passes over the digit tables.
constexpr size_t kInsertionSortLimit = 48;
// Wider digits mean fewer passes but larger tables; they pay off for long lists only.
constexpr size_t kWideDigitLimit = 4096;

// Stable for equal keys, so reversing first puts the newest of equal keys in front.
void InsertionSort(std::vector<RankEntry>& entries) {
  for (size_t i = 1; i < entries.size(); ++i) {
    const RankEntry entry = entries[i];
    size_t j = i;
    while (j > 0 && entry.key < entries[j - 1].key) {
      entries[j] = entries[j - 1];
      --j;
    }
    entries[j] = entry;
  }
}

}  // namespace

void FlatRankSorter::SortNewestFirst(std::vector<RankEntry>& Entries) {
  const size_t n = Entries.size();
  if (n <= kInsertionSortLimit) {
    std::reverse(Entries.begin(), Entries.end());
    InsertionSort(Entries);
    return;
  }
  // A least-significant-digit radix sort over the bits in which the keys differ, stable in each
  // pass. The first pass reads the entries backwards, which gives equal keys the newest-first
  // order.
  uint64_t differing = 0;
  for (const RankEntry& e : Entries) differing |= e.key ^ Entries[0].key;
  if (differing == 0) {
    std::reverse(Entries.begin(), Entries.end());
    return;
  }
  const int low = std::countr_zero(differing);
  const int bits = 64 - std::countl_zero(differing) - low;
  const int digitBits = n >= kWideDigitLimit ? 11 : 8;
  const int digits = (bits + digitBits - 1) / digitBits;
  const size_t buckets = size_t{1} << digitBits;
  const uint64_t mask = buckets - 1;
  counts_.assign(static_cast<size_t>(digits) * buckets, 0);
  for (const RankEntry& e : Entries) {
    const uint64_t key = e.key >> low;
    for (int d = 0; d < digits; ++d) ++counts_[d * buckets + ((key >> (d * digitBits)) & mask)];
  }
  scratch_.resize(n);
  for (int d = 0; d < digits; ++d) {
    uint32_t* count = counts_.data() + d * buckets;
    const int shift = low + d * digitBits;
    uint32_t offset = 0;
    for (size_t b = 0; b < buckets; ++b) {
      const uint32_t size = count[b];
      count[b] = offset;
      offset += size;
    }
    if (d == 0) {
      for (size_t i = n; i-- > 0;) {
        const RankEntry& e = Entries[i];
        scratch_[count[(e.key >> shift) & mask]++] = e;
      }
    } else {
      for (const RankEntry& e : Entries) scratch_[count[(e.key >> shift) & mask]++] = e;
    }
    Entries.swap(scratch_);
  }
}

void MergeNewestFirst(const RankEntry* First, size_t FirstCount, const RankEntry* Second,
                      size_t SecondCount, std::vector<RankEntry>& Merged) {
  Merged.clear();
  Merged.reserve(FirstCount + SecondCount);
  const auto before = [](const RankEntry& a, const RankEntry& b) {
    return a.key < b.key || (a.key == b.key && a.item > b.item);
  };
  std::merge(First, First + FirstCount, Second, Second + SecondCount, std::back_inserter(Merged),
             [&](const RankEntry& a, const RankEntry& b) { return before(a, b); });
}

}  // namespace vesk
