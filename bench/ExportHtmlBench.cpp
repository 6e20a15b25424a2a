// The headless export of large generated events, with mispunches, skipped controls and runners who
// did not finish in every class.
//
// BM_HeadlessExport: 25,000 runners in 50 classes of 500, 24 controls (25 legs) each, one class
// after the other on one thread, timed by phase: loading the lap data file, analysis, building the
// analysis documents, the XSLT transformation and writing the pages. The counters give each phase
// in seconds and as a share.
//
// BM_ExportAllClasses: the same event exported as the program exports it (ExportAllClasses, the
// transformations on a pool of one thread per core): wall and processor time of loading and of the
// export, and the peak memory of the whole run beside the size of the lap data file.
//
// BM_WatchOneChange: an event being watched (--watch) whose file changes in one runner's lap: the
// file read again and the export made with the memory of the last, which remakes that runner's
// class, its course's page and the front door, against the whole export of the same event in the
// same run. Arguments: classes, runners per class (20 x 100: an event of 2,000 runners; 120 x 125:
// the largest multi-day event's day of 15,000). Counters: update_s (read and remake), full_s,
// full_per_update, pages made by an update. The watcher waits 50 ms for the file to stand still
// before it reads; that comes on top of update_s.
//
// BM_LargeEvent: 250,000 runners in 50 classes of 5,000 (a lap data file of about 230 MB), made
// once into a temporary folder, then loaded and exported as above. It takes minutes and gigabytes,
// so it runs only when asked for by name:
//
//     ExportHtmlBench --benchmark_filter=LargeEvent
#include <benchmark/benchmark.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/GeneratedEvent.h"
#include "platform/AtomicFile.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/FolderRoutines.h"

namespace {

constexpr int kClasses = 50;
constexpr int kRunnersPerClass = 500;
constexpr int kLargeRunnersPerClass = 5000;
constexpr int kControls = 24;
constexpr double kMiB = 1024.0 * 1024.0;

using Clock_ = std::chrono::steady_clock;

double Seconds(Clock_::time_point from, Clock_::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Processor time of every thread of the process.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The peak resident memory (VmHWM) in bytes; ResetPeakMemory starts it again from what is resident.
double PeakMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  }
  return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A temporary folder that holds the generated lap data file and the pages; removed at the end.
class BenchFolder {
 public:
  BenchFolder(const char* name, int runnersPerClass, int classes = kClasses)
      : folder_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream out(LapFile(), std::ios::binary);
    vesk::bench::WriteGeneratedEvent(out, classes, runnersPerClass, kControls);
  }
  ~BenchFolder() { std::filesystem::remove_all(folder_); }
  std::string LapFile() const { return (folder_ / "generated.tvx").string(); }
  std::string Pages() const { return (folder_ / "pages").string(); }

 private:
  std::filesystem::path folder_;
};

std::shared_ptr<vesk::clsVeskSystem> Load(const std::string& lapFile, benchmark::State& state) {
  auto system = vesk::clsVeskSystem::Create();
  if (!system->FileControl()->LoadLapFile(lapFile, vesk::VESK_FILETYPE_AUTODETECT,
                                          vesk::VESK_LOADMODE_NORMAL)) {
    state.SkipWithError(system->ErrorComment().c_str());
    return nullptr;
  }
  return system;
}

void BM_HeadlessExport(benchmark::State& state) {
  const BenchFolder folder("vesk-exporthtml-bench", kRunnersPerClass);
  const std::string pages = folder.Pages();
  vesk::MakeFolderPath(pages);

  double load = 0, analysis = 0, document = 0, xslt = 0, writing = 0;
  for (auto _ : state) {
    auto t = Clock_::now();
    const auto system = Load(folder.LapFile(), state);
    if (!system) return;
    auto now = Clock_::now();
    load += Seconds(t, now);
    const auto analyzer = system->NewAnalyzer();
    for (int32_t i = 1; i <= system->ClassCount(); ++i) {
      t = Clock_::now();
      analyzer->Clear();
      analyzer->AddClass(i);
      analyzer->Execute();
      now = Clock_::now();
      analysis += Seconds(t, now);
      t = now;
      const vesk::XmlDocPtr doc = vesk::BuildAnalysisDocument(*system, *analyzer);
      now = Clock_::now();
      document += Seconds(t, now);
      t = now;
      const vesk::XsltOutcome page = vesk::TransformWithStyleSheet(VESK_ANALYSIS_XSL, doc.get());
      now = Clock_::now();
      xslt += Seconds(t, now);
      if (!page.ok) {
        state.SkipWithError(vesk::FormatFault(page.error).c_str());
        return;
      }
      t = now;
      vesk::Fault error;
      vesk::WriteFileAtomically(pages + "/" + analyzer->DataSetFileName + ".htm", page.output,
                                error);
      writing += Seconds(t, Clock_::now());
    }
  }
  const double runs = static_cast<double>(state.iterations());
  const double total = load + analysis + document + xslt + writing;
  state.counters["total_s"] = total / runs;
  state.counters["load_s"] = load / runs;
  state.counters["analysis_s"] = analysis / runs;
  state.counters["document_s"] = document / runs;
  state.counters["xslt_s"] = xslt / runs;
  state.counters["write_s"] = writing / runs;
  state.counters["load_pct"] = 100 * load / total;
  state.counters["analysis_pct"] = 100 * analysis / total;
  state.counters["document_pct"] = 100 * document / total;
  state.counters["xslt_pct"] = 100 * xslt / total;
  state.counters["write_pct"] = 100 * writing / total;
}
BENCHMARK(BM_HeadlessExport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Loads and exports the event of the folder as the program does. Counters: wall and processor
// seconds of each step, the peak memory of loading and of the whole run in MiB and as a multiple
// of the lap data file.
void LoadAndExport(benchmark::State& state, const BenchFolder& folder, bool coursePages = true) {
  const double fileBytes = static_cast<double>(std::filesystem::file_size(folder.LapFile()));
  vesk::ExportOptions options;
  options.StyleSheetPath = VESK_ANALYSIS_XSL;
  options.CoursePages = coursePages;
  double loadWall = 0, loadCpu = 0, exportWall = 0, exportCpu = 0, loadPeak = 0, peak = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    auto wall = Clock_::now();
    double cpu = ProcessCpuSeconds();
    const auto system = Load(folder.LapFile(), state);
    if (!system) return;
    loadWall += Seconds(wall, Clock_::now());
    loadCpu += ProcessCpuSeconds() - cpu;
    loadPeak = PeakMemory();
    wall = Clock_::now();
    cpu = ProcessCpuSeconds();
    const auto failures = vesk::ExportAllClasses(*system, folder.Pages(), options);
    exportWall += Seconds(wall, Clock_::now());
    exportCpu += ProcessCpuSeconds() - cpu;
    peak = PeakMemory();
    if (!failures.empty()) {
      state.SkipWithError(failures.front().Reason.c_str());
      return;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["file_MiB"] = fileBytes / kMiB;
  state.counters["load_s"] = loadWall / runs;
  state.counters["load_cpu_s"] = loadCpu / runs;
  state.counters["load_peak_MiB"] = loadPeak / kMiB;
  state.counters["load_peak_x_file"] = loadPeak / fileBytes;
  state.counters["export_s"] = exportWall / runs;
  state.counters["export_cpu_s"] = exportCpu / runs;
  state.counters["total_s"] = (loadWall + exportWall) / runs;
  state.counters["peak_MiB"] = peak / kMiB;
  state.counters["peak_x_file"] = peak / fileBytes;
}

void BM_WatchOneChange(benchmark::State& state) {
  const BenchFolder folder("vesk-exporthtml-bench-watch", static_cast<int>(state.range(1)),
                           static_cast<int>(state.range(0)));
  vesk::ExportOptions options;
  options.StyleSheetPath = VESK_ANALYSIS_XSL;
  options.Live.RefreshSeconds = 30;
  vesk::ExportMemory memory;
  auto system = Load(folder.LapFile(), state);
  if (!system) return;
  vesk::ExportAllClasses(*system, folder.Pages(), options, nullptr, &memory);
  std::string text;
  {
    std::ifstream in(folder.LapFile(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The first lap of the first runner, which each round changes.
  const size_t lap = text.find("laptime=\"") + 9;
  double update = 0;
  int made = 0, round = 0;
  for (auto _ : state) {
    text.replace(lap, text.find('"', lap) - lap, vesk::bench::Clock(300 + (++round % 50)));
    std::ofstream(folder.LapFile(), std::ios::binary) << text;
    const auto start = Clock_::now();
    system = Load(folder.LapFile(), state);
    if (!system) return;
    vesk::ExportAllClasses(*system, folder.Pages(), options, nullptr, &memory);
    update += Seconds(start, Clock_::now());
    made = memory.Made;
  }
  const auto start = Clock_::now();
  system = Load(folder.LapFile(), state);
  if (!system) return;
  vesk::ExportAllClasses(*system, folder.Pages() + "-full", options);
  const double full = Seconds(start, Clock_::now());
  const double runs = static_cast<double>(state.iterations());
  state.counters["update_s"] = update / runs;
  state.counters["full_s"] = full;
  state.counters["full_per_update"] = full / (update / runs);
  state.counters["pages_made"] = made;
}
BENCHMARK(BM_WatchOneChange)
    ->Args({20, 100})
    ->Args({120, 125})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ExportAllClasses(benchmark::State& state) {
  const BenchFolder folder("vesk-exporthtml-bench-pool", kRunnersPerClass);
  LoadAndExport(state, folder);
}
BENCHMARK(BM_ExportAllClasses)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same without the pages of the courses that classes share (in this event every course has
// two classes, so those pages double the rows): the pages an export made before there were any.
void BM_ExportAllClassesClassPagesOnly(benchmark::State& state) {
  const BenchFolder folder("vesk-exporthtml-bench-pool", kRunnersPerClass);
  LoadAndExport(state, folder, false);
}
BENCHMARK(BM_ExportAllClassesClassPagesOnly)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_LargeEvent(benchmark::State& state) {
  const BenchFolder folder("vesk-exporthtml-bench-large", kLargeRunnersPerClass);
  LoadAndExport(state, folder);
}

// True when a --benchmark_filter argument names the large event.
bool LargeEventAskedFor(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0 &&
        std::strstr(argv[i], "LargeEvent") != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (LargeEventAskedFor(argc, argv)) {
    benchmark::RegisterBenchmark("BM_LargeEvent", BM_LargeEvent)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
