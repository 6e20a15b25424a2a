/*
 * Exercises the text, path and file name helpers, largely through tables of input and expected
 * result. The extension and existence checks also consult the disk, using a folder made and
 * removed in the temporary directory. The last test ties the appending helpers to KeyedList and
 * its duplicate-key error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/TextHelpers.h"
#include "testutil.h"

namespace vesk {
namespace {

TEST(NarrowTextTest, ConvertsEachClassAndCase) {
  struct Case {
    const char* text;
    bool toUpper, toLower;
    const char* expected;
  };
  const Case cases[] = {
      {"ＡＢｃ１２：\u3000￥", false, false, "ABc12: \\"},
      {"ＡＢｃ１２：\u3000￥", true, false, "ABC12: \\"},
      {"ＡＢｃ１２：", false, true, "abc12:"},
      {"＼", false, false, "＼"},    // the full-width reverse solidus never changes
      {"ä Ａ", true, false, "ä A"},  // only ASCII and full-width letters change case
      {"［］｛～｝！", false, false, "[]{~}!"},
      {"", true, false, ""},
      {"\xff\xfe", false, false, "\uFFFD\uFFFD"},  // bad UTF-8 bytes become replacement characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NarrowText(c.text, true, true, true, true, c.toUpper, c.toLower), c.expected)
        << c.text;
  }
  // The first flag governs letters and the second digits: switched off, that class stays
  // full-width while the other is still narrowed.
  EXPECT_EQ(NarrowText("Ａ１", false, true, true, true, false, false), "Ａ1");
  EXPECT_EQ(NarrowText("Ａ１", true, false, true, true, false, false), "A１");
  EXPECT_EQ(UpperAscii("aäｂz"), "AäｂZ");
  EXPECT_EQ(LowerAscii("AÄＢZ"), "aÄＢz");
}

TEST(RemoveLeadingTextTest, Table) {
  struct Case {
    const char* text;
    int32_t count;
    const char* prefix;
    const char* expected;
  };
  // The count is in characters, not bytes: one off "あいう" leaves "いう". An empty prefix removes
  // unconditionally, a count past the end empties the text, and a prefix that does not match or a
  // negative count changes nothing.
  const Case cases[] = {
      {"-1:00", 1, "", "1:00"}, {"abc", 2, "xy", "abc"},   {"a", 2, "", ""},
      {"a", 2, "ab", "a"},      {"あいう", 1, "", "いう"}, {"abc", 2, "ab", "c"},
      {"abc", -3, "", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveLeadingText(c.text, c.count, c.prefix), c.expected) << c.text << " " << c.count;
  }
}

TEST(SplitAtFirstTest, SplitsTrimsAndKeepsUnsplitText) {
  std::string left, right;
  // The search runs before any trimming, so the leading blank itself is the separator and the left
  // part is empty.
  SplitAtFirst(" abc", " ", left, right, false);
  EXPECT_EQ(left, "");
  EXPECT_EQ(right, "abc");
  SplitAtFirst(" 1:23 . 4 . 5", ".", left, right, false);
  EXPECT_EQ(left, "1:23");
  EXPECT_EQ(right, "4 . 5");
  // Without a separator the text goes to the left part, untrimmed unless the last argument is
  // true; right is emptied and does not keep the "4 . 5" of the call before.
  SplitAtFirst(" 1:23 ", ".", left, right, false);
  EXPECT_EQ(left, " 1:23 ");
  EXPECT_EQ(right, "");
  SplitAtFirst(" 1:23 ", ".", left, right, true);
  EXPECT_EQ(left, "1:23");
}

TEST(CountAndFieldTest, Table) {
  EXPECT_EQ(CountText("1:2:3", ":"), 2);
  // Matches do not overlap: counting at every offset would give 3.
  EXPECT_EQ(CountText("aaaa", "aa"), 2);
  EXPECT_EQ(CountText("aaa", ""), 0);  // would never finish if it searched
  EXPECT_EQ(GetField("a;b;c", 2, ";"), "b");
  EXPECT_EQ(GetField("a;b;c", 3, ";"), "c");
  EXPECT_EQ(GetField("a;b", 3, ";"), "");
  EXPECT_EQ(GetField("a;b", 0, ";"), "");
  EXPECT_EQ(GetField("a;;b", 2, ";"), "");
  EXPECT_EQ(GetField("a;b", 1, ""), "");
  EXPECT_EQ(GetField("a::b::c", 3, "::"), "c");
}

TEST(PathPartsTest, Table) {
  EXPECT_EQ(GetFileNamePart("C:\\x\\"), "");
  EXPECT_EQ(GetFileNamePart("C:\\x\\y.tvx"), "y.tvx");
  EXPECT_EQ(GetFileNamePart("a/b"), "b");
  EXPECT_EQ(GetFileNamePart("C:x"), "x");
  EXPECT_EQ(GetFileNamePart("plain"), "plain");
  // A forward slash ends the folder for GetFileNamePart but not for GetFolderPart, which splits at
  // the backslash and the drive colon.
  EXPECT_EQ(GetFolderPart("a/b"), "");
  EXPECT_EQ(GetFolderPart("C:x"), "C:");
  EXPECT_EQ(GetFolderPart("C:\\x\\y"), "C:\\x\\");
  EXPECT_EQ(AddPathSeparator("C:\\data/"), "C:\\data/");
  EXPECT_EQ(AddPathSeparator("/tmp"), "/tmp/");
  EXPECT_EQ(AddPathSeparator(""), "/");
  EXPECT_EQ(RemovePathSeparator("C:\\data\\\\"), "C:\\data\\");
  EXPECT_EQ(RemovePathSeparator("x"), "x");
  EXPECT_EQ(RemoveQuotes("\"a b\""), "a b");
  EXPECT_EQ(RemoveQuotes("\"\""), "");
  EXPECT_EQ(RemoveQuotes("\"a"), "\"a");
  EXPECT_VESK_ERROR(RemoveQuotes("\""), VeskErrorCode::InvalidArgument,
                    "a single double quote is not a quoted text");
}

TEST(GetFileExtensionTest, Table) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\data\\Results.TVX", "tvx"},
      {"archive.tar.gz", "gz"},
      {"name.", ""},
      {"C:\\dir.old\\file", ""},
      {"/a.b/c", ""},
      {"\"x.Tvx\"", "tvx"},
      {"noext", ""},
      {"a.ÄB", "äb"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileExtension(c.path), c.expected) << c.path;

  // The name ends in ".d", so the text alone would give "d"; the empty result depends on the
  // folder existing on disk.
  const auto folder = std::filesystem::temp_directory_path() / "vesk_ext_test.d";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(GetFileExtension(folder.string()), "");  // a folder has no extension
  EXPECT_TRUE(PathExists(folder.string() + "/"));
  std::filesystem::remove(folder);
  EXPECT_FALSE(PathExists(folder.string()));
  EXPECT_FALSE(PathExists(""));
  EXPECT_FALSE(PathExists(std::string("a\0b", 3)));
  EXPECT_TRUE(PathExists("/"));
}

TEST(FileNameKeyTest, Table) {
  EXPECT_EQ(CleanFileName("a/b"), "b");
  EXPECT_EQ(CleanFileName("C:\\x\\a|b<c>'d\"?*"), "C:\\x\\abcd?*");
  EXPECT_EQ(EscapeWideChars("aé"), "aé");
  EXPECT_EQ(EscapeWideChars("\u0100\u3042\uFF21"), "u0100u3042uff21");
  // Length 10 is nine bytes of text, three of them U+3000, plus the literal's own terminator; both
  // NULs go along with the blanks.
  EXPECT_EQ(RemoveBlanks(std::string("a b\u3000c\0d", 10)), "abcd");
  // Narrowing has to come before escaping, otherwise these full-width characters would turn into
  // "uff" codes.
  EXPECT_EQ(MakeFileNameKey("Ｍ２１Ａ"), "m21a");
  EXPECT_EQ(MakeFileNameKey("H 21/B"), "b");
  EXPECT_EQ(MakeFileNameKey("あ い"), "u3042u3044");
}

TEST(CollectionAppendTest, KeyedAppendReportsDuplicates) {
  KeyedList<int> list;
  CollectionAppend(list, 1);
  CollectionAppendKeyed(list, 2, "Two");
  EXPECT_VESK_ERROR(CollectionAppendKeyed(list, 3, "TWO"), VeskErrorCode::DuplicateKey,
                    "list key \"TWO\" already exists");
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace vesk
