// What every fuzz target does once a file has loaded: analyse each class as the export does. A
// refused analysis is an expected outcome; anything else is a finding.
#pragma once

#include <vesk/VeskSystem.h>

#include <cstdint>

inline void AnalyseEveryClass(vesk::clsVeskSystem& System) {
  const auto analyzer = System.NewAnalyzer();
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    try {
      analyzer->Clear();
      analyzer->AddClass(i);
      analyzer->Execute();
      analyzer->ExtraAnalyze();
    } catch (const vesk::VeskError&) {
    }
  }
}
