/*
 * Drives file dialogs and message boxes through Qt. ShowFileDialog turns a mode number into a call
 * of Show on the abstract dialog, and QtFileDialog carries it out, translating the bar-separated
 * filter into Qt's form. The FileName of the dialog object is both the proposal and the answer, so
 * it carries over from one showing to the next.
 */
#include "tools/common/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "foundation/TextHelpers.h"

namespace vesk {

std::string ShowFileDialog(FileDialog& Dialog, int32_t Mode, const std::string& DialogTitle,
                           const std::string& Filter) {
  // An unknown mode is turned away before the title and filter of the dialog are touched.
  if (Mode < 0 || Mode > 2) return std::string();
  Dialog.Title = DialogTitle;
  Dialog.Filter = Filter;
  const bool chosen = Mode == 0 ? Dialog.Show(FileDialog::Kind::Open, false)
                                : Dialog.Show(FileDialog::Kind::Save, Mode == 1);
  // The result of Show decides, since after a cancel FileName may still hold the proposed name.
  return chosen ? Dialog.FileName : std::string();
}

std::string QtNameFilters(const std::string& Filter) {
  std::string filters;
  // Descriptions are the odd fields and patterns the even ones, counted from 1. "Data
  // (*.tvx)|*.tvx|All|*" has three bars and so four fields; i takes 1 and 3, and the result is
  // "Data (*.tvx);;All (*)".
  const int32_t fields = CountText(Filter, "|") + 1;
  for (int32_t i = 1; i <= fields; i += 2) {
    const std::string description = GetField(Filter, i, "|");
    const std::string pattern = GetField(Filter, i + 1, "|");
    if (description.empty() && pattern.empty()) continue;
    if (!filters.empty()) filters += ";;";
    const std::string suffix = "(" + pattern + ")";
    // The length is compared first because the unsigned subtraction would wrap for a description
    // shorter than the suffix.
    const bool named =
        description.size() >= suffix.size() &&
        description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0;
    filters += named || pattern.empty() ? description : description + " " + suffix;
  }
  return filters;
}

bool QtFileDialog::Show(Kind DialogKind, bool ConfirmOverwrite) {
  QFileDialog dialog(parent_, QString::fromStdString(Title));
  // Qt's own dialog behaves the same on every desktop and in offscreen tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  const QString filters = QString::fromStdString(QtNameFilters(Filter));
  if (!filters.isEmpty()) dialog.setNameFilters(filters.split(QStringLiteral(";;")));
  if (DialogKind == Kind::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !ConfirmOverwrite);
    // A name typed without extension gets the first filter's one ("*.tvx" -> "tvx").
    const std::string pattern = GetField(Filter, 2, "|");
    // Only a single plain extension can serve as the suffix: "*.xml;*.csv" and "*.*" set none.
    if (pattern.rfind("*.", 0) == 0 && pattern.find_first_of("*?;", 2) == std::string::npos) {
      dialog.setDefaultSuffix(QString::fromStdString(pattern.substr(2)));
    }
  }
  if (!FileName.empty()) dialog.selectFile(QString::fromStdString(FileName));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return false;
  // Reached only with an accepted, non-empty path, so a cancel leaves the proposed name in place.
  FileName = files.front().toStdString();
  return true;
}

void QtPrompts::ShowMessage(const std::string& Text, const std::string& Detail) {
  QMessageBox box(parent_);
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setText(QString::fromStdString(Text));
  if (!Detail.empty()) box.setInformativeText(QString::fromStdString(Detail));
  box.setStandardButtons(QMessageBox::Ok);
  // Blocks until the user closes the box.
  box.exec();
}

void QtPrompts::Beep() { QApplication::beep(); }

}  // namespace vesk
