// Cost of a message to a window the combo box's facility subclassed: a SendMessageW round trip
// through one record whose tables do not take the message, and through one that calls back
// before and after.
#include <benchmark/benchmark.h>

#include "controls/combobox/window_subclasser.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

win::LRESULT AnsweringProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  if (msg == win::WM_USER)
    return static_cast<win::LRESULT>(wparam + 1);
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Argument: whether the record's tables take the message sent.
void BM_SendThroughSubclasserRecord(benchmark::State& state) {
  win::testing::ResetLayer();
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &AnsweringProc;
  wc.lpszClassName = u"SubclasserBenchWindow";
  win::RegisterClassExW(&wc);
  const win::HWND w = win::CreateWindowExW(0, u"SubclasserBenchWindow", u"", win::WS_POPUP, 0, 0,
                                           10, 10, nullptr, nullptr, nullptr, nullptr);
  int callbacks = 0;
  {
    combobox::WindowSubclasser subclasser(u"Bench");
    subclasser.ssc_Subclass(
        w, 0,
        [&callbacks](bool, bool&, win::LRESULT&, win::HWND, win::UINT, win::WPARAM, win::LPARAM,
                     win::LONG_PTR&) { ++callbacks; });
    if (state.range(0))
      subclasser.ssc_WatchMessage(w, win::WM_USER, combobox::MSG_BEFORE | combobox::MSG_AFTER);
    win::WPARAM value = 0;
    for (auto _ : state) {
      value = static_cast<win::WPARAM>(win::SendMessageW(w, win::WM_USER, value, 0));
      benchmark::DoNotOptimize(value);
    }
  }
  benchmark::DoNotOptimize(callbacks);
  state.SetItemsProcessed(state.iterations());
  win::testing::ResetLayer();
}
BENCHMARK(BM_SendThroughSubclasserRecord)->Arg(0)->Arg(1);

}  // namespace
