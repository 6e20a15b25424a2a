/*
 * Cuts a text at each delimiter into stored fields and hands them out trimmed; each new split
 * discards the fields of the one before.
 */
#include "foundation/CclsSplit.h"

#include "foundation/TextHelpers.h"

namespace vesk {

void CclsSplit::SetExpression(std::string_view Delimiter, std::string_view Value) {
  items_.clear();
  if (Value.empty()) return;
  if (Delimiter.empty()) {
    items_.emplace_back(Value);
    return;
  }
  size_t start = 0;
  while (true) {
    const size_t found = Value.find(Delimiter, start);
    if (found == std::string_view::npos) {
      items_.emplace_back(Value.substr(start));
      return;
    }
    // A delimiter at the very end still leads to one more pass, which stores an empty last field:
    // "a,b," gives three.
    items_.emplace_back(Value.substr(start, found - start));
    start = found + Delimiter.size();
  }
}

std::string CclsSplit::Value(int32_t Position) const {
  if (Position < 0 || Position > Bound()) return std::string();
  return TrimSpaces(items_[static_cast<size_t>(Position)]);
}

}  // namespace vesk
