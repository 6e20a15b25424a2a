// The export program's logic: the analysis document, the export of every class, the folder
// routines and the headless mode.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskRunnerData.h>
#include <vesk/clsVeskSystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Xml.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/EventIndex.h"
#include "tools/exporthtml/ExportFixture.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/Headless.h"
#include "tools/exporthtml/PageTexts.h"
#include "tools/exporthtml/StyleSheetLocation.h"

namespace vesk {
namespace {

using testing::IsFile;
using testing::ReadText;
using testing::TempFolder;

std::shared_ptr<clsVeskSystem> LoadSpringCup() {
  auto system = clsVeskSystem::Create();
  EXPECT_TRUE(system->FileControl()->LoadLapFile("springcup.tvx", VESK_FILETYPE_AUTODETECT,
                                                 VESK_LOADMODE_NORMAL, testing::kSpringCup))
      << system->ErrorComment();
  return system;
}

std::vector<std::string> AttributeNames(const XmlNode& node) {
  std::vector<std::string> names;
  for (const auto& [name, value] : node.Attributes()) names.emplace_back(name);
  return names;
}

std::string Attribute(const XmlNode& node, const char* name) {
  std::string value;
  node.Attribute(name, value);
  return value;
}

// The whole seconds of a time text "h:nn:ss" or "-h:nn:ss", read here on their own; none for the
// marks and other texts.
std::optional<int> SecondsOf(const std::string& text) {
  int hours = 0, minutes = 0, seconds = 0, length = 0;
  const bool negative = text.rfind('-', 0) == 0;
  const int read =
      std::sscanf(text.c_str() + negative, "%d:%2d:%2d%n", &hours, &minutes, &seconds, &length);
  if (read != 3 || static_cast<size_t>(length) + negative != text.size()) return std::nullopt;
  const int total = hours * 3600 + minutes * 60 + seconds;
  return negative ? -total : total;
}

std::vector<XmlNode> Elements(const XmlNode& node, std::string_view name) {
  std::vector<XmlNode> out;
  for (const XmlNode& child : node.Children()) {
    if (child.IsElement() && child.LocalName() == name) out.push_back(child);
  }
  return out;
}

// The document of one class, serialised and parsed again, as the style sheet and --xml see it.
XmlParseResult DocumentOfClass(clsVeskSystem& system, int32_t index) {
  auto analyzer = system.NewAnalyzer();
  analyzer->Clear();
  analyzer->AddClass(index);
  analyzer->Execute();
  XmlDocPtr document = BuildAnalysisDocument(system, *analyzer);
  const std::string serialised = XmlDocumentText(document.get());
  EXPECT_EQ(serialised.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << serialised;
  return ParseXmlText(serialised);
}

TEST(AnalysisDocument, LaysOutTheEventTheClassesAndEveryLeg) {
  auto system = LoadSpringCup();
  const XmlParseResult parsed = DocumentOfClass(*system, 1);
  ASSERT_TRUE(parsed) << parsed.error;
  const XmlNode root = parsed.Root();
  EXPECT_EQ(root.LocalName(), "each-analyzed-data");
  EXPECT_EQ(AttributeNames(root),
            (std::vector<std::string>{"event-name", "event-date", "terrain", "data-set-name",
                                      "keyword", "length", "climb", "controls", "runners",
                                      "language", "index-page", "longest-split-seconds"}));
  const std::vector<std::pair<const char*, std::string>> rootValues = {
      {"event-name", "Spring Cup"},
      {"event-date", system->EventData()->EventDateToString("Long Date")},
      {"terrain", "Forest & hills"},
      {"data-set-name", "H21"},
      {"keyword", "springcup"},
      {"length", "5200"},
      {"climb", "120"},
      {"controls", "3"},
      {"runners", "4"},
  };
  for (const auto& [name, value] : rootValues) EXPECT_EQ(Attribute(root, name), value) << name;

  // Every class of the event, in class order, before the runners.
  const auto children = root.Children();
  ASSERT_GE(children.size(), 2u);
  EXPECT_EQ(children[0].LocalName(), "class");
  EXPECT_EQ(children[1].LocalName(), "class");
  EXPECT_EQ(AttributeNames(children[0]), (std::vector<std::string>{"class-name", "file-name"}));
  EXPECT_EQ(Attribute(children[0], "class-name"), "H21");
  EXPECT_EQ(Attribute(children[0], "file-name"), "h21");
  EXPECT_EQ(Attribute(children[1], "class-name"), "D21");
  EXPECT_EQ(Attribute(children[1], "file-name"), "d21");

  const auto runners = Elements(root, "runner");
  ASSERT_EQ(runners.size(), 4u);
  // The fixed attributes, then the result as seconds where it is a time ("MP" and "DNF" are not).
  for (const XmlNode& runner : runners) {
    std::vector<std::string> names({"runner-name", "club-name", "sex", "age", "seed", "rank",
                                    "result", "cruise-speed", "miss-rate", "total-miss-time",
                                    "result-without-miss", "relative-rate-average"});
    if (const auto seconds = SecondsOf(Attribute(runner, "result"))) {
      names.push_back("result-seconds");
      EXPECT_EQ(Attribute(runner, "result-seconds"), std::to_string(*seconds));
    }
    for (const char* list : {"splits-seconds", "laps-seconds", "lost-seconds"}) {
      names.push_back(list);
    }
    EXPECT_EQ(AttributeNames(runner), names) << Attribute(runner, "result");
  }
  EXPECT_EQ(Attribute(runners[0], "runner-name"), "Anna Alm");
  EXPECT_EQ(Attribute(runners[0], "seed"), "1");
  EXPECT_EQ(Attribute(runners[0], "rank"), "1");
  EXPECT_EQ(Attribute(runners[0], "result"), "0:20:00");
  EXPECT_EQ(Attribute(runners[0], "result-seconds"), "1200");
  EXPECT_EQ(Attribute(runners[2], "club-name"), "IK <Test> \"A\"");

  std::set<int> missFigures;  // the signs of the times lost seen
  for (const XmlNode& runner : runners) {
    const auto laps = Elements(runner, "lap");
    ASSERT_EQ(laps.size(), 4u) << Attribute(runner, "runner-name");
    // The runner's lists of every leg's seconds: "-" where a split or lap is no time, 0 where no
    // time was lost.
    std::string splits, lapList, lostList;
    for (const XmlNode& lap : laps) {
      const auto add = [](std::string& list, std::optional<int> seconds, const char* none) {
        list += (list.empty() ? "" : " ") + (seconds ? std::to_string(*seconds) : none);
      };
      add(splits, SecondsOf(Attribute(lap, "split-time")), "-");
      add(lapList, SecondsOf(Attribute(lap, "lap-time")), "-");
      const auto lost = SecondsOf(Attribute(lap, "miss-time"));
      add(lostList, lost && *lost > 0 ? lost : 0, "0");
    }
    EXPECT_EQ(Attribute(runner, "splits-seconds"), splits);
    EXPECT_EQ(Attribute(runner, "laps-seconds"), lapList);
    EXPECT_EQ(Attribute(runner, "lost-seconds"), lostList);
    for (size_t j = 0; j < laps.size(); ++j) {
      EXPECT_EQ(Attribute(laps[j], "index"), std::to_string(j + 1));
      // The fixed attributes, then the time lost, the lap and the split as seconds wherever each
      // is a time.
      std::vector<std::string> names{"index",      "lap-time",      "lap-rank", "split-time",
                                     "split-rank", "relative-rate", "miss-time"};
      for (const auto& [time, seconds] : {std::pair{"miss-time", "miss-seconds"},
                                          {"lap-time", "lap-seconds"},
                                          {"split-time", "split-seconds"}}) {
        if (const auto expected = SecondsOf(Attribute(laps[j], time))) {
          names.push_back(seconds);
          EXPECT_EQ(Attribute(laps[j], seconds), std::to_string(*expected))
              << Attribute(laps[j], time);
        }
      }
      // A lap that is a time right after skipped controls says over how many legs it ran.
      size_t skipped = 0;
      while (skipped < j && Attribute(laps[j - skipped - 1], "lap-time") == ">") ++skipped;
      if (skipped > 0 && SecondsOf(Attribute(laps[j], "lap-time"))) {
        names.push_back("span-legs");
        EXPECT_EQ(Attribute(laps[j], "span-legs"), std::to_string(skipped + 1));
      }
      if (const auto lost = SecondsOf(Attribute(laps[j], "miss-time"))) {
        missFigures.insert(*lost == 0 ? 0 : *lost < 0 ? -1 : 1);
      }
      EXPECT_EQ(AttributeNames(laps[j]), names)
          << Attribute(runner, "runner-name") << " leg " << j + 1;
    }
  }
  EXPECT_EQ(missFigures, (std::set<int>{-1, 0, 1})) << "losses, gains and nothing in the fixture";

  // The marks of the time set: no data "-", a skipped control ">", a disqualified leg "X".
  struct Case {
    size_t runner;
    size_t leg;
    const char* attribute;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "lap-time", "0:05:00"},   {0, 1, "split-time", "0:11:00"},
      {0, 0, "lap-rank", "1"},         {2, 1, "lap-time", ">"},
      {2, 1, "split-time", ">"},       {3, 1, "lap-time", "X"},
      {3, 1, "split-time", "X"},       {3, 2, "lap-time", "-"},
      {3, 2, "split-time", "-"},       {0, 1, "lap-seconds", "360"},
      {0, 1, "split-seconds", "660"},  {2, 2, "lap-seconds", "780"},
      {2, 2, "split-seconds", "1090"},
  };
  for (const Case& c : cases) {
    const auto laps = Elements(runners[c.runner], "lap");
    EXPECT_EQ(Attribute(laps[c.leg], c.attribute), c.expected)
        << Attribute(runners[c.runner], "runner-name") << " leg " << c.leg + 1 << " "
        << c.attribute;
  }

  // After the runners, the codes of the course's controls, for the leg headers of the page.
  const auto controls = Elements(root, "control");
  ASSERT_EQ(controls.size(), 3u);
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(AttributeNames(controls[i]), (std::vector<std::string>{"index", "code"}));
    EXPECT_EQ(Attribute(controls[i], "index"), std::to_string(i + 1));
    EXPECT_EQ(Attribute(controls[i], "code"), std::to_string(31 + i));
  }

  // Last, every leg's figures over the runners: the seconds lost on average by those with a
  // figure (rounded, halves up) and the runners whose lap ranks first, in result order.
  std::vector<std::string> order;
  for (const XmlNode& child : root.Children()) {
    if (child.IsElement() && (order.empty() || order.back() != child.LocalName())) {
      order.emplace_back(child.LocalName());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"class", "runner", "control", "leg"}));
  const auto legs = Elements(root, "leg");
  ASSERT_EQ(legs.size(), 4u);
  for (size_t j = 0; j < legs.size(); ++j) {
    EXPECT_EQ(AttributeNames(legs[j]), (std::vector<std::string>{"index", "average-miss"}));
    EXPECT_EQ(Attribute(legs[j], "index"), std::to_string(j + 1));
    int lost = 0, figures = 0;
    std::vector<std::pair<std::string, std::string>> best;
    for (const XmlNode& runner : runners) {
      const XmlNode lap = Elements(runner, "lap")[j];
      const std::string seconds = Attribute(lap, "miss-seconds");
      if (!seconds.empty()) {
        ++figures;
        lost += std::max(0, std::stoi(seconds));
      }
      if (Attribute(lap, "lap-rank") == "1") {
        best.emplace_back(Attribute(runner, "runner-name"), Attribute(lap, "lap-time"));
      }
    }
    const int average = figures > 0 ? (2 * lost + figures) / (2 * figures) : 0;
    EXPECT_EQ(Attribute(legs[j], "average-miss"), std::to_string(average)) << "leg " << j + 1;
    std::vector<std::pair<std::string, std::string>> shown;
    for (const XmlNode& element : Elements(legs[j], "best")) {
      shown.emplace_back(Attribute(element, "runner-name"), Attribute(element, "lap-time"));
    }
    EXPECT_EQ(shown, best) << "leg " << j + 1;
    EXPECT_FALSE(shown.empty()) << "leg " << j + 1;
  }
}

// The environment's messages language for the life of the object.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(const char* value) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
      unsetenv(name);
    }
    setenv("LANG", value, 1);
  }
  ~ScopedLanguage() {
    for (const auto& s : saved_) {
      if (s.set)
        setenv(s.name, s.value.c_str(), 1);
      else
        unsetenv(s.name);
    }
  }

 private:
  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST(AnalysisDocument, SpeaksTheUsersLanguageAndOmitsCodesOfAnUnknownCourse) {
  auto system = LoadSpringCup();
  for (const auto& [locale, expected] : {std::pair{"ja_JP.UTF-8", "ja"},
                                         {"en_GB.UTF-8", "en"},
                                         {"C", "en"},
                                         {"de_AT.UTF-8", "de"},
                                         {"nb_NO.UTF-8", "no"},
                                         {"nn_NO", "no"},
                                         {"fi", "fi"},
                                         {"pt_BR.UTF-8", "en"}}) {
    ScopedLanguage language(locale);
    const XmlParseResult parsed = DocumentOfClass(*system, 1);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(Attribute(parsed.Root(), "language"), expected) << locale;
  }
  system->ClassData(1)->CourseNum = 7;  // no such course
  const XmlParseResult parsed = DocumentOfClass(*system, 1);
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_TRUE(Elements(parsed.Root(), "control").empty());
}

const std::string kStyleSheet = VESK_ANALYSIS_XSL;

TEST(ExportAllClasses, WritesOnePagePerClassNamedByItsFileName) {
  auto system = LoadSpringCup();
  TempFolder temp;
  for (const std::string& folder : {temp.Path("plain"), temp.Path("slash") + "/"}) {
    ExportOptions options;
    options.StyleSheetPath = kStyleSheet;
    options.WriteXml = true;
    EXPECT_TRUE(ExportAllClasses(*system, folder, options).empty()) << folder;
  }
  for (const std::string& folder : {temp.Path("plain"), temp.Path("slash")}) {
    for (const char* name : {"/h21.htm", "/d21.htm", "/h21.xml", "/d21.xml"}) {
      EXPECT_TRUE(IsFile(folder + name)) << folder + name;
    }
    // Every page links every class.
    const std::string page = ReadText(folder + "/d21.htm");
    EXPECT_NE(page.find("href=\"./h21.htm\""), std::string::npos);
    EXPECT_NE(page.find("href=\"./d21.htm\""), std::string::npos);
    EXPECT_NE(page.find("東京OLC"), std::string::npos);
  }
}

TEST(ExportAllClasses, MakesTheMissingFoldersAndReplacesOldPages) {
  auto system = LoadSpringCup();
  TempFolder temp;
  const std::string folder = temp.Path("a") + "\\b/c";
  std::filesystem::create_directories(temp.Path("a/b/c"));
  temp.Write("a/b/c/h21.htm", "old");
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  EXPECT_TRUE(ExportAllClasses(*system, temp.Path("a/b/c"), options).empty());
  EXPECT_NE(ReadText(temp.Path("a/b/c/h21.htm")), "old");
  EXPECT_TRUE(ExportAllClasses(*system, temp.Path("x/y/z"), options).empty());
  EXPECT_TRUE(IsFile(temp.Path("x/y/z/d21.htm")));
  EXPECT_TRUE(ExportAllClasses(*system, folder, options).empty());
}

class RecordingObserver : public ExportObserver {
 public:
  void ClassStarted(int32_t Index, int32_t Count, const std::string& Name) override {
    events.push_back("start " + std::to_string(Index) + "/" + std::to_string(Count) + " " + Name);
  }
  void ClassFailed(const ExportFailure& Failure) override {
    events.push_back("fail " + Failure.ClassName);
  }
  void PageWritten(const std::string& Path) override {
    events.push_back("page " + std::filesystem::path(Path).filename().string());
  }
  std::vector<std::string> events;
};

TEST(ExportAllClasses, ReportsEachFailedClassAndGoesOn) {
  auto system = LoadSpringCup();
  TempFolder temp;
  struct Case {
    const char* text;
    std::string styleSheet;
    std::string folder;
    ExportFailure::Kind kind;
  };
  temp.Write("not-a-folder", "x");
  temp.Write("broken.xsl", "<xsl:stylesheet");
  const Case cases[] = {
      {"missing style sheet", temp.Path("none.xsl"), temp.Path("out1"),
       ExportFailure::Kind::StyleSheet},
      {"style sheet that does not parse", temp.Path("broken.xsl"), temp.Path("out2"),
       ExportFailure::Kind::Transform},
      {"folder that is a file", kStyleSheet, temp.Path("not-a-folder"), ExportFailure::Kind::Write},
      {"folder below a file", kStyleSheet, temp.Path("not-a-folder/sub"),
       ExportFailure::Kind::Write},
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.StyleSheetPath = c.styleSheet;
    RecordingObserver observer;
    const auto failures = ExportAllClasses(*system, c.folder, options, &observer);
    // The two classes, then the page of the course they share.
    ASSERT_EQ(failures.size(), 3u) << c.text;
    EXPECT_EQ(failures[0].ClassName, "H21") << c.text;
    EXPECT_EQ(failures[1].ClassName, "D21") << c.text;
    EXPECT_EQ(failures[2].ClassName, "Course 1 (H21, D21)") << c.text;
    EXPECT_EQ(failures[0].What, c.kind) << c.text;
    EXPECT_FALSE(failures[0].Reason.empty()) << c.text;
    EXPECT_EQ(observer.events, (std::vector<std::string>{
                                   "start 1/3 H21", "fail H21", "start 2/3 D21", "fail D21",
                                   "start 3/3 Course 1 (H21, D21)", "fail Course 1 (H21, D21)"}))
        << c.text;
    EXPECT_FALSE(IsFile(c.folder + "/h21.htm")) << c.text;
  }

  // One page that cannot be written does not stop the next one.
  std::filesystem::create_directories(temp.Path("out3/h21.htm"));
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  RecordingObserver observer;
  const auto failures = ExportAllClasses(*system, temp.Path("out3"), options, &observer);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].What, ExportFailure::Kind::Write);
  EXPECT_NE(failures[0].Reason.find("h21.htm"), std::string::npos) << failures[0].Reason;
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"start 1/3 H21", "fail H21", "start 2/3 D21", "page d21.htm",
                                      "start 3/3 Course 1 (H21, D21)", "page course-1.htm",
                                      "page index.htm"}));
}

TEST(ExportAllClasses, AClassWhosePageNameIsTakenFailsAndWritesNothing) {
  // "H 21" loses its blank on the way to a page name; the Japanese class name is written as its
  // UTF-16 code units.
  auto system = LoadSpringCup();
  system->NewClass("H 21");
  system->NewClass("\u5c0f\u5b66\u751f1");
  const auto explicitName = system->NewClass("Open");
  explicitName->SetFileName("D21");
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  RecordingObserver observer;
  const auto failures = ExportAllClasses(*system, temp.Path(), options, &observer);
  ASSERT_EQ(failures.size(), 2u);
  struct Case {
    std::string className;
    std::string owner;
  };
  const Case cases[] = {{"H 21", "H21"}, {"Open", "D21"}};
  for (size_t i = 0; i < failures.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(failures[i].What, ExportFailure::Kind::PageName) << c.className;
    EXPECT_EQ(failures[i].ClassName, c.className);
    EXPECT_NE(failures[i].Reason.find("is the page of class " + c.owner), std::string::npos)
        << failures[i].Reason;
  }
  // The first class keeps its page: it lists the runners of H21.
  EXPECT_NE(ReadText(temp.Path("h21.htm")).find("Anna Alm"), std::string::npos);
  EXPECT_TRUE(IsFile(temp.Path("u5c0fu5b66u751f1.htm")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            5);  // and the shared course's page and the index
}

// Every href="..." value of a page.
std::vector<std::string> Links(const std::string& page) {
  std::vector<std::string> links;
  constexpr std::string_view kHref = "href=\"";
  for (size_t at = page.find(kHref); at != std::string::npos; at = page.find(kHref, at + 1)) {
    const size_t start = at + kHref.size();
    links.push_back(page.substr(start, page.find('"', start) - start));
  }
  return links;
}

TEST(ExportAllClasses, NamesFromTheFileNeverLeaveTheFolderNorBecomeLinksOfAScheme) {
  auto system = LoadSpringCup();
  system->NewClass("../../..\\escaped");
  system->NewClass("..");
  system->NewClass("javascript:alert(document.domain)//\\x");
  system->NewClass("100%#1?");
  system->NewClass("Open")->SetFileName("../..\\escaped2");
  TempFolder temp;
  const std::string folder = temp.Path("a/b/c/out");
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  std::vector<std::string> written;
  class Pages : public ExportObserver {
   public:
    explicit Pages(std::vector<std::string>& paths) : paths_(paths) {}
    void PageWritten(const std::string& Path) override { paths_.push_back(Path); }

   private:
    std::vector<std::string>& paths_;
  } observer(written);
  EXPECT_TRUE(ExportAllClasses(*system, folder, options, &observer).empty());
  ASSERT_EQ(written.size(), 9u);  // seven classes, the course that two share, and the index
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.path().parent_path().string(), folder) << entry.path();
  }
  for (const std::string& page : written) {
    EXPECT_EQ(std::filesystem::path(page).parent_path().string(), folder) << page;
    // A link of the front door may lead to a runner's row: the page is its part before "#".
    for (const std::string& target : Links(ReadText(page))) {
      const std::string link = target.substr(0, target.find('#'));
      EXPECT_EQ(link.rfind("./", 0), 0u) << link;
      EXPECT_EQ(link.find_first_of("/\\", 2), std::string::npos) << link;
      std::string name;  // the link's path, percent-decoded
      for (size_t i = 2; i < link.size(); ++i) {
        name += link[i] == '%' ? static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16))
                               : link[i];
        if (link[i] == '%') i += 2;
      }
      EXPECT_TRUE(IsFile(folder + "/" + name)) << link;
    }
  }
  const std::string links = ReadText(folder + "/h21.htm");
  EXPECT_NE(links.find("href=\"./javascript:alert(document.domain)___x.htm\""), std::string::npos);
  EXPECT_NE(links.find("href=\"./100%25%231%3F.htm\""), std::string::npos);
  EXPECT_NE(links.find("href=\"./__.htm\""), std::string::npos);
}

// A class of Runners runners on the Spring Cup's course, with times that tie, misses, a runner
// without a time and names that look like the markup the export cuts pages at.
std::string ClassOfManyRunners(int runners) {
  std::string text = "<class name=\"Open\" controls=\"3\" course=\"1\">";
  for (int i = 1; i <= runners; ++i) {
    const int extra = (i * 37) % 11;
    std::string legs;
    int total = 0;
    for (int j = 1; j <= 4; ++j) {
      const int lap = 120 + 30 * j + (i % 5) * 7 + (j == 1 + i % 4 ? extra * 9 : 0);
      total += lap;
      legs += "<leg index=\"" + std::to_string(j) + "\" laptime=\"0:" + (lap / 60 < 10 ? "0" : "") +
              std::to_string(lap / 60) + ":" + (lap % 60 < 10 ? "0" : "") +
              std::to_string(lap % 60) + "\"/>";
    }
    const std::string name = i % 7 == 3 ? "&lt;tbody class=&quot;runners&quot;&gt;&lt;/tbody&gt;"
                                        : "Runner " + std::to_string(i);
    const std::string result = i % 9 == 4
                                   ? "DNF"
                                   : "0:" + std::to_string(total / 60) + ":" +
                                         (total % 60 < 10 ? "0" : "") + std::to_string(total % 60);
    text += "<runner name=\"" + name + "\" result=\"" + result + "\">" + legs + "</runner>";
  }
  return text + "</class>";
}

// However a class is cut into pieces, its page is the one the whole document makes.
// A link already in the folder under a page's name is replaced by the page; the file it points to,
// outside the folder, stays as it was.
TEST(ExportAllClasses, ALinkUnderAPagesNameIsReplacedNotFollowed) {
  auto system = LoadSpringCup();
  TempFolder temp;
  std::filesystem::create_directories(temp.Path("victim"));
  const std::string victim = temp.Write("victim/notes.txt", "mine");
  std::filesystem::create_directories(temp.Path("out"));
  std::filesystem::create_symlink("../victim/notes.txt", temp.Path("out/h21.htm"));
  std::filesystem::create_symlink("../victim/notes.txt", temp.Path("out/d21.xml"));
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  options.WriteXml = true;
  EXPECT_TRUE(ExportAllClasses(*system, temp.Path("out"), options).empty());
  EXPECT_EQ(ReadText(victim), "mine");
  for (const char* name : {"out/h21.htm", "out/d21.xml"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(temp.Path(name))) << name;
    EXPECT_TRUE(IsFile(temp.Path(name))) << name;
  }
}

TEST(ExportAllClasses, APageMadeInPiecesIsThePageOfTheWholeDocument) {
  std::string lapFile = testing::kSpringCup;
  lapFile.insert(lapFile.find("</classes>"), ClassOfManyRunners(23));
  auto system = clsVeskSystem::Create();
  ASSERT_TRUE(system->FileControl()->LoadLapFile("many.tvx", VESK_FILETYPE_AUTODETECT,
                                                 VESK_LOADMODE_NORMAL, lapFile))
      << system->ErrorComment();
  ASSERT_EQ(system->ClassCount(), 3);
  Fault error;
  const auto style = XsltStyleSheet::Load(kStyleSheet, error);
  ASSERT_TRUE(style) << error;
  auto analyzer = system->NewAnalyzer();
  for (const int32_t perPiece : {1, 4, 23, 1000}) {
    // The whole page, its split rows in groups of a piece's runners.
    std::vector<std::string> whole;
    for (int32_t i = 1; i <= system->ClassCount(); ++i) {
      analyzer->Clear();
      analyzer->AddClass(i);
      analyzer->Execute();
      const XsltOutcome page = style->Transform(BuildAnalysisDocument(*system, *analyzer).get(),
                                                {{"runners-per-group", std::to_string(perPiece)}});
      ASSERT_TRUE(page.ok) << page.error;
      whole.push_back(page.output);
    }
    ASSERT_NE(whole[2].find("id=\"r-23\""), std::string::npos);
    TempFolder temp;
    ExportOptions options;
    options.StyleSheetPath = kStyleSheet;
    options.Threads = 2;
    options.RunnersPerPiece = perPiece;
    ASSERT_TRUE(ExportAllClasses(*system, temp.Path(), options).empty());
    EXPECT_EQ(ReadText(temp.Path("h21.htm")), whole[0]) << perPiece;
    EXPECT_EQ(ReadText(temp.Path("d21.htm")), whole[1]) << perPiece;
    EXPECT_EQ(ReadText(temp.Path("open.htm")), whole[2]) << perPiece;
  }
  // A piece carries its rows and no leg figures, which only the frame shows: however many runners
  // tie for a best lap, a piece stays the size of its rows.
  analyzer->Clear();
  analyzer->AddClass(3);
  analyzer->Execute();
  const AnalysisDocumentParts parts(*system, *analyzer);
  const XmlDocPtr piece = parts.Build(1, 4, true);
  const std::string text = XmlDocumentText(piece.get());
  EXPECT_EQ(text.find("<leg "), std::string::npos);
  EXPECT_NE(XmlDocumentText(parts.Build(1, 4).get()).find("<leg "), std::string::npos);
}

// A style sheet that knows nothing of pieces makes its page from the whole document; one that
// takes the part parameter but gives the rows no place fails the class, writing nothing.
TEST(ExportAllClasses, StyleSheetsOfOtherMakesGetTheWholeDocument) {
  auto system = LoadSpringCup();
  TempFolder temp;
  const auto styleSheet = [&](const char* name, const char* parameter) {
    return temp.Write(name, std::string(R"(<xsl:stylesheet version="1.0"
        xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
      <xsl:output method="html"/>)") +
                                parameter + R"(
      <xsl:template match="/"><html><body><table><tbody>
        <xsl:for-each select="*/runner"><tr><td><xsl:value-of select="@runner-name"/></td></tr>
        </xsl:for-each></tbody></table></body></html></xsl:template>
    </xsl:stylesheet>)");
  };
  ExportOptions options;
  options.StyleSheetPath = styleSheet("plain.xsl", "");
  options.RunnersPerPiece = 1;
  EXPECT_TRUE(ExportAllClasses(*system, temp.Path("plain"), options).empty());
  EXPECT_NE(ReadText(temp.Path("plain/h21.htm")).find("<tr><td>Bert Berg</td></tr>"),
            std::string::npos);

  options.StyleSheetPath = styleSheet("parts.xsl", R"(<xsl:param name="part"/>)");
  const auto failures = ExportAllClasses(*system, temp.Path("parts"), options);
  ASSERT_EQ(failures.size(), 3u);  // the two classes and the course they share
  EXPECT_EQ(failures[0].What, ExportFailure::Kind::Transform);
  EXPECT_NE(failures[0].Reason.find("the style sheet made no rows"), std::string::npos)
      << failures[0].Reason;
  EXPECT_FALSE(std::filesystem::exists(temp.Path("parts/h21.htm")));
}

TEST(ExportAllClasses, AsManyThreadsAsYouLikeGiveWhatOneThreadGives) {
  // Classes that fail before, at and after their transformation, between ones that do not.
  auto system = LoadSpringCup();
  system->NewClass("H 21");  // its page name is taken
  for (int i = 1; i <= 6; ++i) system->NewClass("Open " + std::to_string(i));
  TempFolder temp;
  std::filesystem::create_directories(temp.Path("t1/open3.htm"));  // cannot be written
  std::filesystem::create_directories(temp.Path("t4/open3.htm"));
  std::vector<std::string> pages[2];
  std::vector<std::string> events[2];
  const unsigned threads[2] = {1, 4};
  for (int run = 0; run < 2; ++run) {
    const std::string folder = temp.Path("t" + std::to_string(threads[run]));
    ExportOptions options;
    options.StyleSheetPath = kStyleSheet;
    options.WriteXml = true;
    options.Threads = threads[run];
    RecordingObserver observer;
    const auto failures = ExportAllClasses(*system, folder, options, &observer);
    EXPECT_EQ(failures.size(), 2u);
    events[run] = observer.events;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) pages[run].push_back(ReadText(entry.path().string()));
    }
    std::sort(pages[run].begin(), pages[run].end());
  }
  EXPECT_EQ(events[0], events[1]);
  EXPECT_EQ(pages[0], pages[1]);
  // 9 documents (8 classes and the course two share) and their pages, one page short, the index
  EXPECT_EQ(pages[0].size(), 18u);
}

// The page FileName of System exported with the page style sheet into a folder of its own, gone
// afterwards; the export fails nowhere.
std::string ExportedPage(clsVeskSystem& System, const std::string& FileName) {
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  EXPECT_TRUE(ExportAllClasses(System, temp.Path(), options).empty());
  return ReadText(temp.Path(FileName));
}

TEST(ExportAllClasses, ThePageShowsWhatTheStyleSheetPromises) {
  auto system = LoadSpringCup();
  const std::string page = ExportedPage(*system, "h21.htm");
  const char* expected[] = {
      "<!DOCTYPE html>",
      "charset=UTF-8",
      "<h1>H21</h1>",
      "Spring Cup",
      "Forest &amp; hills",
      "id=\"results\"",
      "id=\"splits\"",
      "id=\"chart\"",
      "<svg",
      "aria-current=\"page\"",
      "IK &lt;Test&gt; \"A\"",
      "<td class=\"best\">",
      "<html lang=\"en\">",
      "<tr id=\"r-1\">",                                // the first runner's anchor
      "<tr data-r=\"r-1\">",                            // and its split row
      "<span class=\"code\">32</span>",                 // control codes in the leg headers
      "<span class=\"missing\">missing 2 (32)</span>",  // Carl's skipped control
      "<tbody class=\"leaders\">",
      "100 = the pace of the class's fastest on your best legs; higher is slower",
  };
  for (const char* text : expected) EXPECT_NE(page.find(text), std::string::npos) << text;
}

// Up to twelve classes the links form a row; beyond, a list that opens from one line (a details
// element, which needs no script) keeps the head of the page short on a phone.
TEST(ExportAllClasses, ManyClassesAreListedInADropDown) {
  struct Case {
    int extraClasses;
    bool dropDown;
  };
  for (const Case c : {Case{10, false}, Case{11, true}}) {
    auto system = LoadSpringCup();
    for (int i = 1; i <= c.extraClasses; ++i) system->NewClass("K" + std::to_string(i));
    TempFolder temp;
    ExportOptions options;
    options.StyleSheetPath = kStyleSheet;
    ExportAllClasses(*system, temp.Path(), options);
    const std::string page = ReadText(temp.Path("h21.htm"));
    const size_t classes = 2 + c.extraClasses;
    EXPECT_EQ(Links(page).size(), classes + 1) << classes;  // and the event's front door
    EXPECT_EQ(page.find("<details>") != std::string::npos, c.dropDown) << classes;
    if (c.dropDown) {
      EXPECT_NE(page.find("<summary>Classes: H21</summary>"), std::string::npos);
    }
  }
}

// Beyond a few dozen classes a page links to the event's index instead of listing every class, so
// that the pages grow with the classes, not with their square; the index lists them all.
TEST(ExportAllClasses, ManyClassesAreListedByTheIndexAlone) {
  auto system = LoadSpringCup();
  for (int i = 1; i <= kMaxListedClasses - 1; ++i) system->NewClass("K" + std::to_string(i));
  system->NewClass("Index");
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  const auto failures = ExportAllClasses(*system, temp.Path(), options);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].What, ExportFailure::Kind::PageName);
  EXPECT_NE(failures[0].Reason.find("index.htm is the event's index"), std::string::npos)
      << failures[0].Reason;
  EXPECT_EQ(Links(ReadText(temp.Path("h21.htm"))), (std::vector<std::string>{"./index.htm"}));
  const std::string index = ReadText(temp.Path("index.htm"));
  // Every class page once, and the page of the course two of them share.
  std::set<std::string> pages;
  for (const std::string& link : Links(index)) pages.insert(link.substr(0, link.find('#')));
  EXPECT_EQ(pages.size(), static_cast<size_t>(kMaxListedClasses + 2));
  for (const char* text : {"<title>Spring Cup</title>", "<a href=\"./h21.htm\">H21</a>",
                           "<td>Index</td>", "<a href=\"./k59.htm\">K59</a>"}) {
    EXPECT_NE(index.find(text), std::string::npos) << text;
  }
}

// A class nobody has run yet (a relay's last leg while the race is on) gets a page that says so.
TEST(ExportAllClasses, AClassWithoutRunnersSaysSo) {
  auto system = LoadSpringCup();
  system->NewClass("Men-3");
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  EXPECT_TRUE(ExportAllClasses(*system, temp.Path(), options).empty());
  EXPECT_NE(ReadText(temp.Path("men-3.htm")).find("<p class=\"no-runners\">No runners</p>"),
            std::string::npos);
  EXPECT_EQ(ReadText(temp.Path("h21.htm")).find("no-runners"), std::string::npos);
}

// The front door groups the classes (individual ones, the legs of each relay, the courses several
// classes run) and lists every runner with a link to their row; names stand only in the page's
// text, escaped, never in its script.
TEST(EventIndex, GroupsTheClassesAndLinksEveryRunnerToTheirRow) {
  const auto system = clsVeskSystem::Create();
  system->EventData()->EventName = "Relay Days";
  for (const char* name : {"H21", "Men-1", "Men-2", "D21", "Solo-1"}) {
    const auto cls = system->NewClass(name);
    cls->CourseNum = std::string_view(name) == "D21" || std::string_view(name) == "H21" ? 3 : 0;
  }
  const auto position = [&](std::string_view name) {
    for (int32_t i = 1; i <= system->ClassCount(); ++i) {
      if (system->ClassData(i)->ClassName() == name) return i;
    }
    return 0;
  };
  std::map<int32_t, IndexedPage> pages;
  pages[position("H21")] = IndexedPage{
      "h21.htm",
      {{"Anna <b>Alm</b>", "OK Linné", 12, "1", "1:00:00"}, {"Bo Berg", "", 0, "2", "1:01:00"}}};
  pages[position("Men-1")] =
      IndexedPage{"men-1.htm", {{"Cid Carr", "Team \"A\"", 101, "1", "0:30:00"}}};
  const std::string index = EventIndexText(*system, pages, {}, "en");
  for (const char* text :
       {"<h2>Classes</h2>", "<h2>Relays</h2>", "<th colspan=\"4\" scope=\"rowgroup\">Men</th>",
        "<td><a href=\"./men-1.htm\">Men-1</a></td>", "<td>Men-2</td>", "<td>Solo-1</td>",
        "<li>Course 3: <a href=\"./h21.htm\">H21</a>, D21</li>", "All runners (3)",
        "<li><a href=\"./h21.htm#r-1\">Anna &lt;b&gt;Alm&lt;/b&gt;</a> <span class=\"club\">OK "
        "Linné</span> <span class=\"bib\">12</span> <span class=\"cls\">H21</span></li>",
        "<a href=\"./h21.htm#r-2\">Bo Berg</a> <span class=\"cls\">H21</span>",
        "<a href=\"./men-1.htm#r-1\">Cid Carr</a> <span class=\"club\">Team "
        "&quot;A&quot;</span>"}) {
    EXPECT_NE(index.find(text), std::string::npos) << text;
  }
  // A class "Solo-1" with no second leg is an individual class; the relays follow them.
  EXPECT_LT(index.find("<td>Solo-1</td>"), index.find("<h2>Relays</h2>"));
  const std::string script = index.substr(index.find("<script>"));
  for (const char* name : {"Anna", "Berg", "Cid", "Linn"}) {
    EXPECT_EQ(script.find(name), std::string::npos) << name;
  }
}

// An export whose pages would pass the bound is refused before anything is written; the estimate
// grows in proportion to the classes.
TEST(ExportAllClasses, TheOutputBoundRefusesBeforeAnythingIsWritten) {
  auto system = LoadSpringCup();
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  options.MaxOutputBytes = 1000;
  const auto failures = ExportAllClasses(*system, temp.Path("out"), options);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].What, ExportFailure::Kind::TooLarge);
  EXPECT_NE(failures[0].Reason.find("nothing was written"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(temp.Path("out")));

  // The reckoning stays above what an export writes, and within three times of it.
  options.MaxOutputBytes = 0;
  ASSERT_TRUE(ExportAllClasses(*system, temp.Path("all"), options).empty());
  int64_t written = 0;
  for (const auto& page : std::filesystem::directory_iterator(temp.Path("all"))) {
    written += static_cast<int64_t>(page.file_size());
  }
  EXPECT_LE(written, ExportSizeEstimate(*system));
  EXPECT_LE(ExportSizeEstimate(*system), 3 * written);

  const auto empty = [](int classes) {
    auto many = clsVeskSystem::Create();
    for (int i = 1; i <= classes; ++i) many->NewClass("C" + std::to_string(i));
    return ExportSizeEstimate(*many);
  };
  EXPECT_LE(empty(2000), 2 * empty(1000) + 1);
}

// The script of a page is the same text on every page: no name or figure from the data ever
// becomes script, and nothing is loaded from elsewhere.
TEST(ExportAllClasses, TheScriptIsInlineAndHoldsNoData) {
  auto system = LoadSpringCup();
  system->ClassData(2)->LapData(1)->RunnerName = "</script><script>alert(1)</script>";
  const auto scriptOf = [](const std::string& page) {
    const size_t from = page.find("<script>");
    const size_t to = page.find("</script>", from);
    EXPECT_NE(to, std::string::npos);
    EXPECT_EQ(page.find("<script", from + 1), std::string::npos) << "one script only";
    return page.substr(from, to - from);
  };
  const std::string h21 = ExportedPage(*system, "h21.htm");
  const std::string d21 = ExportedPage(*system, "d21.htm");
  EXPECT_EQ(scriptOf(h21), scriptOf(d21));
  EXPECT_NE(d21.find("&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  for (const char* fetch : {" src=", "<link", "fetch(", "XMLHttpRequest", "import("}) {
    EXPECT_EQ(h21.find(fetch), std::string::npos) << fetch;
  }
}

// A split cell's lines show every figure to the second, which is what the page's script reads:
// the split with its rank, after a line break (or set off when among the leg's three best) the lap
// with its rank, and the time lost where there is some; marks stand as they are.
TEST(ExportAllClasses, TheSplitCellsShowEveryFigureToTheSecond) {
  auto system = LoadSpringCup();
  const std::string page = ExportedPage(*system, "h21.htm");
  const char* rows[] = {
      R"(<tr data-r="r-1"><th scope="row" class="name">)",
      R"(<td class="best">5:00 (1)<em>5:00 (1)</em><u>+0:18</u></td>)"
      R"(<td class="best">11:00 (1)<em>6:00 (1)</em></td>)",
      // Carl skipped the second control: the lap after it runs two legs and has no rank.
      "<td>&gt;\n&gt;</td><td>18:10 (2)\n13:00</td>",
      // Dora was disqualified on the second leg and has no time after it.
      "<td>6:00 (4)\n6:00 (4)</td><td>X\nX</td><td>-\n-</td><td>-\n-</td></tr>",
  };
  for (const char* row : rows) EXPECT_NE(page.find(row), std::string::npos) << row;
  EXPECT_EQ(page.find("data-splits"), std::string::npos) << "the figures stand twice";
}

// The table of texts speaks every language of the pages in full, and keeps the blanks by which a
// text is joined to a figure or a name.
TEST(PageTexts, EveryEntryHasEveryLanguageWithItsJoiningBlanks) {
  const XmlParseResult table = ParseXmlFile(std::string(VESK_PAGE_SOURCES) + "/PageTexts.xml");
  ASSERT_TRUE(table) << table.error;
  size_t entries = 0;
  for (const XmlNode& entry : table.Root().Children()) {
    if (!entry.IsElement()) continue;
    ++entries;
    std::string key;
    std::string english;
    ASSERT_TRUE(entry.Attribute("k", key));
    ASSERT_TRUE(entry.Attribute("en", english)) << key;
    for (const std::string_view language : kPageLanguages) {
      std::string text;
      ASSERT_TRUE(entry.Attribute(language, text)) << key << " has no " << language;
      EXPECT_FALSE(text.empty()) << key << " " << language;
      if (language == "ja") continue;  // Japanese joins words without blanks
      EXPECT_EQ(text.starts_with(' '), english.starts_with(' ')) << key << " " << language;
      EXPECT_EQ(text.ends_with(' '), english.ends_with(' ')) << key << " " << language;
    }
    // What the program reads is what the table says.
    EXPECT_EQ(PageTexts("en")[key], english);
  }
  EXPECT_GT(entries, 50u);
  EXPECT_EQ(PageTexts("xx").Language(), "en");
}

TEST(ExportAllClasses, AJapaneseUserGetsJapanesePages) {
  ScopedLanguage language("ja_JP.UTF-8");
  auto system = LoadSpringCup();
  const std::string page = ExportedPage(*system, "h21.htm");
  for (const char* text : {"<html lang=\"ja\">", "成績", "スプリットタイム", "欠落 2 (32)",
                           "data-winner=\"優勝者\"", "Anna Alm"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  for (const char* text : {">Results<", ">Split times<", "lang=\"en\""}) {
    EXPECT_EQ(page.find(text), std::string::npos) << text;
  }
}

// The style sheet is made of four sources, joined by the build into the one file beside the
// program: the XSLT, the page's style, its script and the table of its texts.
const std::string kPageSources = VESK_PAGE_SOURCES;

// The text between the first start tag <Name> of Page and the end tag that follows it.
std::string ElementText(const std::string& page, const std::string& name) {
  const size_t from = page.find("<" + name + ">");
  const size_t to = page.find("</" + name + ">", from);
  if (from == std::string::npos || to == std::string::npos) return "(no " + name + ")";
  return page.substr(from + name.size() + 2, to - from - name.size() - 2);
}

TEST(AnalysisXslt, IsOneFileWithThePagesStyleAndScriptAsTheyStand) {
  EXPECT_EQ(ReadText(kStyleSheet).find("<?join"), std::string::npos) << "a placeholder is left";
  auto system = LoadSpringCup();
  const std::string page = ExportedPage(*system, "h21.htm");
  EXPECT_EQ(ElementText(page, "style"), "\n" + ReadText(kPageSources + "/page.css"));
  EXPECT_EQ(ElementText(page, "script"), "\n" + ReadText(kPageSources + "/page.js"));
}

// Joins Css and Js with the XSLT source into Folder's joined.xsl as the build does; the exit
// status of the join and what it said.
std::pair<int, std::string> Join(const TempFolder& folder, const std::string& css,
                                 const std::string& js) {
  folder.Write("Analysis.xsl", ReadText(kPageSources + "/Analysis.xsl"));
  const std::string command =
      std::string("'") + VESK_CMAKE_COMMAND + "' '-DSOURCE=" + folder.Path("Analysis.xsl") +
      "' '-DPARTS=" + folder.Write("page.css", css) + ";" + folder.Write("page.js", js) + ";" +
      kPageSources + "/PageTexts.xml' '-DOUTPUT=" + folder.Path("joined.xsl") + "' -P '" +
      kPageSources + "/JoinStyleSheet.cmake' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "cannot run " + command};
  std::string said;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
  return {pclose(pipe), said};
}

// The join takes the sources as they are, and refuses a style or a script holding a text that
// would end its place in the style sheet or on the page, saying where; it then writes nothing.
TEST(AnalysisXslt, TheJoinRefusesATextThatWouldEndItsEmbedding) {
  const std::string css = ReadText(kPageSources + "/page.css");
  const std::string js = ReadText(kPageSources + "/page.js");
  {
    TempFolder temp;
    const auto [status, said] = Join(temp, css, js);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(ReadText(temp.Path("joined.xsl")), ReadText(kStyleSheet)) << "not the build's join";
  }
  struct Case {
    bool inCss;
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {false, "var a = [[1]];\nif (a[a[0][0]]>0) a = 0;\n", R"(page.js: line 2 holds "]]>")"},
      {true, "a::after { content: \"]]>\"; }\n", R"(page.css: line 1 holds "]]>")"},
      {true, "b {}\n/* </STYLE> */\n", R"(page.css: line 2 holds "</style")"},
      {false, "var end = \"</Script>\";\n", R"(page.js: line 1 holds "</script")"},
      {false, "x = 1;\n\n<!-- for old browsers\n", R"(page.js: line 3 holds "<!--")"},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const auto [status, said] = Join(temp, c.inCss ? c.text : css, c.inCss ? js : c.text);
    EXPECT_NE(status, 0) << c.text;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.text << "\n" << said;
    EXPECT_FALSE(std::filesystem::exists(temp.Path("joined.xsl"))) << c.text;
  }
}

TEST(FolderRoutines, SafePathStepKeepsANameInsideItsFolder) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"h21", "h21"},
      {"../../..\\escaped", ".._.._.._escaped"},
      {"/etc/passwd", "_etc_passwd"},
      {".", "_"},
      {"..", "__"},
      {"...x", "...x"},
      {"a\nb\x1b[2J", "a_b_[2J"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SafePathStep(c.name), c.expected) << c.name;
}

// Page names stay within what a file system takes, and long names that share their beginning stay
// apart; names that differ only in case, in any script, are one page.
TEST(FolderRoutines, PageFileNamesFitAFileSystem) {
  std::string cjk;
  for (int i = 0; i < 60; ++i) cjk += "u5c0f";  // 60 CJK characters as class file names write them
  const std::string a = PageFileName(cjk + "a");
  const std::string b = PageFileName(cjk + "b");
  EXPECT_LE(a.size() + 4, 255u);
  EXPECT_EQ(a.size(), kMaxPageNameBytes);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, 20), cjk.substr(0, 20));
  EXPECT_EQ(PageFileName("h21"), "h21");
  const std::string accented(200, 'x');
  const std::string cut = PageFileName(accented + std::string(30, '\xC3') + "\xA9");
  EXPECT_LE(cut.size(), kMaxPageNameBytes);
}

TEST(ExportAllClasses, PageNamesThatDifferOnlyInCaseOfAnyScriptShareAPage) {
  auto system = LoadSpringCup();
  // Two classes whose page names, with their blanks taken out, differ only in the case of É.
  system->NewClass("ÉliteA");
  system->NewClass("élite A");
  TempFolder temp;
  ExportOptions options;
  options.StyleSheetPath = kStyleSheet;
  const auto failures = ExportAllClasses(*system, temp.Path(), options);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].What, ExportFailure::Kind::PageName);
  EXPECT_EQ(failures[0].ClassName, "élite A");
}

TEST(FolderRoutines, FolderExists) {
  TempFolder temp;
  temp.Write("file", "x");
  struct Case {
    std::string path;
    bool expected;
  };
  const Case cases[] = {
      {"", false},
      {temp.Path(), true},
      {temp.Path() + "/", true},
      {temp.Path("file"), false},
      {temp.Path("missing"), false},
      {temp.Path() + std::string("\0x", 2), false},
      {"/", true},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderExists(c.path), c.expected) << c.path;
}

TEST(FolderRoutines, MakeFolderPathStopsSilentlyAtTheFirstFailure) {
  TempFolder temp;
  MakeFolderPath(temp.Path() + "/one\\two//three/");
  EXPECT_TRUE(FolderExists(temp.Path("one/two/three")));
  temp.Write("file", "x");
  MakeFolderPath(temp.Path("file/below/deeper"));
  EXPECT_FALSE(FolderExists(temp.Path("file/below")));
  MakeFolderPath("");
  MakeFolderPath(std::string("\0", 1));
}

TEST(FolderRoutines, DesktopIsTheOnlySpecialFolder) {
  EXPECT_EQ(GetSpecialFolderPath(5), "");
  const std::string desktop = GetSpecialFolderPath(kDesktopFolder);
  if (!desktop.empty()) {
    EXPECT_TRUE(FolderExists(desktop)) << desktop;
  }
}

// The arena's options: --watch with how often pages reload, --embargo with a start list.
TEST(Headless, ParsesTheArenaOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    bool watch;
    int32_t refresh;
    bool embargo;
    std::string startList;
  };
  const Case cases[] = {
      {{"--watch", "e.xml", "out"}, true, true, 30, false, ""},
      {{"--watch", "--refresh", "5", "e.xml"}, true, true, 5, false, ""},
      {{"--watch", "--refresh=60", "e.xml"}, true, true, 60, false, ""},
      {{"--embargo", "e.xml"}, true, false, 30, true, ""},
      {{"--embargo", "--startlist", "s.xml", "e.xml"}, true, false, 30, true, "s.xml"},
      {{"--refresh", "5", "e.xml"}, false, false, 0, false, ""},
      {{"--watch", "--refresh", "0", "e.xml"}, false, false, 0, false, ""},
      {{"--watch", "--refresh", "5s", "e.xml"}, false, false, 0, false, ""},
      {{"--startlist", "s.xml", "e.xml"}, false, false, 0, false, ""},
      {{"--embargo", "--startlist", "", "e.xml"}, false, false, 0, false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.arguments) text += a + " ";
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(ParseCommandLine(c.arguments, options, error), c.ok) << text << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << text;
      continue;
    }
    EXPECT_EQ(options.Watch, c.watch) << text;
    EXPECT_EQ(options.RefreshSeconds, c.refresh) << text;
    EXPECT_EQ(options.Embargo, c.embargo) << text;
    EXPECT_EQ(options.StartList, c.startList) << text;
  }
}

TEST(Headless, ParsesItsCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    std::string styleSheet;
    bool xml;
    std::string lapFile;
    std::string folder;
  };
  const Case cases[] = {
      {{"e.tvx"}, true, "", false, "e.tvx", ""},
      {{"e.tvx", "out"}, true, "", false, "e.tvx", "out"},
      {{"--xml", "e.tvx", "out"}, true, "", true, "e.tvx", "out"},
      {{"--stylesheet", "s.xsl", "e.tvx"}, true, "s.xsl", false, "e.tvx", ""},
      {{"--stylesheet=s.xsl", "e.tvx"}, true, "s.xsl", false, "e.tvx", ""},
      {{"--", "--odd.tvx"}, true, "", false, "--odd.tvx", ""},
      {{}, false, "", false, "", ""},
      {{"--xml"}, false, "", false, "", ""},
      {{"--stylesheet"}, false, "", false, "", ""},
      {{"--bogus", "e.tvx"}, false, "", false, "", ""},
      {{"a.tvx", "b", "c"}, false, "", false, "", ""},
      {{"a.tvx", ""}, false, "", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.arguments) text += a + " ";
    HeadlessOptions options;
    std::string error;
    EXPECT_EQ(ParseCommandLine(c.arguments, options, error), c.ok) << text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << text;
      continue;
    }
    EXPECT_EQ(options.StyleSheet, c.styleSheet) << text;
    EXPECT_EQ(options.WriteXml, c.xml) << text;
    EXPECT_EQ(options.LapFile, c.lapFile) << text;
    EXPECT_EQ(options.OutputFolder, c.folder) << text;
  }
  // The race of a result file of several races.
  HeadlessOptions options;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--race", "2", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.Race, 2);
  ASSERT_TRUE(ParseCommandLine({"--race=3", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.Race, 3);
  EXPECT_FALSE(ParseCommandLine({"--race", "x", "e.xml"}, options, error));
  EXPECT_FALSE(ParseCommandLine({"e.xml", "--race"}, options, error));
  // The pages' language.
  ASSERT_TRUE(ParseCommandLine({"--lang", "de", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.Language, "de");
  ASSERT_TRUE(ParseCommandLine({"--lang=cs", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.Language, "cs");
  EXPECT_FALSE(ParseCommandLine({"--lang", "xx", "e.xml"}, options, error));
  EXPECT_NE(error.find("--lang needs one of en, ja, de"), std::string::npos) << error;
  EXPECT_FALSE(ParseCommandLine({"e.xml", "--lang"}, options, error));
  // A course data file.
  ASSERT_TRUE(ParseCommandLine({"--courses", "c.xml", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.CourseFile, "c.xml");
  ASSERT_TRUE(ParseCommandLine({"--courses=c.xml", "e.xml"}, options, error)) << error;
  EXPECT_EQ(options.CourseFile, "c.xml");
  EXPECT_FALSE(ParseCommandLine({"e.xml", "--courses"}, options, error));
  EXPECT_FALSE(ParseCommandLine({"--courses=", "e.xml"}, options, error));
}

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command line as the program in programFolder would; by default the style sheet lies
// beside it.
ProgramRun RunProgram(
    const std::vector<std::string>& arguments,
    const std::string& programFolder = std::filesystem::path(VESK_ANALYSIS_XSL).parent_path()) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCommandLine(arguments, programFolder, out, err);
  return ProgramRun{status, out.str(), err.str()};
}

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// --lang chooses the language of the pages and the front door whatever the user's language; a
// text reaches the page escaped.
TEST(Headless, LangChoosesThePagesLanguage) {
  const auto HtmlText = [](std::string_view text) {
    std::string html;
    for (const char c : text)
      html += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return html;
  };
  ScopedLanguage language("ja_JP.UTF-8");
  TempFolder temp;
  const std::string file = temp.Write("e.tvx", testing::kSpringCup);
  for (const std::string_view code : kPageLanguages) {
    const std::string folder = temp.Path(std::string(code));
    const ProgramRun run = RunProgram({"--lang", std::string(code), file, folder});
    ASSERT_EQ(run.status, 0) << run.err;
    const PageTexts texts(code);
    const std::string page = ReadText(folder + "/h21.htm");
    EXPECT_NE(page.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos) << code;
    EXPECT_NE(page.find(">" + HtmlText(texts["results"]) + "<"), std::string::npos) << code;
    EXPECT_NE(page.find(HtmlText(texts["legend-skip"])), std::string::npos) << code;
    const std::string index = ReadText(folder + "/index.htm");
    EXPECT_NE(index.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos) << code;
    EXPECT_NE(index.find(HtmlText(texts["index-all-runners"])), std::string::npos) << code;
  }
}

TEST(Headless, ExportsEveryClassWithProgressOnTheErrorStream) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  const ProgramRun run = RunProgram({"--xml", lapFile, temp.Path("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  // The two classes, then the course they share.
  EXPECT_EQ(run.err, "class 1/3: H21\nclass 2/3: D21\nclass 3/3: Course 1 (H21, D21)\n");
  EXPECT_EQ(run.out, temp.Path("out") + "/h21.htm\n" + temp.Path("out") + "/d21.htm\n" +
                         temp.Path("out") + "/course-1.htm\n" + temp.Path("out") + "/index.htm\n");
  EXPECT_TRUE(IsFile(temp.Path("out/h21.xml")));
  EXPECT_TRUE(ParseXmlFile(temp.Path("out/d21.xml")));
}

// Names from the file reach the terminal with their control characters escaped.
TEST(Headless, ProgressLinesEscapeControlCharacters) {
  TempFolder temp;
  std::string event = testing::kSpringCup;
  event.replace(event.find("name=\"H21\""), 10, "name=\"H&#155;[2J\"");
  const ProgramRun run = RunProgram({temp.Write("cup.tvx", event), temp.Path("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "class 1/3: H\\xc2\\x9b[2J\nclass 2/3: D21\nclass 3/3: Course 1 (H\\xc2\\x9b[2J, "
            "D21)\n");
}

TEST(Headless, WritesIntoAFolderNamedByTheEventByDefault) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  const ProgramRun run = RunProgram({lapFile});
  std::filesystem::current_path(before);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(temp.Path("springcup/h21.htm")));
  EXPECT_TRUE(IsFile(temp.Path("springcup/d21.htm")));
}

TEST(Headless, TheDefaultFolderStaysInTheCurrentFolderWhateverTheEventIsCalled) {
  TempFolder temp;
  std::string event = testing::kSpringCup;
  const std::string name = "filename=\"springcup\"";
  event.replace(event.find(name), name.size(), "filename=\"..\\..\\escaped\"");
  std::filesystem::create_directories(temp.Path("a/b"));
  const std::string lapFile = temp.Write("a/b/cup.tvx", event);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path("a/b"));
  const ProgramRun run = RunProgram({lapFile});
  std::filesystem::current_path(before);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(temp.Path("a/b/.._.._escaped/h21.htm")));
  EXPECT_FALSE(std::filesystem::exists(temp.Path("escaped")));
}

TEST(Headless, FailsWithOneClearLine) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  temp.Write("file", "x");
  temp.Write("bad.tvx", "<tolvaro");
  struct Case {
    std::vector<std::string> arguments;
    const char* expected;  // in the one line on the error stream
  };
  const Case cases[] = {
      {{}, "no lap data file given"},
      {{"--nonsense", lapFile}, "unknown option --nonsense"},
      {{temp.Path("missing.tvx"), temp.Path("o1")}, "missing.tvx"},
      {{temp.Path("bad.tvx"), temp.Path("o2")},
       "bad.tvx: line 1, column 9: Couldn't find end of Start Tag"},
      {{"--stylesheet", temp.Path("none.xsl"), lapFile, temp.Path("o3")}, "none.xsl"},
      {{lapFile, temp.Path("file")}, "cannot be created"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.arguments) text += a + " ";
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.status, 1) << text;
    EXPECT_EQ(Lines(run.err), 1u) << text << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << text << run.err;
    EXPECT_EQ(run.err.rfind("VeskExportHtml: ", 0), 0u) << text << run.err;
  }
}

TEST(Headless, ListsTheRepairsOfAResultFileWithTheirCountAtTheEnd) {
  TempFolder temp;
  const std::string file = temp.Write(
      "results.xml",
      "<?xml version=\"1.0\"?>\n<ResultList>\n<ClassResult><ClassShortName>H</ClassShortName>\n"
      "<PersonResult><Person><PersonName><Given>A</Given></PersonName></Person>\n<Result>"
      "<Time>-----</Time></Result></PersonResult></ClassResult></ResultList>\n");
  const ProgramRun run = RunProgram({file, temp.Path("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "VeskExportHtml: " + file +
                         ": line 5, H, A: the time \"-----\" is no time: no data\n"
                         "class 1/1: H\n"
                         "VeskExportHtml: " +
                         file + ": 1 warning while reading (listed above)\n");
}

// The files that real events published, of every kind the system reads: each opens, and every class
// gets its page.
TEST(Headless, EveryRealResultFileExportsWithNoFailedClass) {
  TempFolder temp;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VESK_IMPORT_DATA)) {
    const std::string name = entry.path().filename().string();
    if (name.find('_') == std::string::npos) continue;  // the real files are named by their source
    ++files;
    const ProgramRun run = RunProgram({entry.path().string(), temp.Path(name)});
    EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
    EXPECT_EQ(run.err.find("failed"), std::string::npos) << name << "\n" << run.err;
  }
  EXPECT_GE(files, 8);
}

// The page of a forked relay leg says how its legs were compared.
TEST(Headless, AForkedLegSaysHowItWasCompared) {
  TempFolder temp;
  const ProgramRun run =
      RunProgram({std::string(VESK_IMPORT_DATA) + "/ResultList2.xml", temp.Path("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadText(temp.Path("out/open-1.htm"))
                .find("<p class=\"comparison-note\">forked: 2 variants, compared at the 1 common "
                      "control</p>"),
            std::string::npos);
  EXPECT_EQ(ReadText(temp.Path("out/open-2.htm")).find("comparison-note"), std::string::npos);
}

TEST(Headless, MaxOutputBoundsTheExport) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  const ProgramRun refused = RunProgram({"--max-output", "1K", lapFile, temp.Path("out")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "VeskExportHtml: " + lapFile +
                             ": the pages would take about 1 MiB, more than the bound of 0 MiB "
                             "(--max-output); nothing was written\n");
  EXPECT_FALSE(std::filesystem::exists(temp.Path("out")));
  EXPECT_EQ(RunProgram({"--max-output=0", lapFile, temp.Path("out")}).status, 0);
  const ProgramRun wrong = RunProgram({"--max-output", "2T", lapFile});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("--max-output needs a size such as 500M or 2G, not \"2T\""),
            std::string::npos);
}

TEST(Headless, ListsEveryFailedPageAndExitsOne) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  std::filesystem::create_directories(temp.Path("out/h21.htm"));
  const ProgramRun run = RunProgram({lapFile, temp.Path("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("class H21: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 of 2 classes failed"), std::string::npos) << run.err;
  EXPECT_TRUE(IsFile(temp.Path("out/d21.htm")));
}

// The course of the Spring Cup as a course setting program exports it, every leg's length given.
constexpr const char* kSpringCupCourses = R"(<?xml version="1.0" encoding="UTF-8"?>
<CourseData xmlns="http://www.orienteering.org/datastandard/3.0" iofVersion="3.0">
  <Event><Name>Spring Cup</Name></Event>
  <RaceCourseData>
    <Course>
      <Name>A</Name>
      <Length>4150</Length>
      <Climb>85</Climb>
      <CourseControl type="Start"><Control>S1</Control></CourseControl>
      <CourseControl type="Control"><Control>31</Control><LegLength>1000</LegLength></CourseControl>
      <CourseControl type="Control"><Control>32</Control><LegLength>1500</LegLength></CourseControl>
      <CourseControl type="Control"><Control>33</Control><LegLength>1400</LegLength></CourseControl>
      <CourseControl type="Finish"><Control>F1</Control><LegLength>250</LegLength></CourseControl>
    </Course>
  </RaceCourseData>
</CourseData>
)";

// The pace-seconds of every lap of each runner of a document, "-" where a lap has none.
std::vector<std::string> PacesOf(const XmlNode& root) {
  std::vector<std::string> paces;
  for (const XmlNode& runner : Elements(root, "runner")) {
    std::string row;
    for (const XmlNode& lap : Elements(runner, "lap")) {
      std::string pace;
      if (!lap.Attribute("pace-seconds", pace)) pace = "-";
      row += (row.empty() ? "" : " ") + pace;
    }
    paces.push_back(row);
  }
  return paces;
}

// --courses gives the legs of the classes' course their lengths: the analysis document carries
// them and each lap's pace, and a class without climb gets its course's. A file that cannot be
// read is refused before anything is written.
TEST(Headless, CoursesGiveTheLegsTheirLengthsAndTheLapsTheirPace) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  const std::string courses = temp.Write("courses.xml", kSpringCupCourses);
  const ProgramRun run = RunProgram({"--xml", "--courses", courses, lapFile, temp.Path("out")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "VeskExportHtml: " + courses +
                         ": 1 of 1 courses found, 1 with the length of every leg\n"
                         "class 1/3: H21\nclass 2/3: D21\nclass 3/3: Course 1 (H21, D21)\n");
  const XmlParseResult h21 = ParseXmlFile(temp.Path("out/h21.xml"));
  ASSERT_TRUE(h21) << h21.error;
  EXPECT_EQ(Attribute(h21.Root(), "leg-metres"), "1000 1500 1400 250");
  EXPECT_EQ(Attribute(h21.Root(), "climb"), "120");
  // Seconds per km, rounded; Carl's third lap runs over the second leg he skipped too (780 s over
  // 2900 m); a lap that is no time has none.
  EXPECT_EQ(PacesOf(h21.Root()), (std::vector<std::string>{"300 240 300 480", "330 320 300 480",
                                                           "310 - 269 520", "360 - - -"}));
  const XmlParseResult d21 = ParseXmlFile(temp.Path("out/d21.xml"));
  ASSERT_TRUE(d21) << d21.error;
  EXPECT_EQ(Attribute(d21.Root(), "length"), "4100");
  EXPECT_EQ(Attribute(d21.Root(), "climb"), "85");
  // The course's page has the lengths of its legs too.
  const XmlParseResult course = ParseXmlFile(temp.Path("out/course-1.xml"));
  ASSERT_TRUE(course) << course.error;
  EXPECT_EQ(Attribute(course.Root(), "leg-metres"), "1000 1500 1400 250");

  // Without the file the document has neither.
  ASSERT_EQ(RunProgram({"--xml", lapFile, temp.Path("plain")}).status, 0);
  const std::string plain = ReadText(temp.Path("plain/h21.xml"));
  EXPECT_EQ(plain.find("leg-metres"), std::string::npos);
  EXPECT_EQ(plain.find("pace-seconds"), std::string::npos);

  const std::string broken =
      temp.Write("broken.xml",
                 "<?xml version=\"1.0\"?>\n<CourseData>\n<RaceCourseData>\n"
                 "<Course><Length>4.2 km</Length></Course>\n</RaceCourseData>\n"
                 "</CourseData>\n");
  const ProgramRun refused = RunProgram({"--courses", broken, lapFile, temp.Path("o1")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "VeskExportHtml: " + broken + ": line 4: <Length> \"4.2 km\" is no length in metres\n");
  EXPECT_FALSE(std::filesystem::exists(temp.Path("o1")));
  const ProgramRun missing =
      RunProgram({"--courses", temp.Path("none.xml"), lapFile, temp.Path("o2")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(Lines(missing.err), 1u) << missing.err;
  EXPECT_NE(missing.err.find(temp.Path("none.xml")), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(temp.Path("o2")));
}

TEST(Headless, FindsTheStyleSheetBesideTheProgramElseInTheInstalledDataFolder) {
  TempFolder temp;
  const std::string lapFile = temp.Write("cup.tvx", testing::kSpringCup);
  const std::string bin = temp.Path("bin");
  std::filesystem::create_directories(bin);
  const std::vector<std::string> candidates = StyleSheetCandidates(bin);
  ASSERT_EQ(candidates.size(), 2u);
  const std::string beside = candidates[0];
  const std::string installed = candidates[1];
  EXPECT_EQ(beside, bin + "/Analysis.xsl");

  // Neither: one line that names both places.
  EXPECT_EQ(FindStyleSheet(bin), "");
  const ProgramRun none = RunProgram({lapFile, temp.Path("o1")}, bin);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(Lines(none.err), 1u) << none.err;
  EXPECT_NE(none.err.find(beside), std::string::npos) << none.err;
  EXPECT_NE(none.err.find(installed), std::string::npos) << none.err;

  // Installed only, with a folder beside the program that has the style sheet's name.
  std::filesystem::create_directories(std::filesystem::path(installed).parent_path());
  std::filesystem::copy_file(VESK_ANALYSIS_XSL, installed);
  std::filesystem::create_directories(beside);
  EXPECT_EQ(FindStyleSheet(bin), installed);
  const ProgramRun run = RunProgram({lapFile, temp.Path("o2")}, bin);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(temp.Path("o2/h21.htm")));

  // Beside the program wins.
  std::filesystem::remove(beside);
  std::filesystem::copy_file(VESK_ANALYSIS_XSL, beside);
  EXPECT_EQ(FindStyleSheet(bin), beside);
}

TEST(Headless, HelpAndVersion) {
  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(
      help.out.find("Usage: VeskExportHtml [--stylesheet FILE] [--xml] [--lang LANG] [--race "
                    "N] [--max-output SIZE]\n"
                    "       [--courses FILE] [--serve [ADDRESS:]PORT] [--watch [--refresh N]]\n"
                    "       [--embargo [--startlist FILE]] FILE [OUTDIR]\n"),
      std::string::npos);
  const ProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("VeskExportHtml ", 0), 0u);
}

}  // namespace
}  // namespace vesk
