// An Edit holding 1 MB of text (about 13,000 lines of 80 characters, wrapped to a 710-pixel pane
// with an installed sans-serif font): setting the text, moving the caret to the end, typing one
// character there, and one repaint of the pane.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/platform/controls/edit/bench_pane.h"
#include "platform/window/window.h"

namespace {

using namespace win;
using Pane = bench::EditPane;

constexpr std::size_t kTextUnits = 1 << 19;  // 512 Ki UTF-16 units = 1 MB

std::u16string MegabyteOfText() {
  const std::u16string line =
      u"The quick brown fox jumps over the lazy dog and then translates the whole page\r\n";
  std::u16string text;
  text.reserve(kTextUnits + line.size());
  while (text.size() + line.size() <= kTextUnits)
    text += line;
  text.append(kTextUnits - text.size(), u'x');
  return text;
}

void BM_EditSetTextOneMegabyte(benchmark::State& state) {
  Pane pane;
  const std::u16string text = MegabyteOfText();
  for (auto _ : state) {
    pane.Load(text);
    benchmark::DoNotOptimize(SendMessageW(pane.edit(), EM_GETLINECOUNT, 0, 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTextUnits * 2);
}
BENCHMARK(BM_EditSetTextOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_EditCaretToEnd(benchmark::State& state) {
  Pane pane;
  pane.Load(MegabyteOfText());
  for (auto _ : state) {
    SendMessageW(pane.edit(), EM_SETSEL, 0, 0);
    SendMessageW(pane.edit(), EM_SCROLLCARET, 0, 0);
    pane.CaretToEnd();
  }
}
BENCHMARK(BM_EditCaretToEnd)->Unit(benchmark::kMicrosecond);

// Each typed character is taken out again outside the timing, so that every iteration types
// into the same 48-character last line.
void TypeAndTakeBack(benchmark::State& state, HWND edit, bool at_end) {
  for (auto _ : state) {
    SendMessageW(edit, WM_CHAR, u'a', 0);
    state.PauseTiming();
    DWORD caret = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    SendMessageW(edit, EM_SETSEL, caret - 1, caret);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    if (!at_end)
      SendMessageW(edit, EM_SETSEL, 0, 0);
    state.ResumeTiming();
  }
}

void BM_EditTypeOneCharacterAtTheEnd(benchmark::State& state) {
  Pane pane;
  pane.Load(MegabyteOfText());
  pane.CaretToEnd();
  TypeAndTakeBack(state, pane.edit(), true);
}
BENCHMARK(BM_EditTypeOneCharacterAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_EditTypeOneCharacterAtTheStart(benchmark::State& state) {
  Pane pane;
  pane.Load(MegabyteOfText());
  TypeAndTakeBack(state, pane.edit(), false);
}
BENCHMARK(BM_EditTypeOneCharacterAtTheStart)->Unit(benchmark::kMicrosecond);

// The worst case for wrapping: the whole megabyte is one paragraph without line breaks.
std::u16string OneLongParagraph() {
  std::u16string text = MegabyteOfText();
  for (std::size_t cr = text.find(u"\r\n"); cr != std::u16string::npos; cr = text.find(u"\r\n", cr))
    text.replace(cr, 2, u"  ");
  return text;
}

void BM_EditSetTextOneLongParagraph(benchmark::State& state) {
  Pane pane;
  const std::u16string text = OneLongParagraph();
  for (auto _ : state) {
    pane.Load(text);
    benchmark::DoNotOptimize(SendMessageW(pane.edit(), EM_GETLINECOUNT, 0, 0));
  }
}
BENCHMARK(BM_EditSetTextOneLongParagraph)->Unit(benchmark::kMillisecond);

void BM_EditTypeAtTheEndOfOneLongParagraph(benchmark::State& state) {
  Pane pane;
  pane.Load(OneLongParagraph());
  pane.CaretToEnd();
  TypeAndTakeBack(state, pane.edit(), true);
}
BENCHMARK(BM_EditTypeAtTheEndOfOneLongParagraph)->Unit(benchmark::kMicrosecond);

void BM_EditRepaint(benchmark::State& state) {
  Pane pane;
  pane.Load(MegabyteOfText());
  pane.CaretToEnd();
  testing::PumpMessages();
  for (auto _ : state) {
    InvalidateRect(pane.edit(), nullptr, TRUE);
    UpdateWindow(pane.edit());
  }
}
BENCHMARK(BM_EditRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
