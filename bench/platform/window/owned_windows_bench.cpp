// An owner coming back from the tray (minimised and hidden, then restored and brought to the
// front while a modal dialog keeps it disabled) among other top-level windows: the windows it
// owns are brought back and the activation goes to its dialog.
#include <benchmark/benchmark.h>

#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using win::HWND;

HWND MakeTopLevel(win::DWORD style, HWND owner) {
  return win::CreateWindowExW(0, u"OwnedBench", u"", style, 100, 100, 300, 200, owner, nullptr,
                              nullptr, nullptr);
}

void BM_OwnerBackFromTheTray(benchmark::State& state) {
  win::testing::ResetLayer();
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &win::DefWindowProcW;
  wc.lpszClassName = u"OwnedBench";
  win::RegisterClassExW(&wc);
  for (int i = 0; i < state.range(0); ++i)
    MakeTopLevel(win::WS_POPUP | win::WS_VISIBLE, nullptr);
  HWND owner = MakeTopLevel(win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, nullptr);
  HWND dialog = MakeTopLevel(win::WS_POPUP | win::WS_CAPTION | win::WS_VISIBLE, owner);
  win::EnableWindow(owner, win::FALSE);
  for (auto _ : state) {
    win::ShowWindow(owner, win::SW_MINIMIZE);
    win::ShowWindow(owner, win::SW_HIDE);
    win::ShowWindow(owner, win::SW_RESTORE);
    win::SetForegroundWindow(owner);
    benchmark::DoNotOptimize(win::GetActiveWindow() == dialog);
  }
  state.SetItemsProcessed(state.iterations());
  win::testing::ResetLayer();
}
// Other top-level windows beside the owner and its dialog.
BENCHMARK(BM_OwnerBackFromTheTray)->Arg(0)->Arg(16)->Arg(128);

}  // namespace
