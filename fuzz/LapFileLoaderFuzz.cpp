// Feeds arbitrary bytes to the lap data file loader as a host does, then analyses every class that
// was read: a bad file must end in a failed load or a refused analysis, never in a crash, an
// exception of another kind or a sanitizer report.
#include <vesk/VeskSystem.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/AnalyseEveryClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // An empty text would make the loader read the named file instead.
  if (Size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const auto system = vesk::clsVeskSystem::Create();
  if (!system->FileControl()->LoadLapFile("fuzz.tvx", vesk::VESK_FILETYPE_AUTODETECT,
                                          vesk::VESK_LOADMODE_NORMAL, text)) {
    return 0;
  }
  AnalyseEveryClass(*system);
  return 0;
}
