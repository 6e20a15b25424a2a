// The folder chooser of the export program: shows the folder browser with an owner window and a
// title, and keeps the folder the user picked.
#pragma once

#include <string>

#include "tools/exporthtml/ExportPrompts.h"

namespace vesk {

class CclsDiskTree {
 public:
  explicit CclsDiskTree(ExportPrompts& Prompts) : prompts_(Prompts) {}

  // Shows the browser of file-system folders. A picked folder becomes Value; a cancel leaves
  // Value as it was.
  void Show(const std::string& Title);
  const std::string& Value() const { return value_; }

 private:
  ExportPrompts& prompts_;
  std::string value_;
};

}  // namespace vesk
