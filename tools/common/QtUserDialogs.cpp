/*
 * Turns the interface's UTF-8 strings into Qt's own and back, and runs each question to the user
 * as a modal Qt dialog, so a call returns only once the user has answered. File choices pass their
 * filter through QtNameFilter first, and the owner is the parent of every dialog.
 */
#include "tools/common/QtUserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vesk {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// For example "Results|*.xml;*.csv" becomes "Results (*.xml *.csv)"; an empty Filter gives an
// empty list.
QString QtUserDialogs::QtNameFilter(const std::string& Filter) {
  const QStringList parts = FromUtf8(Filter).split(QLatin1Char('|'));
  QStringList filters;
  // Takes whole pairs only: of "A|*.a|B" it reads parts 0 and 1 and leaves "B" to the line after
  // the loop.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i];
    const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses; a description that already ends with
    // them is kept as it stands.
    filters << (description.endsWith(QLatin1Char(')')) && description.contains(pattern)
                    ? description
                    : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
  }
  // A last part without a partner goes to Qt as it stands; the empty one left by a closing "|" or
  // an empty Filter is dropped.
  if (parts.size() % 2 == 1 && !parts.last().isEmpty()) filters << parts.last();
  return filters.join(QStringLiteral(";;"));
}

std::string QtUserDialogs::ChooseFile(int32_t Mode, const std::string& Title,
                                      const std::string& Filter, const std::string& FileName) {
  const QString filter = QtNameFilter(Filter);
  QString chosen;
  if (Mode == 0) {
    chosen = QFileDialog::getOpenFileName(owner_, FromUtf8(Title), FromUtf8(FileName), filter);
  } else {
    // A Mode other than 0 and 2 gets the default options, under which Qt asks before overwriting.
    const QFileDialog::Options options =
        Mode == 2 ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    chosen = QFileDialog::getSaveFileName(owner_, FromUtf8(Title), FromUtf8(FileName), filter,
                                          nullptr, options);
  }
  // A cancelled dialog gives a null QString, which comes out as the empty string.
  return ToUtf8(QDir::toNativeSeparators(chosen));
}

std::string QtUserDialogs::ChooseFolder(const std::string& Title) {
  return ToUtf8(QFileDialog::getExistingDirectory(owner_, FromUtf8(Title), QDir::homePath(),
                                                  QFileDialog::ShowDirsOnly));
}

void QtUserDialogs::ShowMessage(MessageIcon Icon, const std::string& Text,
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

// Qt keeps override cursors on a stack, so each BeginWait needs its own EndWait before the earlier
// cursor returns.
void QtUserDialogs::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtUserDialogs::EndWait() { QApplication::restoreOverrideCursor(); }

}  // namespace vesk
