// A modal dialog shown over its owner and taken away again on a private X server, among other
// top-level windows: the owner is disabled, the dialog is told to the server as a modal dialog of
// the owner and mapped, then withdrawn, and the server has handled it all.
// And an ownerless box shown and taken away again without the user's act: with the keyboard in
// the program's own window, and with the keyboard in another client's window (the user works in
// another program), when the program asks the server whose keys the user types now before it
// maps the box as one not to be focused.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include "bench/platform/backend/x11_bench_display.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using namespace win;

void RegisterDialogBenchClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"DialogBench";
  RegisterClassW(&wc);
}

HWND MakeDialogBenchWindow(DWORD style, HWND owner, int left = 100) {
  return CreateWindowExW(0, u"DialogBench", u"Dialog", style, left, 100, 320, 240, owner, nullptr,
                         nullptr, nullptr);
}

void BM_ModalDialogShownAndWithdrawn(benchmark::State& state) {
  const lingvaro::bench::X11BenchDisplay display(state);
  if (!display.ok())
    return;
  detail::X11Backend* backend = &display.backend();
  RegisterDialogBenchClass();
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

// Gives the keyboard focus to `window` of `display` and lets the program hear of it.
void Focus(Display* display, ::Window window) {
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  testing::PumpMessages();
}

void BM_BoxShownWithoutTheUsersAct(benchmark::State& state) {
  const lingvaro::bench::X11BenchDisplay display(state);
  if (!display.ok())
    return;
  detail::X11Backend* backend = &display.backend();
  RegisterDialogBenchClass();
  HWND main = MakeDialogBenchWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 10);
  HWND box = MakeDialogBenchWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, 400);
  testing::PumpMessages();
  backend->Flush();
  Display* other = XOpenDisplay(DisplayString(backend->display()));
  if (!other) {
    state.SkipWithError("cannot open the X display for another client");
    return;
  }
  const ::Window other_window =
      XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 100, 200, 150, 0, 0, 0xFFFFFF);
  XMapWindow(other, other_window);
  XSync(other, False);
  const bool elsewhere = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (elsewhere)
      Focus(other, other_window);
    else
      Focus(backend->display(), backend->XWindowOf(main));
    state.ResumeTiming();
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    backend->Flush();
    ShowWindow(box, SW_HIDE);
    backend->Flush();
  }
  state.SetItemsProcessed(state.iterations());
  XCloseDisplay(other);
}
// 0: the keyboard is in the program's window; 1: in another client's window.
BENCHMARK(BM_BoxShownWithoutTheUsersAct)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
