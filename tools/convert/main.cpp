// VeskConvert: converts result files and lap data files from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/convert/Convert.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return vesk::RunConvert(arguments, std::cout, std::cerr);
}
