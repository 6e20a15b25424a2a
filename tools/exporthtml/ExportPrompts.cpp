/*
 * Carries out the export window's prompts with Qt's own dialogs, cursor and desktop services. Text
 * arrives as UTF-8 in std::string, and FromUtf8 turns it into a QString for each call. The message
 * boxes and the folder browser are modal to owner_ and return only when the user has closed them.
 */
#include "tools/exporthtml/ExportPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vesk {
namespace {

// Passing the size keeps text whole even with a zero byte in it.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string QtExportPrompts::ChooseFolder(const std::string& Title) {
  // Cancelling gives a null QString, which ends up as the empty string that ChooseFolder promises.
  return QFileDialog::getExistingDirectory(owner_, FromUtf8(Title), QDir::homePath(),
                                           QFileDialog::ShowDirsOnly)
      .toUtf8()
      .toStdString();
}

void QtExportPrompts::ShowMessage(MessageIcon Icon, const std::string& Text,
                                  const std::string& Title) {
  switch (Icon) {
    case MessageIcon::Information:
      QMessageBox::information(owner_, FromUtf8(Title), FromUtf8(Text));
      break;
    case MessageIcon::Warning:
      QMessageBox::warning(owner_, FromUtf8(Title), FromUtf8(Text));
      break;
    case MessageIcon::Error:
      QMessageBox::critical(owner_, FromUtf8(Title), FromUtf8(Text));
      break;
  }
}

void QtExportPrompts::ShowDetails(MessageIcon Icon, const std::string& Text,
                                  const std::string& Details, const std::string& Title) {
  // Built by hand because QMessageBox's static functions take no detailed text.
  QMessageBox box(Icon == MessageIcon::Error     ? QMessageBox::Critical
                  : Icon == MessageIcon::Warning ? QMessageBox::Warning
                                                 : QMessageBox::Information,
                  FromUtf8(Title), FromUtf8(Text), QMessageBox::Ok, owner_);
  box.setDetailedText(FromUtf8(Details));
  box.exec();
}

// Qt keeps override cursors on a stack, so each BeginWait needs its own EndWait, on failure too,
// or the wait cursor stays.
void QtExportPrompts::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtExportPrompts::EndWait() { QApplication::restoreOverrideCursor(); }

void QtExportPrompts::OpenFolder(const std::string& Folder) {
  // fromLocalFile makes a file URL of the path, so that a "#" or "?" in a folder's name is not
  // read as part of the URL's syntax.
  QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(Folder)));
}

}  // namespace vesk
