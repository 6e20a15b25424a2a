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
#include <random>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"
#include "tools/exporthtml/FolderRoutines.h"

namespace {

constexpr int kClasses = 50;
constexpr int kRunnersPerClass = 500;
constexpr int kControls = 24;

std::string Clock(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string GeneratedEvent() {
  std::mt19937 random(20240501);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tolvaro version=\"2.00\" "
      "filedate=\"2024/05/01 10:00:00\" type=\"application/x-tolvaro2\"><meta/>"
      "<event name=\"Generated Championships\" date=\"2024/05/01\" terrain=\"Generated forest\" "
      "filename=\"generated\"/><classes>";
  for (int c = 1; c <= kClasses; ++c) {
    xml += "<class name=\"Class " + std::to_string(c) +
           "\" length=\"6500\" climb=\"180\" controls=\"" + std::to_string(kControls) +
           "\" course=\"" + std::to_string((c + 1) / 2) + "\">";
    int base[kControls + 1];
    for (int& b : base) b = 60 + static_cast<int>(unit(random) * 240);
    for (int r = 1; r <= kRunnersPerClass; ++r) {
      const double pace = 1.0 + unit(random) * 0.6;
      const bool dnf = unit(random) < 0.02;
      const bool mispunch = !dnf && unit(random) < 0.03;
      int total = 0;
      std::string legs;
      for (int j = 1; j <= kControls + 1; ++j) {
        std::string lap;
        if (dnf && j > kControls / 2) {
          lap = "-";
        } else if (mispunch && j == 7) {
          lap = "+";
        } else {
          int seconds = static_cast<int>(base[j - 1] * pace * (0.95 + unit(random) * 0.1));
          if (unit(random) < 0.12) seconds += static_cast<int>(unit(random) * 180);  // a miss
          if (mispunch && j == 8) seconds += base[6];
          total += seconds;
          lap = Clock(seconds);
        }
        legs += "<leg index=\"" + std::to_string(j) + "\" laptime=\"" + lap + "\"/>";
      }
      const std::string result = dnf ? "DNF" : mispunch ? "MP" : Clock(total);
      xml += "<runner name=\"Runner " + std::to_string(c) + "-" + std::to_string(r) +
             "\" club=\"Club " + std::to_string(r % 97) + "\" result=\"" + result + "\">" + legs +
             "</runner>";
    }
    xml += "</class>";
  }
  xml += "</classes><courses/></tolvaro>";
  return xml;
}

using Clock_ = std::chrono::steady_clock;

double Seconds(Clock_::time_point from, Clock_::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void BM_HeadlessExport(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vesk-exporthtml-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string lapFile = (folder / "generated.tvx").string();
  std::ofstream(lapFile, std::ios::binary) << GeneratedEvent();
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
