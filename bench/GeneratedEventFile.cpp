// Writes a generated lap data file (bench/GeneratedEvent.h) for the page benchmark:
//   GeneratedEventFile CLASSES RUNNERS CONTROLS FILE
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/GeneratedEvent.h"

// Checks the arguments before opening the output, so a refused call (exit 2) leaves an existing
// file untouched; a failed write exits 1.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: GeneratedEventFile CLASSES RUNNERS CONTROLS FILE\n";
    return 2;
  }
  const int classes = std::atoi(argv[1]);
  const int runners = std::atoi(argv[2]);
  const int controls = std::atoi(argv[3]);
  // atoi gives 0 for text without a leading number, so "abc" is refused here like 0.
  if (classes < 1 || runners < 1 || controls < 1) {
    std::cerr << "GeneratedEventFile: CLASSES, RUNNERS and CONTROLS must be positive\n";
    return 2;
  }
  std::ofstream out(argv[4], std::ios::binary);
  vesk::bench::WriteGeneratedEvent(out, classes, runners, controls);
  // Closing flushes the buffered tail, so the test below also catches a failure in that last
  // write.
  out.close();
  if (!out) {
    std::cerr << "GeneratedEventFile: cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
