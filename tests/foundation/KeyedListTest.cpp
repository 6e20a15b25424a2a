/*
 * Checks KeyedList, a list reached by position from 1 or by an optional key: the first test walks
 * through successful edits, the second checks that refused calls report the expected error and
 * leave the count and content as they were.
 */
#include <gtest/gtest.h>
#include <vesk/KeyedList.h>

#include <memory>
#include <vector>

#include "testutil.h"

namespace vesk {
namespace {

std::vector<int> Values(const KeyedList<int>& list) {
  std::vector<int> out;
  for (int v : list) out.push_back(v);
  return out;
}

TEST(KeyedListTest, PositionsKeysAndInsertion) {
  KeyedList<int> list;
  list.Add(1, "M21");
  list.Add(3);
  // The arguments are value, position, key: 2 goes before position 2, where 3 stands, and 4 then
  // goes after position 3.
  list.AddBefore(2, 2, "W21");
  list.AddAfter(4, 3, "äb");
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.Item("m21"), 1);
  EXPECT_EQ(list.Item("ÄB"), 4);
  EXPECT_EQ(list.PositionOf("w21"), 2);
  EXPECT_EQ(list.KeyAt(1), "M21");
  EXPECT_FALSE(list.Exists("Ｍ２１"));  // width is not folded
  EXPECT_FALSE(list.Exists("M21 "));
  list.Remove("M21");
  // An int is a position, not a value: with 1 already gone, position 1 holds 2, so key W21 goes
  // too.
  list.Remove(1);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 4}));
  EXPECT_FALSE(list.Exists("W21"));
  list.Add(5, "W21");  // a removed key can be used again
  EXPECT_EQ(list.Count(), 3);
}

TEST(KeyedListTest, FailuresLeaveTheListUnchanged) {
  KeyedList<std::shared_ptr<int>> list;
  list.Add(std::make_shared<int>(1), "a");
  // Keys that differ only in case collide, and the message quotes the key as the caller wrote it.
  EXPECT_VESK_ERROR(list.Add(std::make_shared<int>(2), "A"), VeskErrorCode::DuplicateKey,
                    "list key \"A\" already exists");
  EXPECT_VESK_ERROR(list.Item(0), VeskErrorCode::SubscriptOutOfRange,
                    "list position 0 out of range 1..1");
  EXPECT_VESK_ERROR(list.Item(2), VeskErrorCode::SubscriptOutOfRange,
                    "list position 2 out of range 1..1");
  EXPECT_VESK_ERROR(list.Item("b"), VeskErrorCode::InvalidArgument, "list key \"b\" not found");
  EXPECT_VESK_ERROR(list.Remove("b"), VeskErrorCode::InvalidArgument, "list key \"b\" not found");
  EXPECT_VESK_ERROR(list.AddBefore(std::make_shared<int>(3), 5), VeskErrorCode::SubscriptOutOfRange,
                    "list position 5 out of range 1..1");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(*list.Item("a"), 1);
}

}  // namespace
}  // namespace vesk
