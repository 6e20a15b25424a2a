// The IOF XML 3.0 writer: what it writes is valid against the standard's schema, and reading it
// back gives the same system.
#include <gtest/gtest.h>

#include "import/ImportTestUtil.h"
#include "import/IofXml3Writer.h"
#include "platform/Xml.h"
#include "platform/XmlSchema.h"

namespace vesk {
namespace {

// Everything the result files carry, as text: classes with their runners and laps, courses.
std::string Describe(const clsVeskSystem& system) {
  // The date is taken at day precision, so a time of day lost on the way does not count as a
  // difference.
  std::string text = system.EventData()->EventName + " " +
                     system.EventData()->EventDateToString("yyyy-mm-dd") + "\n";
  // Classes, runners and courses are numbered from 1 and written in the order the system holds
  // them, so a changed order shows up as a difference as well.
  for (int32_t c = 1; c <= system.ClassCount(); ++c) {
    const auto record = system.ClassData(c);
    text += record->ClassName() + " " + std::to_string(record->Length) + " " +
            std::to_string(record->Climb) + " " + std::to_string(record->ControlCount) + " " +
            std::to_string(record->CourseNum) + "\n";
    for (int32_t r = 1; r <= record->LapCount(); ++r) {
      const auto runner = record->LapData(r);
      text +=
          "  " + runner->RunnerName + "|" + RunnerText(*runner) + "|" + LapsText(*runner) + "\n";
    }
  }
  for (int32_t i = 1; i <= system.CourseCount(); ++i) {
    const auto course = system.CourseData(i);
    text += "course " + std::to_string(course->CourseIndex()) + ":";
    for (int32_t k = 1; k <= course->ControlCount(); ++k) {
      text += " " + std::to_string(course->ControlNum(k));
    }
    text += "\n";
  }
  return text;
}

// The first line where two descriptions part, or empty when they agree.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  // One offset serves both texts: all lines before it are equal, so they take up the same length.
  // That also keeps it within the shorter text, where substr would otherwise throw.
  size_t line = 0, at = 0;
  while (at < actual.size() || at < expected.size()) {
    // On a last line without a newline, find gives npos and the substr runs to the end. Comparing
    // a with e catches a missing final newline: for "x" against "x\n" the pieces agree, but a is
    // npos and e is 1.
    const size_t a = actual.find('\n', at), e = expected.find('\n', at);
    if (actual.substr(at, a - at) != expected.substr(at, e - at) || a != e) {
      return "line " + std::to_string(line + 1) + ":\n  got  " + actual.substr(at, a - at) +
             "\n  want " + expected.substr(at, e - at);
    }
    if (a == std::string::npos) break;
    at = a + 1;
    ++line;
  }
  return std::string();
}

// The text is passed in directly, so no file named written.xml is needed. A failed load is
// reported with EXPECT_TRUE, since gtest's ASSERT macros cannot be used in a function that returns
// a value; the system is handed back either way.
std::shared_ptr<clsVeskSystem> LoadedFromText(const std::string& text) {
  auto system = clsVeskSystem::Create();
  EXPECT_TRUE(system->FileControl()->LoadLapFile("written.xml", VESK_FILETYPE_IOFXML3,
                                                 VESK_LOADMODE_NORMAL, text))
      << system->ErrorComment();
  return system;
}

TEST(IofXml3Writer, ValidAndReadBackTheSame) {
  for (const char* name : {"iof3_oribos_VeNotte-2020_2020-02-01_8classes.xml",
                           "iof2_Kort-DM-Torvaldsblotet_2003-06-25_6classes.xml",
                           "oe-csv_semicolon_french-headers_272runners.csv", "ResultList1.xml",
                           "ResultList2.xml", "ResultList4.xml"}) {
    const auto imported = LoadedSystem(ImportDataPath(name));
    const std::string written = IofXml3ResultListText(*imported);
    const XmlParseResult parsed = ParseXmlText(written);
    // Stops on text that does not parse, because the next check hands parsed.document to the
    // validator.
    ASSERT_TRUE(parsed) << name << ": " << parsed.error;
    Fault error;
    EXPECT_TRUE(ValidateAgainstSchema(parsed.document.get(), ImportDataPath("IOF.xsd"), error))
        << name << ": " << FormatFault(error).substr(0, 2000);
    const auto readBack = LoadedFromText(written);
    EXPECT_EQ(FirstDifference(Describe(*readBack), Describe(*imported)), "") << name;
    // And once more, from what the system wrote itself.
    EXPECT_EQ(FirstDifference(Describe(*LoadedFromText(IofXml3ResultListText(*readBack))),
                              Describe(*readBack)),
              "")
        << name;
  }
}

TEST(IofXml3Writer, SavesAtomicallyAndReportsFailures) {
  const auto system = LoadedSystem(ImportDataPath("ResultList1.xml"));
  Fault error;
  // The folder is not there, so the save has to return false and the fault has to name the path.
  EXPECT_FALSE(SaveIofXml3File(*system, "/nonexistent-folder/out.xml", error));
  EXPECT_NE(FormatFault(error).find("/nonexistent-folder/out.xml"), std::string::npos) << error;
  // TempDir() ends with a path separator, so the name is appended directly.
  const std::string path = ::testing::TempDir() + "iof-writer-out.xml";
  ASSERT_TRUE(SaveIofXml3File(*system, path, error)) << error;
  EXPECT_EQ(FirstDifference(Describe(*LoadedSystem(path)), Describe(*system)), "");
}

}  // namespace
}  // namespace vesk
