// The analyzer against the plain reference analysis (ReferenceAnalysis.h): classes drawn from fixed
// seeds go through AddClass, Execute and ExtraAnalyze of both, and everything the analysed records,
// the per-leg values, the two sets and the runners expose must agree exactly after every step:
// doubles and singles by value (bit for bit, except that -0 and +0 count as one value), ranks,
// flags, texts, the order of both sets and the records of the fastest-runner table. Where the
// analyzer refuses an input it must fail with the same error kind, and the values it leaves behind
// must be those the reference leaves: everything written before the failing operation, nothing
// after.
//
// The classes: a few runners to a few hundred, courses of 1 to 40 legs (now and then up to 60),
// ties in laps and results, skipped controls alone and in spans, unfinished runs, no-data legs,
// disqualified legs and other negative marks, every kind of result text and rank text, runners with
// more or fewer legs than the class, classes without a control count, time values near the ends of
// the double range, spans whose spread overflows, a class added twice, and a host that changes lap
// times, leg counts, record values, per-leg values, the selection and the control count between
// the steps, runs Execute again, and analyses another class of the same root in between. Cases that
// come to a span beyond the set are left there (SpanEndingBeyondTheSet).
//
// A failing case prints its seed, a short description and the class, runner by runner.
#include <vesk/VeskError.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/AnalysisTestUtil.h"
#include "analysis/ReferenceAnalysis.h"

namespace vesk {
namespace {

using namespace vesk::testing;
namespace ref = vesk::testing::reference;

using RunnerPtr = std::shared_ptr<clsVeskRunnerData>;
using RecordPtr = std::shared_ptr<clsVeskAnalyzedRunnerData>;

// Draws from one seed, the same with every standard library.
class Rng {
 public:
  explicit Rng(uint32_t Seed) : engine_(Seed) {}
  uint32_t Below(uint32_t N) { return static_cast<uint32_t>(engine_() % N); }
  int32_t Between(int32_t Low, int32_t High) {
    return Low + static_cast<int32_t>(Below(static_cast<uint32_t>(High - Low + 1)));
  }
  bool Chance(double P) { return static_cast<double>(engine_()) < P * 4294967296.0; }
  template <class T>
  T Pick(std::initializer_list<T> Values) {
    return Values.begin()[Below(static_cast<uint32_t>(Values.size()))];
  }

 private:
  std::mt19937 engine_;
};

// What a host changes between the steps. Who and Leg are raw draws, taken modulo the runners,
// records or legs there are when the edit is made.
enum class Field {
  Lap,
  LegCount,
  SplitTime,
  ModifiedLapTime,
  ModifiedSplitTime,
  MissTime,
  LapRank,
  SplitRank,
  ModifiedLapRank,
  ModifiedSplitRank,
  LapRelative,
  CruiseSpeed,
  MissTimeTotal,
  LegLength,
  UpperLapAverage,
  SelectNone,
};

struct Edit {
  Field field;
  uint32_t who;
  uint32_t leg;
  double value;
};

// One Execute, what the host does before it, and the ExtraAnalyze that may follow it.
struct Round {
  std::optional<int32_t> controlCount;
  std::vector<Edit> beforeExecute;
  bool extra = false;
  std::vector<Edit> beforeExtra;
};

struct DrawnRunner {
  std::string name;
  std::vector<TimeValue> laps;  // legs 1..size
  std::string result;
  std::string rank;
};

// Another class of the same root, which an analyzer of its own analyses before every step of the
// case: the analyzers of a root share their working memory, and nothing may pass between them.
struct Neighbour {
  int32_t controlCount = 0;
  std::vector<std::vector<TimeValue>> laps;  // runner by runner
};

struct Case {
  uint32_t seed = 0;
  std::vector<std::string> features;
  int32_t legs = 0;  // the course the laps were drawn for
  int32_t classControlCount = 0;
  int32_t intakes = 1;
  std::vector<DrawnRunner> runners;
  std::vector<Round> rounds;
  std::optional<Neighbour> neighbour;
};

std::string HoursText(double Seconds) {
  const auto s = static_cast<int64_t>(std::llround(Seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

Edit DrawEdit(Rng& rng, bool BeforeExtra) {
  Edit e{Field::Lap, static_cast<uint32_t>(rng.Below(1u << 30)),
         static_cast<uint32_t>(rng.Below(1u << 30)), 0};
  if (BeforeExtra) {
    e.field = rng.Pick({Field::ModifiedLapTime, Field::LapRank, Field::MissTime, Field::SplitTime,
                        Field::LegLength, Field::UpperLapAverage, Field::SelectNone});
  } else {
    const uint32_t u = rng.Below(100);
    e.field = u < 40 ? Field::Lap
              : u < 45
                  ? Field::LegCount
                  : rng.Pick({Field::SplitTime, Field::ModifiedLapTime, Field::ModifiedSplitTime,
                              Field::MissTime, Field::LapRank, Field::SplitRank,
                              Field::ModifiedLapRank, Field::ModifiedSplitRank, Field::LapRelative,
                              Field::CruiseSpeed, Field::MissTimeTotal});
  }
  switch (e.field) {
    case Field::LegCount:
      e.value = rng.Between(0, 8);
      break;
    case Field::LapRank:
    case Field::SplitRank:
    case Field::ModifiedLapRank:
    case Field::ModifiedSplitRank:
      e.value = rng.Between(0, 6);
      break;
    case Field::LapRelative:
    case Field::CruiseSpeed:
      e.value = rng.Pick({0.0, -1.0, 0.5, 1.0, 1.25});
      break;
    case Field::LegLength:
      e.value = rng.Pick({0.0, 0.1, 0.25, 0.5});
      break;
    default:
      e.value = rng.Pick({Sec(rng.Between(1, 900)), Sec(60), 0.0, -1.0, -2.0});
      break;
  }
  return e;
}

Case Generate(uint32_t Seed) {
  Rng rng(Seed);
  Case c;
  c.seed = Seed;
  const auto feature = [&](const char* Name, double P) {
    const bool on = rng.Chance(P);
    if (on) c.features.push_back(Name);
    return on;
  };

  const uint32_t size = rng.Below(100);
  int32_t count = size < 10   ? rng.Between(0, 3)
                  : size < 65 ? rng.Between(4, 24)
                  : size < 96 ? rng.Between(25, 80)
                              : rng.Between(81, 300);
  c.legs = feature("long course", 0.05) ? rng.Between(41, 60) : rng.Between(1, 40);
  const bool tiedLaps = feature("tied laps", 0.3);
  const bool marks = feature("marks", 0.5);
  const bool spans = feature("spans", 0.45);
  const bool oddLegs = feature("odd leg counts", 0.2);
  const bool extreme = feature("extreme times", 0.14);
  const bool edits = feature("host edits", 0.3);
  const bool tiedResults = feature("tied results", 0.3);
  // Extreme times in a few runners and legs meet one another on every leg, so that every sum and
  // ratio gets its chance to leave its range.
  if (extreme && rng.Chance(0.7)) {
    count = rng.Between(1, 6);
    c.legs = rng.Between(1, 6);
  }

  c.classControlCount = c.legs - 1;
  if (feature("class without control count", 0.1)) {
    c.classControlCount = 0;
  } else if (oddLegs && rng.Chance(0.3)) {
    c.classControlCount = std::max(0, c.legs - 1 + rng.Between(-2, 2));
  }
  c.intakes = feature("class added twice", 0.05) ? 2 : 1;
  const uint32_t rankMode = rng.Below(5);  // none, few, exactly every second, most, all

  // The extreme times of this class: three of very small, very large and ordinary ones.
  double scale[3];
  for (double& v : scale) {
    v = rng.Pick({1e-300, 1e-290, 4e-320, 1e-20, 1e-3, 1e280, 1e300, 1e308, 1.7e308,
                  std::numeric_limits<double>::max()});
  }
  std::vector<int32_t> base(static_cast<size_t>(c.legs) + 64);
  for (int32_t& b : base) b = rng.Between(20, 600);

  for (int32_t i = 0; i < count; ++i) {
    DrawnRunner s;
    s.name = "r" + std::to_string(i);
    int32_t legCount = c.legs;
    if (oddLegs && rng.Chance(0.3)) {
      legCount = rng.Pick({0, 1, std::max(0, c.legs + rng.Between(-3, 3))});
    }
    const double pace = 1 + rng.Below(60) / 100.0;
    double total = 0;
    for (int32_t l = 1; l <= legCount; ++l) {
      const int32_t b = base[static_cast<size_t>(l)];
      double seconds =
          tiedLaps ? b + 5 * rng.Below(3) : std::round(b * pace * (0.9 + rng.Below(50) / 100.0));
      if (!tiedLaps && rng.Chance(0.1)) seconds += 0.5;
      TimeValue lap = Sec(seconds);
      if (marks) {
        const uint32_t u = rng.Below(1000);
        lap = u < 40 ? NODATA : u < 60 ? DISQ : u < 65 ? rng.Pick({-3.0, -0.5}) : lap;
      }
      if (extreme && rng.Chance(0.45)) lap = rng.Pick({scale[0], scale[1], scale[2], NODATA});
      if (lap > 0 && lap < 1) total += ToSec(lap);
      s.laps.push_back(lap);
    }
    if (spans) {
      for (int32_t l = 0; l < legCount; ++l) {
        if (!rng.Chance(0.08)) continue;
        const int32_t run = rng.Between(1, 4);
        for (int32_t k = l; k < std::min(legCount, l + run); ++k) s.laps[k] = SKIP;
        l += run;
      }
      if (legCount > 0 && rng.Chance(0.1)) {
        for (int32_t k = std::max(0, legCount - rng.Between(1, 3)); k < legCount; ++k) {
          s.laps[k] = SKIP;
        }
      }
    }

    const uint32_t u = rng.Below(100);
    if (u < 66) {
      s.result = tiedResults
                     ? rng.Pick({"0:45:00", "0:45:00", "0:46:10", "1:02:03"})
                     : HoursText(total > 0 && total < 86400 ? total : rng.Between(1800, 7200));
    } else {
      s.result = u < 72   ? "MP"
                 : u < 76 ? "DNF"
                 : u < 78 ? "DNS"
                 : u < 80 ? "DISQ"
                 : u < 81 ? "DSQ"
                 : u < 83 ? "P" + std::to_string(rng.Between(1, 5))
                 : u < 84 ? "OCL"
                 : u < 94 ? ""
                 : u < 96 ? "abc"
                 : u < 97 ? "dnf"
                 : u < 98 ? "25:00:00"
                          : "1:02:03.5";
    }
    const bool ranked = rankMode == 1   ? rng.Chance(0.2)
                        : rankMode == 2 ? i % 2 == 1
                        : rankMode == 3 ? rng.Chance(0.8)
                                        : rankMode == 4;
    if (ranked) s.rank = rng.Chance(0.1) ? "=" + std::to_string(i) : std::to_string(i + 1);
    c.runners.push_back(std::move(s));
  }

  // A span ending in one of the largest time values, on a leg whose fastest lap the host then marks
  // as skipped or disqualified after the intake: that mark is still a valid lap and the fastest, so
  // the leg's average and share turn negative, the span's shares sum to less than the share of its
  // last leg, and spreading the lap leaves the range of time values.
  std::optional<Edit> marksFastest;
  if (feature("overflowing spread", 0.04) && c.runners.size() >= 2 && c.legs >= 2 &&
      static_cast<int32_t>(c.runners[0].laps.size()) == c.legs &&
      static_cast<int32_t>(c.runners[1].laps.size()) == c.legs) {
    const int32_t end = rng.Between(2, c.legs);
    const int32_t start = rng.Between(1, end - 1);
    std::vector<TimeValue>& x = c.runners[0].laps;
    for (int32_t l = start; l < end; ++l) x[static_cast<size_t>(l - 1)] = SKIP;
    x[static_cast<size_t>(end - 1)] = rng.Pick({std::numeric_limits<double>::max(), 1.7e308});
    std::vector<TimeValue>& fastest = c.runners[1].laps;
    fastest[static_cast<size_t>(end - 2)] = Sec(base[static_cast<size_t>(end - 1)]);
    fastest[static_cast<size_t>(end - 1)] = Sec(base[static_cast<size_t>(end)]);
    marksFastest = Edit{Field::Lap, 1, static_cast<uint32_t>(end - 1), rng.Pick({SKIP, DISQ})};
  }

  const int32_t rounds = 1 + (rng.Chance(0.35) ? 1 : 0) + (rng.Chance(0.1) ? 1 : 0);
  for (int32_t k = 0; k < rounds; ++k) {
    Round round;
    if (rng.Chance(k == 0 ? 0.08 : 0.3)) {
      round.controlCount = std::max(0, c.legs - 1 + rng.Between(-3, 3));
    }
    if (k == 0 && marksFastest) round.beforeExecute.push_back(*marksFastest);
    if (edits) {
      for (int32_t n = rng.Between(1, 8); n > 0; --n) {
        round.beforeExecute.push_back(DrawEdit(rng, false));
      }
    }
    round.extra = rng.Chance(0.75);
    if (edits && round.extra && rng.Chance(0.3)) {
      for (int32_t n = rng.Between(1, 4); n > 0; --n) {
        round.beforeExtra.push_back(DrawEdit(rng, true));
      }
    }
    c.rounds.push_back(std::move(round));
  }

  // Drawn apart, so that the classes of the seeds stay as they are.
  Rng other(Seed ^ 0x9e3779b9u);
  if (other.Chance(0.2)) {
    c.features.push_back("neighbour analysed in between");
    Neighbour n;
    const int32_t legs = other.Between(1, 45);
    n.controlCount = legs - 1;
    for (int32_t i = other.Between(0, 120); i > 0; --i) {
      std::vector<TimeValue> laps;
      for (int32_t l = legs + (other.Chance(0.1) ? other.Between(-2, 2) : 0); l > 0; --l) {
        laps.push_back(other.Chance(0.1) ? other.Pick({SKIP, NODATA, DISQ})
                                         : Sec(other.Between(30, 900)));
      }
      n.laps.push_back(std::move(laps));
    }
    c.neighbour = std::move(n);
  }
  return c;
}

std::string LapText(TimeValue Lap) {
  if (Lap == SKIP) return "+";
  if (Lap == NODATA) return "-";
  if (Lap == DISQ) return "X";
  std::ostringstream text;
  if (Lap > 0 && Lap < 1 && Lap >= kOneSecond / 100) {
    text << ToSec(Lap);
  } else {
    text << Lap << "d";
  }
  return text.str();
}

std::string Describe(const Case& c) {
  std::ostringstream text;
  size_t skips = 0, noData = 0, disq = 0, other = 0, odd = 0, withRank = 0;
  for (const DrawnRunner& s : c.runners) {
    if (static_cast<int32_t>(s.laps.size()) != c.legs) ++odd;
    if (!s.rank.empty()) ++withRank;
    for (TimeValue lap : s.laps) {
      skips += lap == SKIP;
      noData += lap == NODATA;
      disq += lap == DISQ;
      other += lap < 0 && lap != SKIP && lap != DISQ;
    }
  }
  text << "seed " << c.seed << ": " << c.runners.size() << " runners, " << c.legs
       << " legs, class control count " << c.classControlCount << "; " << odd
       << " runners with another leg count; " << skips << " skipped, " << noData << " no data, "
       << disq << " disqualified, " << other << " other marks; " << withRank
       << " with a rank text; added " << c.intakes << "x; features:";
  for (const std::string& f : c.features) text << " [" << f << "]";
  text << "; rounds:";
  for (const Round& r : c.rounds) {
    text << " {";
    if (r.controlCount) text << "control count " << *r.controlCount << ", ";
    if (!r.beforeExecute.empty()) text << r.beforeExecute.size() << " edits, ";
    text << "Execute";
    if (r.extra) text << ", " << r.beforeExtra.size() << " edits, ExtraAnalyze";
    text << "}";
  }
  return text.str();
}

// The class, runner by runner: laps in seconds (+ skipped, - no data, X disqualified, other values
// in days), result and rank texts.
std::string Listing(const Case& c) {
  constexpr size_t kMaxRunners = 40;
  std::ostringstream text;
  for (size_t i = 0; i < c.runners.size() && i < kMaxRunners; ++i) {
    const DrawnRunner& s = c.runners[i];
    text << "  " << s.name << " [";
    for (size_t l = 0; l < s.laps.size(); ++l) text << (l ? " " : "") << LapText(s.laps[l]);
    text << "] result \"" << s.result << "\" rank \"" << s.rank << "\"\n";
  }
  if (c.runners.size() > kMaxRunners) {
    text << "  ... " << c.runners.size() - kMaxRunners << " more\n";
  }
  return text.str();
}

// Values that differ, with the first few of them spelled out.
class Differences {
 public:
  static constexpr size_t kShown = 12;

  template <class T>
  void Check(const char* What, const std::string& Where, int32_t Leg, const T& Library,
             const T& Reference) {
    if (Same(Library, Reference)) return;
    ++count_;
    if (lines_.size() >= kShown) return;
    std::ostringstream line;
    line.precision(17);
    line << "  " << Where;
    if (Leg >= 0) line << " leg " << Leg;
    line << " " << What << ": library " << Show(Library) << ", reference " << Show(Reference);
    lines_.push_back(line.str());
  }
  void Note(const std::string& Line) {
    ++count_;
    if (lines_.size() < kShown) lines_.push_back("  " + Line);
  }

  bool empty() const { return count_ == 0; }
  std::string Text() const {
    std::string text = std::to_string(count_) + " differences\n";
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  static bool Same(double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); }
  static bool Same(float A, float B) { return A == B || (std::isnan(A) && std::isnan(B)); }
  template <class T>
  static bool Same(const T& A, const T& B) {
    return A == B;
  }
  template <class T>
  static std::string Show(const T& V) {
    std::ostringstream text;
    text.precision(17);
    if constexpr (std::is_same_v<T, std::string>) {
      text << '"' << V << '"';
    } else {
      text << V;
    }
    return text.str();
  }

  size_t count_ = 0;
  std::vector<std::string> lines_;
};

// The library's side of one case: the root, the runners in class order and the records in the order
// they were added, which the reference numbers the same way.
struct Library {
  Event event;
  std::vector<RunnerPtr> runners;
  std::shared_ptr<clsVeskAnalyzer> analyzer;
  std::shared_ptr<clsVeskAnalyzer> neighbour;
  std::vector<RecordPtr> records;
  std::unordered_map<const clsVeskAnalyzedRunnerData*, int32_t> ids;

  int32_t Id(const RecordPtr& Record) const {
    if (!Record) return ref::General::kNone;
    const auto found = ids.find(Record.get());
    return found == ids.end() ? -2 : found->second;
  }
};

// One record's values; with Size, also that its legs end where the reference's do.
void CompareRecord(const clsVeskAnalyzedRunnerData& A, const ref::Analysis& R, size_t Id,
                   const Library& L, bool Size, Differences& d) {
  const ref::Record& r = R.records[Id];
  const std::string where = "record " + std::to_string(Id) + " (" + R.runners[r.runner].name + ")";
  d.Check("runner", where, -1, A.OtherData().get(), L.runners[r.runner].get());
  d.Check("Result", where, -1, A.Result(), r.result);
  d.Check("ResultSortKey", where, -1, A.ResultSortKey(), r.resultSortKey);
  d.Check("Rank", where, -1, A.Rank(), r.rank);
  d.Check("RankInDataSet", where, -1, A.RankInDataSet(), r.rankInDataSet);
  d.Check("CruiseSpeed", where, -1, A.CruiseSpeed(), r.cruiseSpeed);
  d.Check("FirstHalfCruiseSpeed", where, -1, A.FirstHalfCruiseSpeed(), r.firstHalfCruiseSpeed);
  d.Check("SecondHalfCruiseSpeed", where, -1, A.SecondHalfCruiseSpeed(), r.secondHalfCruiseSpeed);
  d.Check("TotalTimeRelative", where, -1, A.TotalTimeRelative(), r.totalTimeRelative);
  d.Check("MissTimeTotal", where, -1, A.MissTimeTotal(), r.missTimeTotal);
  d.Check("MissRate", where, -1, A.MissRate(), r.missRate);
  d.Check("TotalTimeWithoutMiss", where, -1, A.TotalTimeWithoutMiss(), r.totalTimeWithoutMiss);
  for (int32_t l = 0; l <= r.legCount; ++l) {
    const ref::Leg& g = r.legs[static_cast<size_t>(l)];
    d.Check("SplitTime", where, l, A.SplitTime(l), g.splitTime);
    d.Check("IsValidLapTime", where, l, A.IsValidLapTime(l), g.isValidLapTime);
    d.Check("IsValidSplitTime", where, l, A.IsValidSplitTime(l), g.isValidSplitTime);
    d.Check("TotalLapFrom", where, l, A.TotalLapFrom(l), g.totalLapFrom);
    d.Check("TotalLapTo", where, l, A.TotalLapTo(l), g.totalLapTo);
    d.Check("LapRank", where, l, A.LapRank(l), g.lapRank);
    d.Check("SplitRank", where, l, A.SplitRank(l), g.splitRank);
    d.Check("ModifiedLapTime", where, l, A.ModifiedLapTime(l), g.modifiedLapTime);
    d.Check("ModifiedLapRank", where, l, A.ModifiedLapRank(l), g.modifiedLapRank);
    d.Check("ModifiedSplitTime", where, l, A.ModifiedSplitTime(l), g.modifiedSplitTime);
    d.Check("ModifiedSplitRank", where, l, A.ModifiedSplitRank(l), g.modifiedSplitRank);
    d.Check("LapRelative", where, l, A.LapRelative(l), g.lapRelative);
    d.Check("MissTime", where, l, A.MissTime(l), g.missTime);
  }
  if (!Size) return;
  try {
    (void)A.SplitTime(r.legCount + 1);
    d.Note(where + ": leg " + std::to_string(r.legCount + 1) + " is no error");
  } catch (const VeskError&) {
  }
}

// Everything both sides expose; the number of legs of every record with RecordSizes. The per-leg
// values are compared once an Execute made them.
Differences CompareAll(const Library& L, const ref::Analysis& R, bool RecordSizes) {
  Differences d;
  const clsVeskAnalyzer& a = *L.analyzer;
  d.Check("IsExecuted", "analyzer", -1, a.IsExecuted(), R.executed);
  d.Check("ControlCount", "analyzer", -1, a.ControlCount, R.controlCount);
  d.Check("FullSetCount", "analyzer", -1, static_cast<size_t>(a.FullSetCount()), R.full.size());
  d.Check("Count", "analyzer", -1, static_cast<size_t>(a.Count()), R.selected.size());
  if (!d.empty()) return d;
  for (size_t i = 0; i < R.full.size(); ++i) {
    d.Check("full set record", "position " + std::to_string(i + 1), -1,
            L.Id(a.FullSetItem(static_cast<int32_t>(i + 1))), static_cast<int32_t>(R.full[i]));
  }
  for (size_t i = 0; i < R.selected.size(); ++i) {
    d.Check("selected record", "position " + std::to_string(i + 1), -1,
            L.Id(a.Item(static_cast<int32_t>(i + 1))), static_cast<int32_t>(R.selected[i]));
  }
  for (size_t r = 0; r < R.runners.size(); ++r) {
    const clsVeskRunnerData& runner = *L.runners[r];
    const ref::Runner& expected = R.runners[r];
    const std::string where = "runner " + expected.name;
    d.Check("LegCount", where, -1, runner.LegCount(), expected.LegCount());
    if (runner.LegCount() != expected.LegCount()) continue;
    for (int32_t l = 1; l <= expected.LegCount(); ++l) {
      d.Check("LapTime", where, l, runner.LapTime(l), expected.LapTime(l));
    }
  }
  for (size_t id = 0; id < R.records.size(); ++id) {
    CompareRecord(*L.records[id], R, id, L, RecordSizes, d);
  }

  if (R.generalRuns == 0) return d;
  const clsVeskAnalyzedGeneralData& g = *a.GeneralData();
  const ref::General& e = R.general;
  d.Check("UpperLapTotal", "leg values", -1, g.UpperLapTotal(), e.upperLapTotal);
  for (int32_t l = 0; l <= e.legCount; ++l) {
    d.Check("UpperLapAverage", "leg values", l, g.UpperLapAverage(l), e.upperLapAverage[l]);
    d.Check("LegLength", "leg values", l, g.LegLength(l), e.legLength[l]);
    d.Check("LegDifficulty", "leg values", l, g.LegDifficulty(l), e.legDifficulty[l]);
    static const char* const kRanks[] = {"UpperLapObject 0", "UpperLapObject 1", "UpperLapObject 2",
                                         "UpperLapObject 3", "UpperLapObject 4", "UpperLapObject 5",
                                         "UpperLapObject 6"};
    for (int32_t k = 0; k <= ref::General::kUpperRanks; ++k) {
      d.Check(kRanks[k], "leg values", l, L.Id(g.UpperLapObject(l, k)), e.upperLap[l][k]);
    }
  }
  try {
    (void)g.UpperLapAverage(e.legCount + 1);
    d.Note("leg values: leg " + std::to_string(e.legCount + 1) + " is no error");
  } catch (const VeskError&) {
  }
  return d;
}

// How a step ended: the error kind and message, or success.
struct Outcome {
  std::optional<VeskErrorCode> code;
  std::string what;
};

Outcome Run(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const VeskError& e) {
    return {e.code(), e.what()};
  }
  return {};
}

std::string OutcomeText(const Outcome& o) {
  return o.code ? "error " + std::to_string(static_cast<int>(*o.code)) + " (" + o.what + ")"
                : "success";
}

void ApplyEdit(const Edit& e, Library& L, ref::Analysis& R) {
  switch (e.field) {
    case Field::SelectNone:
      L.analyzer->SelectNone();
      R.selected.clear();
      return;
    case Field::Lap:
    case Field::LegCount: {
      if (R.runners.empty()) return;
      const size_t who = e.who % R.runners.size();
      ref::Runner& runner = R.runners[who];
      if (e.field == Field::LegCount) {
        L.runners[who]->SetLegCount(static_cast<int32_t>(e.value));
        runner.laps.assign(static_cast<size_t>(e.value) + 1, NODATA);
        return;
      }
      if (runner.LegCount() == 0) return;
      const int32_t leg =
          1 + static_cast<int32_t>(e.leg % static_cast<uint32_t>(runner.LegCount()));
      L.runners[who]->SetLapTime(leg, e.value);
      runner.laps[static_cast<size_t>(leg)] = e.value;
      return;
    }
    case Field::LegLength:
    case Field::UpperLapAverage: {
      ref::General& g = R.general;
      const int32_t leg = static_cast<int32_t>(e.leg % static_cast<uint32_t>(g.legCount + 1));
      if (e.field == Field::LegLength) {
        L.analyzer->GeneralData()->SetLegLength(leg, static_cast<float>(e.value));
        g.legLength[leg] = static_cast<float>(e.value);
      } else {
        L.analyzer->GeneralData()->SetUpperLapAverage(leg, e.value);
        g.upperLapAverage[leg] = e.value;
      }
      return;
    }
    default:
      break;
  }
  if (R.records.empty()) return;
  const size_t who = e.who % R.records.size();
  ref::Record& r = R.records[who];
  clsVeskAnalyzedRunnerData& a = *L.records[who];
  const int32_t leg = static_cast<int32_t>(e.leg % static_cast<uint32_t>(r.legCount + 1));
  ref::Leg& g = r.legs[static_cast<size_t>(leg)];
  const auto rank = static_cast<int32_t>(e.value);
  const auto ratio = static_cast<float>(e.value);
  switch (e.field) {
    case Field::SplitTime:
      a.SetSplitTime(leg, e.value);
      g.splitTime = e.value;
      break;
    case Field::ModifiedLapTime:
      a.SetModifiedLapTime(leg, e.value);
      g.modifiedLapTime = e.value;
      break;
    case Field::ModifiedSplitTime:
      a.SetModifiedSplitTime(leg, e.value);
      g.modifiedSplitTime = e.value;
      break;
    case Field::MissTime:
      a.SetMissTime(leg, e.value);
      g.missTime = e.value;
      break;
    case Field::LapRank:
      a.SetLapRank(leg, rank);
      g.lapRank = rank;
      break;
    case Field::SplitRank:
      a.SetSplitRank(leg, rank);
      g.splitRank = rank;
      break;
    case Field::ModifiedLapRank:
      a.SetModifiedLapRank(leg, rank);
      g.modifiedLapRank = rank;
      break;
    case Field::ModifiedSplitRank:
      a.SetModifiedSplitRank(leg, rank);
      g.modifiedSplitRank = rank;
      break;
    case Field::LapRelative:
      a.SetLapRelative(leg, ratio);
      g.lapRelative = ratio;
      break;
    case Field::CruiseSpeed:
      a.SetCruiseSpeed(ratio);
      r.cruiseSpeed = ratio;
      break;
    case Field::MissTimeTotal:
      a.SetMissTimeTotal(e.value);
      r.missTimeTotal = e.value;
      break;
    default:
      break;
  }
}

// What the seeds reached: every way a step ended ("Execute", "Execute again", "ExtraAnalyze",
// "AddClass: " and "Execute: " and "ExtraAnalyze: " with the reference's error), and "a span". A
// change of the generator must not quietly lose a kind of input.
using Reach = std::set<std::string>;

// Whether the next Execute of the case meets a span beyond the set (SpanEndingBeyondTheSet): a
// leg of the set, inside a span that ends beyond it, with a time of its own.
bool SpanBeyondTheSetAhead(const ref::Analysis& R) {
  const int32_t n = R.controlCount < 0 ? 0 : R.controlCount + 1;
  for (size_t id : R.full) {
    if (R.records[id].legCount < n) return false;  // refused before it gets there
  }
  for (size_t id : R.full) {
    const ref::Record& a = R.records[id];
    for (int32_t l = 1; l <= n; ++l) {
      const ref::Leg& g = a.legs[static_cast<size_t>(l)];
      if (R.LapTime(a, l) > 0 && !g.isValidLapTime && g.totalLapTo > n) return true;
    }
  }
  return false;
}

// Runs the case through both; returns the first disagreement, or the empty text. A case that comes
// to a span beyond the set ends there, as "left: a span beyond the set" in Reach.
std::string RunCase(const Case& c, Reach& reach, bool IntoSpansBeyondTheSet = false) {
  Library L;
  ref::Analysis R;
  auto cls = L.event.Class("M21", c.classControlCount);
  for (const DrawnRunner& s : c.runners) {
    auto runner = cls->AddLap();
    runner->RunnerName = s.name;
    runner->SetLegCount(static_cast<int32_t>(s.laps.size()));
    for (size_t l = 0; l < s.laps.size(); ++l) {
      runner->SetLapTime(static_cast<int32_t>(l + 1), s.laps[l]);
    }
    runner->SetResult(s.result);
    runner->Rank = s.rank;
    L.runners.push_back(runner);
    ref::Runner r;
    r.name = s.name;
    r.laps.insert(r.laps.end(), s.laps.begin(), s.laps.end());
    r.result = runner->Result();
    r.resultSortKey = runner->ResultSortKey();
    r.rank = s.rank;
    R.runners.push_back(std::move(r));
  }
  if (c.neighbour) {
    auto other = L.event.Class("W21", c.neighbour->controlCount);
    for (const std::vector<TimeValue>& laps : c.neighbour->laps) {
      auto runner = other->AddLap();
      runner->SetLegCount(static_cast<int32_t>(laps.size()));
      for (size_t l = 0; l < laps.size(); ++l) {
        runner->SetLapTime(static_cast<int32_t>(l + 1), laps[l]);
      }
    }
    L.neighbour = L.event.root->NewAnalyzer();
    L.neighbour->AddClass("W21");
  }
  const auto analyseNeighbour = [&] {
    if (!L.neighbour) return;
    Run([&] { L.neighbour->Execute(); });
    Run([&] { L.neighbour->ExtraAnalyze(); });
  };
  L.analyzer = L.event.root->NewAnalyzer();
  for (int32_t i = 0; i < c.intakes; ++i) {
    L.analyzer->AddClass("M21");
    R.AddClass(c.classControlCount);
  }
  for (const std::string& why : R.leftOut) reach.insert("AddClass: " + why);
  const auto check = [&](const std::string& Stage) -> std::string {
    const Differences d = CompareAll(L, R, Stage == "AddClass");
    return d.empty() ? std::string() : "after " + Stage + ": " + d.Text();
  };
  if (L.analyzer->FullSetCount() != static_cast<int32_t>(R.records.size()))
    return check("AddClass");
  for (int32_t i = 1; i <= L.analyzer->FullSetCount(); ++i) {
    L.records.push_back(L.analyzer->FullSetItem(i));
    L.ids[L.records.back().get()] = i - 1;
  }
  if (std::string differs = check("AddClass"); !differs.empty()) return differs;

  for (size_t k = 0; k < c.rounds.size(); ++k) {
    const Round& round = c.rounds[k];
    const std::string run = "Execute " + std::to_string(k + 1);
    if (round.controlCount) {
      L.analyzer->ControlCount = *round.controlCount;
      R.controlCount = *round.controlCount;
    }
    for (const Edit& e : round.beforeExecute) ApplyEdit(e, L, R);
    if (!IntoSpansBeyondTheSet && SpanBeyondTheSetAhead(R)) {
      reach.insert("left: a span beyond the set");
      return std::string();
    }
    analyseNeighbour();
    const auto before = L.analyzer->GeneralData();
    const int32_t generalRuns = R.generalRuns;
    const Outcome library = Run([&] { L.analyzer->Execute(); });
    const Outcome expected = Run([&] { R.Execute(); });
    if (library.code != expected.code) {
      return run + ": library " + OutcomeText(library) + ", reference " + OutcomeText(expected) +
             "\n";
    }
    if ((L.analyzer->GeneralData() != before) != (R.generalRuns != generalRuns)) {
      return run + ": the per-leg values were replaced on one side only\n";
    }
    if (std::string differs = check(run); !differs.empty()) return differs;
    if (expected.code) {
      reach.insert("Execute: " + expected.what);
      continue;
    }
    reach.insert(k == 0 ? "Execute" : "Execute again");
    for (const ref::Record& r : R.records) {
      for (const ref::Leg& g : r.legs) {
        if (g.totalLapTo != 0) reach.insert("a span");
      }
    }
    if (!round.extra) continue;
    for (const Edit& e : round.beforeExtra) ApplyEdit(e, L, R);
    analyseNeighbour();
    const Outcome libraryExtra = Run([&] { L.analyzer->ExtraAnalyze(); });
    const Outcome expectedExtra = Run([&] { R.ExtraAnalyze(); });
    if (libraryExtra.code != expectedExtra.code) {
      return "ExtraAnalyze after " + run + ": library " + OutcomeText(libraryExtra) +
             ", reference " + OutcomeText(expectedExtra) + "\n";
    }
    if (std::string differs = check("ExtraAnalyze after " + run); !differs.empty()) return differs;
    reach.insert(expectedExtra.code ? "ExtraAnalyze: " + expectedExtra.what : "ExtraAnalyze");
  }
  return std::string();
}

// The reference on the worked examples of the rules, without the library: it has to be right on its
// own before it can judge the analyzer.
ref::Runner RefRunner(const std::string& Name, std::initializer_list<double> Laps,
                      const std::string& Result) {
  clsVeskRunnerData keyed;
  keyed.SetResult(Result);
  ref::Runner r;
  r.name = Name;
  for (double v : Laps) r.laps.push_back(LapValue(v));
  r.result = keyed.Result();
  r.resultSortKey = keyed.ResultSortKey();
  return r;
}

TEST(ReferenceAnalysisTest, IntakeSplitsValiditySpansAndUnfinishedSkips) {
  ref::Analysis r;
  r.runners = {RefRunner("A", {60, SKIP, SKIP, 200, 90}, ""),
               RefRunner("B", {60, 70, SKIP, SKIP, NODATA}, "")};
  r.AddClass(4);
  ASSERT_EQ(r.records.size(), 2u);
  const double splits[] = {60, -1, -1, 260, 350};
  const bool validLaps[] = {true, false, false, false, true};
  const int32_t from[] = {0, 2, 2, 2, 0};
  const int32_t to[] = {0, 4, 4, 4, 0};
  for (int32_t l = 1; l <= 5; ++l) {
    const ref::Leg& g = r.records[0].legs[static_cast<size_t>(l)];
    EXPECT_NEAR(g.splitTime > 0 ? ToSec(g.splitTime) : g.splitTime, splits[l - 1], 1e-6) << l;
    EXPECT_EQ(g.isValidLapTime, validLaps[l - 1]) << l;
    EXPECT_TRUE(g.isValidSplitTime) << l;
    EXPECT_EQ(g.totalLapFrom, from[l - 1]) << l;
    EXPECT_EQ(g.totalLapTo, to[l - 1]) << l;
  }
  EXPECT_EQ(r.records[0].result, "0:05:50");
  // Skipped controls with no later time become no data in the runner.
  EXPECT_EQ(r.runners[1].LapTime(3), NODATA);
  EXPECT_EQ(r.runners[1].LapTime(4), NODATA);
  EXPECT_FALSE(r.records[1].legs[3].isValidSplitTime);
  EXPECT_EQ(r.records[1].result, "");
}

TEST(ReferenceAnalysisTest, ResultOrderTiesAndRerun) {
  ref::Analysis r;
  r.runners = {RefRunner("dnf", {60}, "DNF"), RefRunner("tied1", {60}, "1:00:00"),
               RefRunner("tied2", {60}, "1:00:00"), RefRunner("fast", {60}, "0:58:00")};
  r.AddClass(0);
  r.Execute();
  const auto names = [&] {
    std::vector<std::string> n;
    for (size_t id : r.selected) n.push_back(r.runners[r.records[id].runner].name);
    return n;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"fast", "tied2", "tied1", "dnf"}));
  const char* ranks[] = {"1", "2", "2", ""};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.records[r.selected[i]].rankInDataSet, ranks[i]);
  r.Execute();
  EXPECT_EQ(names(), (std::vector<std::string>{"fast", "tied1", "tied2", "dnf"}));
}

TEST(ReferenceAnalysisTest, CruiseSpeedMissTimesAndSpans) {
  ref::Analysis r;
  for (int i = 0; i < 3; ++i) {
    r.runners.push_back(RefRunner("ref", {100, 300, 100, 300}, "0:20:00"));
  }
  r.runners.push_back(RefRunner("X", {120, 330, 150, 300}, "0:15:00"));
  r.AddClass(3);
  r.Execute();
  const ref::Record& x = r.records[3];
  EXPECT_FLOAT_EQ(x.cruiseSpeed, 1.05f);
  const double miss[] = {15, 15, 45, -15};
  for (int32_t l = 1; l <= 4; ++l) EXPECT_NEAR(ToSec(x.legs[l].missTime), miss[l - 1], 1e-3) << l;
  EXPECT_NEAR(ToSec(x.missTimeTotal), 75, 1e-3);
  EXPECT_FLOAT_EQ(x.missRate, 75.0f / 900);
  EXPECT_NEAR(ToSec(x.totalTimeWithoutMiss), 825, 1e-3);

  ref::Analysis s;
  for (int i = 0; i < 3; ++i) s.runners.push_back(RefRunner("ref", {60, 60, 120}, "0:04:00"));
  s.runners.push_back(RefRunner("X", {70, SKIP, 200}, "0:04:30"));
  s.AddClass(2);
  s.Execute();
  const ref::Record& y = s.records[3];
  EXPECT_NEAR(ToSec(y.legs[2].modifiedLapTime), 200.0 / 3, 1e-6);
  EXPECT_NEAR(ToSec(y.legs[3].modifiedLapTime), 400.0 / 3, 1e-6);
  EXPECT_EQ(y.legs[2].lapRelative, -1);
  EXPECT_FLOAT_EQ(y.legs[3].lapRelative, 200.0f / 180);
  EXPECT_EQ(y.legs[2].missTime, -1);
  EXPECT_NEAR(ToSec(y.legs[3].missTime), 200 - static_cast<double>(y.cruiseSpeed) * 180, 1e-4);
  EXPECT_EQ(y.legs[2].modifiedLapRank, 4);
  EXPECT_NEAR(ToSec(y.legs[2].modifiedSplitTime), 70 + 200.0 / 3, 1e-6);
}

// Before any Execute the per-leg values are those of a set of no legs: leg 0 reads 0 and no record.
TEST(AnalysisDifferentialTest, FreshLegValuesAnswerLegZero) {
  Event e;
  auto g = e.root->NewAnalyzer()->GeneralData();
  EXPECT_EQ(g->UpperLapAverage(0), 0);
  EXPECT_EQ(g->LegLength(0), 0);
  EXPECT_EQ(g->LegDifficulty(0), 0);
  EXPECT_FALSE(g->IsUpperLapExists(0, 1));
}

// A span that the intake found on more legs than the set has when it is analysed: the host lowers
// the control count below the span's end and gives a leg inside the span a time of its own.
Case SpanBeyondTheSet() {
  Case c;
  c.features.push_back("span beyond the set");
  c.legs = 5;
  c.classControlCount = 4;
  for (int i = 0; i < 3; ++i) {
    c.runners.push_back(
        {"ref" + std::to_string(i), {Sec(60), Sec(60), Sec(60), Sec(60), Sec(60)}, "0:05:00", ""});
  }
  c.runners.push_back({"X", {Sec(60), SKIP, SKIP, Sec(100), Sec(60)}, "0:04:40", ""});
  Round round;
  round.controlCount = 2;
  round.beforeExecute.push_back(Edit{Field::Lap, 3, 1, Sec(30)});  // X's leg 2
  c.rounds.push_back(round);
  return c;
}

TEST(AnalysisDifferentialTest, SpanEndingBeyondTheSet) {
  const Case c = SpanBeyondTheSet();
  Reach reach;
  EXPECT_EQ(RunCase(c, reach, true), "") << Describe(c) << "\n" << Listing(c);
}

// Seeds 1 to 400 cover the shapes. Each further seed is the first found to reach an overflow they
// do not: 480 the relative total time, 527 the upper-lap total, 646 a miss time, 938 the squares
// of the relative miss times, 1087 a part cruise speed, 1111 the sum of the relative miss times,
// 2711 a leg's key in the cruise speed, 2936 a relative miss time, 4245 the miss rate, 11501 a
// leg's key in a part cruise speed. A change of the generator moves them; the reach check below
// then says which to find anew.
constexpr uint32_t kSeeds = 400;
constexpr uint32_t kRareSeeds[] = {480, 527, 646, 938, 1087, 1111, 2711, 2936, 4245, 11501};

TEST(AnalysisDifferentialTest, SeededClassesAgreeWithTheReference) {
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) seeds.push_back(seed);
  seeds.insert(seeds.end(), std::begin(kRareSeeds), std::end(kRareSeeds));
  Reach reach;
  int32_t failures = 0;
  for (uint32_t seed : seeds) {
    const Case c = Generate(seed);
    std::string differs;
    try {
      differs = RunCase(c, reach);
    } catch (const std::exception& e) {
      differs = std::string("a getter or setter failed: ") + e.what() + "\n";
    }
    if (differs.empty()) continue;
    ADD_FAILURE() << Describe(c) << "\n" << differs << "the class:\n" << Listing(c);
    if (++failures == 5) return;
  }
  for (const char* outcome : {
           "Execute",
           "Execute again",
           "ExtraAnalyze",
           "a span",
           "AddClass: reference: fewer legs than the set",
           "AddClass: reference: split time overflows",
           "Execute: reference: a record with fewer legs",
           "Execute: reference: upper-lap sum overflows",
           "Execute: reference: total overflows",
           "Execute: reference: modified lap time overflows",
           "Execute: reference: relative lap time overflows",
           "Execute: reference: relative total time overflows",
           "Execute: reference: lap ratio overflows",
           "Execute: reference: miss time overflows",
           "Execute: reference: miss rate overflows",
           "ExtraAnalyze: reference: lap ratio overflows",
           "ExtraAnalyze: reference: cruise speed overflows",
           "ExtraAnalyze: reference: relative miss time overflows",
           "ExtraAnalyze: reference: relative miss sum overflows",
           "ExtraAnalyze: reference: relative miss squares overflows",
       }) {
    EXPECT_TRUE(reach.count(outcome)) << "no seed reaches " << outcome;
  }
}

}  // namespace
}  // namespace vesk
