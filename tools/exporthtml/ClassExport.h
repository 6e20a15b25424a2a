// The export of an event: one page per class, made by analysing the class, building its analysis
// document and transforming that with the style sheet. The Export button and the headless mode both
// run it; what they show of its progress and failures is theirs.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/exporthtml/Embargo.h"
#include "tools/exporthtml/EventIndex.h"

namespace vesk {

struct ExportOptions {
  std::string StyleSheetPath;  // read anew for every class
  bool WriteXml = false;       // also write each analysis document as <file name>.xml
  std::string Language;        // the pages' language (one of kPageLanguages); empty: the user's
  unsigned Threads = 0;        // threads that transform documents into pages; 0: one per core
  // A class's page is made in pieces of this many runners' rows, each from a document of its own,
  // so that memory stays bounded however large the class (at least 1).
  int32_t RunnersPerPiece = 24;
  // The most bytes the pages of an export may take, as ExportSizeEstimate reckons them; an export
  // beyond it is refused before anything is written. 0: no bound.
  int64_t MaxOutputBytes = kDefaultMaxOutputBytes;
  // The metres of every leg (ControlCount + 1 of them) of each course whose legs a course data
  // file gave, by course index (a class's CourseNum); a page on another course shows no pace.
  std::map<int32_t, std::vector<int32_t>> LegLengths;
  // Beside the classes' pages, a page for every course that several classes run, ranking their
  // runners together. It costs as much again as the pages of those classes.
  bool CoursePages = true;
  // While a race runs (arena mode) the pages refresh themselves and say when their data changed.
  IndexLive Live;
  // Split analysis held back while runners of a class are still to start (Embargo.h).
  ExportEmbargo Embargo;

  static constexpr int64_t kDefaultMaxOutputBytes = int64_t{2} << 30;  // 2 GiB
};

struct ExportFailure {
  enum class Kind {
    StyleSheet,  // the style sheet is missing or cannot be read: no page for the class
    Transform,   // the style sheet failed on the document
    Write,       // the page or the document could not be written
    Analysis,    // the class could not be analysed
    PageName,    // the class has no page name, or an earlier class of this export has its name
    TooLarge,    // the export as a whole would exceed its bound: nothing was written (class 0)
  };
  Kind What;
  int32_t ClassIndex;
  std::string ClassName;
  std::string Reason;  // one line naming the file and the cause
};

class ExportObserver {
 public:
  virtual ~ExportObserver() = default;
  // Class Index of Count comes next; its failures and its page follow.
  virtual void ClassStarted(int32_t /*Index*/, int32_t /*Count*/, const std::string& /*Name*/) {}
  // When a class has failed; the export goes on with the next class.
  virtual void ClassFailed(const ExportFailure& /*Failure*/) {}
  // After a page was written to Path.
  virtual void PageWritten(const std::string& /*Path*/) {}
};

// The metres of the legs of course CourseIndex in Options.LegLengths; empty when it has none. The
// page of a data set on one course hands them to its document: a class's page those of its
// CourseNum, the page of a course those of its own.
const std::vector<int32_t>& LegLengthsOfCourse(const ExportOptions& Options, int32_t CourseIndex);

// The export folder as a path of this system: a "\" separates folders as "/" does, so that a
// folder typed in either form is made and written into alike.
std::string ExportFolderPath(const std::string& Folder);

// AddPathSeparator(Folder) + FileName + Extension.
std::string ExportFilePath(const std::string& Folder, const std::string& FileName,
                           const std::string& Extension);

// About the bytes the pages of System's export take: a page's frame, its rows by runners and legs,
// the class list it carries, and the index. Generous rather than exact: it guards the disk.
int64_t ExportSizeEstimate(const clsVeskSystem& System);

// The TooLarge failure of an export whose estimate exceeds Options.MaxOutputBytes; none otherwise.
std::optional<ExportFailure> OutputBoundFailure(const clsVeskSystem& System,
                                                const ExportOptions& Options);

// Unless the export's estimate exceeds Options.MaxOutputBytes (then it writes nothing and returns
// one TooLarge failure), creates Folder with its missing parents, then exports every class of
// System into it with one
// analyzer. Classes are analysed one after the other on the calling thread while a small pool of
// threads transforms their documents into pages. A style sheet that declares the parameter "part"
// makes a page in pieces, as Analysis.xsl describes: the page of the document without runners, and
// the rows of each RunnersPerPiece runners from a document of their own, joined into the bytes the
// whole document would give; at most one document more than there are threads is in flight. Any
// other style sheet gets the whole document. The observer hears of each class in class order,
// start, failures and page together, once the class is done, so that what it sees, the pages and
// the failures are the same whatever the number of threads. Pages are written whole or not at all;
// an existing page is replaced. Two classes whose page names differ only in case or not at all
// cannot share a page: the first class keeps it and each later one is a PageName failure with
// nothing written, because every page links the classes by their page names. Last comes the
// event's front door, index.htm (EventIndex.h), whose name no class may take, when any class got
// its page; the observer hears of it as of a page, and of its failure as of class 0. Returns every
// failure, in class order.
//
// With Memory, the export remembers a print of each page's data (PagePrints.h) and what the front
// door needs of it, and a later export with the same Memory remakes only the pages whose data
// changed since (or whose file is gone), the relay and course pages of changed classes, and the
// front door when any page or the status changed; the observer hears only of the pages made.
struct ExportMemory {
  struct Page {
    uint64_t Print = 0;
    std::string FileName;                // the page's file name, with extension
    std::vector<IndexedRunner> Runners;  // a class page's rows, for the front door
  };
  uint64_t Settings = 0;
  std::map<std::string, Page> Pages;  // by "class:<name>", "course:<number>", "relay:<name>"
  uint64_t Index = 0;
  int32_t Made = 0;  // the pages the last export made, the front door among them
  // The earliest time of day (seconds) at which a class held back by the embargo is shown; none
  // when no class waits for a time.
  std::optional<int32_t> NextRelease;
};

std::vector<ExportFailure> ExportAllClasses(clsVeskSystem& System, const std::string& Folder,
                                            const ExportOptions& Options,
                                            ExportObserver* Observer = nullptr,
                                            ExportMemory* Memory = nullptr);

}  // namespace vesk
