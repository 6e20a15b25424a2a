/*
 * Checks how CclsSplit cuts a text at a delimiter, trims the spaces around the fields and returns
 * them by zero-based index. Bound is the index of the last field, so an empty text gives -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CclsSplit.h"

namespace vesk {
namespace {

TEST(CclsSplitTest, FieldsAreSplitKeptAndTrimmed) {
  struct Case {
    const char* text;
    const char* delimiter;
    std::vector<std::string> fields;
  };
  // Empty fields are kept, so "," gives two of them, and an empty delimiter leaves the text whole.
  const Case cases[] = {
      {" a, b ,", ",", {"a", "b", ""}}, {"", ",", {}},        {",", ",", {"", ""}},
      {"a,,b", ",", {"a", "", "b"}},    {"a,b", "", {"a,b"}}, {"1::2", "::", {"1", "2"}},
      {"　x　", ",", {"　x　"}},  // only spaces are trimmed
  };
  for (const Case& c : cases) {
    CclsSplit split;
    split.SetExpression(c.delimiter, c.text);
    EXPECT_EQ(split.Bound(), static_cast<int32_t>(c.fields.size()) - 1) << c.text;
    for (size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(split.Value(static_cast<int32_t>(i)), c.fields[i]) << c.text << " " << i;
    }
    // An index past either end reads as empty text and is not an error.
    EXPECT_EQ(split.Value(static_cast<int32_t>(c.fields.size())), "") << c.text;
    EXPECT_EQ(split.Value(-1), "") << c.text;
  }
  CclsSplit reused;
  reused.SetExpression(",", "a,b,c");
  reused.SetExpression(",", "x");
  EXPECT_EQ(reused.Bound(), 0);
}

}  // namespace
}  // namespace vesk
