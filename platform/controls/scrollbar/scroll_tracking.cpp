// Presses on a window's vertical scroll bar: arrows and track send line and page requests (again
// and again while held), the thumb follows the pointer.
#include "platform/controls/scrollbar/scroll_tracking.h"

#include "platform/base/reset.h"
#include "platform/controls/scrollbar/scroll_state.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

// Timer of the window whose bar is held; the value is unlikely to meet an application's own.
constexpr UINT_PTR kRepeatTimer = 0x5C801;
// The first wait is longer, so a short click sends one request; Repeat then switches to kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// The one press in progress, shared by all windows. A part of kNone means that nothing is held.
struct Tracking {
  HWND hwnd = nullptr;
  ScrollPart part = ScrollPart::kNone;
  int grab_offset = 0;  // pointer y minus thumb top when the thumb was taken
};

// Made on first use and never freed, so the pointer kept by the reset hook stays valid; the hook
// puts it back to no press.
Tracking& Current() {
  static auto* tracking = [] {
    auto* t = new Tracking();
    RegisterResetHook([t] { *t = Tracking{}; });
    return t;
  }();
  return *tracking;
}

// The message has room for only the low 16 bits of the position: 70000 arrives as 4464. A window
// with a larger range reads nTrackPos through GetScrollInfo instead.
void SendScroll(HWND hwnd, WORD request, int pos = 0) {
  SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(pos)), 0);
}

WORD RequestOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::kLineUp:
      return SB_LINEUP;
    case ScrollPart::kLineDown:
      return SB_LINEDOWN;
    case ScrollPart::kPageUp:
      return SB_PAGEUP;
    default:
      return SB_PAGEDOWN;
  }
}

POINT ScreenToWindow(HWND hwnd, POINT screen) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  return {screen.x - window.left, screen.y - window.top};
}

POINT ClientToWindow(HWND hwnd, LPARAM lparam) {
  POINT origin = ClientOriginInWindow(hwnd);
  return {GET_X_LPARAM(lparam) + origin.x, GET_Y_LPARAM(lparam) + origin.y};
}

// A held page part repeats only while the pointer stays on its side of the thumb.
bool StillOverPressedPart(HWND hwnd, ScrollPart part) {
  POINT cursor{};
  GetCursorPos(&cursor);
  SCROLLINFO* info = ScrollInfoOf(hwnd, SB_VERT);
  // The layout uses the current nPos, so paging pauses once the thumb has moved under the pointer.
  return info && PartAt(LayOutVerticalBar(hwnd, *info), ScreenToWindow(hwnd, cursor)) == part;
}

void BeginPress(HWND hwnd, POINT window_point) {
  SCROLLINFO* info = ScrollInfoOf(hwnd, SB_VERT);
  if (!info)
    return;
  ScrollBarLayout layout = LayOutVerticalBar(hwnd, *info);
  ScrollPart part = PartAt(layout, window_point);
  // The arrows of a disabled bar are still reported as parts, hence the second test.
  if (part == ScrollPart::kNone || !layout.enabled)
    return;
  Tracking& t = Current();
  // Set before any message goes out, so that code run by those messages sees the press. Taking the
  // thumb at y 60 when its top is at 50 stores 10, which keeps it from jumping to the pointer.
  t = Tracking{hwnd, part, window_point.y - layout.thumb.top};
  SetCapture(hwnd);
  if (part == ScrollPart::kThumb) {
    info->nTrackPos = info->nPos;
    SendScroll(hwnd, SB_THUMBTRACK, info->nPos);
  } else {
    SendScroll(hwnd, RequestOf(part));
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
  }
  DrawScrollBars(hwnd);
}

void DragThumb(HWND hwnd, POINT window_point) {
  SCROLLINFO* info = ScrollInfoOf(hwnd, SB_VERT);
  if (!info)
    return;
  // Only the track and the thumb's length matter here, so it is no problem that this layout places
  // the thumb by nPos.
  ScrollBarLayout layout = LayOutVerticalBar(hwnd, *info);
  int pos = PositionForThumbTop(layout, *info, window_point.y - Current().grab_offset);
  // Pointer moves too small to change the position send nothing.
  if (pos == info->nTrackPos)
    return;
  // Stored before sending, so that a handler asking for SIF_TRACKPOS gets the new value in full.
  info->nTrackPos = pos;
  SendScroll(hwnd, SB_THUMBTRACK, pos);
  DrawScrollBars(hwnd);
}

void EndPress(HWND hwnd, bool released) {
  Tracking t = Current();
  // Cleared before the capture is released: the WM_CAPTURECHANGED that follows then finds no press
  // and does not end it twice. The copy keeps the part for the test below.
  Current() = Tracking{};
  KillTimer(hwnd, kRepeatTimer);
  // When the capture is lost rather than the button released, no final position is sent, only
  // SB_ENDSCROLL.
  if (released && t.part == ScrollPart::kThumb) {
    if (SCROLLINFO* info = ScrollInfoOf(hwnd, SB_VERT))
      SendScroll(hwnd, SB_THUMBPOSITION, info->nTrackPos);
  }
  SendScroll(hwnd, SB_ENDSCROLL);
  if (GetCapture() == hwnd)
    ReleaseCapture();
  if (IsWindow(hwnd))
    DrawScrollBars(hwnd);
}

void Repeat(HWND hwnd) {
  const Tracking& t = Current();
  // Setting the same timer id replaces the longer first wait. It comes before the send, so a
  // handler that ends the press also stops this timer.
  SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
  if (StillOverPressedPart(hwnd, t.part))
    SendScroll(hwnd, RequestOf(t.part));
}

}  // namespace

ScrollPart PressedScrollPart(HWND hwnd) {
  return Current().hwnd == hwnd ? Current().part : ScrollPart::kNone;
}

LRESULT ScrollBarHitTest(HWND hwnd, POINT screen) {
  RECT bar = VerticalScrollBarRect(hwnd);
  POINT p = ScreenToWindow(hwnd, screen);
  bool inside = p.x >= bar.left && p.x < bar.right && p.y >= bar.top && p.y < bar.bottom;
  return inside ? HTVSCROLL : HTNOWHERE;
}

bool HandleScrollBarMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = 0;
  const bool tracking = Current().hwnd == hwnd && Current().part != ScrollPart::kNone;
  switch (msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wparam != static_cast<WPARAM>(HTVSCROLL))
        return false;
      // Non-client messages carry screen coordinates, whereas the captured mouse messages below
      // carry client ones. The press counts as handled even if BeginPress finds nothing to hold.
      BeginPress(hwnd, ScreenToWindow(hwnd, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}));
      return true;
    case WM_MOUSEMOVE:
      if (!tracking)
        return false;
      // Moves during an arrow or page press are swallowed too; the repeat timer checks the pointer
      // itself.
      if (Current().part == ScrollPart::kThumb)
        DragThumb(hwnd, ClientToWindow(hwnd, lparam));
      return true;
    case WM_LBUTTONUP:
      if (!tracking)
        return false;
      EndPress(hwnd, true);
      return true;
    case WM_CAPTURECHANGED:
      if (!tracking)
        return false;
      EndPress(hwnd, false);
      return true;
    case WM_TIMER:
      if (wparam != kRepeatTimer)
        return false;
      // A timer message can still arrive after the press has ended; it is consumed and the timer
      // stopped.
      if (tracking)
        Repeat(hwnd);
      else
        KillTimer(hwnd, kRepeatTimer);
      return true;
    default:
      return false;
  }
}

}  // namespace win::detail
