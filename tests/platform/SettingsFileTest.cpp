/*
 * Stores named values through WriteRegistryText, reads them back through ReadRegistryText and
 * looks at the text file behind them. The fixture points VESK_SETTINGS_FILE into a temporary
 * folder of its own for each test, so that tests share no values. Some tests compare only what is
 * read back, others the exact text of the file, including one written by hand and then updated in
 * place.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "envutil.h"
#include "platform/SettingsFile.h"
#include "testutil.h"

namespace vesk {
namespace {

constexpr const char* kKey = "SOFTWARE\\Halvik\\TolvaroSuite";

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string FileText() const {
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void SetFileText(const std::string& text) const {
    // A stream creates the file but not its folder, so a test has to call WriteRegistryText once
    // before it comes here.
    std::ofstream out(file_, std::ios::binary);
    out << text;
  }

  // Members are built in this order because the path needs the folder and the variable needs the
  // path. They go in reverse, so the variable is restored before the folder disappears.
  testing::TempFolder folder_;
  // The folder of the file does not exist yet: the first write makes it.
  const std::string file_ = (folder_.path() / "Halvik" / "TolvaroSuite.conf").string();
  testing::ScopedEnv env_{"VESK_SETTINGS_FILE", file_.c_str()};
};

TEST_F(SettingsFileTest, PathComesFromTheEnvironment) {
  EXPECT_EQ(SettingsFilePath(), file_);
  // An empty variable names no file, so the default path applies.
  testing::ScopedEnv unset("VESK_SETTINGS_FILE", "");
  EXPECT_EQ(SettingsFilePath(), "/etc/xdg/Halvik/TolvaroSuite.conf");
}

TEST_F(SettingsFileTest, MissingFileReadsEmpty) { EXPECT_EQ(ReadRegistryText(kKey, "ANY"), ""); }

TEST_F(SettingsFileTest, EveryTextRoundTrips) {
  struct Case {
    const char* text;
    std::string value;
  };
  const Case cases[] = {
      {"plain", "abc"},
      {"empty", ""},
      {"edge spaces", "  a b  "},
      {"only spaces", "   "},
      {"equals and hash", "=a=b #c ;d [e]"},
      {"backslashes and escapes", "C:\\x41\\n\\s\\"},
      {"line breaks", "one\ntwo\r\nthree\r"},
      {"tabs", "\ta\t"},
      {"NUL characters", std::string("a\0b\0", 4)},
      {"not UTF-8", "\xff\xc3(\xed\xa0\x80"},
      {"Japanese and full-width", "順位 Ｍ２１　"},
      {"1024 bytes and more", std::string(1500, 'x') + "é"},
      {"a megabyte", std::string(1 << 20, 'y')},
  };
  // Everything is written before anything is read, so a value that broke its line would also spoil
  // its neighbours.
  for (size_t i = 0; i < std::size(cases); ++i) {
    WriteRegistryText(kKey, "V" + std::to_string(i), cases[i].value);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ReadRegistryText(kKey, "V" + std::to_string(i)), cases[i].value) << cases[i].text;
  }
}

TEST_F(SettingsFileTest, EveryNameRoundTrips) {
  // A name meets further hazards: an equals sign would end it early, and a leading #, ; or [ would
  // turn its line into a comment or a section.
  const std::string names[] = {"",     " LEAD", "A=B",  "#HASH", ";SEMI", "[SECTION]",
                               "A\\B", "X\nY",  "名前", "\xff",  "TRAIL "};
  for (size_t i = 0; i < std::size(names); ++i) {
    WriteRegistryText(kKey, names[i], "value " + std::to_string(i));
  }
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(ReadRegistryText(kKey, names[i]), "value " + std::to_string(i)) << names[i];
  }
}

TEST_F(SettingsFileTest, FileIsReadableTextWithOneLinePerValue) {
  WriteRegistryText(kKey, "LAST FOLDER", "/home/anna/events");
  WriteRegistryText(kKey, "NOTE", " two\nlines ");
  // The second write changes the line where it stands, ahead of NOTE. The outer spaces of NOTE are
  // written as \s, since plain ones would be trimmed on reading.
  WriteRegistryText(kKey, "LAST FOLDER", "/srv");
  EXPECT_EQ(FileText(),
            "[SOFTWARE\\Halvik\\TolvaroSuite]\n"
            "LAST FOLDER=/srv\n"
            "NOTE=\\stwo\\nlines\\s\n");
}

TEST_F(SettingsFileTest, HandEditedFileIsReadAndItsOtherContentKept) {
  WriteRegistryText(kKey, "FIRST", "1");  // makes the folder
  SetFileText(
      "# written by hand\r\n"
      "[Other]\r\n"
      "NAME=other\r\n"
      "\r\n"
      "[software\\halvik\\tolvarosuite]\r\n"
      "  name  =  spaced value  \r\n"
      "no equals sign here\r\n"
      "; comment\r\n");
  EXPECT_EQ(ReadRegistryText(kKey, "NAME"), "spaced value");
  EXPECT_EQ(ReadRegistryText("Other", "name"), "other");
  // The whole file was replaced, so a value remembered from the earlier write would show here.
  EXPECT_EQ(ReadRegistryText(kKey, "FIRST"), "");

  // The new value goes behind the last value of its section, ahead of the line without an equals
  // sign. The changed line takes the spelling of the latest write and ends in a bare line feed,
  // while untouched lines keep their carriage returns.
  WriteRegistryText(kKey, "NEW", "n");
  WriteRegistryText(kKey, "Name", "changed");
  EXPECT_EQ(FileText(),
            "# written by hand\r\n"
            "[Other]\r\n"
            "NAME=other\r\n"
            "\r\n"
            "[software\\halvik\\tolvarosuite]\r\n"
            "Name=changed\n"
            "NEW=n\n"
            "no equals sign here\r\n"
            "; comment\r\n");
  EXPECT_EQ(ReadRegistryText("Other", "NAME"), "other");
}

TEST_F(SettingsFileTest, UnwritableLocationsStaySilent) {
  const std::string regularFile = (folder_.path() / "plain").string();
  std::ofstream(regularFile) << "x";
  // Neither a path below a regular file nor one below /proc can be created, even by root, whom
  // permissions alone would not stop.
  const std::string places[] = {regularFile + "/TolvaroSuite.conf",
                                "/proc/vesk-none/TolvaroSuite.conf"};
  for (const std::string& place : places) {
    testing::ScopedEnv env("VESK_SETTINGS_FILE", place.c_str());
    WriteRegistryText(kKey, "A", "b");
    EXPECT_EQ(ReadRegistryText(kKey, "A"), "") << place;
  }
}

}  // namespace
}  // namespace vesk
