// The private state of a result set (clsVeskResults): the root and contents log it shares in kind
// with analysis data sets (DataSetState), the data set and full set as sorted lists, and whether
// official ranks are shown. Every result set is made as this derived object (NewBoundResults), so
// the library reaches its state through ImplOf without a further pointer.
#pragma once

#include <vesk/clsVeskResults.h>

#include <memory>

#include "analysis/DataSetIntake.h"
#include "foundation/CclsSort.h"

namespace vesk {

class clsVeskResultsImpl final : public clsVeskResults, public DataSetState {
 public:
  CclsSort dataSet_;
  CclsSort fullSet_;
  bool rankIsAvailable_ = false;
};

// A new, empty result set bound to System.
std::shared_ptr<clsVeskResults> NewBoundResults(const std::shared_ptr<clsVeskSystem>& System);

inline clsVeskResultsImpl& ImplOf(clsVeskResults& Results) {
  return static_cast<clsVeskResultsImpl&>(Results);
}
inline const clsVeskResultsImpl& ImplOf(const clsVeskResults& Results) {
  return static_cast<const clsVeskResultsImpl&>(Results);
}

}  // namespace vesk
