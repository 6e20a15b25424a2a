// Feeds arbitrary bytes to the readers of published result files as a host does: the first byte
// picks the kind (IOF XML 3.0, IOF XML 2.0.3, OE/OS CSV, SportIdent HTML, or detection from the
// content), the rest is the file; every class read is then analysed. A bad file must end in a
// failed load, never in a refused analysis, a crash, an exception or a sanitizer report.
#include <vesk/VeskSystem.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/AnalyseEveryClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // An empty text would make the loader read the named file instead.
  if (Size < 2) return 0;
  static constexpr int32_t kKinds[] = {vesk::VESK_FILETYPE_AUTODETECT, vesk::VESK_FILETYPE_IOFXML3,
                                       vesk::VESK_FILETYPE_IOFXML2, vesk::VESK_FILETYPE_OECSV,
                                       vesk::VESK_FILETYPE_SIHTML};
  const int32_t kind = kKinds[Data[0] % 5];
  const std::string text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  const auto system = vesk::clsVeskSystem::Create();
  system->FileControl()->SetImportRace(Data[0] / 5 % 3);
  if (!system->FileControl()->LoadLapFile("fuzz.dat", kind, vesk::VESK_LOADMODE_NORMAL, text)) {
    return 0;
  }
  // Every class of a file that was read is analysed: its runners run exactly its course's legs.
  AnalyseEveryClass(*system, true);
  return 0;
}
