// The progress bar's window procedure. Its state lives in the window's extra bytes, so the
// window needs no cleanup of its own.
#include <algorithm>

#include "platform/controls/progress/progress.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/window/window.h"

namespace win {

namespace {

enum Slot : int { kLow = 0, kHigh, kPos, kStep, kSlotCount };

LONG_PTR Get(HWND hwnd, Slot slot) {
  return GetWindowLongPtrW(hwnd, slot * static_cast<int>(sizeof(LONG_PTR)));
}
void Put(HWND hwnd, Slot slot, LONG_PTR value) {
  SetWindowLongPtrW(hwnd, slot * static_cast<int>(sizeof(LONG_PTR)), value);
}

int Clamp(HWND hwnd, LONG_PTR pos) {
  LONG_PTR low = Get(hwnd, kLow);
  LONG_PTR high = Get(hwnd, kHigh);
  if (high < low)
    std::swap(low, high);
  return static_cast<int>(std::clamp(pos, low, high));
}

LRESULT SetPos(HWND hwnd, LONG_PTR pos) {
  LRESULT old = Get(hwnd, kPos);
  int clamped = Clamp(hwnd, pos);
  if (clamped != old) {
    Put(hwnd, kPos, clamped);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return old;
}

// Returns the old range as MAKELONG(low, high), as both range messages do.
LRESULT SetRange(HWND hwnd, int low, int high) {
  LRESULT old =
      MAKELRESULT(static_cast<WORD>(Get(hwnd, kLow)), static_cast<WORD>(Get(hwnd, kHigh)));
  Put(hwnd, kLow, low);
  Put(hwnd, kHigh, high);
  Put(hwnd, kPos, Clamp(hwnd, Get(hwnd, kPos)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT StepIt(HWND hwnd) {
  LONG_PTR old = Get(hwnd, kPos);
  LONG_PTR next = old + Get(hwnd, kStep);
  LONG_PTR low = Get(hwnd, kLow);
  LONG_PTR high = Get(hwnd, kHigh);
  if (high > low && next > high)
    next = low + (next - high);  // wraps round to the start
  SetPos(hwnd, next);
  return old;
}

LRESULT GetRange(HWND hwnd, WPARAM want_low, LPARAM out) {
  if (auto* range = reinterpret_cast<PBRANGE*>(out)) {
    range->iLow = static_cast<int>(Get(hwnd, kLow));
    range->iHigh = static_cast<int>(Get(hwnd, kHigh));
  }
  return want_low ? Get(hwnd, kLow) : Get(hwnd, kHigh);
}

// The filled width for the position: (pos - low) / (high - low) of the inner width.
int FilledWidth(HWND hwnd, int inner_width) {
  LONG_PTR low = Get(hwnd, kLow);
  LONG_PTR high = Get(hwnd, kHigh);
  if (high <= low)
    return 0;
  long long span = high - low;
  return static_cast<int>((Get(hwnd, kPos) - low) * inner_width / span);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc)
    return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = client;
  DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  InflateRect(&edge, -1, -1);
  int filled = FilledWidth(hwnd, edge.right - edge.left);
  HBRUSH bar = GetSysColorBrush(COLOR_HIGHLIGHT);
  if (GetWindowLongW(hwnd, GWL_STYLE) & PBS_SMOOTH) {
    RECT r{edge.left, edge.top, edge.left + filled, edge.bottom};
    FillRect(dc, &r, bar);
  } else {
    // Classic chunks: blocks two thirds as wide as the bar is high, two pixels apart.
    int block = std::max(2, (edge.bottom - edge.top) * 2 / 3);
    for (int x = edge.left; x < edge.left + filled; x += block + 2) {
      RECT r{x, edge.top, std::min(x + block, static_cast<int>(edge.right)), edge.bottom};
      FillRect(dc, &r, bar);
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      Put(hwnd, kHigh, 100);
      Put(hwnd, kStep, 10);
      return 0;
    case PBM_SETRANGE:
      return SetRange(hwnd, LOWORD(lparam), HIWORD(lparam));
    case PBM_SETRANGE32:
      return SetRange(hwnd, static_cast<int>(wparam), static_cast<int>(lparam));
    case PBM_GETRANGE:
      return GetRange(hwnd, wparam, lparam);
    case PBM_SETPOS:
      return SetPos(hwnd, static_cast<int>(wparam));
    case PBM_DELTAPOS:
      return SetPos(hwnd, Get(hwnd, kPos) + static_cast<int>(wparam));
    case PBM_GETPOS:
      return Get(hwnd, kPos);
    case PBM_SETSTEP: {
      LRESULT old = Get(hwnd, kStep);
      Put(hwnd, kStep, static_cast<int>(wparam));
      return old;
    }
    case PBM_STEPIT:
      return StepIt(hwnd);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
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
  WNDCLASSEXW wc;
  if (GetClassInfoExW(nullptr, PROGRESS_CLASSW, &wc))
    return;
  wc = WNDCLASSEXW{};
  wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ProgressProc;
  wc.cbWndExtra = kSlotCount * static_cast<int>(sizeof(LONG_PTR));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
  wc.lpszClassName = PROGRESS_CLASSW;
  RegisterClassExW(&wc);
}

}  // namespace detail

}  // namespace win
