// How incoming runners meet the runners a class already holds (clsVeskClassData::AddLapObject) when
// a lap data file is loaded into a root that holds data.
//
// The low 12 bits choose the matching: NORMAL and APPEND add every runner, MERGE_ID merges a runner
// into the first one with the same start number, MERGE_NAME into the first one with the same name
// (full-width forms and case ignored). The flags: NOTADD_NEWDATA drops runners that match none;
// PRIORITY_NEWDATA lets non-empty incoming values replace existing ones. PRIORITY_ORIGINAL is the
// default behaviour (existing values win) and is never examined.
#pragma once

#include <cstdint>

namespace vesk {

enum VeskLapFileLoadModeCosnt : int32_t {
  VESK_LOADMODE_NORMAL = 0,
  VESK_LOADMODE_APPEND = 1,
  VESK_LOADMODE_MERGE_ID = 16,
  VESK_LOADMODE_MERGE_NAME = 17,
  VESK_LOADMODE_NOTADD_NEWDATA = 4096,
  VESK_LOADMODE_PRIORITY_ORIGINAL = 8192,
  VESK_LOADMODE_PRIORITY_NEWDATA = 16384,
};

}  // namespace vesk
