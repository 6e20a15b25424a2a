#include "import/SiHtmlRunner.h"

#include <algorithm>
#include <cstdint>

#include "import/DurationText.h"
#include "import/SiHtmlCells.h"

namespace vesk {
namespace {

class RunnerWarnings {
 public:
  RunnerWarnings(std::vector<ImportWarning>& warnings, const std::string& className,
                 const std::string& runnerName)
      : warnings_(warnings), className_(className), runnerName_(runnerName) {}

  void Add(long line, std::string text) const {
    warnings_.push_back({line, className_, runnerName_, std::move(text)});
  }

 private:
  std::vector<ImportWarning>& warnings_;
  const std::string& className_;
  const std::string& runnerName_;
};

std::string Quoted(const std::string& text) { return "\"" + text.substr(0, 40) + "\""; }

// The time of a cumulative or finish cell; nullopt for a blank or a missing punch, and for text
// that is no time, with a warning naming the cell What.
std::optional<int32_t> CellTime(const std::optional<SiCell>& cell, const std::string& what,
                                const RunnerWarnings& warn) {
  if (!cell || cell->Text.empty() || IsDashes(cell->Text)) return std::nullopt;
  const DurationText read = ReadDurationText(cell->Text, false);
  if (read.kind == DurationText::Kind::Seconds) return read.Seconds;
  warn.Add(cell->Line, what + " " + DurationFault(read, cell->Text) + ": no data");
  return std::nullopt;
}

// Which splits to keep: the largest set of the timed ones whose times never decrease along the
// course (patience sorting, n log n); of sets equally large, the one of the smaller times.
std::vector<bool> OrderedSplits(const std::vector<std::optional<int32_t>>& times) {
  std::vector<size_t> timed;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i]) timed.push_back(i);
  }
  std::vector<size_t> tails;  // per run length, the position in timed of its smallest last time
  std::vector<size_t> previous(timed.size(), SIZE_MAX);
  for (size_t k = 0; k < timed.size(); ++k) {
    const int32_t value = *times[timed[k]];
    const auto at = std::upper_bound(tails.begin(), tails.end(), value,
                                     [&](int32_t v, size_t t) { return v < *times[timed[t]]; });
    if (at != tails.begin()) previous[k] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(k);
    } else {
      *at = k;
    }
  }
  std::vector<bool> kept(times.size(), false);
  for (size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = previous[k]) {
    kept[timed[k]] = true;
  }
  return kept;
}

void ReadOutcome(const SiRunnerCells& cells, const RunnerWarnings& warn, ImportedRunner& runner) {
  if (const int32_t place = PlaceOf(cells.Place); place > 0) {
    runner.Position = place;
  } else if (const auto status = StatusWordOf(cells.Place)) {
    runner.Status = *status;
  }
  if (const auto status = StatusWordOf(cells.Result)) {
    runner.Status = *status;
  } else if (!cells.Result.empty()) {
    const DurationText read = ReadDurationText(cells.Result, false);
    if (read.kind == DurationText::Kind::Seconds) {
      runner.TimeSeconds = read.Seconds;
    } else {
      const bool finish = cells.Finish && !cells.Finish->Text.empty();
      warn.Add(cells.Line, "time " + DurationFault(read, cells.Result) +
                               (finish ? ": the finish split is taken" : ": no result"));
    }
  }
  // A status stands in the result where the list has the runner's time in the finish cell.
  if (!runner.TimeSeconds) runner.TimeSeconds = CellTime(cells.Finish, "finish", warn);
}

}  // namespace

std::optional<ImportedRunner> ReadSiRunner(const SiRunnerCells& Cells, const std::string& ClassName,
                                           std::vector<ImportWarning>& Warnings) {
  const RunnerWarnings warn(Warnings, ClassName, Cells.Name);
  if (Cells.Name.empty()) {
    warn.Add(Cells.Line, "a runner without a name: left out");
    return std::nullopt;
  }
  ImportedRunner runner;
  runner.Line = Cells.Line;
  runner.Name = Cells.Name;
  runner.Club = Cells.Club;
  ReadOutcome(Cells, warn, runner);

  std::vector<std::optional<int32_t>> times(Cells.Codes.size());
  for (size_t i = 0; i < times.size() && i < Cells.Splits.size(); ++i) {
    times[i] = CellTime(Cells.Splits[i], "split " + std::to_string(i + 1), warn);
  }
  std::vector<std::string> faults(times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i] && runner.TimeSeconds && *times[i] > *runner.TimeSeconds) {
      faults[i] = "is after the finish at " + TimeTextOf(*runner.TimeSeconds);
      times[i].reset();
    }
  }
  const std::vector<bool> kept = OrderedSplits(times);
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i] && !kept[i]) {
      faults[i] = "is out of order with the other splits";
      times[i].reset();
    }
    if (!faults[i].empty()) {
      warn.Add(Cells.Splits[i]->Line, "split " + std::to_string(i + 1) + " " +
                                          Quoted(Cells.Splits[i]->Text) + " " + faults[i] +
                                          ": no data");
    }
    runner.Splits.push_back({Cells.Codes[i], times[i]});
  }
  return runner;
}

}  // namespace vesk
