// Loads one lap data file in a process of its own and prints how far the peak resident size rose
// while it loaded, in kB (-1 when the load failed). LapFileBench runs it: a fresh process starts
// with no freed memory that the load could take up unseen.
#include <vesk/VeskSystem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A line "Key:   1234 kB" of /proc/self/status, in kB.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: LapFileLoadPeak FILE\n");
    return 2;
  }
  const auto system = vesk::clsVeskSystem::Create();
  const long before = StatusKilobytes("VmRSS");
  const bool loaded = system->FileControl()->LoadLapFile(argv[1]);
  std::printf("%ld\n", loaded ? StatusKilobytes("VmHWM") - before : -1L);
  return loaded ? 0 : 1;
}
