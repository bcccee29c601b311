// Activation, keyboard focus, capture and enabling.
#include <algorithm>

#include "platform/base/reset.h"
#include "platform/window/backend.h"
#include "platform/window/focus_internal.h"
#include "platform/window/geometry.h"
#include "platform/window/input.h"
#include "platform/window/message_ids.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/window_api.h"
#include "platform/window/zorder.h"

namespace win {

namespace detail {

namespace {

// Tracks the active window, the keyboard focus and the mouse capture as weak references in one
// state object, so that none of them keeps a window alive. Activation changes run through
// ActivateWindow, whether asked for by SetFocus, SetActiveWindow, SetForegroundWindow or the loss
// of the active window. Handlers run in the middle of these steps and may move the same state or
// destroy windows, which is why it is read again after messages. On destruction,
// ReleaseInputBeforeDestroy hands input on with messages, while ForgetInputOf clears references
// silently.
struct FocusState {
  std::weak_ptr<Window> active;
  std::weak_ptr<Window> active_before;  // the window `active` took the activation from
  std::weak_ptr<Window> focus;
  std::weak_ptr<Window> capture;
};

FocusState& State() {
  static FocusState state = [] {
    RegisterResetHook([] { State() = FocusState{}; });
    return FocusState{};
  }();
  return state;
}

// The object can outlive its window while someone still holds a pointer, so a successful lock is
// not enough and `destroyed` is checked too.
WindowPtr Alive(const std::weak_ptr<Window>& weak) {
  WindowPtr w = weak.lock();
  return w && !w->destroyed ? w : nullptr;
}

// Null gives false, so callers can pass the result of OwnerOf as it is. A window whose destruction
// has begun is refused as well.
bool CanActivate(const WindowPtr& w) {
  return w && !w->destroyed && !w->destroying && IsTopLevel(*w) && (w->style & WS_VISIBLE) &&
         !(w->style & WS_DISABLED) && !(w->style & WS_CHILD);
}

void SendActivateApp(BOOL active) {
  for (const WindowPtr& w : TopLevelWindows()) {
    if (w->thread_id == CurrentThreadId())
      Send(w, WM_ACTIVATEAPP, active, 0);
  }
}

HWND HandleOf(const WindowPtr& w) {
  return w ? w->handle : nullptr;
}

}  // namespace

WindowPtr ActiveWindowObject() {
  return Alive(State().active);
}
WindowPtr FocusWindowObject() {
  return Alive(State().focus);
}
WindowPtr CaptureWindowObject() {
  return Alive(State().capture);
}
bool ProgramIsForeground() {
  return ActiveWindowObject() != nullptr;
}

WindowPtr EnabledPopupOf(const WindowPtr& w) {
  for (const WindowPtr& other : TopLevelWindows()) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both are compared; a plain test would
    // accept a window with just a border.
    if (OwnerOf(*other) != w || other->destroyed || !(other->style & WS_VISIBLE) ||
        (other->style & WS_CAPTION) != WS_CAPTION)
      continue;
    if (!(other->style & WS_DISABLED))
      return other;
    if (WindowPtr nested = EnabledPopupOf(other))
      return nested;
  }
  return nullptr;
}

void ActivateWindow(const WindowPtr& requested, WORD how) {
  FocusState& state = State();
  WindowPtr w = requested;
  if (w && (w->style & WS_DISABLED) && IsTopLevel(*w)) {
    w = EnabledPopupOf(w);
    if (!w)
      return;
    if (w->style & WS_MINIMIZE) {
      ShowWindow(w->handle, SW_RESTORE);  // activates it
      return;
    }
  }
  WindowPtr old = ActiveWindowObject();
  // Nothing is sent when the active window stays the same, which includes null while no window is
  // active.
  if (old == w)
    return;
  if (w && !CanActivate(w))
    return;
  // The old window hears of it before the state changes, so GetActiveWindow still names it in
  // these handlers.
  if (old) {
    Send(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(HandleOf(w)));
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
         reinterpret_cast<LPARAM>(HandleOf(w)));
  }
  // Recorded only when one window takes over from another. Losing the activation to another
  // program keeps the earlier record.
  if (old && w)
    state.active_before = old;
  state.active = w;
  if (!w) {
    SendActivateApp(FALSE);
    if (WindowPtr focus = FocusWindowObject()) {
      // Cleared before the message, so GetFocus gives null inside the handler.
      state.focus.reset();
      Send(focus, WM_KILLFOCUS, 0, 0);
    }
    return;
  }
  // Without an old window the activation comes from outside the program, and only then is
  // WM_ACTIVATEAPP sent.
  if (!old)
    SendActivateApp(TRUE);
  if (ActiveWindowObject() != w)
    return;  // a handler activated something else
  PlaceInZOrder(w, HWND_TOP);
  // A display hears of the new active window at once, so that it asks for the keyboard before
  // anything it reports of an earlier state is taken for news.
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelPlaced(w->handle);
  Send(w, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(HandleOf(old)));
  // The low word tells how the window was activated, the high word whether it is minimised.
  Send(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0),
       reinterpret_cast<LPARAM>(HandleOf(old)));
}

namespace {

bool MayTakeActivationFrom(const WindowPtr& w, const WindowPtr& leaving) {
  return w && w != leaving && CanActivate(w) && !(w->style & WS_MINIMIZE) &&
         !(w->ex_style & WS_EX_NOACTIVATE) && w->thread_id == CurrentThreadId();
}

}  // namespace

// The window that goes hands the activation to its owner, else to the window it took the
// activation from (an ownerless box gives the keyboard back to the window the user was in, not
// to a topmost window shown without activation), else to the topmost window that may take it.
void ActivateNextAfter(const WindowPtr& leaving) {
  // If another window is already active there is nothing to hand on. With no active window the
  // search goes on.
  if (ActiveWindowObject() && ActiveWindowObject() != leaving)
    return;
  WindowPtr owner = OwnerOf(*leaving);
  if (CanActivate(owner) && !(owner->style & WS_MINIMIZE)) {
    ActivateWindow(owner, WA_ACTIVE);
    return;
  }
  if (WindowPtr before = Alive(State().active_before); MayTakeActivationFrom(before, leaving)) {
    ActivateWindow(before, WA_ACTIVE);
    return;
  }
  for (const WindowPtr& w : TopLevelWindows()) {
    if (MayTakeActivationFrom(w, leaving)) {
      ActivateWindow(w, WA_ACTIVE);
      return;
    }
  }
  ActivateWindow(nullptr, WA_INACTIVE);
}

void ReleaseInputBeforeDestroy(const WindowPtr& w) {
  FocusState& state = State();
  // Children go down with their window, so focus or capture in a child counts as well.
  auto inside = [&](const WindowPtr& x) { return x && (x == w || IsDescendant(w, x)); };
  if (WindowPtr capture = CaptureWindowObject(); inside(capture)) {
    state.capture.reset();
    Send(capture, WM_CAPTURECHANGED, 0, 0);
  }
  if (WindowPtr focus = FocusWindowObject(); inside(focus)) {
    state.focus.reset();
    Send(focus, WM_KILLFOCUS, 0, 0);
  }
  // Activation moves last: the focus is already empty, so the next window's SetFocus does not send
  // a second WM_KILLFOCUS to the one that leaves.
  if (inside(ActiveWindowObject()))
    ActivateNextAfter(w);
}

void ForgetInputOf(const WindowPtr& w) {
  FocusState& state = State();
  // Compared through lock and not Alive, which would give null for a window already marked
  // destroyed. `active_before` is left alone, since it is read through Alive.
  if (state.active.lock() == w)
    state.active.reset();
  if (state.focus.lock() == w)
    state.focus.reset();
  if (state.capture.lock() == w)
    state.capture.reset();
}

}  // namespace detail

using detail::WindowPtr;

HWND SetFocus(HWND hwnd) {
  detail::FocusState& state = detail::State();
  WindowPtr old = detail::FocusWindowObject();
  HWND old_handle = old ? old->handle : nullptr;
  if (!hwnd) {
    if (old) {
      state.focus.reset();
      detail::Send(old, WM_KILLFOCUS, 0, 0);
    }
    return old_handle;
  }
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed || w->is_desktop)
    return nullptr;
  for (WindowPtr p = w; p && !p->is_desktop; p = detail::ParentOf(*p)) {
    if (p->style & WS_MINIMIZE)
      return nullptr;  // a minimised window's children take no focus
  }
  WindowPtr top = detail::TopLevelOf(w);
  if (top && detail::ActiveWindowObject() != top) {
    detail::ActivateWindow(top, WA_ACTIVE);
    if (w->destroyed)
      return nullptr;
    // Activating the top-level window usually gives it the focus by way of WM_ACTIVATE, so the old
    // focus is read again. For an edit field in an inactive dialog, the dialog is now the window
    // that loses it.
    old = detail::FocusWindowObject();
    old_handle = old ? old->handle : nullptr;
  }
  if (old == w)
    return old_handle;
  if (old) {
    detail::Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The state still names the old window during WM_KILLFOCUS. If it no longer does, a handler
    // chose another focus, and that choice stands.
    if (detail::FocusWindowObject() != old)
      return old_handle;  // focus moved meanwhile
  }
  if (w->destroyed)
    return old_handle;
  // Set before WM_SETFOCUS, so GetFocus already names the new window in its handler.
  state.focus = w;
  detail::Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old_handle), 0);
  return old_handle;
}

HWND GetFocus() {
  WindowPtr w = detail::FocusWindowObject();
  return w ? w->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  WindowPtr old = detail::ActiveWindowObject();
  HWND old_handle = old ? old->handle : nullptr;
  if (!hwnd) {
    detail::ActivateWindow(nullptr, WA_INACTIVE);
    return old_handle;
  }
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || (w->style & WS_CHILD))
    return nullptr;
  detail::ActivateWindow(detail::TopLevelOf(w), WA_ACTIVE);
  return old_handle;
}

HWND GetActiveWindow() {
  WindowPtr w = detail::ActiveWindowObject();
  return w ? w->handle : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  WindowPtr w = detail::TopLevelOf(detail::FindWindowObject(hwnd));
  if (!w)
    return FALSE;
  detail::ActivateWindow(w, WA_ACTIVE);
  // ActivateWindow may refuse, or activate a popup in place of a disabled owner, so success is
  // read from the outcome. A disabled owner thus brings its dialog up and still gives FALSE.
  return detail::ActiveWindowObject() == w ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return FALSE;
  const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    detail::Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    // Sent before the window is disabled, so that it can end a drag or similar mode first. The
    // handler may destroy it, hence the check after.
    detail::Send(w, WM_CANCELMODE, 0, 0);
    if (w->destroyed)
      return was_disabled;
    w->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard, not even through a child. Capture is released
    // only when the window itself holds it.
    WindowPtr focus = detail::FocusWindowObject();
    if (focus && (focus == w || detail::IsDescendant(w, focus)))
      SetFocus(nullptr);
    if (detail::CaptureWindowObject() == w)
      ReleaseCapture();
    detail::Send(w, WM_ENABLE, FALSE, 0);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  return w && !w->destroyed && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetCapture(HWND hwnd) {
  WindowPtr old = detail::CaptureWindowObject();
  HWND old_handle = old ? old->handle : nullptr;
  WindowPtr w = detail::FindWindowObject(hwnd);
  // An unknown or null handle leaves the capture where it is; giving it up takes ReleaseCapture.
  if (!w || w->destroyed)
    return old_handle;
  if (old == w)
    return old_handle;
  detail::State().capture = w;
  if (old)
    detail::Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old_handle;
}

HWND GetCapture() {
  WindowPtr w = detail::CaptureWindowObject();
  return w ? w->handle : nullptr;
}

BOOL ReleaseCapture() {
  WindowPtr old = detail::CaptureWindowObject();
  // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again
  // finds no holder and does not loop.
  detail::State().capture.reset();
  if (old)
    detail::Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

}  // namespace win
