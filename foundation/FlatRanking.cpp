#include "foundation/FlatRanking.h"

#include <algorithm>
#include <bit>

namespace vesk {
namespace {

// Below this size an insertion sort beats the passes over the digit tables.
constexpr size_t kInsertionSortLimit = 48;
constexpr int kDigitBits = 8;
constexpr size_t kDigitBuckets = size_t{1} << kDigitBits;
// The first pass spreads the entries over half as many buckets as there are entries (rounded to a
// power of two), within these bounds: fewer buckets cost less to count and to walk than the few
// more keys that the insertion sorts then meet per bucket.
constexpr int kMinBucketBits = 4;
constexpr int kMaxBucketBits = 16;
constexpr int kBucketBitsOverEntries = -1;

// Stable for equal keys. An empty range may be two null pointers, which no arithmetic may touch.
void InsertionSort(RankEntry* first, RankEntry* last) {
  if (first == last) return;
  for (RankEntry* i = first + 1; i < last; ++i) {
    const RankEntry entry = *i;
    RankEntry* j = i;
    while (j > first && entry.key < (j - 1)->key) {
      *j = *(j - 1);
      --j;
    }
    *j = entry;
  }
}

}  // namespace

// A least-significant-digit radix sort of [First, Last) over the bits in which its keys differ,
// stable in each pass; Buffer holds at least as many entries.
void FlatRankSorter::RadixSort(RankEntry* First, RankEntry* Last, RankEntry* Buffer) {
  const size_t n = static_cast<size_t>(Last - First);
  uint64_t differing = 0;
  for (const RankEntry* e = First; e != Last; ++e) differing |= e->key ^ First->key;
  if (differing == 0) return;
  const int low = std::countr_zero(differing);
  const int bits = 64 - std::countl_zero(differing) - low;
  const int digits = (bits + kDigitBits - 1) / kDigitBits;
  constexpr uint64_t kMask = kDigitBuckets - 1;
  digitCounts_.assign(static_cast<size_t>(digits) * kDigitBuckets, 0);
  for (const RankEntry* e = First; e != Last; ++e) {
    const uint64_t key = e->key >> low;
    for (int d = 0; d < digits; ++d) {
      ++digitCounts_[d * kDigitBuckets + ((key >> (d * kDigitBits)) & kMask)];
    }
  }
  RankEntry* from = First;
  RankEntry* to = Buffer;
  for (int d = 0; d < digits; ++d) {
    uint32_t* count = digitCounts_.data() + d * kDigitBuckets;
    const int shift = low + d * kDigitBits;
    uint32_t offset = 0;
    for (size_t b = 0; b < kDigitBuckets; ++b) {
      const uint32_t size = count[b];
      count[b] = offset;
      offset += size;
    }
    for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> shift) & kMask]++] = from[i];
    std::swap(from, to);
  }
  if (from != First) std::copy(from, from + n, First);
}

void FlatRankSorter::SortNewestFirst(std::vector<RankEntry>& Entries) {
  scratch_.resize(Entries.size());
  SortNewestFirst(Entries, scratch_.data());
  Entries.swap(scratch_);
}

void FlatRankSorter::SortNewestFirst(std::span<const RankEntry> Entries, RankEntry* Sorted) {
  const size_t n = Entries.size();
  if (n <= kInsertionSortLimit) {
    std::reverse_copy(Entries.begin(), Entries.end(), Sorted);
    InsertionSort(Sorted, Sorted + n);
    return;
  }
  uint64_t low = Entries[0].key;
  uint64_t high = low;
  for (const RankEntry& e : Entries) {
    low = std::min(low, e.key);
    high = std::max(high, e.key);
  }
  if (low == high) {
    std::reverse_copy(Entries.begin(), Entries.end(), Sorted);
    return;
  }
  // One stable pass spreads the entries, read backwards so that equal keys come newest first,
  // over buckets that split the range of the key bits from the smallest to the largest evenly.
  // Each bucket is then sorted on its own, keeping that order among equal keys: a small one by
  // insertion, a large one (keys that crowd together) by radix.
  const int bucketBits = std::clamp(static_cast<int>(std::bit_width(n)) + kBucketBitsOverEntries,
                                    kMinBucketBits, kMaxBucketBits);
  const int shift = std::max(0, static_cast<int>(std::bit_width(high - low)) - bucketBits);
  const size_t buckets = static_cast<size_t>((high - low) >> shift) + 1;
  counts_.assign(buckets, 0);
  for (const RankEntry& e : Entries) ++counts_[(e.key - low) >> shift];
  uint32_t offset = 0;
  for (uint32_t& count : counts_) {
    const uint32_t size = count;
    count = offset;
    offset += size;
  }
  for (size_t i = n; i-- > 0;) Sorted[counts_[(Entries[i].key - low) >> shift]++] = Entries[i];
  // counts_[b] is now the end of bucket b.
  size_t begin = 0;
  for (const uint32_t end : counts_) {
    if (end - begin > kInsertionSortLimit) {
      if (radixBuffer_.size() < end - begin) radixBuffer_.resize(end - begin);
      RadixSort(Sorted + begin, Sorted + end, radixBuffer_.data());
    } else if (end - begin > 1) {
      InsertionSort(Sorted + begin, Sorted + end);
    }
    begin = end;
  }
}

}  // namespace vesk
