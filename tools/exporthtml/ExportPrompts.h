// What the export window asks of its user besides the file dialog (which is the programs' shared
// FileDialog): the folder browser, message boxes with an icon and a title, the wait cursor, and the
// file manager that shows a folder.
// Tests replace it with one that answers from a script and press every button offscreen.
#pragma once

#include <string>

class QWidget;

namespace vesk {

enum class MessageIcon { Information, Warning, Error };

class ExportPrompts {
 public:
  virtual ~ExportPrompts() = default;

  // A folder of the file system; the empty string when the user cancels.
  virtual std::string ChooseFolder(const std::string& Title) = 0;
  virtual void ShowMessage(MessageIcon Icon, const std::string& Text, const std::string& Title) = 0;
  // A message with a long list behind it (one item a line) that the user can open and read.
  virtual void ShowDetails(MessageIcon Icon, const std::string& Text, const std::string& Details,
                           const std::string& Title) {
    ShowMessage(Icon, Text + "\n\n" + Details, Title);
  }
  // The wait cursor while a long step runs; calls nest.
  virtual void BeginWait() {}
  virtual void EndWait() {}
  // Shows Folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& Folder) = 0;
};

// The prompts with Qt Widgets: QFileDialog's folder browser, QMessageBox, the wait cursor and
// QDesktopServices for the folder.
class QtExportPrompts : public ExportPrompts {
 public:
  explicit QtExportPrompts(QWidget* Owner) : owner_(Owner) {}
  // The window the prompts belong to, once it exists.
  void SetOwner(QWidget* Owner) { owner_ = Owner; }

  std::string ChooseFolder(const std::string& Title) override;
  void ShowMessage(MessageIcon Icon, const std::string& Text, const std::string& Title) override;
  void ShowDetails(MessageIcon Icon, const std::string& Text, const std::string& Details,
                   const std::string& Title) override;
  void BeginWait() override;
  void EndWait() override;
  void OpenFolder(const std::string& Folder) override;

 private:
  QWidget* owner_;
};

}  // namespace vesk
