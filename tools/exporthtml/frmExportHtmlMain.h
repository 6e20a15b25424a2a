// The window of the export program: open a lap data file, choose the export folder, export one page
// per class. The file dialog and the other prompts go through interfaces, so tests press every
// button offscreen; the export itself is ExportAllClasses.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <QWidget>
#include <memory>
#include <string>

#include "tools/common/Dialogs.h"
#include "tools/exporthtml/ExportPrompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

class frmExportHtmlMain : public QWidget {
  Q_OBJECT

 public:
  // The open dialog and the prompts must outlive the window. StyleSheetPath is the Analysis.xsl
  // the pages are made with.
  frmExportHtmlMain(FileDialog& OpenDialog, ExportPrompts& Prompts, std::string StyleSheetPath,
                    QWidget* parent = nullptr);
  ~frmExportHtmlMain() override;

  // The event of the last file opened successfully; none before.
  const std::shared_ptr<clsVeskSystem>& System() const { return system_; }

  QPushButton* cmdOpen;
  QLabel* lblEventInfo;
  QWidget* picMain;
  QLabel* lblTargetFolderStatic;
  QLineEdit* txtExportFolder;
  QPushButton* cmdSelect;
  QPushButton* cmdExport;
  // Beyond the fixed controls: the progress of an export (in picMain), and after it how many pages
  // were written where, with a button that shows the folder.
  QLabel* lblProgress;
  QLabel* lblExportSummary;
  QPushButton* cmdOpenFolder;

 public slots:
  void cmdOpen_Click();
  void cmdSelect_Click();
  void cmdExport_Click();
  void cmdOpenFolder_Click();

 private:
  FileDialog& dlgOpen_;
  ExportPrompts& prompts_;
  std::string styleSheetPath_;
  std::shared_ptr<clsVeskSystem> system_;
  std::string exportedFolder_;  // the folder of the last export, which cmdOpenFolder shows
};

}  // namespace vesk
