// The factories of the root, at the top of the library: a root is put together from the floors
// below it (its file manager lives in lapfile/, its analyzers and result sets in analysis/), so
// making one is the only code that calls into all of them, and no floor calls one above it.
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskSystem.h>

#include "analysis/clsVeskAnalyzerImpl.h"
#include "analysis/clsVeskResultsImpl.h"
#include "lapfile/clsVeskFileManagerImpl.h"
#include "objectmodel/clsVeskSystemImpl.h"

namespace vesk {

std::shared_ptr<clsVeskSystem> clsVeskSystem::Create() {
  std::shared_ptr<clsVeskSystemImpl> root = NewRoot();
  root->SetFileManager(NewFileManager(root));
  return root;
}

std::shared_ptr<clsVeskAnalyzer> clsVeskSystem::NewAnalyzer() {
  return NewBoundAnalyzer(shared_from_this());
}

std::shared_ptr<clsVeskResults> clsVeskSystem::NewResults() {
  return NewBoundResults(shared_from_this());
}

}  // namespace vesk
