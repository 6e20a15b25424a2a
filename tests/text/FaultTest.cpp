#include <gtest/gtest.h>

#include "text/Fault.h"

namespace vesk {
namespace {

// Every message has one of two forms, parts that are not known left out.
TEST(FaultTest, OneTextForEveryFault) {
  struct Case {
    Fault fault;
    const char* text;
  } cases[] = {
      {Fault::OfAction("cannot read", "results.csv", "Permission denied"),
       "cannot read results.csv: Permission denied"},
      {Fault::AtLine(7, "a quoted field is not closed", 3).InFile("results.csv"),
       "results.csv: line 7, column 3: a quoted field is not closed"},
      {Fault::AtLine(7, "no header"), "line 7: no header"},
      {Fault::Of("the document has no root element"), "the document has no root element"},
      {Fault::Of("the file is empty").InFile("a.csv"), "a.csv: the file is empty"},
      // A fault keeps the file it names.
      {Fault::OfAction("cannot open", "b.xml", "No such file").InFile("a.xml"),
       "cannot open b.xml: No such file"},
      {Fault::AtLine(0, "a course of 10000 controls"), "a course of 10000 controls"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFault(c.fault), c.text);
  const FaultError thrown(12, "no time");
  EXPECT_STREQ(thrown.what(), "line 12: no time");
  EXPECT_EQ(thrown.What().Line, 12);
}

}  // namespace
}  // namespace vesk
