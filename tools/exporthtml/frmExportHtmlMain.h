// The window of the export program: open a lap data file, choose the export folder, export one page
// per class. The file dialog and the other prompts go through interfaces, so tests press every
// button offscreen; the export itself is ExportAllClasses.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <QWidget>
#include <memory>
#include <string>

#include "tools/common/Dialogs.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/ExportPrompts.h"

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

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
  // Keep updating: after an export, follow the file while the race runs and remake the pages whose
  // data changed whenever it is rewritten (as VeskExportHtml --watch does), until unticked or
  // another file is opened. The summary line says when the pages were last updated.
  QCheckBox* chkKeepUpdating;

 public slots:
  void cmdOpen_Click();
  void cmdSelect_Click();
  void cmdExport_Click();
  void cmdOpenFolder_Click();
  void chkKeepUpdating_Toggled(bool On);

 private:
  FileDialog& dlgOpen_;
  ExportPrompts& prompts_;
  std::string styleSheetPath_;
  std::shared_ptr<clsVeskSystem> system_;
  std::string exportedFolder_;  // the folder of the last export, which cmdOpenFolder shows
  std::string fileName_;        // the file opened last

  // Following the file: a change waits for the file to stand still, then the event is read again
  // and exported with the memory of the last export.
  void Follow();
  void StopFollowing();
  void UpdateFromFile();
  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::unique_ptr<QTimer> settle_;
  std::unique_ptr<ExportMemory> memory_;
  ExportOptions liveOptions_;
};

}  // namespace vesk
