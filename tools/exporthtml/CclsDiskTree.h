// The folder chooser of the export program: shows the folder browser with an owner window and a
// title, and keeps the folder the user picked.
#pragma once

#include <string>

#include "tools/common/UserDialogs.h"

namespace vesk {

class CclsDiskTree {
 public:
  explicit CclsDiskTree(UserDialogs& Dialogs) : dialogs_(Dialogs) {}

  // Shows the browser of file-system folders. A picked folder becomes Value; a cancel leaves
  // Value as it was.
  void Show(const std::string& Title);
  const std::string& Value() const { return value_; }

 private:
  UserDialogs& dialogs_;
  std::string value_;
};

}  // namespace vesk
