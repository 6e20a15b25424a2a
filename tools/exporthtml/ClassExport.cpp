#include "tools/exporthtml/ClassExport.h"

#include <unistd.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "foundation/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "platform/Xslt.h"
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

std::vector<ExportFailure> ExportAllClasses(clsVeskSystem& System, const std::string& Folder,
                                            const ExportOptions& Options,
                                            ExportObserver* Observer) {
  const std::string folder = ExportFolderPath(Folder);
  std::vector<ExportFailure> failures;
  std::unordered_map<std::string, std::string> pageOwners;  // page key -> class name
  const auto fail = [&](ExportFailure::Kind kind, int32_t index, const std::string& name,
                        std::string reason) {
    failures.push_back(ExportFailure{kind, index, name, std::move(reason)});
    if (Observer != nullptr) Observer->ClassFailed(failures.back());
  };

  const std::shared_ptr<clsVeskAnalyzer> analyzer = System.NewAnalyzer();
  MakeFolderPath(folder);
  const int32_t count = System.ClassCount();
  for (int32_t i = 1; i <= count; ++i) {
    const auto cls = System.ClassData(i);
    const std::string name = cls ? cls->ClassName() : std::string();
    if (Observer != nullptr) Observer->ClassStarted(i, count, name);

    XmlDocPtr document;
    try {
      analyzer->Clear();
      analyzer->AddClass(i);
      analyzer->Execute();
      document = BuildAnalysisDocument(System, *analyzer);
    } catch (const std::exception& e) {
      fail(ExportFailure::Kind::Analysis, i, name, std::string("the analysis failed: ") + e.what());
      continue;
    }
    // The page name comes from the file: it never leads out of the folder.
    const std::string fileName = SafePathStep(analyzer->DataSetFileName);
    if (fileName.empty()) {
      fail(ExportFailure::Kind::PageName, i, name, "the class has no page name");
      continue;
    }
    const auto [owner, isNew] = pageOwners.try_emplace(PageKey(fileName), name);
    if (!isNew) {
      fail(ExportFailure::Kind::PageName, i, name,
           "page " + ExportFilePath(folder, fileName, ".htm") + " is the page of class " +
               owner->second + " already");
      continue;
    }

    if (Options.WriteXml) {
      const std::string path = ExportFilePath(folder, fileName, ".xml");
      std::string error;
      if (!WriteFileAtomically(path, XmlDocumentText(document.get()), error)) {
        fail(ExportFailure::Kind::Write, i, name, error);
      }
    }

    if (!StyleSheetReadable(Options.StyleSheetPath)) {
      fail(ExportFailure::Kind::StyleSheet, i, name,
           "style sheet " + Options.StyleSheetPath + ": cannot be read");
      continue;
    }
    const XsltOutcome page = TransformWithStyleSheet(Options.StyleSheetPath, document.get());
    if (!page.ok) {
      fail(ExportFailure::Kind::Transform, i, name, page.error);
      continue;
    }
    const std::string path = ExportFilePath(folder, fileName, ".htm");
    std::string error;
    if (!WriteFileAtomically(path, page.output, error)) {
      fail(ExportFailure::Kind::Write, i, name, error);
    } else if (Observer != nullptr) {
      Observer->PageWritten(path);
    }
  }
  return failures;
}

}  // namespace vesk
