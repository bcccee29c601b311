// One long paragraph in a translator's pane: setting it (WM_SETTEXT with the line count asked, as
// the scroll bar does) and painting the first screenful, for 32,767 units (the pane's limit for
// pastes) and for 4 Mi units (a translation set by the program, which no limit holds), each
// without any space and as words. The peak resident memory of the process is reported too: run
// one benchmark per process (--benchmark_filter) to read it for that benchmark alone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/platform/controls/edit/bench_pane.h"
#include "platform/window/window.h"
#include "tests/support/process_memory.h"

namespace {

using namespace win;

// Latin letters without a break opportunity, or words of 2 to 9 letters between spaces.
std::u16string Paragraph(std::size_t units, bool words) {
  std::u16string text;
  text.reserve(units);
  for (std::size_t i = 0; text.size() < units; ++i) {
    const std::size_t word = words ? 2 + i % 8 : units;
    for (std::size_t k = 0; k < word && text.size() < units; ++k)
      text.push_back(static_cast<char16_t>(u'a' + (i * 7 + k) % 26));
    if (words && text.size() < units)
      text.push_back(u' ');
  }
  return text;
}

void SetAndPaint(benchmark::State& state, bool words) {
  bench::EditPane pane;
  const std::u16string text = Paragraph(static_cast<std::size_t>(state.range(0)), words);
  for (auto _ : state) {
    pane.Load(text);
    benchmark::DoNotOptimize(SendMessageW(pane.edit(), EM_GETLINECOUNT, 0, 0));
    UpdateWindow(pane.edit());
    state.PauseTiming();
    pane.Load(u"");  // the next iteration lays the paragraph out anew
    state.ResumeTiming();
  }
  state.counters["peak_rss_MiB"] = test_support::PeakResidentMib();
}

void BM_LongParagraphWithoutSpaces(benchmark::State& state) {
  SetAndPaint(state, false);
}
BENCHMARK(BM_LongParagraphWithoutSpaces)->Arg(32767)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_LongParagraphOfWords(benchmark::State& state) {
  SetAndPaint(state, true);
}
BENCHMARK(BM_LongParagraphOfWords)->Arg(32767)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Scrolling to the end of a 32,767-unit paragraph without spaces and painting there.
void BM_LongParagraphPaintAtTheEnd(benchmark::State& state) {
  bench::EditPane pane;
  pane.Load(Paragraph(32767, false));
  pane.CaretToEnd();
  testing::PumpMessages();
  for (auto _ : state) {
    InvalidateRect(pane.edit(), nullptr, TRUE);
    UpdateWindow(pane.edit());
  }
}
BENCHMARK(BM_LongParagraphPaintAtTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
