// The headless export of a large generated event: 25,000 runners in 50 classes of 500, 24 controls
// (25 legs) each, with mispunches, skipped controls and runners who did not finish. One run, timed
// by phase: loading the lap data file, analysis, building the analysis documents, the XSLT
// transformation and writing the pages. The counters give each phase in seconds and as a share.
#include <benchmark/benchmark.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/GeneratedEvent.h"
#include "platform/AtomicFile.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/FolderRoutines.h"

namespace {

constexpr int kClasses = 50;
constexpr int kRunnersPerClass = 500;
constexpr int kControls = 24;

using Clock_ = std::chrono::steady_clock;

double Seconds(Clock_::time_point from, Clock_::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void BM_HeadlessExport(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vesk-exporthtml-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string lapFile = (folder / "generated.tvx").string();
  std::ofstream(lapFile, std::ios::binary)
      << vesk::bench::GeneratedEvent(kClasses, kRunnersPerClass, kControls);
  const std::string pages = (folder / "pages").string();
  vesk::MakeFolderPath(pages);

  double load = 0, analysis = 0, document = 0, xslt = 0, writing = 0;
  for (auto _ : state) {
    auto t = Clock_::now();
    const auto system = vesk::clsVeskSystem::Create();
    if (!system->FileControl()->LoadLapFile(lapFile, vesk::VESK_FILETYPE_AUTODETECT,
                                            vesk::VESK_LOADMODE_NORMAL)) {
      state.SkipWithError(system->ErrorComment().c_str());
      return;
    }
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
        state.SkipWithError(page.error.c_str());
        return;
      }
      t = now;
      std::string error;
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
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessExport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
