// A runner of a split list as a layout finds it, its cells still text, and the reading of those
// cells into a runner, the same for every layout: place and result give the status, the rank and
// the time, the cumulative cells the splits, and splits that cannot be true are no data.
//
// A cumulative time is plausible when it is no later than the finish and fits the order of the
// course: a split after the runner's time (the result, or the finish cell when the result is a
// status) is no data, and of the rest the largest set of splits that never decreases along the
// course is kept, each other split being no data. So the clock times some lists show for a
// station set wrongly ("11:08:54" before "2:30") are dropped, and a single wild value among sound
// ones costs that value only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/ImportedEvent.h"

namespace vesk {

// The text of a cell and the line of the file it stands on.
struct SiCell {
  std::string Text;
  long Line = 0;
};

struct SiRunnerCells {
  long Line = 0;
  std::string Place, Name, Club, Result;
  std::vector<std::string> Codes;             // the controls of the runner's row of controls
  std::vector<std::optional<SiCell>> Splits;  // the cumulative cell of each control; none: blank
  std::optional<SiCell> Finish;
};

// The runner of Cells, with a warning in Warnings for every value that cannot be read or is not
// plausible; nullopt, with a warning, for a runner without a name.
std::optional<ImportedRunner> ReadSiRunner(const SiRunnerCells& Cells, const std::string& ClassName,
                                           std::vector<ImportWarning>& Warnings);

// A course as a layout reads it: its class, its heading's line, and what the heading lists, for
// the check against what was found.
struct SiCourse {
  long Line = 0;
  ImportedClass Class;
  std::optional<int32_t> ListedRunners;
  std::optional<int32_t> ListedControls;
  int32_t FoundRunners = 0;  // runner rows met, read or not
  std::optional<int32_t> FoundControls;
};

}  // namespace vesk
