// What every fuzz target does once a file has loaded: analyse each class as the export does. A
// refused analysis is an expected outcome of a lap data file, whose runners may hold any number of
// legs; an imported file fits every runner to its class's course, so there a refusal is a finding
// (MustAnalyse), as is anything else.
#pragma once

#include <vesk/VeskSystem.h>

#include <cstdint>
#include <cstdlib>

inline void AnalyseEveryClass(vesk::clsVeskSystem& System, bool MustAnalyse = false) {
  const auto analyzer = System.NewAnalyzer();
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    try {
      analyzer->Clear();
      analyzer->AddClass(i);
      analyzer->Execute();
      analyzer->ExtraAnalyze();
    } catch (const vesk::VeskError&) {
      if (MustAnalyse) std::abort();
    }
  }
}
