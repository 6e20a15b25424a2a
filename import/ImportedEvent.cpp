#include "import/ImportedEvent.h"

namespace vesk {

std::string FormatImportWarning(const ImportWarning& Warning) {
  std::string place;
  const auto add = [&place](const std::string& part) {
    if (part.empty()) return;
    place += (place.empty() ? "" : ", ") + part;
  };
  if (Warning.Line > 0) add("line " + std::to_string(Warning.Line));
  add(Warning.ClassName);
  add(Warning.RunnerName);
  return place.empty() ? Warning.Text : place + ": " + Warning.Text;
}

}  // namespace vesk
