// Message costs: a SendMessageW round trip through a window procedure (directly, through a
// procedure installed with SetWindowLongPtrW, through SetWindowSubclass entries), and
// PostMessageW with retrieval and dispatch through a message loop.
#include <benchmark/benchmark.h>

#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == win::WM_USER)
    return static_cast<LRESULT>(wparam + 1);
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

win::WNDPROC g_previous = nullptr;
LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return win::CallWindowProcW(g_previous, hwnd, msg, wparam, lparam);
}

HWND MakeWindow() {
  win::testing::ResetLayer();
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &CountingProc;
  wc.lpszClassName = u"BenchWindow";
  win::RegisterClassExW(&wc);
  return win::CreateWindowExW(0, u"BenchWindow", u"", win::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
}

// Sends to `w` for the benchmark's iterations, then resets the layer.
void MeasureSends(benchmark::State& state, HWND w) {
  win::WPARAM value = 0;
  for (auto _ : state) {
    value = static_cast<win::WPARAM>(win::SendMessageW(w, win::WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
  win::testing::ResetLayer();
}

void BM_SendMessageRoundTrip(benchmark::State& state) {
  HWND w = MakeWindow();
  // Optional subclassers between the sender and the class procedure.
  for (int i = 0; i < state.range(0); ++i) {
    g_previous = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtrW(
        w, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&SubclassProc)));
  }
  MeasureSends(state, w);
}
// The subclass chain can only grow one level per distinct procedure: 0 or 1 here.
BENCHMARK(BM_SendMessageRoundTrip)->Arg(0)->Arg(1);

LRESULT PassingEntry(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, win::UINT_PTR,
                     win::DWORD_PTR) {
  return win::DefSubclassProc(hwnd, msg, wparam, lparam);
}

void BM_SendThroughSubclassEntries(benchmark::State& state) {
  HWND w = MakeWindow();
  for (int i = 0; i < state.range(0); ++i)
    win::SetWindowSubclass(w, &PassingEntry, static_cast<win::UINT_PTR>(i), 0);
  MeasureSends(state, w);
}
// One entry, and eight (a form with eight buttons that each watch it).
BENCHMARK(BM_SendThroughSubclassEntries)->Arg(1)->Arg(8);

void BM_PostAndDispatch(benchmark::State& state) {
  HWND w = MakeWindow();
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i)
      win::PostMessageW(w, win::WM_USER, i, 0);
    win::MSG msg;
    int dispatched = 0;
    while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      win::DispatchMessageW(&msg);
      ++dispatched;
    }
    benchmark::DoNotOptimize(dispatched);
  }
  state.SetItemsProcessed(state.iterations() * batch);
  win::testing::ResetLayer();
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100)->Arg(10000);

}  // namespace
