// A full repaint of a 713 x 534 window reaching the X server (a private Xvfb): the window is
// invalidated, painted into its surface, put on the screen, and the server has handled it. And
// a turn of the program sizing its window many times, each size answered by the server and
// matched to its request.
#include <benchmark/benchmark.h>

#include "bench/platform/backend/x11_bench_display.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

using namespace win;

LRESULT PaintStripes(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_PAINT)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  for (int y = 0; y < 534; y += 16) {
    HBRUSH brush = CreateSolidBrush(RGB(y % 256, 0x80, 0xC0));
    RECT band{0, y, 713, y + 16};
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

void BM_FullRepaintReachesTheServer(benchmark::State& state) {
  const lingvaro::bench::X11BenchDisplay display(state);
  if (!display.ok())
    return;
  detail::X11Backend* backend = &display.backend();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &PaintStripes;
  wc.lpszClassName = u"RepaintBench";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"RepaintBench", u"Repaint", WS_POPUP | WS_VISIBLE, 10, 10, 713, 534,
                           nullptr, nullptr, nullptr, nullptr);
  testing::PumpMessages();
  backend->Flush();
  for (auto _ : state) {
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    backend->Flush();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 713LL * 534 * 4);
  DestroyWindow(w);
}
BENCHMARK(BM_FullRepaintReachesTheServer)->Unit(benchmark::kMillisecond);

// The program sizes a sizable window `range(0)` times in one turn; the server's answers arrive
// and are matched to the requests.
void BM_SizesOfOneTurnAnswered(benchmark::State& state) {
  const lingvaro::bench::X11BenchDisplay display(state);
  if (!display.ok())
    return;
  detail::X11Backend* backend = &display.backend();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"SizesBench";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"SizesBench", u"Sizes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                           420, 320, nullptr, nullptr, nullptr, nullptr);
  testing::PumpMessages();
  backend->Flush();
  const int count = static_cast<int>(state.range(0));
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (int i = 1; i <= count; ++i) {
      SetWindowPos(w, nullptr, 0, 0, 420 + (i + turn) % 7 * 3, 320 + i % 5 * 4,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    backend->Flush();
    testing::PumpMessages();
  }
  state.SetItemsProcessed(state.iterations() * count);
  DestroyWindow(w);
}
BENCHMARK(BM_SizesOfOneTurnAnswered)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
