// The form's window procedure: one handler per message.
#include "framework/forms/form.h"

namespace framework {

win::LRESULT Form::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                             win::LPARAM lparam) {
  switch (msg) {
    case win::WM_CLOSE:
      UnloadWith(kUnloadFormControlMenu);
      return 0;
    case win::WM_QUERYENDSESSION:
      return OnQueryEndSession();
    case win::WM_ENDSESSION:
      return OnEndSession(wparam != 0);
    case win::WM_ACTIVATE:
      return OnActivate(hwnd, wparam, lparam);
    case win::WM_CANCELMODE:
      // Disabling the window for a modal dialog takes the focus from it before the dialog is
      // active; the window hears of it first.
      NoteFocus();
      return mouse_.OnMessage(hwnd, msg, wparam, lparam);
    case win::WM_SETFOCUS:
      SyncActiveControl();
      return 0;
    case win::WM_SIZE:
      return OnSize();
    case win::WM_ERASEBKGND:
      return 1;
    case win::WM_PAINT:
      PaintContainerWindow([this] { RaiseEvent(Paint); });
      return 0;
    case win::WM_GETFONT:
      return reinterpret_cast<win::LRESULT>(surface_.FontHandle());
    case win::WM_TIMER:
      return OnTimer(wparam);
    case win::WM_COMMAND:
      RouteCommand(wparam, lparam);
      return 0;
    case win::WM_SETCURSOR:
      return OnSetCursor(wparam, lparam);
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_CHAR:
      return OnKey(msg, wparam);
    default:  // the mouse messages, then the default handling
      return mouse_.OnMessage(hwnd, msg, wparam, lparam);
  }
}

win::LRESULT Form::OnQueryEndSession() {
  session_ending_ = AskQueryUnload(kUnloadWindowsSession);
  return session_ending_ ? win::TRUE : win::FALSE;
}

win::LRESULT Form::OnEndSession(bool ending) {
  if (ending && session_ending_) {
    int cancel = 0;
    RaiseEvent(Unload, cancel);
    if (hwnd_)
      FinishUnload(kUnloadWindowsSession);
  }
  session_ending_ = false;
  return 0;
}

// Leaving, the form notes the window that has the focus; coming back (after a dialog, another
// program, the tray), it gives the focus back to that window, which may also be a raw child
// window that is no control of the form.
win::LRESULT Form::OnActivate(win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) {
  const win::LRESULT result = win::DefWindowProcW(hwnd, win::WM_ACTIVATE, wparam, lparam);
  if (win::LOWORD(wparam) == win::WA_INACTIVE) {
    NoteFocus();
    RaiseEvent(Deactivate);
    return result;
  }
  if (CanRefocus(last_focus_)) {
    win::SetFocus(last_focus_);
    SyncActiveControl();
  } else if (!active_control_ || !active_control_->CanTakeFocus()) {
    MoveFocus(true);
  } else {
    win::SetFocus(active_control_->hWnd());
  }
  RaiseEvent(Activate);
  return result;
}

// A focus that already left the window (no focus at all) keeps the one noted before.
void Form::NoteFocus() {
  const win::HWND focus = win::GetFocus();
  if (focus == hwnd_)
    last_focus_ = nullptr;
  else if (focus && win::IsChild(hwnd_, focus))
    last_focus_ = focus;
}

bool Form::CanRefocus(win::HWND window) const {
  return window && win::IsWindow(window) && win::IsChild(hwnd_, window) &&
         win::IsWindowVisible(window) && win::IsWindowEnabled(window);
}

win::LRESULT Form::OnSize() {
  surface_.Resized();
  ArrangeAligned();
  RaiseEvent(Resize);
  return 0;
}

win::LRESULT Form::OnTimer(win::WPARAM id) {
  const std::vector<std::shared_ptr<Control>> controls = controls_;
  for (const auto& control : controls) {
    if (control->HandleTimer(id))
      break;
  }
  return 0;
}

win::LRESULT Form::OnKey(win::UINT msg, win::WPARAM wparam) {
  if (msg == win::WM_CHAR) {
    int ascii = static_cast<int>(wparam);
    RaiseEvent(KeyPress, ascii);
  } else {
    int key = static_cast<int>(wparam);
    RaiseEvent(msg == win::WM_KEYDOWN ? KeyDown : KeyUp, key, CurrentShiftState());
  }
  return 0;
}

}  // namespace framework
