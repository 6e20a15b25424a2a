#include "tools/exporthtml/ClassExport.h"

#include <unistd.h>
#include <vesk/KeyedList.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <semaphore>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "foundation/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "platform/Xslt.h"
#include "text/TextHash.h"
#include "tools/common/WorkerPool.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/EventIndex.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/PagePrints.h"
#include "tools/exporthtml/PageTexts.h"
#include "tools/exporthtml/RelayPage.h"

namespace vesk {
namespace {

// Pages and documents are named by the program, never by the user: a link already standing under
// such a name is replaced, and what it points to, which may lie outside the folder, is not written.
const AtomicWriteOptions kOwnFileInFolder{std::nullopt, false};

bool StyleSheetReadable(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && !error && access(path.c_str(), R_OK) == 0;
}

// Page names compare as the file systems that ignore case compare them.
// Pages whose names differ only in case, of any script, are one file on a file system that ignores
// case.
std::string PageKey(const std::string& fileName) { return FoldKeyCase(fileName); }

}  // namespace

const std::vector<int32_t>& LegLengthsOfCourse(const ExportOptions& Options, int32_t CourseIndex) {
  static const std::vector<int32_t> kNone;
  const auto found = Options.LegLengths.find(CourseIndex);
  return found == Options.LegLengths.end() ? kNone : found->second;
}

std::string ExportFolderPath(const std::string& Folder) {
  std::string path = Folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string ExportFilePath(const std::string& Folder, const std::string& FileName,
                           const std::string& Extension) {
  return AddPathSeparator(Folder) + FileName + Extension;
}

namespace {

// The transformations in flight hold documents and result trees; each takes a slot until its trees
// are freed, which bounds the memory of an export whatever the size of its classes.
using Slots = std::counting_semaphore<1024>;

// One class of an export: what befell it before its page, and the pieces of its page while the
// workers make them: the page without runners, and the rows of each range of runners.
struct PendingClass {
  int32_t Index = 0;
  int32_t CourseNum = 0;  // the course of a course's page; 0 for a class's
  std::string MemoryKey;  // where the export's memory keeps the page, and the print of its data
  uint64_t Print = 0;
  std::string Name;
  std::string FileName;  // the page's name without folder and extension
  std::vector<ExportFailure> Failures;
  std::string PagePath;                // empty when no page is made
  std::vector<IndexedRunner> Runners;  // in the order of the page's rows, for the front door
  std::future<XsltOutcome> Frame;      // the page without runners, or the whole page when Whole
  std::vector<std::future<XsltPiecesOutcome>> Rows;
  bool Whole = false;
};

// Runs a transformation of document on the pool once a slot is free; the document and the result
// tree are freed before the slot is given back.
template <class Transformation>
auto SubmitInSlot(WorkerPool& Pool, Slots& slots, XmlDocPtr document,
                  Transformation transformation) {
  slots.acquire();
  return Pool.Submit([&slots, document = std::move(document),
                      transformation = std::move(transformation)]() mutable {
    struct Release {
      Slots& slots;
      XmlDocPtr& document;
      ~Release() {
        document.reset();
        slots.release();
      }
    } release{slots, document};
    return transformation(document.get());
  });
}

std::string PageLanguageOf(const ExportOptions& Options) {
  return Options.Language.empty() ? UserPageLanguage() : Options.Language;
}

// What one page of an export analyses: a class by its position, or every class of a course that
// several classes run, ranked together under a name and a page name of its own.
struct PageDataSet {
  int32_t Index = 0;              // the page's place in the export: classes first, then courses
  int32_t ClassIndex = 0;         // the class, or 0 for a course
  int32_t CourseNum = 0;          // the course, when ClassIndex is 0
  bool RelayLeg = false;          // a leg of a relay, whose runners' results its relay's page shows
  std::optional<SplitHold> Hold;  // the split analysis held back (Embargo.h)
  std::string Name;               // a course's page title
  std::string FileName;           // a course's page name
};

// The courses that two classes or more run, each as the data set of its own page, numbered after
// the classes. Their page names ("course-3") are the program's, the same in every language.
std::vector<PageDataSet> SharedCourseDataSets(const clsVeskSystem& System,
                                              const std::string& Language) {
  std::map<int32_t, std::vector<std::string>> courses;  // course number -> its classes' names
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (cls && cls->CourseNum > 0) courses[cls->CourseNum].push_back(cls->ClassName());
  }
  const PageTexts texts(Language);
  std::vector<PageDataSet> sets;
  int32_t index = System.ClassCount();
  for (const auto& [course, classes] : courses) {
    if (classes.size() < 2) continue;
    PageDataSet set;
    set.Index = ++index;
    set.CourseNum = course;
    set.Name = texts["index-course"] + " " + std::to_string(course) + " (";
    for (size_t k = 0; k < classes.size(); ++k) set.Name += (k > 0 ? ", " : "") + classes[k];
    set.Name += ")";
    set.FileName = CoursePageName(course);
    sets.push_back(std::move(set));
  }
  return sets;
}

// Analyses the data set, writes its document when asked, loads the style sheet and hands the
// pieces of its page to the pool; what fails on the way is recorded in the class.
PendingClass StartClass(clsVeskSystem& System, clsVeskAnalyzer& Analyzer, const PageDataSet& Set,
                        const std::string& Folder, const ExportOptions& Options,
                        std::unordered_map<std::string, std::string>& PageOwners, WorkerPool& Pool,
                        Slots& slots) {
  PendingClass pending;
  const int32_t Index = Set.Index;
  pending.Index = Index;
  pending.CourseNum = Set.CourseNum;
  const auto cls = Set.ClassIndex > 0 ? System.ClassData(Set.ClassIndex) : nullptr;
  pending.Name = cls ? cls->ClassName() : Set.Name;
  const auto fail = [&](ExportFailure::Kind kind, std::string reason) {
    pending.Failures.push_back(ExportFailure{kind, Index, pending.Name, std::move(reason)});
  };

  std::unique_ptr<AnalysisDocumentParts> parts;
  try {
    Analyzer.Clear();
    if (Set.ClassIndex > 0) {
      Analyzer.AddClass(Set.ClassIndex);
    } else {
      Analyzer.AddCourse(Set.CourseNum);
      Analyzer.SetDataSetName(Set.Name);
      Analyzer.DataSetFileName = Set.FileName;
    }
    Analyzer.Execute();
    parts = std::make_unique<AnalysisDocumentParts>(
        System, Analyzer, PageLanguageOf(Options),
        LegLengthsOfCourse(Options, cls ? cls->CourseNum : Set.CourseNum));
    if (Set.Hold) {
      parts->HoldSplits(Set.Hold->Until
                            ? std::optional<std::string>(HoldClockText(*Set.Hold->Until))
                            : std::nullopt);
    }
  } catch (const std::exception& e) {
    fail(ExportFailure::Kind::Analysis, std::string("the analysis failed: ") + e.what());
    return pending;
  }
  // The page name comes from the file: it never leads out of the folder.
  const std::string fileName = PageFileName(Analyzer.DataSetFileName);
  if (fileName.empty()) {
    fail(ExportFailure::Kind::PageName, "the class has no page name");
    return pending;
  }
  const auto [owner, isNew] = PageOwners.try_emplace(PageKey(fileName), pending.Name);
  if (!isNew) {
    fail(ExportFailure::Kind::PageName,
         "page " + ExportFilePath(Folder, fileName, ".htm") +
             (owner->second.empty() ? std::string(" is the event's index")
                                    : " is the page of class " + owner->second + " already"));
    return pending;
  }

  const int32_t runners = Analyzer.Count();
  // The front door lists every runner once, on their class's page.
  for (int32_t i = 1; i <= runners && Set.ClassIndex > 0; ++i) {
    const auto record = Analyzer.Item(i);
    if (!record) continue;
    const auto& other = record->OtherData();
    pending.Runners.push_back(IndexedRunner{record->RunnerName(), record->ClubName(),
                                            other ? other->StartNumber : 0,
                                            Set.RelayLeg ? record->Rank() : std::string(),
                                            Set.RelayLeg ? record->Result() : std::string()});
  }
  if (Options.WriteXml) {
    const std::string path = ExportFilePath(Folder, fileName, ".xml");
    Fault error;
    if (!WriteFileAtomically(path, XmlDocumentText(parts->Build(1, runners).get()), error,
                             kOwnFileInFolder)) {
      fail(ExportFailure::Kind::Write, FormatFault(error));
    }
  }

  if (!StyleSheetReadable(Options.StyleSheetPath)) {
    fail(ExportFailure::Kind::StyleSheet,
         FormatFault(Fault::OfAction("style sheet", Options.StyleSheetPath, "cannot be read")));
    return pending;
  }
  // The style sheet is loaded anew for every class, here on the calling thread, where its messages
  // are collected; the workers only transform.
  Fault error;
  std::shared_ptr<const XsltStyleSheet> style = XsltStyleSheet::Load(Options.StyleSheetPath, error);
  if (!style) {
    fail(ExportFailure::Kind::Transform, FormatFault(error));
    return pending;
  }
  pending.PagePath = ExportFilePath(Folder, fileName, ".htm");
  pending.FileName = fileName + ".htm";
  // A style sheet of another make, which knows nothing of pieces, makes the page of the whole
  // document.
  // A page held back has no split rows to make in pieces: its document is small.
  if (!style->DeclaresParameter("part") || Set.Hold) {
    pending.Frame =
        SubmitInSlot(Pool, slots, parts->Build(1, runners),
                     [style](const xmlDoc* document) { return style->Transform(document); });
    pending.Whole = true;
    return pending;
  }
  const int32_t perPiece = std::max(Options.RunnersPerPiece, 1);
  for (int32_t first = 1; first <= runners; first += perPiece) {
    XsltParameters parameters{{"part", "rows"}, {"first", std::to_string(first)}};
    if (const auto& winner = parts->WinnerResult())
      parameters.emplace_back("winner-result", *winner);
    XmlDocPtr piece = parts->Build(first, std::min(first + perPiece - 1, runners), true);
    pending.Rows.push_back(
        SubmitInSlot(Pool, slots, std::move(piece),
                     [style, parameters = std::move(parameters)](const xmlDoc* document) {
                       return style->TransformToPieces(document, parameters);
                     }));
  }
  XsltParameters frame;
  if (Options.Live.RefreshSeconds > 0) {
    frame = {{"refresh", std::to_string(Options.Live.RefreshSeconds)},
             {"updated", Options.Live.UpdatedAt}};
  }
  pending.Frame = SubmitInSlot(Pool, slots, parts->Build(1, 0),
                               [style, frame = std::move(frame)](const xmlDoc* document) {
                                 return style->Transform(document, frame);
                               });
  return pending;
}

// A page from its pieces: the page made without runners, whose two row lists are empty, and the
// rows of each piece, a group (tbody) of results rows and one of split rows, which take the places
// of the empty results tbody and the empty runners' tbody. The page is written part by part and
// never held whole.
struct PageInPieces {
  bool ok = false;
  Fault error;
  std::string frame;
  // Where the empty row lists stand in frame, from their start tags to after their end tags.
  size_t resultsAt = 0, resultsEnd = 0, splitsAt = 0, splitsEnd = 0;
  std::vector<std::string> resultRows, splitRows;

  std::vector<std::string_view> Parts() const {
    std::vector<std::string_view> parts;
    const std::string_view whole(frame);
    const bool rows = !resultRows.empty();
    parts.push_back(whole.substr(0, resultsAt));
    parts.insert(parts.end(), resultRows.begin(), resultRows.end());
    const size_t between = rows ? resultsEnd : resultsAt;
    parts.push_back(whole.substr(between, splitsAt - between));
    parts.insert(parts.end(), splitRows.begin(), splitRows.end());
    parts.push_back(whole.substr(rows ? splitsEnd : splitsAt));
    return parts;
  }
};

// Where the rows go in the page made without runners: in place of its empty results tbody and its
// empty runners' tbody, each of which must stand exactly once.
bool FindRowPlaces(PageInPieces& page) {
  static constexpr std::string_view kResults = "<tbody></tbody>";
  static constexpr std::string_view kSplits = "<tbody class=\"runners\"></tbody>";
  const size_t results = page.frame.find(kResults);
  const size_t splits = page.frame.find(kSplits);
  if (results == std::string::npos || splits == std::string::npos || splits < results ||
      page.frame.find(kResults, results + 1) != std::string::npos ||
      page.frame.find(kSplits, splits + 1) != std::string::npos) {
    return false;
  }
  page.resultsAt = results;
  page.resultsEnd = results + kResults.size();
  page.splitsAt = splits;
  page.splitsEnd = splits + kSplits.size();
  return true;
}

// The page of a class from its pieces once they are all made; the first failure's reason
// otherwise.
PageInPieces CollectPage(PendingClass& pending) {
  PageInPieces page;
  XsltOutcome frame = pending.Frame.get();
  page.ok = frame.ok;
  page.error = std::move(frame.error);
  page.frame = std::move(frame.output);
  for (auto& future : pending.Rows) {
    XsltPiecesOutcome rows = future.get();
    if (!page.ok) continue;  // every piece is waited for; the first failure is the reason
    if (!rows.ok || rows.pieces.size() != 2) {
      page.ok = false;
      page.error = rows.ok ? Fault::Of("the style sheet made no rows") : rows.error;
      continue;
    }
    page.resultRows.push_back(std::move(rows.pieces[0]));
    page.splitRows.push_back(std::move(rows.pieces[1]));
  }
  if (pending.Whole) {
    page.resultsAt = page.resultsEnd = page.splitsAt = page.splitsEnd = page.frame.size();
  } else if (page.ok && !FindRowPlaces(page)) {
    page.ok = false;
    page.error = Fault::Of("the style sheet's page has no place for the rows");
  }
  return page;
}

// The page of every relay's teams whose legs all got their pages, named by the relay; a relay whose
// page name a class has taken fails as that class would.
template <class Fail, class Kept>
void WriteRelayPages(const clsVeskSystem& System, const std::string& Folder,
                     const ExportOptions& Options, const std::map<int32_t, IndexedPage>& Pages,
                     std::unordered_map<std::string, std::string>& PageOwners, ExtraPages& Extra,
                     ExportObserver* Observer, const Fail& fail,
                     const std::vector<uint64_t>& ClassPrints, ExportMemory* Memory,
                     const Kept& kept) {
  for (const auto& [relay, legClasses] : GroupClasses(System).relays) {
    RelayPageData data;
    data.RelayName = relay;
    for (const int32_t index : legClasses) {
      const auto page = Pages.find(index);
      if (page == Pages.end()) break;
      data.Legs.push_back(RelayLegPage{page->second.FileName, page->second.Runners});
      const auto cls = System.ClassData(index);
      if (cls && !cls->ComparisonNote.empty()) {
        data.ComparisonNotes.push_back(cls->ClassName() + ": " + cls->ComparisonNote);
      }
    }
    if (data.Legs.size() != legClasses.size()) continue;
    const std::string fileName = RelayPageName(relay);
    const std::string key = "relay:" + relay;
    uint64_t print = 0;
    for (const int32_t index : legClasses) {
      print = CombinedPrint(print, ClassPrints[static_cast<size_t>(index)]);
    }
    if (const ExportMemory::Page* page = kept(key, print)) {
      PageOwners.try_emplace(PageKey(fileName), relay);
      Extra.Relays.emplace(relay, page->FileName);
      continue;
    }
    const std::string path = ExportFilePath(Folder, fileName, ".htm");
    const auto [owner, isNew] = PageOwners.try_emplace(PageKey(fileName), relay);
    if (fileName.empty() || !isNew) {
      fail(ExportFailure{ExportFailure::Kind::PageName, 0, relay,
                         "page " + path + " of the relay's teams is taken already"});
      continue;
    }
    Fault error;
    if (!WriteFileAtomically(path,
                             RelayPageText(System, data, PageLanguageOf(Options), Options.Live),
                             error, kOwnFileInFolder)) {
      fail(ExportFailure{ExportFailure::Kind::Write, 0, relay, FormatFault(error)});
      continue;
    }
    Extra.Relays.emplace(relay, fileName + ".htm");
    if (Memory != nullptr) {
      Memory->Pages[key] = ExportMemory::Page{print, fileName + ".htm", {}};
      ++Memory->Made;
    }
    if (Observer != nullptr) Observer->PageWritten(path);
  }
}

}  // namespace

int64_t ExportSizeEstimate(const clsVeskSystem& System) {
  // Measured on real pages and rounded up: a page without runners weighs about 46 KB, a runner's
  // rows about 900 bytes and 60 a leg, the leg winners 160 bytes a leg, a class in a page's list
  // about 120 bytes, in the index 250, a runner in the index's list about 150.
  constexpr int64_t kPageBytes = 52 * 1024, kRunnerBytes = 1024, kLegBytes = 80,
                    kLeaderLegBytes = 192, kListedClassBytes = 128, kIndexClassBytes = 256,
                    kIndexRunnerBytes = 192;
  const int64_t classes = System.ClassCount();
  const int64_t listed = classes <= kMaxListedClasses ? classes : 1;
  int64_t bytes = kIndexClassBytes * classes;
  std::map<int32_t, int32_t> classesOfCourse;
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (cls && cls->CourseNum > 0) ++classesOfCourse[cls->CourseNum];
  }
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (!cls) continue;
    const int64_t runners = cls->LapCount(), legs = int64_t{cls->ControlCount} + 1;
    // A class whose course others run too has its rows on the course's page as well.
    const int64_t pagesOfRows = cls->CourseNum > 0 && classesOfCourse[cls->CourseNum] > 1 ? 2 : 1;
    bytes += kPageBytes + kListedClassBytes * listed + kLeaderLegBytes * legs +
             kIndexRunnerBytes * runners +
             (kRunnerBytes + kLegBytes * legs) * runners * pagesOfRows;
  }
  for (const auto& [course, count] : classesOfCourse) {
    if (count > 1) bytes += kPageBytes + kListedClassBytes * listed;
  }
  return bytes;
}

std::optional<ExportFailure> OutputBoundFailure(const clsVeskSystem& System,
                                                const ExportOptions& Options) {
  const int64_t estimate = ExportSizeEstimate(System);
  if (Options.MaxOutputBytes <= 0 || estimate <= Options.MaxOutputBytes) return std::nullopt;
  constexpr int64_t kMiB = 1024 * 1024;
  return ExportFailure{
      ExportFailure::Kind::TooLarge, 0, "",
      "the pages would take about " + std::to_string((estimate + kMiB - 1) / kMiB) +
          " MiB, more than the bound of " + std::to_string(Options.MaxOutputBytes / kMiB) +
          " MiB (--max-output); nothing was written"};
}

std::vector<ExportFailure> ExportAllClasses(clsVeskSystem& System, const std::string& Folder,
                                            const ExportOptions& Options, ExportObserver* Observer,
                                            ExportMemory* Memory) {
  const std::string folder = ExportFolderPath(Folder);
  std::vector<ExportFailure> failures;
  if (auto tooLarge = OutputBoundFailure(System, Options)) {
    failures.push_back(std::move(*tooLarge));
    if (Observer != nullptr) Observer->ClassFailed(failures.back());
    return failures;
  }
  // page key -> class name; the front door's name is taken first, by no class
  std::unordered_map<std::string, std::string> pageOwners = {
      {PageKey(std::string(kIndexPageName, std::strlen(kIndexPageName) - 4)), ""}};
  std::map<int32_t, IndexedPage> pages;        // class position -> its page
  std::map<int32_t, std::string> coursePages;  // course number -> its page's file name
  std::vector<PageDataSet> sets;
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    sets.push_back(PageDataSet{i, i, 0, false, {}, {}, {}});
  }
  // The front door keeps a runner's name and club; a relay's page needs the legs' results too.
  for (const auto& [relay, legs] : GroupClasses(System).relays) {
    for (const int32_t leg : legs) sets[static_cast<size_t>(leg - 1)].RelayLeg = true;
  }
  if (Options.CoursePages) {
    for (PageDataSet& course : SharedCourseDataSets(System, PageLanguageOf(Options))) {
      sets.push_back(std::move(course));
    }
  }
  // The embargo: a class held back while runners are still to start; a course's page with it.
  std::map<int32_t, std::optional<SplitHold>> courseHolds;
  for (PageDataSet& set : sets) {
    const auto cls = set.ClassIndex > 0 ? System.ClassData(set.ClassIndex) : nullptr;
    if (!cls) continue;
    set.Hold = HoldOf(*cls, Options.Embargo);
    auto& course = courseHolds[cls->CourseNum];
    if (set.Hold &&
        (!course || (course->Until && (!set.Hold->Until || *set.Hold->Until > *course->Until)))) {
      course = set.Hold;
    }
  }
  for (PageDataSet& set : sets) {
    if (set.ClassIndex == 0) set.Hold = courseHolds[set.CourseNum];
  }
  const auto count = static_cast<int32_t>(sets.size());

  // The prints of the classes' data, and what the memory of the last export says of them.
  // Only an export that remembers needs them: a plain export makes every page anyway.
  std::vector<uint64_t> classPrints(static_cast<size_t>(System.ClassCount()) + 1, 0);
  for (int32_t i = 1; i <= System.ClassCount() && Memory != nullptr; ++i) {
    if (const auto cls = System.ClassData(i))
      classPrints[static_cast<size_t>(i)] = ClassPrint(*cls);
  }
  if (Memory != nullptr) {
    const uint64_t settings = SettingsPrint(System, Options);
    if (settings != Memory->Settings) *Memory = ExportMemory{settings, {}, 0, 0, {}};
    Memory->Made = 0;
    Memory->NextRelease.reset();
  }
  const auto keyOf = [&](const PageDataSet& set) {
    if (set.ClassIndex == 0) return "course:" + std::to_string(set.CourseNum);
    const auto cls = System.ClassData(set.ClassIndex);
    return "class:" + (cls ? cls->ClassName() : std::string());
  };
  const auto printOf = [&](const PageDataSet& set) {
    const uint64_t hold = !set.Hold ? 0 : set.Hold->Until ? uint64_t(*set.Hold->Until) + 2 : 1;
    if (set.ClassIndex > 0) {
      return CombinedPrint(classPrints[static_cast<size_t>(set.ClassIndex)], hold);
    }
    uint64_t print = hold;
    for (int32_t i = 1; i <= System.ClassCount(); ++i) {
      const auto cls = System.ClassData(i);
      if (cls && cls->CourseNum == set.CourseNum) {
        print = CombinedPrint(print, classPrints[static_cast<size_t>(i)]);
      }
    }
    return print;
  };
  // A page the memory holds with the same print, whose file still stands, is kept as it is.
  const auto kept = [&](const std::string& key, uint64_t print) -> const ExportMemory::Page* {
    if (Memory == nullptr) return nullptr;
    const auto found = Memory->Pages.find(key);
    if (found == Memory->Pages.end() || found->second.Print != print) return nullptr;
    std::error_code error;
    return std::filesystem::is_regular_file(ExportFilePath(folder, found->second.FileName, ""),
                                            error)
               ? &found->second
               : nullptr;
  };

  const auto fail = [&](ExportFailure failure) {
    failures.push_back(std::move(failure));
    if (Observer != nullptr) Observer->ClassFailed(failures.back());
  };
  // Classes finish in class order, and only then is anything of them reported or their page
  // written: the observer sees exactly what a run on one thread shows.
  const auto finish = [&](PendingClass& pending) {
    if (Observer != nullptr) Observer->ClassStarted(pending.Index, count, pending.Name);
    // A page that fails is made again next time, whatever its data.
    if (Memory != nullptr) Memory->Pages.erase(pending.MemoryKey);
    for (ExportFailure& failure : pending.Failures) fail(std::move(failure));
    if (pending.PagePath.empty()) return;
    const PageInPieces page = CollectPage(pending);
    if (!page.ok) {
      fail(ExportFailure{ExportFailure::Kind::Transform, pending.Index, pending.Name,
                         FormatFault(page.error)});
      return;
    }
    Fault error;
    if (!WriteFileAtomically(pending.PagePath, page.Parts(), error, kOwnFileInFolder)) {
      fail(ExportFailure{ExportFailure::Kind::Write, pending.Index, pending.Name,
                         FormatFault(error)});
    } else {
      if (Memory != nullptr) {
        Memory->Pages[pending.MemoryKey] =
            ExportMemory::Page{pending.Print, pending.FileName, pending.Runners};
        ++Memory->Made;
      }
      if (pending.CourseNum > 0) {
        coursePages.emplace(pending.CourseNum, pending.FileName);
      } else {
        pages.emplace(pending.Index, IndexedPage{pending.FileName, std::move(pending.Runners)});
      }
      if (Observer != nullptr) Observer->PageWritten(pending.PagePath);
    }
  };

  const std::shared_ptr<clsVeskAnalyzer> analyzer = System.NewAnalyzer();
  MakeFolderPath(folder);
  std::optional<Slots> slots;  // declared first: it outlives the pool, whose tasks give slots back
  WorkerPool pool(Options.Threads);
  slots.emplace(pool.Size() + 1);
  // While one class's pieces are made, the next class is analysed and its pieces handed out; the
  // slots keep the documents in flight to one more than the workers.
  std::deque<PendingClass> pending;
  for (const PageDataSet& set : sets) {
    const std::string key = keyOf(set);
    const uint64_t print = printOf(set);
    if (const ExportMemory::Page* page = kept(key, print)) {
      const std::string stem = page->FileName.substr(0, page->FileName.size() - 4);
      const auto cls = set.ClassIndex > 0 ? System.ClassData(set.ClassIndex) : nullptr;
      pageOwners.try_emplace(PageKey(stem), cls ? cls->ClassName() : set.Name);
      if (set.ClassIndex > 0) {
        pages.emplace(set.ClassIndex, IndexedPage{page->FileName, page->Runners});
      } else {
        coursePages.emplace(set.CourseNum, page->FileName);
      }
      continue;
    }
    pending.push_back(
        StartClass(System, *analyzer, set, folder, Options, pageOwners, pool, *slots));
    pending.back().MemoryKey = key;
    pending.back().Print = print;
    while (pending.size() > 1) {
      finish(pending.front());
      pending.pop_front();
    }
  }
  for (PendingClass& last : pending) finish(last);
  ExtraPages extra;
  extra.Courses = std::move(coursePages);
  for (const PageDataSet& set : sets) {
    if (!set.Hold || set.ClassIndex == 0) continue;
    extra.Held[set.ClassIndex] = set.Hold->Until ? HoldClockText(*set.Hold->Until) : std::string();
    if (Memory != nullptr && set.Hold->Until &&
        (!Memory->NextRelease || *set.Hold->Until < *Memory->NextRelease)) {
      Memory->NextRelease = set.Hold->Until;
    }
  }
  WriteRelayPages(System, folder, Options, pages, pageOwners, extra, Observer, fail, classPrints,
                  Memory, kept);
  // The front door last, when it is known which classes have a page; with no page there is
  // nothing for it to lead to.
  if (pages.empty()) return failures;
  const std::string indexPath = AddPathSeparator(folder) + kIndexPageName;
  // The front door changes with any page and with the status line.
  uint64_t indexPrint =
      CombinedPrint(0, TextHash(Options.Live.UpdatedAt + '\n' + Options.Live.FailedAt + '\n' +
                                Options.Live.FailedReason));
  for (const auto& [index, until] : extra.Held) {
    indexPrint = CombinedPrint(indexPrint, TextHash(std::to_string(index) + ' ' + until));
  }
  if (Memory != nullptr) {
    for (const auto& [key, page] : Memory->Pages) {
      indexPrint = CombinedPrint(CombinedPrint(indexPrint, TextHash(key)), page.Print);
    }
    std::error_code missing;
    if (indexPrint == Memory->Index && failures.empty() &&
        std::filesystem::is_regular_file(indexPath, missing)) {
      return failures;
    }
  }
  Fault error;
  if (!WriteFileAtomically(
          indexPath, EventIndexText(System, pages, extra, PageLanguageOf(Options), Options.Live),
          error, kOwnFileInFolder)) {
    failures.push_back(ExportFailure{ExportFailure::Kind::Write, 0, "", FormatFault(error)});
    if (Observer != nullptr) Observer->ClassFailed(failures.back());
    if (Memory != nullptr) Memory->Index = 0;
  } else {
    if (Memory != nullptr) {
      Memory->Index = indexPrint;
      ++Memory->Made;
    }
    if (Observer != nullptr) Observer->PageWritten(indexPath);
  }
  return failures;
}

}  // namespace vesk
