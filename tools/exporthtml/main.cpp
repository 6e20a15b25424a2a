// VeskExportHtml: with no arguments the window, with arguments the headless export.
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/common/Dialogs.h"
#include "tools/exporthtml/ExportPrompts.h"
#include "tools/exporthtml/Headless.h"
#include "tools/exporthtml/StyleSheetLocation.h"
#include "tools/exporthtml/frmExportHtmlMain.h"

namespace {

// The folder of the running program, where the style sheet is looked for first.
std::string ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = ProgramFolder(argv[0]);
  if (argc > 1) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vesk::RunCommandLine(arguments, folder, std::cout, std::cerr);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VeskExportHtml"));
  vesk::QtFileDialog openDialog(nullptr);
  vesk::QtExportPrompts prompts(nullptr);
  // With no style sheet anywhere the window names the place beside the program when it exports.
  std::string styleSheet = vesk::FindStyleSheet(folder);
  if (styleSheet.empty()) styleSheet = vesk::StyleSheetCandidates(folder).front();
  vesk::frmExportHtmlMain window(openDialog, prompts, styleSheet);
  prompts.SetOwner(&window);
  window.show();
  return app.exec();
}
