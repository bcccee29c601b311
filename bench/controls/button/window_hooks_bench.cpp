// Cost of a message to a window that buttons hook: a SendMessageW round trip through N hooks
// that watch another message (a form with N buttons), and through one hook that calls back.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "controls/button/window_hooks.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

win::LRESULT AnsweringProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  if (msg == win::WM_USER)
    return static_cast<win::LRESULT>(wparam + 1);
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

win::HWND MakeWindow() {
  win::testing::ResetLayer();
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &AnsweringProc;
  wc.lpszClassName = u"HookBenchWindow";
  win::RegisterClassExW(&wc);
  return win::CreateWindowExW(0, u"HookBenchWindow", u"", win::WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
}

// Arguments: hooks on the window; whether they call back for the message sent.
void BM_SendThroughWindowHooks(benchmark::State& state) {
  const win::HWND w = MakeWindow();
  const win::UINT watched = state.range(1) ? win::WM_USER : win::WM_ACTIVATE;
  int callbacks = 0;
  std::vector<std::unique_ptr<button::WindowHooks>> hooks;
  for (int i = 0; i < state.range(0); ++i) {
    hooks.push_back(std::make_unique<button::WindowHooks>(
        [&callbacks](bool, bool&, win::LRESULT&, win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
          ++callbacks;
        }));
    hooks.back()->Start(w);
    hooks.back()->AddMessage(w, watched, button::HookWhen::kAfter);
  }
  win::WPARAM value = 0;
  for (auto _ : state) {
    value = static_cast<win::WPARAM>(win::SendMessageW(w, win::WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
  }
  benchmark::DoNotOptimize(callbacks);
  state.SetItemsProcessed(state.iterations());
  hooks.clear();
  win::testing::ResetLayer();
}
BENCHMARK(BM_SendThroughWindowHooks)->Args({1, 0})->Args({1, 1})->Args({8, 0});

}  // namespace
