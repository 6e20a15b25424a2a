// The flat ranking must order and rank exactly as CclsSort does, for every shape of key list the
// analysis meets: short and long lists, many ties, NaN, -0 and negative keys, and keys that crowd
// into a narrow range beside a far outlier.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/CclsSort.h"
#include "foundation/FlatRanking.h"
#include "testutil.h"

namespace vesk {
namespace {

struct Ranked {
  std::vector<int32_t> items;
  std::vector<int32_t> ranks;
};

// Gives the expected answer: the index of a key is its item, so items show which of several equal
// keys came first.
Ranked BySorter(const std::vector<double>& keys) {
  CclsSort sort;
  for (size_t i = 0; i < keys.size(); ++i) sort.AddLong(keys[i], static_cast<int32_t>(i));
  sort.CalcRankOrder();
  Ranked ranked;
  for (int32_t p = 1; p <= sort.Count(); ++p) {
    ranked.items.push_back(sort.LongItem(p));
    ranked.ranks.push_back(sort.LineObject(p)->RankOrder);
  }
  return ranked;
}

Ranked Flat(const std::vector<RankEntry>& sorted) {
  Ranked ranked;
  ForEachCompetitionRank(sorted, [&](const RankEntry& entry, int32_t rank) {
    ranked.items.push_back(entry.item);
    ranked.ranks.push_back(rank);
  });
  return ranked;
}

// Entries carry the key in a form whose plain order must match the sorter's order of doubles. The
// index as item lets ties be resolved newest first.
std::vector<RankEntry> Entries(const std::vector<double>& keys) {
  std::vector<RankEntry> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    entries.push_back({OrderedKeyBits(keys[i]), static_cast<int32_t>(i)});
  }
  return entries;
}

struct KeyShape {
  const char* name;
  std::function<double(std::mt19937&)> key;
};

const KeyShape kShapes[] = {
    {"lap times",
     [](std::mt19937& r) { return std::uniform_real_distribution<double>(6e-4, 7e-3)(r); }},
    {"whole seconds, many ties",
     [](std::mt19937& r) { return std::uniform_int_distribution<int>(60, 90)(r) / 86400.0; }},
    {"signs, zeros and NaN",
     [](std::mt19937& r) {
       // The ten values match the draw from 0 to 9. Both zeros must end up as equal keys, and so
       // must both NaN signs, or the shared ranks would differ from the sorter's.
       const double pick[] = {
           -0.0,   0.0,          -1.0,          1.0,
           -2.5,   std::nan(""), -std::nan(""), std::numeric_limits<double>::infinity(),
           1e-300, -1e300};
       return pick[std::uniform_int_distribution<int>(0, 9)(r)];
     }},
    {"crowded times beside result codes",
     [](std::mt19937& r) {
       // About one key in 51 is a whole number from 90 to 98; the others lie between 0.05 and
       // 0.0500002. A sorter that divides the whole range evenly would put nearly everything into
       // one part.
       if (std::uniform_int_distribution<int>(0, 50)(r) == 0) return 90.0 + (r() % 9);
       return 0.05 + std::uniform_int_distribution<int>(0, 200000)(r) * 1e-12;
     }},
    {"all equal", [](std::mt19937&) { return 0.25; }},
};

TEST(FlatRanking, OrdersAndRanksAsTheSorter) {
  std::mt19937 random(7);
  for (const KeyShape& shape : kShapes) {
    // The sizes include the empty list and a single key, where no neighbour exists to compare
    // ranks with.
    for (size_t n : {0, 1, 2, 48, 49, 300, 5000, 40000}) {
      std::vector<double> keys(n);
      for (double& key : keys) key = shape.key(random);
      std::vector<RankEntry> entries = Entries(keys);
      FlatRankSorter sorter;
      // Sorting changes the entries in place, and the ranks are then derived from neighbouring
      // keys, so Flat must run after it.
      sorter.SortNewestFirst(entries);
      const Ranked expected = BySorter(keys);
      const Ranked actual = Flat(entries);
      EXPECT_EQ(actual.items, expected.items) << shape.name << ", " << n << " keys";
      EXPECT_EQ(actual.ranks, expected.ranks) << shape.name << ", " << n << " keys";
    }
  }
}

TEST(FlatRanking, MergingTwoPartsGivesTheOrderAndRanksOfTheWhole) {
  std::mt19937 random(11);
  for (const KeyShape& shape : kShapes) {
    std::vector<double> keys(3000);
    for (double& key : keys) key = shape.key(random);
    std::vector<RankEntry> first;
    std::vector<RankEntry> second;
    // Roughly one entry in seven goes to the second part. Entries keep their index from the whole
    // list, so equal keys that land in different parts can still be put newest first.
    for (const RankEntry& entry : Entries(keys))
      (random() % 7 == 0 ? second : first).push_back(entry);
    FlatRankSorter sorter;
    // Both parts must be sorted by the same rule before the merge, which walks them side by side.
    sorter.SortNewestFirst(first);
    sorter.SortNewestFirst(second);
    Ranked merged;
    // Ranks have to count across both parts: if the lowest key occurs once in each, both get rank
    // 1 and the next key gets 3, as in one list.
    ForEachMergedCompetitionRank(first.data(), first.size(), second.data(), second.size(),
                                 [&](const RankEntry& entry, int32_t rank) {
                                   merged.items.push_back(entry.item);
                                   merged.ranks.push_back(rank);
                                 });
    const Ranked expected = BySorter(keys);
    EXPECT_EQ(merged.items, expected.items) << shape.name;
    EXPECT_EQ(merged.ranks, expected.ranks) << shape.name;
  }
}

}  // namespace
}  // namespace vesk
