// Prefetching for the passes over the analysed records. A large data set does not fit in the cache,
// and every record keeps its legs in an allocation of its own, met by the passes in result order,
// which bears no relation to their places in memory: the processor cannot foresee the next address,
// and a pass would wait for memory at every record. A pass therefore asks for the records a little
// ahead of their use: the record object two records on, then the legs it points to one record on,
// so that no request waits for another to arrive.
#pragma once

#include <cstddef>

#include "analysis/clsVeskAnalyzedRunnerDataImpl.h"

namespace vesk {

// The record object's pointer to its legs.
inline void PrefetchRecord(const clsVeskAnalyzedRunnerDataImpl& a) { __builtin_prefetch(&a.legs_); }

// All the record's leg values; the record object should be fetched already.
inline void PrefetchAllLegs(const clsVeskAnalyzedRunnerDataImpl& a) {
  constexpr size_t kLine = 64;
  const char* first = reinterpret_cast<const char*>(a.legs_.data());
  const char* last = reinterpret_cast<const char*>(a.legs_.data() + a.legs_.size());
  for (; first < last; first += kLine) __builtin_prefetch(first);
}

}  // namespace vesk
