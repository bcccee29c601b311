// A modal dialog shown over its owner and taken away again on a private X server, among other
// top-level windows: the owner is disabled, the dialog is told to the server as a modal dialog of
// the owner and mapped, then withdrawn, and the server has handled it all.
#include <benchmark/benchmark.h>

#include "bench/platform/backend/x11_bench_display.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using namespace win;

HWND MakeDialogBenchWindow(DWORD style, HWND owner) {
  return CreateWindowExW(0, u"DialogBench", u"Dialog", style, 100, 100, 320, 240, owner, nullptr,
                         nullptr, nullptr);
}

void BM_ModalDialogShownAndWithdrawn(benchmark::State& state) {
  const lingvaro::bench::X11BenchDisplay display(state);
  if (!display.ok())
    return;
  detail::X11Backend* backend = &display.backend();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"DialogBench";
  RegisterClassW(&wc);
  for (int i = 0; i < state.range(0); ++i)
    MakeDialogBenchWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr);
  HWND owner = MakeDialogBenchWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  HWND dialog = MakeDialogBenchWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU, owner);
  testing::PumpMessages();
  backend->Flush();
  for (auto _ : state) {
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    backend->Flush();
    ShowWindow(dialog, SW_HIDE);
    EnableWindow(owner, TRUE);
    backend->Flush();
  }
  state.SetItemsProcessed(state.iterations());
}
// Other top-level windows on the screen beside the owner and its dialog.
BENCHMARK(BM_ModalDialogShownAndWithdrawn)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
