// The weight of the page of one class of 500 runners on 24 controls (25 legs): the page made with
// the present style sheet against the one made with the style sheet before the pages learnt to
// compare runners (kept as bench/data/AnalysisBaseline.xsl). Counters: the page sizes in bytes,
// the growth in percent, and the bytes of the page's script and style. Each transformation is
// timed as the benchmark's own figure.
#include <benchmark/benchmark.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskSystem.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/GeneratedEvent.h"
#include "platform/Xml.h"
#include "platform/Xslt.h"
#include "tools/exporthtml/AnalysisDocument.h"

namespace {

constexpr int kRunners = 500;
constexpr int kControls = 24;

// The analysis document of the generated class, made once.
const vesk::XmlDocPtr& ClassDocument() {
  static const vesk::XmlDocPtr document = [] {
    const auto file = std::filesystem::temp_directory_path() / "vesk-page-weight.tvx";
    std::ofstream(file, std::ios::binary) << vesk::bench::GeneratedEvent(1, kRunners, kControls);
    const auto system = vesk::clsVeskSystem::Create();
    system->FileControl()->LoadLapFile(file.string(), vesk::VESK_FILETYPE_AUTODETECT,
                                       vesk::VESK_LOADMODE_NORMAL);
    std::filesystem::remove(file);
    const auto analyzer = system->NewAnalyzer();
    analyzer->AddClass(1);
    analyzer->Execute();
    return vesk::BuildAnalysisDocument(*system, *analyzer);
  }();
  return document;
}

// Bytes between the first open and the following close of an element.
double ElementBytes(const std::string& page, const std::string& name) {
  const size_t from = page.find("<" + name);
  const size_t to = page.find("</" + name + ">", from);
  return from == std::string::npos || to == std::string::npos ? 0.0
                                                              : static_cast<double>(to - from);
}

vesk::XsltOutcome Page(const char* styleSheet) {
  return vesk::TransformWithStyleSheet(styleSheet, ClassDocument().get());
}

void BM_PageBefore(benchmark::State& state) {
  vesk::XsltOutcome page;
  for (auto _ : state) page = Page(VESK_BASELINE_XSL);
  if (!page.ok) state.SkipWithError(vesk::FormatFault(page.error).c_str());
  state.counters["page_bytes"] = static_cast<double>(page.output.size());
}
BENCHMARK(BM_PageBefore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageAfter(benchmark::State& state) {
  vesk::XsltOutcome page;
  for (auto _ : state) page = Page(VESK_ANALYSIS_XSL);
  if (!page.ok) state.SkipWithError(vesk::FormatFault(page.error).c_str());
  const vesk::XsltOutcome before = Page(VESK_BASELINE_XSL);
  const double after = static_cast<double>(page.output.size());
  state.counters["page_bytes"] = after;
  state.counters["before_bytes"] = static_cast<double>(before.output.size());
  state.counters["growth_pct"] = 100.0 * (after / static_cast<double>(before.output.size()) - 1);
  state.counters["script_bytes"] = ElementBytes(page.output, "script");
  state.counters["style_bytes"] = ElementBytes(page.output, "style");
}
BENCHMARK(BM_PageAfter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
