/*
 * Keeps the runners of one class in a list and adds, merges, removes and sorts them. AddLapObject
 * first puts the class name on the runner, then lets the load mode decide whether a runner already
 * listed takes over its values or the runner is appended with a serial number drawn from the root.
 * Runner indices are 1-based for callers and 0-based in the vector. The list is not kept sorted
 * while runners are added, so SortLap has to run after them.
 */
#include <vesk/VeskError.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskSystem.h>

#include "foundation/CclsSort.h"
#include "foundation/TextHelpers.h"
#include "objectmodel/clsVeskClassDataImpl.h"
#include "objectmodel/clsVeskRunnerDataImpl.h"
#include "resources/StringTable.h"

namespace vesk {
namespace {

// The bits of a load mode that choose the matching rule. FindMatch masks off the rest, so flag
// bits above them do not upset its switch.
constexpr int32_t kMatchBits = 0xFFF;
constexpr int kResClimb = 101;
constexpr int kResLength = 102;

// The form under which runner names are matched: half-width, lower case.
std::string NameMatchForm(std::string_view Name) {
  return NarrowText(Name, true, true, true, true, false, true);
}

// Whether Name matches the already converted Wanted. Plain ASCII converts by lowering its letters
// and keeps its length, so the ASCII part of a name is compared on the fly: a difference there is
// final. Only a name with other characters is converted as a whole.
bool NameMatches(std::string_view Name, std::string_view Wanted) {
  for (size_t i = 0; i < Name.size(); ++i) {
    char c = Name[i];
    // Conversion can change the length of such a name, so the progress made so far is dropped and
    // the whole name is compared.
    if (static_cast<unsigned char>(c) >= 0x80) return NameMatchForm(Name) == Wanted;
    if (i >= Wanted.size()) return false;
    if (LowerAsciiChar(c) != Wanted[i]) return false;
  }
  // Here all of Name equals the beginning of Wanted, and the lengths decide: "Ann" does not match
  // "anna".
  return Name.size() == Wanted.size();
}

// Merges Incoming into Target: each value is taken when Target has none, or when Incoming has one
// and NewPriority is set. Lap times count as one value, present when the leg count is not 0.
void MergeRunner(clsVeskRunnerData& Target, const clsVeskRunnerData& Incoming, bool NewPriority) {
  // Without NewPriority a present "21" stays against an incoming "35"; with it, "35" wins. An
  // empty incoming text never erases a present one.
  const auto takeText = [NewPriority](std::string& mine, const std::string& theirs) {
    if (mine.empty() || (!theirs.empty() && NewPriority)) mine = theirs;
  };
  // Zero means no value here, so an incoming 0 cannot replace a number that is set.
  const auto takeNumber = [NewPriority](auto& mine, const auto& theirs) {
    if (mine == 0 || (theirs != 0 && NewPriority)) mine = theirs;
  };
  takeText(Target.Age, Incoming.Age);
  takeText(Target.ClubName, Incoming.ClubName);
  takeNumber(Target.StartNumber, Incoming.StartNumber);
  takeNumber(Target.Ecard, Incoming.Ecard);
  takeText(Target.Rank, Incoming.Rank);
  // The result goes through SetResult, not a plain assignment, so that its sort key is worked out
  // again with the text.
  if (Target.Result().empty() || (!Incoming.Result().empty() && NewPriority)) {
    Target.SetResult(std::string(Incoming.Result()));
  }
  takeText(Target.RunnerName, Incoming.RunnerName);
  takeText(Target.Seed, Incoming.Seed);
  takeText(Target.Sex, Incoming.Sex);
  takeNumber(Target.StartTime, Incoming.StartTime);
  if (Target.LegCount() == 0 || (Incoming.LegCount() != 0 && NewPriority)) {
    const int32_t legs = Incoming.LegCount();
    // SetLapTime raises the leg count as the index passes it, so a target without laps needs no
    // SetLegCount first.
    for (int32_t i = 1; i <= legs; ++i) Target.SetLapTime(i, Incoming.LapTime(i));
  }
}

}  // namespace

const std::string& clsVeskClassData::ClassName() const { return ImplOf(*this).className_; }

// Counts the runners in the list, not the legs of a runner.
int32_t clsVeskClassData::LapCount() const {
  return static_cast<int32_t>(ImplOf(*this).runners_.size());
}

// A class without a length gives an empty text even when a climb is set; the climb appears only
// beside a length.
std::string clsVeskClassData::ClassInfo() const {
  if (Length == 0) return std::string();
  std::string info = LoadResString(kResLength) + std::to_string(Length) + "m";
  if (Climb != 0) info += " " + LoadResString(kResClimb) + std::to_string(Climb) + "m";
  return TrimSpaces(info);
}

// The text "0" is ignored and leaves the earlier file name in force.
void clsVeskClassData::SetFileName(std::string_view Text) {
  if (Text == "0") return;
  ImplOf(*this).explicitFileName_ = MakeFileNameKey(Text);
}

// The explicit name wins; while it is empty, the name derived from the class name is used.
const std::string& clsVeskClassData::FileName() const {
  const clsVeskClassDataImpl& d = ImplOf(*this);
  return d.explicitFileName_.empty() ? d.defaultFileName_ : d.explicitFileName_;
}

// Renaming renews only the derived file name; an explicit one is untouched and still wins in
// FileName.
void clsVeskClassDataImpl::SetClassName(std::string_view Value) {
  className_.assign(Value);
  defaultFileName_ = MakeFileNameKey(className_);
}

int32_t clsVeskClassDataImpl::DrawSerialNumber() const {
  // The class holds its root weakly, so the root may be gone; the lock keeps it alive for the
  // length of this call.
  const std::shared_ptr<clsVeskSystem> parent = parent_.lock();
  if (!parent) {
    throw VeskError(VeskErrorCode::ObjectNotSet,
                    "class \"" + className_ + "\": no system root to draw a serial number from");
  }
  return parent->NewRunnerSerialNumber();
}

clsVeskRunnerData* clsVeskClassDataImpl::FindMatch(const clsVeskRunnerData& Incoming,
                                                   int32_t LapFileLoadMode) const {
  switch (LapFileLoadMode & kMatchBits) {
    case VESK_LOADMODE_MERGE_ID:
      for (const auto& runner : runners_) {
        if (runner->StartNumber == Incoming.StartNumber) return runner.get();
      }
      return nullptr;
    case VESK_LOADMODE_MERGE_NAME: {
      // Converted once, outside the loop, because NameMatches expects its second argument already
      // in match form.
      const std::string wanted = NameMatchForm(Incoming.RunnerName);
      for (const auto& runner : runners_) {
        if (NameMatches(runner->RunnerName, wanted)) return runner.get();
      }
      return nullptr;
    }
    // A mode without a matching rule finds nobody, and AddLapObject then goes on to append or drop
    // the runner.
    default:
      return nullptr;
  }
}

// True means that the runner was appended with a new serial number. False covers a merge and a
// drop, but also an append whose serial number could not be drawn, so it does not prove that the
// list is unchanged.
bool clsVeskClassData::AddLapObject(const std::shared_ptr<clsVeskRunnerData>& RunnerData,
                                    int32_t LapFileLoadMode) {
  // A missing runner is dropped: the list never holds an empty entry.
  if (!RunnerData) return false;
  clsVeskClassDataImpl& d = ImplOf(*this);
  try {
    ImplOf(*RunnerData).SetClassName(d.className_);
    if (LapFileLoadMode != VESK_LOADMODE_NORMAL && LapFileLoadMode != VESK_LOADMODE_APPEND) {
      if (clsVeskRunnerData* match = d.FindMatch(*RunnerData, LapFileLoadMode)) {
        // An exception ends the merge at that point: values taken before it stay, and later ones
        // are not tried.
        try {
          MergeRunner(*match, *RunnerData, (LapFileLoadMode & VESK_LOADMODE_PRIORITY_NEWDATA) != 0);
        } catch (...) {
          // A value that cannot be merged is left as it was.
        }
        return false;
      }
      // Nobody matched, and this flag limits the load to runners already listed.
      if ((LapFileLoadMode & VESK_LOADMODE_NOTADD_NEWDATA) != 0) return false;
    }
    bool succeeded = true;
    try {
      // A failed draw, as when the root is gone, costs only the serial number: the runner is still
      // appended below.
      ImplOf(*RunnerData).SetSerialNum(d.DrawSerialNumber());
    } catch (...) {
      succeeded = false;
    }
    // The list shares the caller's object and does not copy it, so later changes by the caller
    // show up in the class.
    d.runners_.push_back(RunnerData);
    return succeeded;
  } catch (...) {
    return false;
  }
}

// Unlike AddLapObject, this passes a failed serial number draw on to the caller. The runner is
// appended only after the draw, so the list is then unchanged.
std::shared_ptr<clsVeskRunnerData> clsVeskClassData::AddLap() {
  clsVeskClassDataImpl& d = ImplOf(*this);
  auto runner = std::make_shared<clsVeskRunnerData>();
  ImplOf(*runner).SetClassName(d.className_);
  ImplOf(*runner).SetSerialNum(d.DrawSerialNumber());
  d.runners_.push_back(runner);
  return runner;
}

// An index out of range is ignored. Later runners move down by one: after removing 2, the former 3
// is 2, so a loop that removes several should run from the end.
void clsVeskClassData::RemoveLap(int32_t Index) {
  if (Index < 1 || Index > LapCount()) return;
  std::vector<std::shared_ptr<clsVeskRunnerData>>& runners = ImplOf(*this).runners_;
  runners.erase(runners.begin() + (Index - 1));
}

void clsVeskClassData::ClearLap() { ImplOf(*this).runners_.clear(); }

// Gives the stored runner itself, or nullptr for an index out of range.
std::shared_ptr<clsVeskRunnerData> clsVeskClassData::LapData(int32_t Index) const {
  if (Index < 1 || Index > LapCount()) return nullptr;
  return ImplOf(*this).runners_[static_cast<size_t>(Index - 1)];
}

// Orders the runners by the sort key SetResult stored for each. Indices obtained before the call
// may then point to other runners, while pointers to runners stay good.
void clsVeskClassData::SortLap() {
  std::vector<std::shared_ptr<clsVeskRunnerData>>& runners = ImplOf(*this).runners_;
  CclsSort sorter;
  for (const auto& runner : runners) sorter.AddObject(runner->ResultSortKey(), runner);
  std::vector<std::shared_ptr<clsVeskRunnerData>> sorted;
  sorted.reserve(static_cast<size_t>(sorter.Count()));
  for (int32_t i = 1; i <= sorter.Count(); ++i) {
    sorted.push_back(sorter.ObjectItem<clsVeskRunnerData>(i));
  }
  // The list is replaced only when the sorted one is complete, so an exception before this keeps
  // the old order.
  runners = std::move(sorted);
}

}  // namespace vesk
