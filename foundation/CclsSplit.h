// CclsSplit holds the fields of one delimited text ("3, 1,,x"), numbered from 0: every occurrence
// of the delimiter separates two fields, empty fields included. Fields are read trimmed of spaces,
// and a field beyond the last one reads as empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class CclsSplit {
 public:
  // Splits Value at every Delimiter. An empty Value gives no fields; an empty Delimiter gives the
  // one field Value.
  void SetExpression(std::string_view Delimiter, std::string_view Value);
  // The field at Position, trimmed; empty text for a Position outside 0..Bound.
  std::string Value(int32_t Position) const;
  // The highest field position; -1 when there are no fields.
  int32_t Bound() const { return static_cast<int32_t>(items_.size()) - 1; }

 private:
  std::vector<std::string> items_;
};

}  // namespace vesk
