/*
 * Pins down the behaviour of CclsSort, which keeps items in ascending key order while they are
 * added and reads them back by 1-based position. Equal keys are placed newest first, and ranks
 * stay unset until CalcRankOrder is called. Keys may be numbers or texts, and items may be
 * numbers, texts or shared objects, with typed errors when an item is read as the wrong kind.
 * Items added with AddString or AddObjectByStringKey can also be found by a lookup key that
 * ignores case.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/CclsSort.h"
#include "testutil.h"

namespace vesk {
namespace {

// Positions run from 1 to Count inclusive; 0 is out of range and would raise an error.
std::vector<int32_t> Items(const CclsSort& sort) {
  std::vector<int32_t> items;
  for (int32_t p = 1; p <= sort.Count(); ++p) items.push_back(sort.LongItem(p));
  return items;
}

std::vector<int32_t> Ranks(const CclsSort& sort) {
  std::vector<int32_t> ranks;
  for (int32_t p = 1; p <= sort.Count(); ++p) ranks.push_back(sort.LineObject(p)->RankOrder);
  return ranks;
}

// Widget and Gadget are unrelated types, which lets the tests ask for an object under the wrong
// class.
struct Widget {
  int id;
};
struct Gadget {};

// The ranks are competition ranks: equal keys share one, and the next key's rank is its position.
// Keys 4 2 1 2 4 sort to items 2, 3, 1, 4, 0 with ranks 1, 2, 2, 4, 4, the later of two equal keys
// standing first.
TEST(CclsSort, OrdersKeysAndGivesCompetitionRanks) {
  struct Case {
    const char* text;
    std::vector<double> keys;  // added in this order, item = index
    std::vector<int32_t> items;
    std::vector<int32_t> ranks;
  };
  const Case cases[] = {
      {"3 1 2", {3, 1, 2}, {1, 2, 0}, {1, 2, 3}},
      {"ties newest first", {5, 5}, {1, 0}, {1, 1}},
      {"1 2 2 4", {1, 2, 2, 4}, {0, 2, 1, 3}, {1, 2, 2, 4}},
      {"1 1 1", {1, 1, 1}, {2, 1, 0}, {1, 1, 1}},
      {"4 2 1 2 4", {4, 2, 1, 2, 4}, {2, 3, 1, 4, 0}, {1, 2, 2, 4, 4}},
      {"negative and time values", {0.5, -2, 1.0 / 86400, 0}, {1, 3, 2, 0}, {1, 2, 3, 4}},
      {"single", {7}, {0}, {1}},
  };
  for (const Case& c : cases) {
    CclsSort sort;
    for (size_t i = 0; i < c.keys.size(); ++i) sort.AddLong(c.keys[i], static_cast<int32_t>(i));
    sort.CalcRankOrder();
    EXPECT_EQ(Items(sort), c.items) << c.text;
    EXPECT_EQ(Ranks(sort), c.ranks) << c.text;
  }
}

// Every size around the steps of the galloping search, in every order, with many ties: the list
// must equal a stable sort of the insertions taken newest first, with O(log N) comparisons each.
TEST(CclsSort, InsertionIsLowerBoundAtEverySize) {
  // A fixed seed gives the same keys on each run, so a failing size and order can be reproduced.
  std::mt19937 random(12345);
  std::vector<int> sizes;
  for (int n = 1; n <= 70; ++n) sizes.push_back(n);
  sizes.push_back(1000);
  for (int n : sizes) {
    for (const char* order : {"ascending", "descending", "random", "ties"}) {
      std::vector<double> keys(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const std::string o = order;
        keys[static_cast<size_t>(i)] = o == "ascending"    ? i
                                       : o == "descending" ? n - i
                                       : o == "random"     ? static_cast<double>(random() % 1000)
                                                           : static_cast<double>(random() % 5);
      }
      CclsSort sort;
      for (int i = 0; i < n; ++i) sort.AddLong(keys[static_cast<size_t>(i)], i);

      std::vector<int32_t> expected(static_cast<size_t>(n));
      // The list starts with the newest index, for n = 3 as 2, 1, 0. A stable sort keeps that
      // order among equal keys, which is the newest-first rule the sorter must match.
      for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = n - 1 - i;
      std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
      });
      ASSERT_EQ(Items(sort), expected) << order << " n=" << n;
      // The limit grows as n log n: for n = 1000 it is about 43,900 comparisons. A linear scan for
      // each insertion would need some 250,000 on random keys and fail. The added constants leave
      // room for the small sizes, with 8 allowed for n = 1.
      const double bound = n * (4 * std::log2(n + 1.0) + 4);
      EXPECT_LE(static_cast<double>(sort.KeyComparisons()), bound) << order << " n=" << n;
    }
  }
}

// Each insertion goes in front of its equals, so copying a sorted list front to back turns ties
// around: 11, 10 becomes 10, 11. Code that passes results through two sorters gets the ties back
// in their original order of addition.
TEST(CclsSort, CopyingIntoSecondSorterReversesTies) {
  CclsSort first;
  first.AddLong(1.0, 10);
  first.AddLong(2.0, 20);
  first.AddLong(1.0, 11);
  first.AddLong(2.0, 21);
  EXPECT_EQ(Items(first), (std::vector<int32_t>{11, 10, 21, 20}));
  CclsSort second;
  for (int32_t p = 1; p <= first.Count(); ++p) {
    second.AddLong(first.SortKey(p), first.LongItem(p));
  }
  EXPECT_EQ(Items(second), (std::vector<int32_t>{10, 11, 20, 21}));
}

TEST(CclsSort, NaNSortsAfterNumbersAndNumbersBeforeTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CclsSort sort;
  sort.AddLong(std::string("a"), 0);
  sort.AddLong(nan, 1);
  sort.AddLong(1.0, 2);
  sort.AddLong(nan, 3);
  sort.AddLong(-std::numeric_limits<double>::infinity(), 4);
  sort.CalcRankOrder();
  // Two NaN keys count as equal, so they are listed newest first and share rank 3; the text key
  // after them gets rank 5. Without a fixed place for NaN the comparisons would be inconsistent
  // and the order would depend on the insertions.
  EXPECT_EQ(Items(sort), (std::vector<int32_t>{4, 2, 3, 1, 0}));
  EXPECT_EQ(Ranks(sort), (std::vector<int32_t>{1, 2, 3, 3, 5}));
}

// Ties follow the collation, not the bytes: "e" and "E" share rank 1, while "é" is a different key
// that ranks 3, between them and "f". Full-width and ordinary letters and digits are equal too.
TEST(CclsSort, TextKeysCompareByCollationIgnoringCase) {
  struct Case {
    const char* text;
    std::vector<std::string> keys;
    std::vector<int32_t> items;
    std::vector<int32_t> ranks;
  };
  const Case cases[] = {
      {"abc = ABC", {"abc", "ABC", "abd"}, {1, 0, 2}, {1, 1, 3}},
      {"e < é < f", {"f", "é", "e", "E"}, {3, 2, 1, 0}, {1, 1, 3, 4}},
      {"width ignored", {"M21", "Ｍ２１"}, {1, 0}, {1, 1}},
      {"empty first", {"b", ""}, {1, 0}, {1, 2}},
  };
  for (const Case& c : cases) {
    CclsSort sort;
    for (size_t i = 0; i < c.keys.size(); ++i) sort.AddLong(c.keys[i], static_cast<int32_t>(i));
    sort.CalcRankOrder();
    EXPECT_EQ(Items(sort), c.items) << c.text;
    EXPECT_EQ(Ranks(sort), c.ranks) << c.text;
  }
}

TEST(CclsSort, OddTextKeysAreOrderedWithoutFailing) {
  CclsSort sort;
  // The keys include embedded NUL characters, bytes that are not valid UTF-8 and a text of
  // 1,048,576 characters. The exact order of such keys is left open; neighbours just have to agree
  // with the collator.
  const std::string keys[] = {std::string("a\0b", 3),    "\xff\xfe", "\xc3",
                              std::string(1 << 20, 'z'), "",         std::string(3, '\0')};
  int32_t item = 0;
  // The item text doubles as the lookup key, so the running number keeps the six additions from
  // being refused as duplicates.
  for (const std::string& key : keys) sort.AddString(key, std::to_string(item++));
  EXPECT_EQ(sort.Count(), 6);
  const KeyCollator collator;
  // The loop stops one short of Count because it also reads position p + 1.
  for (int32_t p = 1; p < sort.Count(); ++p) {
    EXPECT_LE(collator.Compare(std::get<std::string>(sort.SortKey(p)),
                               std::get<std::string>(sort.SortKey(p + 1))),
              0)
        << p;
  }
}

TEST(CclsSort, EmptySorter) {
  CclsSort sort;
  EXPECT_EQ(sort.Count(), 0);
  sort.CalcRankOrder();
  EXPECT_EQ(sort.LineSet()->size(), 0u);
  // With no items the valid range is empty, which the message shows as 1..0.
  EXPECT_VESK_ERROR(sort.ObjectItem(1), VeskErrorCode::SubscriptOutOfRange,
                    "sort position 1 out of range 1..0");
}

TEST(CclsSort, PositionsOutOfRangeFail) {
  CclsSort sort;
  sort.AddLong(1.0, 1);
  sort.AddLong(2.0, 2);
  // The smallest 32-bit value matters because subtracting 1 from it to get an index would
  // overflow; the range must be checked before such arithmetic.
  for (int32_t position :
       {0, -1, 3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    const std::string outOfRange =
        "sort position " + std::to_string(position) + " out of range 1..2";
    EXPECT_VESK_ERROR(sort.StringItem(position), VeskErrorCode::SubscriptOutOfRange, outOfRange);
    EXPECT_VESK_ERROR(sort.LongItem(position), VeskErrorCode::SubscriptOutOfRange, outOfRange);
    EXPECT_VESK_ERROR(sort.ObjectItem(position), VeskErrorCode::SubscriptOutOfRange, outOfRange);
    EXPECT_VESK_ERROR(sort.ObjectItem<Widget>(position), VeskErrorCode::SubscriptOutOfRange,
                      outOfRange);
    EXPECT_VESK_ERROR(sort.SortKey(position), VeskErrorCode::SubscriptOutOfRange, outOfRange);
    EXPECT_VESK_ERROR(sort.LineObject(position), VeskErrorCode::SubscriptOutOfRange, outOfRange);
  }
  EXPECT_EQ(sort.Count(), 2);
}

TEST(CclsSort, ItemConversions) {
  struct Case {
    const char* text;
    std::string item;
    int32_t value;  // expected LongItem, or 0 with an error code
    VeskErrorCode error;
  };
  // Zero stands for "no error expected" in the table, so it must not equal a code that a case
  // expects.
  const VeskErrorCode none = static_cast<VeskErrorCode>(0);
  // Fractions are rounded half to even before the range check, so 2.5 gives 2 and 3.5 gives 4,
  // while 2147483647.5 rounds up to 2147483648 and overflows. A number too small for a double
  // becomes 0 without an error, unlike one that is too large.
  const Case cases[] = {
      {"integer", "12", 12, none},
      {"spaces and fraction, half to even", " 2.5 ", 2, none},
      {"half to even up", "3.5", 4, none},
      {"negative", "-7", -7, none},
      {"exponent", "1e3", 1000, none},
      {"full-width digits", "１２", 12, none},
      {"largest", "2147483647", 2147483647, none},
      {"smallest", "-2147483648", std::numeric_limits<int32_t>::min(), none},
      {"beyond 32 bits", "2147483647.5", 0, VeskErrorCode::Overflow},
      {"beyond double", "1e999", 0, VeskErrorCode::Overflow},
      {"tiny", "1e-999", 0, none},
      {"text", "abc", 0, VeskErrorCode::TypeMismatch},
      {"trailing text", "12abc", 0, VeskErrorCode::TypeMismatch},
      {"empty", "", 0, VeskErrorCode::TypeMismatch},
      {"lone dot", ".", 0, VeskErrorCode::TypeMismatch},
      {"thousands separator", "1,234", 0, VeskErrorCode::TypeMismatch},
      {"NUL inside", std::string("1\0", 2), 0, VeskErrorCode::TypeMismatch},
  };
  for (const Case& c : cases) {
    CclsSort sort;
    sort.AddString(1.0, c.item);
    // The stored text is returned unchanged, even where it cannot be read as a number.
    EXPECT_EQ(sort.StringItem(1), c.item) << c.text;
    if (c.error == none) {
      EXPECT_EQ(sort.LongItem(1), c.value) << c.text;
    } else {
      const char* why =
          c.error == VeskErrorCode::Overflow ? "number beyond 32 bits" : "text is not a number";
      EXPECT_VESK_ERROR(sort.LongItem(1), c.error, std::string("sort position 1: ") + why);
    }
    EXPECT_VESK_ERROR(sort.ObjectItem(1), VeskErrorCode::TypeMismatch,
                      "sort position 1: item is not an object");
  }

  CclsSort sort;
  sort.AddLong(1.0, -42);
  // A number can be read as text, but neither kind can be read as an object.
  EXPECT_EQ(sort.StringItem(1), "-42");
  EXPECT_VESK_ERROR(sort.ObjectItem<Widget>(1), VeskErrorCode::TypeMismatch,
                    "sort item is not an object of the class asked for");
}

TEST(CclsSort, ObjectsAreSharedAndTyped) {
  auto widget = std::make_shared<Widget>(Widget{7});
  CclsSort sort;
  sort.AddObject(2.0, widget);
  // A null pointer is a valid item: it takes a position, and reading it with its own type gives
  // null instead of an error.
  sort.AddObject(1.0, std::shared_ptr<const Gadget>());
  EXPECT_EQ(sort.ObjectItem<Widget>(2), widget);
  EXPECT_EQ(sort.LineObject(2)->ItemObject<Widget>()->id, 7);
  // Reading without a type gives the same address, so the object can be identified where its class
  // is not known.
  EXPECT_EQ(sort.ObjectItem(2).get(), widget.get());
  EXPECT_EQ(sort.ObjectItem<const Gadget>(1), nullptr);
  EXPECT_EQ(widget.use_count(), 2);  // ours and the sorter's, no copies of the object
  EXPECT_VESK_ERROR(sort.ObjectItem<Gadget>(2), VeskErrorCode::TypeMismatch,
                    "sort item is not an object of the class asked for");
  EXPECT_VESK_ERROR(sort.StringItem(2), VeskErrorCode::TypeMismatch,
                    "sort position 2: an object is not text");
  EXPECT_VESK_ERROR(sort.LongItem(2), VeskErrorCode::TypeMismatch,
                    "sort position 2: an object is not a number");
  // LineSet is an ordinary zero-based vector, so sort position 2 is its index 1.
  EXPECT_EQ(sort.LineObject(2), sort.LineSet()->at(1));
}

TEST(CclsSort, AddStringRefusesDuplicateLookupKeys) {
  CclsSort sort;
  sort.AddString(2.0, "Anna");
  // The duplicate check looks at the item text and not at the sort key, so different keys 1.0 and
  // 3.0 do not help. It ignores case and leaves the sorter as it was.
  EXPECT_VESK_ERROR(sort.AddString(1.0, "Anna"), VeskErrorCode::DuplicateKey,
                    "sort lookup key \"Anna\" already exists");
  EXPECT_VESK_ERROR(sort.AddString(3.0, "ANNA"), VeskErrorCode::DuplicateKey,
                    "sort lookup key \"ANNA\" already exists");
  EXPECT_EQ(sort.Count(), 1);
  sort.AddString(1.0, "Bo");
  EXPECT_EQ(sort.StringItem(1), "Bo");
  EXPECT_EQ(sort.StringItem(2), "Anna");
}

TEST(CclsSort, AddObjectByStringKeySkipsDuplicatesSilently) {
  auto first = std::make_shared<Widget>(Widget{1});
  auto second = std::make_shared<Widget>(Widget{2});
  CclsSort sort;
  sort.AddObjectByStringKey("Key", first, SortLabel(int32_t{5}));
  // The second addition differs from the first just in case, so it is dropped without an error.
  // The object, the label 5 and the spelling "Key" of the first one stay.
  sort.AddObjectByStringKey("KEY", second, SortLabel(SortObject(second)));
  EXPECT_EQ(sort.Count(), 1);
  EXPECT_EQ(sort.ObjectItem<Widget>(1), first);
  EXPECT_EQ(std::get<int32_t>(sort.LineObject(1)->ItemLabel), 5);
  EXPECT_EQ(std::get<std::string>(sort.SortKey(1)), "Key");

  // The string also serves as the sort key, which puts "Another" ahead of "Key" and moves the
  // first widget to position 2.
  sort.AddObjectByStringKey("Another", second, SortLabel(SortObject(first)));
  EXPECT_EQ(sort.Count(), 2);
  EXPECT_EQ(sort.ObjectItem<Widget>(1), second);
  EXPECT_EQ(std::get<SortObject>(sort.LineObject(1)->ItemLabel).As<Widget>(), first);
}

// Ranks are stored on the lines when CalcRankOrder runs and are not updated by later additions.
// Dan with key 5 sorts first but reports 0, and Anna keeps rank 1, until the next call makes them
// 1 and 2. An unknown name is an error, so 0 means "not ranked yet".
TEST(CclsSort, RankOrderByLookupKeyIsASnapshot) {
  CclsSort sort;
  sort.AddString(20.0, "Bo");
  sort.AddString(10.0, "Anna");
  sort.AddString(20.0, "Cilla");
  EXPECT_EQ(sort.RankOrder("bo"), 0);
  sort.CalcRankOrder();
  EXPECT_EQ(sort.RankOrder("ANNA"), 1);
  EXPECT_EQ(sort.RankOrder("Bo"), 2);
  EXPECT_EQ(sort.RankOrder("Cilla"), 2);
  sort.AddString(5.0, "Dan");
  EXPECT_EQ(sort.RankOrder("Dan"), 0);
  EXPECT_EQ(sort.RankOrder("Anna"), 1);
  EXPECT_VESK_ERROR(sort.RankOrder("Eva"), VeskErrorCode::InvalidArgument,
                    "sort lookup key \"Eva\" not found");
  sort.CalcRankOrder();
  EXPECT_EQ(Ranks(sort), (std::vector<int32_t>{1, 2, 3, 3}));
}

TEST(CclsSort, ClearGivesANewListAndForgetsLookupKeys) {
  CclsSort sort;
  for (int i = 0; i < 9; ++i) sort.AddString(static_cast<double>(i), "k" + std::to_string(i));
  // A caller that still holds the old list keeps its nine lines, because Clear starts a new list
  // instead of emptying the shared one.
  const std::shared_ptr<const CclsSort::LineList> before = sort.LineSet();
  sort.Clear();
  EXPECT_EQ(sort.Count(), 0);
  EXPECT_EQ(before->size(), 9u);
  EXPECT_VESK_ERROR(sort.RankOrder("k1"), VeskErrorCode::InvalidArgument,
                    "sort lookup key \"k1\" not found");
  // The names k0 to k2 were used before Clear and must be accepted again. The keys 0, -1 and -2
  // put the last one, k2, first.
  for (int i = 0; i < 3; ++i) sort.AddString(static_cast<double>(-i), "k" + std::to_string(i));
  EXPECT_EQ(sort.StringItem(1), "k2");
  EXPECT_EQ(sort.LineSet()->size(), 3u);
}

}  // namespace
}  // namespace vesk
