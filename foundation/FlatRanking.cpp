#include "foundation/FlatRanking.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vesk {
namespace {

// Below this size an insertion sort beats the passes over the digit tables.
constexpr size_t kInsertionSortLimit = 48;
constexpr int kDigitBits = 8;
constexpr int kDigits = 64 / kDigitBits;
constexpr size_t kBuckets = size_t{1} << kDigitBits;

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

void SortNewestFirst(std::vector<RankEntry>& Entries, std::vector<RankEntry>& Scratch) {
  const size_t n = Entries.size();
  if (n <= kInsertionSortLimit) {
    std::reverse(Entries.begin(), Entries.end());
    InsertionSort(Entries);
    return;
  }
  // A least-significant-digit radix sort, stable in each pass. The first pass that moves anything
  // reads the entries backwards, which gives equal keys the newest-first order; digits in which
  // every key agrees are skipped.
  std::array<std::array<uint32_t, kBuckets>, kDigits> counts{};
  for (const RankEntry& e : Entries) {
    for (int d = 0; d < kDigits; ++d) ++counts[d][(e.key >> (d * kDigitBits)) & (kBuckets - 1)];
  }
  Scratch.resize(n);
  bool reversed = false;
  for (int d = 0; d < kDigits; ++d) {
    std::array<uint32_t, kBuckets>& count = counts[d];
    const int shift = d * kDigitBits;
    if (count[(Entries[0].key >> shift) & (kBuckets - 1)] == n) continue;
    uint32_t offset = 0;
    for (uint32_t& c : count) {
      const uint32_t size = c;
      c = offset;
      offset += size;
    }
    if (reversed) {
      for (const RankEntry& e : Entries) Scratch[count[(e.key >> shift) & (kBuckets - 1)]++] = e;
    } else {
      for (size_t i = n; i-- > 0;) {
        const RankEntry& e = Entries[i];
        Scratch[count[(e.key >> shift) & (kBuckets - 1)]++] = e;
      }
      reversed = true;
    }
    Entries.swap(Scratch);
  }
  if (!reversed) std::reverse(Entries.begin(), Entries.end());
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
