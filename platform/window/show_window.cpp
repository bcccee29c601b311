// ShowWindow and the window states: hidden, shown, minimised, maximised, restored.
#include "platform/window/focus_internal.h"
#include "platform/window/geometry.h"
#include "platform/window/message_ids.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"

namespace win {

using detail::WindowPtr;

namespace detail {
namespace {

// Where minimised top-level windows are parked, as on Windows.
constexpr LONG kIconicPosition = -32000;
constexpr LONG kIconicWidth = 160;
constexpr LONG kIconicHeight = 31;

}  // namespace
}  // namespace detail

namespace detail {
namespace {

// Saves the place only from the normal state. When a maximised window is minimised, normal_rect
// still holds the place it had before it was maximised.
void SaveNormalRect(Window& w) {
  if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE)))
    w.normal_rect = w.rect;
}

// The order matters: the old state bits decide whether the rectangle is saved, so that comes
// before the style changes. The new bits are set before SetWindowPos, so that code run by its
// messages sees the new state.
void PlaceAs(const WindowPtr& w, const RECT& rect, DWORD state, UINT extra_flags) {
  SaveNormalRect(*w);
  w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  SetWindowPos(w->handle, nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_FRAMECHANGED | extra_flags);
}

RECT MaximizedRect(const Window& w) {
  WindowPtr parent = ParentOf(w);
  if (parent && !parent->is_desktop) {
    // A maximised child fills its parent's client area, in whose coordinates it is placed, so the
    // origin is 0, 0.
    return {0, 0, parent->client.right - parent->client.left,
            parent->client.bottom - parent->client.top};
  }
  MONITORINFO info;
  GetMonitorInfoW(MonitorFromWindow(w.handle, MONITOR_DEFAULTTONEAREST), &info);
  RECT r = info.rcWork;
  if (w.style & WS_THICKFRAME) {
    int frame = GetSystemMetrics(SM_CXFRAME);
    // The sizing frame is pushed outside the work area, so the window's inside fills it. With a
    // frame of 4, {0, 0, 1920, 1040} becomes {-4, -4, 1924, 1044}.
    r = {r.left - frame, r.top - frame, r.right + frame, r.bottom + frame};
  }
  return r;
}

}  // namespace
}  // namespace detail

namespace detail {
namespace {

BOOL Hide(const WindowPtr& w, BOOL was_visible) {
  if (!was_visible)
    return FALSE;
  // Sent while the window is still visible; a window already hidden gets no message.
  Send(w, WM_SHOWWINDOW, FALSE, 0);
  SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return was_visible;
}

// SW_SHOWMINIMIZED keeps the activation; the other minimising commands pass it on.
void Minimize(const WindowPtr& w, UINT show, bool keep_activation) {
  // Read first, because the calls below can change the active window.
  const bool was_active = ActiveWindowObject() == w;
  if (!(w->style & WS_MINIMIZE)) {
    // Must be noted before PlaceAs clears WS_MAXIMIZE. Minimising a minimised window skips this
    // branch, so the note is not lost.
    w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
    // A child shrinks to its parent's top left corner; a top-level window goes to {-32000, -32000,
    // -31840, -31969}.
    RECT iconic = (w->style & WS_CHILD)
                      ? RECT{0, 0, kIconicWidth, kIconicHeight}
                      : RECT{kIconicPosition, kIconicPosition, kIconicPosition + kIconicWidth,
                             kIconicPosition + kIconicHeight};
    // SWP_NOACTIVATE leaves the activation alone here; passing it on is a separate step at the
    // end.
    PlaceAs(w, iconic, WS_MINIMIZE, show | SWP_NOACTIVATE);
  } else if (show) {
    // Already minimised but hidden: only the visibility changes. With `show` 0 there is nothing to
    // do.
    SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
                 show | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The window's procedure may have destroyed it during the calls above; `w` keeps the object
  // readable, so the flag can be tested.
  if (!w->destroyed && was_active && !keep_activation)
    ActivateNextAfter(w);
}

// A window minimised from the maximised state is restored to it; otherwise to its normal place.
void Restore(const WindowPtr& w, UINT show) {
  if ((w->style & WS_MINIMIZE) && w->restore_maximized) {
    w->restore_maximized = false;
    // WS_MINIMIZE is still set when PlaceAs runs, so the parked position is not saved as the
    // normal place and a second restore still finds the right one.
    PlaceAs(w, MaximizedRect(*w), WS_MAXIMIZE, show);
    return;
  }
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    RECT normal = w->normal_rect;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    SetWindowPos(w->handle, nullptr, normal.left, normal.top, normal.right - normal.left,
                 normal.bottom - normal.top, SWP_NOZORDER | SWP_FRAMECHANGED | show);
  } else {
    // Already in the normal state: the position is kept and the window is at most shown and
    // activated.
    SetWindowPos(w->handle, nullptr, 0, 0, 0, 0, show | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
}

void Show(const WindowPtr& w, UINT show, bool activate) {
  SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
               show | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
}

// Looks at the window's own bits only, whereas IsWindowVisible also asks the parents.
bool OnScreen(const Window& w) {
  return (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE);
}

// A top-level window that comes back on the screen brings the windows it owns (directly or
// through others) with it: a minimised one is restored, without taking the activation. A window
// manager minimises a dialog together with its owner, and the program shows only the owner again.
void BringOwnedWindows(const WindowPtr& owner) {
  // A list of its own, since Restore runs window procedures that may change the windows.
  const std::vector<WindowPtr> windows = TopLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const WindowPtr& w = *it;
    // Owned windows that are hidden stay hidden; only visible, minimised ones are restored.
    if (IsOwnedBy(*w, *owner) && !w->destroyed && (w->style & WS_VISIBLE) &&
        (w->style & WS_MINIMIZE))
      Restore(w, SWP_NOACTIVATE);
  }
}

}  // namespace
}  // namespace detail

// The result tells whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop || w->destroyed)
    return FALSE;
  const BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (command == SW_HIDE)
    return detail::Hide(w, was_visible);
  // Taken before anything changes, to recognise at the end that the window came back on the
  // screen.
  const bool was_on_screen = detail::OnScreen(*w);
  // Announced only on a change from hidden to shown, and before the window appears.
  if (!was_visible)
    detail::Send(w, WM_SHOWWINDOW, TRUE, 0);
  // Zero for a visible window, which Minimize also reads as having nothing to show.
  const UINT show = was_visible ? 0 : SWP_SHOWWINDOW;
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      detail::Minimize(w, show, command == SW_SHOWMINIMIZED);
      break;
    case SW_SHOWMAXIMIZED:
      detail::PlaceAs(w, detail::MaximizedRect(*w), WS_MAXIMIZE, show);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      detail::Restore(w, show);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      detail::Show(w, show, false);
      break;
    default:  // SW_SHOW
      // SW_SHOW on a visible window does not activate it.
      detail::Show(w, show, !was_visible);
      break;
  }
  // Only a real return to the screen counts: showing a window that is already there leaves its
  // minimised dialogs alone.
  if (!was_on_screen && !w->destroyed && detail::IsTopLevel(*w) && detail::OnScreen(*w))
    detail::BringOwnedWindows(w);
  return was_visible;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return FALSE;
  // Each window up to the desktop must have WS_VISIBLE. A minimised window still counts as
  // visible, and one covered by others does too.
  for (WindowPtr p = w; p && !p->is_desktop; p = detail::ParentOf(*p)) {
    if (!(p->style & WS_VISIBLE))
      return FALSE;
  }
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// FALSE for a window minimised from the maximised state, since PlaceAs keeps just one of the two
// bits.
BOOL IsZoomed(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsWindow(hwnd))
    return FALSE;
  // Goes through Restore, so a window minimised while maximised comes back maximised.
  ShowWindow(hwnd, SW_RESTORE);
  return TRUE;
}

// Minimises the window and passes the activation on; nothing is destroyed.
BOOL CloseWindow(HWND hwnd) {
  if (!IsWindow(hwnd))
    return FALSE;
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

}  // namespace win
