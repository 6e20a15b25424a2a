#include "tools/exporthtml/ClassExport.h"

#include <unistd.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Xml.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/FolderRoutines.h"

namespace vesk {
namespace {

std::string SerialisedDocument(xmlDoc* document) {
  xmlChar* text = nullptr;
  int length = 0;
  xmlDocDumpFormatMemoryEnc(document, &text, &length, "UTF-8", 0);
  std::string out;
  if (text != nullptr) {
    out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    xmlFree(text);
  }
  return out;
}

bool StyleSheetReadable(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && !error && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string ExportFilePath(const std::string& Folder, const std::string& FileName,
                           const std::string& Extension) {
  return AddPathSeparator(Folder) + FileName + Extension;
}

std::vector<ExportFailure> ExportAllClasses(clsVeskSystem& System, const std::string& Folder,
                                            const ExportOptions& Options,
                                            ExportObserver* Observer) {
  std::vector<ExportFailure> failures;
  const auto fail = [&](ExportFailure::Kind kind, int32_t index, const std::string& name,
                        std::string reason) {
    failures.push_back(ExportFailure{kind, index, name, std::move(reason)});
    if (Observer != nullptr) Observer->ClassFailed(failures.back());
  };

  const std::shared_ptr<clsVeskAnalyzer> analyzer = System.NewAnalyzer();
  MakeFolderPath(Folder);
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
      fail(ExportFailure::Kind::Analysis, i, name, "class " + name + ": " + e.what());
      continue;
    }
    const std::string fileName = analyzer->DataSetFileName;

    if (Options.WriteXml) {
      const std::string path = ExportFilePath(Folder, fileName, ".xml");
      std::string error;
      if (!WriteFileAtomically(path, SerialisedDocument(document.get()), error)) {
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
    const std::string path = ExportFilePath(Folder, fileName, ".htm");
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
