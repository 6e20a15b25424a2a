/*
 * Asks prompts_ for a folder and keeps the last nonempty answer.
 */
#include "tools/exporthtml/CclsDiskTree.h"

#include <exception>

namespace vesk {

void CclsDiskTree::Show(const std::string& Title) {
  std::string chosen;
  try {
    chosen = prompts_.ChooseFolder(Title);
  } catch (const std::exception&) {
    // A chooser that throws counts as a cancel: value_ stays.
    return;
  }
  if (!chosen.empty()) value_ = chosen;
}

}  // namespace vesk
