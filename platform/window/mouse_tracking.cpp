#include "platform/window/mouse_tracking.h"

#include <cstdlib>

#include "platform/base/reset.h"
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"
#include "platform/window/system_info.h"

namespace win {

namespace detail {

namespace {

// The pointer may wander this far (each way) while resting for a hover.
constexpr LONG kHoverSlack = 2;

struct Tracking {
  HWND leave = nullptr;
  HWND hover = nullptr;
  std::uint64_t hover_due = 0;
  UINT hover_time = 0;
  POINT hover_anchor;
};

Tracking& State() {
  static Tracking tracking = [] {
    RegisterResetHook([] { State() = Tracking{}; });
    return Tracking{};
  }();
  return tracking;
}

bool OverClient(HWND hwnd, POINT screen) {
  WindowPtr w = FindWindowObject(hwnd);
  return w && WindowAtPoint(screen, true) == w &&
         RectContains(ClientRectOnScreen(*w), screen.x, screen.y);
}

void StartHover(HWND hwnd, DWORD hover_time, POINT cursor) {
  Tracking& t = State();
  UINT default_time = 0;
  SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &default_time, 0);
  t.hover = hwnd;
  t.hover_time = hover_time == HOVER_DEFAULT ? default_time : hover_time;
  t.hover_due = CurrentBackend().NowMs() + t.hover_time;
  t.hover_anchor = cursor;
}

WPARAM KeyFlagsNow() {
  WPARAM flags = 0;
  if (GetAsyncKeyState(VK_LBUTTON))
    flags |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON))
    flags |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON))
    flags |= MK_MBUTTON;
  if (GetAsyncKeyState(VK_SHIFT))
    flags |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL))
    flags |= MK_CONTROL;
  return flags;
}

}  // namespace

void UpdateMouseTracking(POINT screen) {
  Tracking& t = State();
  if (t.leave && !OverClient(t.leave, screen)) {
    HWND leaving = t.leave;
    t.leave = nullptr;
    PostMessageW(leaving, WM_MOUSELEAVE, 0, 0);
  }
  if (!t.hover)
    return;
  if (!OverClient(t.hover, screen)) {
    t.hover = nullptr;
    return;
  }
  if (std::abs(screen.x - t.hover_anchor.x) > kHoverSlack ||
      std::abs(screen.y - t.hover_anchor.y) > kHoverSlack) {
    StartHover(t.hover, t.hover_time, screen);  // moved: the rest starts again
  }
}

bool TakeHoverMessage(const MessageFilter& filter, bool remove, MSG* out) {
  Tracking& t = State();
  if (!t.hover || CurrentBackend().NowMs() < t.hover_due)
    return false;
  WindowPtr w = FindWindowObject(t.hover);
  if (!w) {
    t.hover = nullptr;
    return false;
  }
  if (!filter.Accepts(t.hover, WM_MOUSEHOVER))
    return false;
  POINT cursor;
  GetCursorPos(&cursor);
  POINT origin = ClientOriginOnScreen(*w);
  *out = MSG{};
  out->hwnd = t.hover;
  out->message = WM_MOUSEHOVER;
  out->wParam = KeyFlagsNow();
  out->lParam = MAKELPARAM(cursor.x - origin.x, cursor.y - origin.y);
  out->time = static_cast<DWORD>(CurrentBackend().NowMs());
  out->pt = cursor;
  if (remove)
    t.hover = nullptr;  // one message per request, as on Windows
  return true;
}

std::optional<std::uint64_t> HoverDue() {
  if (!State().hover)
    return std::nullopt;
  return State().hover_due;
}

}  // namespace detail

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  // 16 is the size the structure has in 32-bit programs; both are accepted.
  constexpr DWORD kNarrowSize = 16;
  if (!track || (track->cbSize != sizeof(TRACKMOUSEEVENT) && track->cbSize != kNarrowSize))
    return FALSE;
  detail::Tracking& t = detail::State();
  if (track->dwFlags & TME_QUERY) {
    HWND tracked = t.leave ? t.leave : t.hover;
    track->dwFlags = (t.leave ? TME_LEAVE : 0) | (t.hover ? TME_HOVER : 0);
    track->hwndTrack = tracked;
    track->dwHoverTime = t.hover ? t.hover_time : 0;
    return TRUE;
  }
  if (!detail::FindWindowObject(track->hwndTrack))
    return FALSE;
  const HWND hwnd = track->hwndTrack;
  if (track->dwFlags & TME_CANCEL) {
    if ((track->dwFlags & TME_LEAVE) && t.leave == hwnd)
      t.leave = nullptr;
    if ((track->dwFlags & TME_HOVER) && t.hover == hwnd)
      t.hover = nullptr;
    return TRUE;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  const bool over = detail::OverClient(hwnd, cursor);
  if (track->dwFlags & TME_LEAVE) {
    if (over) {
      t.leave = hwnd;
    } else {
      PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);  // already outside
    }
  }
  if ((track->dwFlags & TME_HOVER) && over)
    detail::StartHover(hwnd, track->dwHoverTime, cursor);
  return TRUE;
}

}  // namespace win
