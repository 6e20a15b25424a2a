#include "import/SiHtmlReader.h"

#include <algorithm>
#include <map>

#include "import/SiHtmlCells.h"
#include "import/SiHtmlPreText.h"
#include "import/SiHtmlScan.h"
#include "import/SiHtmlTables.h"

namespace vesk {
namespace {

// Share of the progress the scan of the page takes; the rest is quick.
constexpr int32_t kScanPercent = 90;

bool ContainsNoCase(std::string_view text, std::string_view lowerWord) {
  std::string lower(text);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lower.find(lowerWord) != std::string::npos;
}

// The page's title without the writer's "- SPORTident results" at its end; else its first
// heading.
std::string EventNameOf(const HtmlPage& page) {
  std::string title = SingleSpaced(page.Title);
  if (const size_t dash = title.rfind(" - ");
      dash != std::string::npos && ContainsNoCase(title.substr(dash), "sportident")) {
    title.erase(dash);
  }
  return title.empty() ? page.FirstHeading : title;
}

// The courses of one name joined into one class, in order of first heading, with a warning where
// a heading's counts disagree with what was found under it.
std::vector<ImportedClass> ClassesOf(std::vector<SiCourse> courses,
                                     std::vector<ImportWarning>& warnings) {
  std::stable_sort(courses.begin(), courses.end(),
                   [](const SiCourse& a, const SiCourse& b) { return a.Line < b.Line; });
  std::vector<SiCourse> joined;
  std::map<std::string, size_t> byName;
  for (SiCourse& course : courses) {
    const auto [it, added] = byName.emplace(course.Class.Name, joined.size());
    if (added) {
      joined.push_back(std::move(course));
      continue;
    }
    SiCourse& into = joined[it->second];
    into.FoundRunners += course.FoundRunners;
    for (ImportedRunner& runner : course.Class.Runners) {
      into.Class.Runners.push_back(std::move(runner));
    }
  }
  std::vector<ImportedClass> classes;
  for (SiCourse& course : joined) {
    const auto warn = [&](std::string text) {
      warnings.push_back({course.Line, course.Class.Name, std::string(), std::move(text)});
    };
    if (course.ListedRunners && *course.ListedRunners != course.FoundRunners) {
      warn("the heading lists " + std::to_string(*course.ListedRunners) +
           " runners; the list holds " + std::to_string(course.FoundRunners));
    }
    if (course.ListedControls && course.FoundControls &&
        *course.ListedControls != *course.FoundControls) {
      warn("the heading lists " + std::to_string(*course.ListedControls) +
           " controls; the row of controls has " + std::to_string(*course.FoundControls));
    }
    // A heading without a row of controls is no course (a note, a page heading).
    if (course.FoundControls) classes.push_back(std::move(course.Class));
  }
  return classes;
}

}  // namespace

bool HasSiHtmlSplits(std::string_view Head) {
  if (!BeginsAsHtml(Head)) return false;
  const HtmlPage page = ScanHtml(Head, nullptr);
  return HasSiPreCourse(page.PreLines) || HasSiTableCourse(page.Rows);
}

ImportedEvent ReadSiHtml(std::string_view Text, const ImportProgress& Progress) {
  int32_t reported = -1;
  const auto report = [&](int32_t percent) {
    if (Progress && percent != reported) {
      Progress(percent);
      reported = percent;
    }
  };
  const HtmlPage page = ScanHtml(Text, [&](size_t done) {
    report(static_cast<int32_t>(done * kScanPercent / std::max<size_t>(Text.size(), 1)));
  });
  ImportedEvent event;
  std::vector<SiCourse> courses;
  ReadSiPreText(page.PreLines, courses, event.Warnings);
  ReadSiTables(page.Rows, courses, event.Warnings);
  event.Classes = ClassesOf(std::move(courses), event.Warnings);
  if (event.Classes.empty()) {
    throw FaultError(1,
                     "no split list: no course with a row of controls (\"1(101) 2(102) ... F\")");
  }
  std::stable_sort(event.Warnings.begin(), event.Warnings.end(),
                   [](const ImportWarning& a, const ImportWarning& b) { return a.Line < b.Line; });
  event.EventName = EventNameOf(page);
  report(100);
  return event;
}

}  // namespace vesk
