#include "tools/exporthtml/ClassExport.h"

#include <unistd.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "foundation/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "platform/Xslt.h"
#include "tools/common/WorkerPool.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/FolderRoutines.h"

namespace vesk {
namespace {

bool StyleSheetReadable(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && !error && access(path.c_str(), R_OK) == 0;
}

// Page names compare as the file systems that ignore case compare them.
std::string PageKey(const std::string& fileName) { return LowerAscii(fileName); }

}  // namespace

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

// One class of an export: what befell it before its page, and its page while a worker makes it.
struct PendingClass {
  int32_t Index = 0;
  std::string Name;
  std::vector<ExportFailure> Failures;
  std::string PagePath;  // empty when no page is made
  std::future<XsltOutcome> Page;
};

// Analyses class Index, writes its document when asked, loads the style sheet and hands the
// transformation to the pool; what fails on the way is recorded in the class.
PendingClass StartClass(clsVeskSystem& System, clsVeskAnalyzer& Analyzer, int32_t Index,
                        const std::string& Folder, const ExportOptions& Options,
                        std::unordered_map<std::string, std::string>& PageOwners,
                        WorkerPool& Pool) {
  PendingClass pending;
  pending.Index = Index;
  const auto cls = System.ClassData(Index);
  pending.Name = cls ? cls->ClassName() : std::string();
  const auto fail = [&](ExportFailure::Kind kind, std::string reason) {
    pending.Failures.push_back(ExportFailure{kind, Index, pending.Name, std::move(reason)});
  };

  XmlDocPtr document;
  try {
    Analyzer.Clear();
    Analyzer.AddClass(Index);
    Analyzer.Execute();
    document = BuildAnalysisDocument(System, Analyzer);
  } catch (const std::exception& e) {
    fail(ExportFailure::Kind::Analysis, std::string("the analysis failed: ") + e.what());
    return pending;
  }
  // The page name comes from the file: it never leads out of the folder.
  const std::string fileName = SafePathStep(Analyzer.DataSetFileName);
  if (fileName.empty()) {
    fail(ExportFailure::Kind::PageName, "the class has no page name");
    return pending;
  }
  const auto [owner, isNew] = PageOwners.try_emplace(PageKey(fileName), pending.Name);
  if (!isNew) {
    fail(ExportFailure::Kind::PageName, "page " + ExportFilePath(Folder, fileName, ".htm") +
                                            " is the page of class " + owner->second + " already");
    return pending;
  }

  if (Options.WriteXml) {
    const std::string path = ExportFilePath(Folder, fileName, ".xml");
    std::string error;
    if (!WriteFileAtomically(path, XmlDocumentText(document.get()), error)) {
      fail(ExportFailure::Kind::Write, error);
    }
  }

  if (!StyleSheetReadable(Options.StyleSheetPath)) {
    fail(ExportFailure::Kind::StyleSheet,
         "style sheet " + Options.StyleSheetPath + ": cannot be read");
    return pending;
  }
  // The style sheet is loaded anew for every class, here on the calling thread, where its messages
  // are collected; the worker only transforms.
  std::string error;
  std::shared_ptr<XsltStyleSheet> style = XsltStyleSheet::Load(Options.StyleSheetPath, error);
  if (!style) {
    fail(ExportFailure::Kind::Transform, error);
    return pending;
  }
  pending.PagePath = ExportFilePath(Folder, fileName, ".htm");
  pending.Page = Pool.Submit([style = std::move(style), document = std::move(document)] {
    return style->Transform(document.get());
  });
  return pending;
}

}  // namespace

std::vector<ExportFailure> ExportAllClasses(clsVeskSystem& System, const std::string& Folder,
                                            const ExportOptions& Options,
                                            ExportObserver* Observer) {
  const std::string folder = ExportFolderPath(Folder);
  std::vector<ExportFailure> failures;
  std::unordered_map<std::string, std::string> pageOwners;  // page key -> class name
  const int32_t count = System.ClassCount();

  // Classes finish in class order, and only then is anything of them reported or their page
  // written: the observer sees exactly what a run on one thread shows.
  const auto finish = [&](PendingClass& pending) {
    const auto fail = [&](ExportFailure failure) {
      failures.push_back(std::move(failure));
      if (Observer != nullptr) Observer->ClassFailed(failures.back());
    };
    if (Observer != nullptr) Observer->ClassStarted(pending.Index, count, pending.Name);
    for (ExportFailure& failure : pending.Failures) fail(std::move(failure));
    if (pending.PagePath.empty()) return;
    const XsltOutcome page = pending.Page.get();
    if (!page.ok) {
      fail(ExportFailure{ExportFailure::Kind::Transform, pending.Index, pending.Name, page.error});
      return;
    }
    std::string error;
    if (!WriteFileAtomically(pending.PagePath, page.output, error)) {
      fail(ExportFailure{ExportFailure::Kind::Write, pending.Index, pending.Name, error});
    } else if (Observer != nullptr) {
      Observer->PageWritten(pending.PagePath);
    }
  };

  const std::shared_ptr<clsVeskAnalyzer> analyzer = System.NewAnalyzer();
  MakeFolderPath(folder);
  WorkerPool pool(Options.Threads);
  // The analysis runs ahead of the transformations by at most one class per worker, which bounds
  // the documents and pages held at once.
  const size_t maxPending = pool.Size() + 1;
  std::deque<PendingClass> pending;
  for (int32_t i = 1; i <= count; ++i) {
    pending.push_back(StartClass(System, *analyzer, i, folder, Options, pageOwners, pool));
    while (pending.size() > maxPending) {
      finish(pending.front());
      pending.pop_front();
    }
  }
  for (PendingClass& last : pending) finish(last);
  return failures;
}

}  // namespace vesk
