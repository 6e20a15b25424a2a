// What the programs ask of their user through the platform's dialogs: a file to open or save, a
// folder, and message boxes. A window holds a UserDialogs and never calls the dialogs itself, so
// tests replace it with one that answers from a script and press every button offscreen.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

enum class MessageIcon { Information, Warning, Error };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // Mode 0: an open dialog for an existing file; 1: a save dialog that asks before overwriting;
  // 2: a save dialog that does not ask. Filter is "description|pattern" pairs joined by "|".
  // FileName is proposed. Returns the chosen path, or the empty string when the user cancels.
  virtual std::string ChooseFile(int32_t Mode, const std::string& Title, const std::string& Filter,
                                 const std::string& FileName) = 0;
  // A folder of the file system; the empty string when the user cancels.
  virtual std::string ChooseFolder(const std::string& Title) = 0;
  virtual void ShowMessage(MessageIcon Icon, const std::string& Text, const std::string& Title) = 0;
  // The wait cursor while a long step runs; calls nest.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// The state of one file dialog control: the file name it proposes and last returned.
struct FileDialogState {
  std::string FileName;
};

// Sets the dialog's title and filter, shows it and returns the chosen file name, or the empty
// string when the user cancels or the dialog fails. Mode as in UserDialogs::ChooseFile. The chosen
// name stays on the dialog and is proposed the next time.
std::string ShowFileDialog(UserDialogs& Dialogs, FileDialogState& Dialog, int32_t Mode,
                           const std::string& DialogTitle, const std::string& Filter);

}  // namespace vesk
