// Building the saved results report from four large panes, the work Save Results adds to the
// file write.
#include <benchmark/benchmark.h>

#include <string>

#include "app/open_save/results_report.h"
#include "bench/app/large_text.h"

namespace {

void BM_BuildResultsReport(benchmark::State& state) {
  const std::u16string pane = bench_text::LargeText(static_cast<std::size_t>(state.range(0)));
  const app::ResultTexts texts{pane, pane, pane, pane};
  for (auto _ : state)
    benchmark::DoNotOptimize(app::BuildResultsReport(texts, u"12/16/2026", u"8:00:00 PM"));
  state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_BuildResultsReport)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace
