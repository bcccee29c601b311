// The progress bar's window procedure; its range, position and step are the window's state.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/controls/progress/progress.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win {

namespace {

struct Bar {
  LONG_PTR low = 0;
  LONG_PTR high = 100;
  LONG_PTR pos = 0;
  LONG_PTR step = 10;
};

LONG_PTR Clamp(const Bar& bar, LONG_PTR pos) {
  // std::clamp needs its bounds in order, so a range given as 100 to 0 is treated as 0 to 100.
  return std::clamp(pos, std::min(bar.low, bar.high), std::max(bar.low, bar.high));
}

LRESULT SetPos(HWND hwnd, Bar& bar, LONG_PTR pos) {
  const LRESULT old = bar.pos;
  const LONG_PTR clamped = Clamp(bar, pos);
  if (clamped != old) {
    bar.pos = clamped;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return old;
}

// Returns the old range as MAKELONG(low, high), as both range messages do.
LRESULT SetRange(HWND hwnd, Bar& bar, int low, int high) {
  // Only the low 16 bits of each end fit into the result: an old high end of 70000 comes back as
  // 4464. PBM_GETRANGE gives the full values.
  const LRESULT old = MAKELRESULT(static_cast<WORD>(bar.low), static_cast<WORD>(bar.high));
  bar.low = low;
  bar.high = high;
  // Keeps the position inside the new range, which FilledWidth relies on.
  bar.pos = Clamp(bar, bar.pos);
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT StepIt(HWND hwnd, Bar& bar) {
  const LONG_PTR old = bar.pos;
  LONG_PTR next = old + bar.step;
  // From 95 with a step of 10 in 0..100, the next value 105 becomes 0 + 5 = 5; exactly 100 stays
  // and shows a full bar. SetPos clamps whatever is still outside, so a negative step stops at the
  // low end.
  if (bar.high > bar.low && next > bar.high)
    next = bar.low + (next - bar.high);  // wraps round to the start
  SetPos(hwnd, bar, next);
  return old;
}

LRESULT GetRange(const Bar& bar, WPARAM want_low, LPARAM out) {
  if (auto* range = reinterpret_cast<PBRANGE*>(out)) {
    range->iLow = static_cast<int>(bar.low);
    range->iHigh = static_cast<int>(bar.high);
  }
  return want_low ? bar.low : bar.high;
}

// The filled width for the position: (pos - low) / (high - low) of the inner width.
int FilledWidth(const Bar& bar, int inner_width) {
  // An empty or reversed range shows no fill, which also keeps the division below from dividing by
  // zero.
  if (bar.high <= bar.low)
    return 0;
  const long long span = bar.high - bar.low;
  // Multiplying first keeps the precision: 30 of 0..100 over 196 pixels gives 5880 / 100 = 58,
  // whereas dividing first would give 0.
  return static_cast<int>((bar.pos - bar.low) * inner_width / span);
}

void Paint(HWND hwnd, const Bar& bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc)
    return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = client;
  // BF_ADJUST shrinks the rectangle to the inside of the border, and the next line leaves one more
  // pixel free, so the fill is measured against the inner width.
  DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  InflateRect(&edge, -1, -1);
  int filled = FilledWidth(bar, edge.right - edge.left);
  HBRUSH fill = GetSysColorBrush(COLOR_HIGHLIGHT);
  if (GetWindowLongW(hwnd, GWL_STYLE) & PBS_SMOOTH) {
    RECT r{edge.left, edge.top, edge.left + filled, edge.bottom};
    FillRect(dc, &r, fill);
  } else {
    // Classic chunks: blocks two thirds as wide as the bar is high, two pixels apart.
    int block = std::max(2, (edge.bottom - edge.top) * 2 / 3);
    // Blocks are drawn whole and cut only at the bar's right edge: with a block of 10 and 30
    // pixels filled, they start at 0, 12 and 24, and the last ends at 34.
    for (int x = edge.left; x < edge.left + filled; x += block + 2) {
      RECT r{x, edge.top, std::min(x + block, static_cast<int>(edge.right)), edge.bottom};
      FillRect(dc, &r, fill);
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE)
    detail::AttachWindowState(hwnd, std::make_shared<Bar>());
  std::shared_ptr<Bar> bar = detail::WindowState<Bar>(hwnd);
  if (!bar)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case PBM_SETRANGE:
      // The two ends are unsigned 16-bit values here; a negative or larger range needs
      // PBM_SETRANGE32.
      return SetRange(hwnd, *bar, LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32:
      return SetRange(hwnd, *bar, static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE:
      return GetRange(*bar, wparam, lparam);
    case PBM_SETPOS:
      return SetPos(hwnd, *bar, static_cast<int>(wparam));
    case PBM_DELTAPOS:
      // The cast to int restores the sign of a negative change, which arrives in an unsigned
      // WPARAM.
      return SetPos(hwnd, *bar, bar->pos + static_cast<int>(wparam));
    case PBM_GETPOS:
      return bar->pos;
    case PBM_SETSTEP:
      return std::exchange(bar->step, static_cast<int>(wparam));
    case PBM_STEPIT:
      return StepIt(hwnd, *bar);
    case WM_PAINT:
      Paint(hwnd, *bar);
      return 0;
    // Paint covers the whole client area, so erasing it first would only flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      return TRUE;  // the bar shows no text and keeps none
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

namespace detail {

void RegisterProgressClass() {
  // The fill and block sizes depend on the window's size, so a change in either direction has to
  // repaint all of it.
  RegisterClassOnce(PROGRESS_CLASSW, ProgressProc, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace detail

}  // namespace win
