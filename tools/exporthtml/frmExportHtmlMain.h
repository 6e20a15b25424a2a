// The window of the export program: open a lap data file, choose the export folder, export one page
// per class. Dialogs and message boxes go through UserDialogs, so tests press every button
// offscreen; the export itself is ExportAllClasses.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <QWidget>
#include <memory>
#include <string>

#include "tools/common/UserDialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

class frmExportHtmlMain : public QWidget {
  Q_OBJECT

 public:
  // Dialogs must outlive the window. StyleSheetPath is the Analysis.xsl the pages are made with.
  frmExportHtmlMain(UserDialogs& Dialogs, std::string StyleSheetPath, QWidget* parent = nullptr);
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

 public slots:
  void cmdOpen_Click();
  void cmdSelect_Click();
  void cmdExport_Click();

 private:
  UserDialogs& dialogs_;
  FileDialogState dlgOpen_;
  std::string styleSheetPath_;
  std::shared_ptr<clsVeskSystem> system_;
};

}  // namespace vesk
