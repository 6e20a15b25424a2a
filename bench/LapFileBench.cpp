// Loading and saving a large event: 25,000 runners x 25 legs in 60 classes (about 31 MB). The
// load is timed beside `xmllint --stream --noout` on the same file (the parser alone, streaming),
// and its memory is the growth of the peak resident size of a child process that does nothing
// but load the file (freed memory is not returned to the system, so the parent's figure would
// keep the peak of everything run before). The file is left at /tmp/vesk_bench_event.tvx.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vesk/VeskSystem.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

const std::string kPath = "/tmp/vesk_bench_event.tvx";

std::shared_ptr<vesk::clsVeskSystem> MakeEvent() {
  auto system = vesk::clsVeskSystem::Create();
  system->EventData()->EventName = "Benchmark Cup";
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lap(40, 600);
  const int classes = 60, runners = 25000, legs = 25;
  for (int c = 0; c < classes; ++c) {
    auto data = system->NewClass("Class " + std::to_string(c));
    data->ControlCount = legs - 1;
    for (int r = c; r < runners; r += classes) {
      auto runner = data->AddLap();
      runner->RunnerName = "Runner " + std::to_string(r);
      runner->ClubName = "Club " + std::to_string(r % 300);
      runner->StartTime = (36000 + r) / 86400.0;
      int total = 0;
      for (int leg = 1; leg <= legs; ++leg) {
        const int seconds = lap(random);
        total += seconds;
        runner->SetLapTime(
            leg, r % 97 == 0 && leg == 5 ? double{vesk::VESK_TIME_SKIP} : seconds / 86400.0);
      }
      runner->SetResult(r % 50 == 0 ? "DNF"
                                    : std::to_string(total / 3600) + ":" +
                                          std::to_string(total / 60 % 60 + 10) + ":" +
                                          std::to_string(total % 60 + 10));
    }
  }
  return system;
}

// The benchmark file, written once per run.
const std::string& EventFile() {
  static const bool saved = MakeEvent()->FileControl()->SaveLapFile(kPath);
  static const std::string none;
  return saved ? kPath : none;
}

double FileMegabytes(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1 << 20) : 0;
}

// A line "Key:   1234 kB" of /proc/self/status, in kB.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

// How far the peak resident size of a fresh child process rises while it loads path, in MiB;
// negative when the load fails.
double LoadPeakGrowthMegabytes(const std::string& path) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Start the peak afresh at what the child holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS");
    long growth = -1;
    {
      const auto system = vesk::clsVeskSystem::Create();
      if (system->FileControl()->LoadLapFile(path)) growth = StatusKilobytes("VmHWM") - before;
    }
    const ssize_t written = ::write(channel[1], &growth, sizeof growth);
    ::_exit(written == sizeof growth ? 0 : 1);
  }
  ::close(channel[1]);
  long growth = -1;
  if (child < 0 || ::read(channel[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(channel[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return growth < 0 ? -1 : static_cast<double>(growth) / 1024.0;
}

void BM_SaveLapFile(benchmark::State& state) {
  const auto system = MakeEvent();
  for (auto _ : state) {
    if (!system->FileControl()->SaveLapFile(kPath)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLapFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parser alone, streaming, as the measure of the load.
void BM_XmllintStream(benchmark::State& state) {
  const std::string command = "xmllint --stream --noout " + EventFile();
  for (auto _ : state) {
    if (EventFile().empty() || std::system(command.c_str()) != 0) {
      state.SkipWithError("xmllint failed or is missing");
    }
  }
  state.counters["file_MB"] = FileMegabytes(kPath);
}
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LoadLapFile(benchmark::State& state) {
  if (EventFile().empty()) state.SkipWithError("save failed");
  for (auto _ : state) {
    const auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(kPath)) state.SkipWithError("load failed");
  }
  const double file = FileMegabytes(kPath);
  const double growth = LoadPeakGrowthMegabytes(kPath);
  state.counters["file_MB"] = file;
  state.counters["peak_growth_MB"] = growth;
  state.counters["peak_per_file_size"] = file > 0 ? growth / file : 0;
}
BENCHMARK(BM_LoadLapFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
