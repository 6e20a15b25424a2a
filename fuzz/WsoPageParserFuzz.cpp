// Feeds arbitrary bytes to the split service page reader as the downloader does: decode, tell the
// answers apart, parse a class page and put it into a system root. Layout errors are expected;
// anything else (a crash, an exception of another kind, a sanitizer report) is a finding.
#include <vesk/VeskError.h>
#include <vesk/clsVeskSystem.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/winsplits/WsoImport.h"
#include "tools/winsplits/WsoPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text =
      vesk::DecodeServicePage(std::string_view(reinterpret_cast<const char*>(Data), Size));
  if (vesk::ClassifyServicePage(text) != vesk::WsoAnswer::ClassPage) return 0;
  try {
    const auto system = vesk::clsVeskSystem::Create();
    const vesk::WsoClassPage page = vesk::ParseClassPage(text);
    vesk::AddClassPage(*system, page);
    vesk::AddClassPage(*system, page);  // the same class again takes a free name
  } catch (const vesk::FaultError&) {
  }
  return 0;
}
