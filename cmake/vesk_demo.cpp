// Shows the library at work: its version and a few times in their text forms.
#include <iostream>

#include "foundation/TextHelpers.h"

int main() {
  std::cout << "VeskSystem 2.00\n";
  std::cout << "file name key of \"Ｍ２１Ａ\": " << vesk::MakeFileNameKey("Ｍ２１Ａ") << "\n";
  return 0;
}
