// The dialogs and prompts the programs show, behind small interfaces so that every button of a
// window can be tested offscreen with stand-ins. QtFileDialog and QtPrompts are the real ones.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vesk {

// A file dialog as ShowFileDialog drives it: the caller sets Title, Filter and FileName, Show runs
// the dialog and, when the user chose a file, leaves its path in FileName.
class FileDialog {
 public:
  enum class Kind { Open, Save };

  virtual ~FileDialog() = default;
  // True when the user chose a file; false when cancelled or the dialog failed.
  virtual bool Show(Kind DialogKind, bool ConfirmOverwrite) = 0;

  std::string Title;
  std::string Filter;    // "description|pattern", pairs repeated: "Data (*.tvx)|*.tvx|All|*"
  std::string FileName;  // proposed before Show, chosen after it
};

// Shows Dialog with DialogTitle and Filter and returns the chosen file name, or empty text when the
// user cancels or the dialog fails. Mode 0: an open dialog for an existing file; 1: a save dialog
// that asks before overwriting a file; 2: a save dialog that does not ask. A file name already set
// on the dialog is proposed. Another Mode shows nothing and gives empty text.
std::string ShowFileDialog(FileDialog& Dialog, int32_t Mode, const std::string& DialogTitle,
                           const std::string& Filter);

// Message boxes and the system beep.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A message box with one OK button; Detail, when not empty, is shown beneath Text.
  virtual void ShowMessage(const std::string& Text, const std::string& Detail) = 0;
  virtual void Beep() = 0;
};

class QtFileDialog : public FileDialog {
 public:
  explicit QtFileDialog(QWidget* Parent) : parent_(Parent) {}
  bool Show(Kind DialogKind, bool ConfirmOverwrite) override;

 private:
  QWidget* parent_;
};

class QtPrompts : public UserPrompts {
 public:
  explicit QtPrompts(QWidget* Parent) : parent_(Parent) {}
  void ShowMessage(const std::string& Text, const std::string& Detail) override;
  void Beep() override;

 private:
  QWidget* parent_;
};

// The name filters of Qt for a "description|pattern|..." filter: "description (pattern)" each,
// the description alone when it already ends in "(pattern)".
std::string QtNameFilters(const std::string& Filter);

}  // namespace vesk
