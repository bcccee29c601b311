// Building the saved results report from four large panes, the work Save Results adds to the
// file write.
#include <benchmark/benchmark.h>

#include <string>

#include "app/open_save/results_report.h"

namespace {

std::u16string PaneText(std::size_t units) {
  const std::u16string line = u"Translate สวัสดีครับ 中文翻译 مرحبا بالعالم\r\n";
  std::u16string text;
  while (text.size() < units)
    text += line;
  text.resize(units);
  return text;
}

void BM_BuildResultsReport(benchmark::State& state) {
  const std::u16string pane = PaneText(static_cast<std::size_t>(state.range(0)));
  const app::ResultTexts texts{pane, pane, pane, pane};
  for (auto _ : state)
    benchmark::DoNotOptimize(app::BuildResultsReport(texts, u"12/16/2026", u"8:00:00 PM"));
  state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_BuildResultsReport)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace
