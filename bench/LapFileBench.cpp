// Loading and saving a large event: 25,000 runners x 25 legs (about 28 MB). The load is timed
// beside `xmllint --stream --noout` on the same file (the parser alone, streaming); its memory is
// the rise of the peak resident size of a process that does nothing but load the file
// (LapFileLoadPeak), since freed memory is not returned to the system. The file is left at
// /tmp/vesk_bench_event.tvx.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <vesk/VeskSystem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "bench/GeneratedEvent.h"
#include "import/IofXml3Writer.h"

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

// The benchmark file, written once per run: 50 classes of 500 runners on 24 controls.
const std::string& EventFile() {
  static const std::string path = [] {
    std::ofstream(kPath, std::ios::binary) << vesk::bench::GeneratedEvent(50, 500, 24);
    return kPath;
  }();
  return path;
}

double FileMegabytes(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1 << 20) : 0;
}

// How far the peak resident size of a fresh process rises while it loads path, in MiB; negative
// when the load fails.
double LoadPeakGrowthMegabytes(const std::string& path) {
  const std::string command = std::string(VESK_LOAD_PEAK_PROGRAM) + " " + path;
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return -1;
  long kilobytes = -1;
  if (std::fscanf(output, "%ld", &kilobytes) != 1) kilobytes = -1;
  ::pclose(output);
  return kilobytes < 0 ? -1 : static_cast<double>(kilobytes) / 1024.0;
}

void BM_SaveLapFile(benchmark::State& state) {
  const auto system = MakeEvent();
  const std::string path = "/tmp/vesk_bench_saved.tvx";
  for (auto _ : state) {
    if (!system->FileControl()->SaveLapFile(path)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLapFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parser alone, streaming, as the measure of the load.
void BM_XmllintStream(benchmark::State& state) {
  const std::string command = "xmllint --stream --noout " + EventFile();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("xmllint failed or is missing");
    }
  }
  state.counters["file_MB"] = FileMegabytes(kPath);
}
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LoadLapFile(benchmark::State& state) {
  EventFile();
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

// Every kind of file the system reads, each load measured in a process of its own: the lap data
// file, the same with a document type declaration that declares nothing, the same event as an IOF
// XML 3.0 result list, and the largest real OE CSV export at hand twenty times over (40,340
// runners). Each should peak at about twice its file or less.
std::string FileOfKind(int kind) {
  const std::string& lapFile = EventFile();
  switch (kind) {
    case 1: {
      std::ifstream in(lapFile, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const size_t prolog = text.find("?>") + 2;
      const std::string path = "/tmp/vesk_bench_doctype.tvx";
      std::ofstream(path, std::ios::binary)
          << text.substr(0, prolog) << "\n<!DOCTYPE tolvaro>" << text.substr(prolog);
      return path;
    }
    case 2: {
      const std::string path = "/tmp/vesk_bench_event.xml";
      const auto system = vesk::clsVeskSystem::Create();
      vesk::Fault error;
      if (!system->FileControl()->LoadLapFile(lapFile) ||
          !vesk::SaveIofXml3File(*system, path, error)) {
        return std::string();
      }
      return path;
    }
    case 3: {
      std::ifstream in(std::string(VESK_IMPORT_DATA) + "/oe-csv_semicolon_boc2003_2017runners.csv",
                       std::ios::binary);
      std::string header, rows, line;
      std::getline(in, header);
      while (std::getline(in, line)) rows += line + "\n";
      const std::string path = "/tmp/vesk_bench_event.csv";
      std::ofstream out(path, std::ios::binary);
      out << header << "\n";
      for (int i = 0; i < 20; ++i) out << rows;
      return path;
    }
    default:
      return lapFile;
  }
}

void BM_LoadPeakByKind(benchmark::State& state) {
  const std::string path = FileOfKind(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("could not write the file");
    return;
  }
  for (auto _ : state) {
    const auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(path)) state.SkipWithError("load failed");
  }
  const double file = FileMegabytes(path);
  const double growth = LoadPeakGrowthMegabytes(path);
  state.counters["file_MB"] = file;
  state.counters["peak_growth_MB"] = growth;
  state.counters["peak_per_file_size"] = file > 0 ? growth / file : 0;
}
BENCHMARK(BM_LoadPeakByKind)
    ->ArgName("tvx_doctype_iof3_csv")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
