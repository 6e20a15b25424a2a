/*
 * Shows a file dialog through UserDialogs and remembers the chosen name as the next proposal.
 */
#include <exception>

#include "tools/common/UserDialogs.h"

namespace vesk {

std::string ShowFileDialog(UserDialogs& Dialogs, FileDialogState& Dialog, int32_t Mode,
                           const std::string& DialogTitle, const std::string& Filter) {
  if (Mode < 0 || Mode > 2) return std::string();
  std::string chosen;
  try {
    chosen = Dialogs.ChooseFile(Mode, DialogTitle, Filter, Dialog.FileName);
  } catch (const std::exception&) {
    return std::string();  // a dialog that fails counts as a cancel
  }
  // A cancel gives empty text and must not wipe the remembered name.
  if (!chosen.empty()) Dialog.FileName = chosen;
  return chosen;
}

}  // namespace vesk
