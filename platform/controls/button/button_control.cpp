// The window procedure and class registration of "Button".
#include <memory>

#include "platform/controls/button/button.h"
#include "platform/controls/button/button_state.h"
#include "platform/controls/dialog_codes.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::button {

namespace {

using StatePtr = std::shared_ptr<ButtonState>;

// The message is sent, not posted: the parent's handler runs before this returns and may destroy
// the button. Callers therefore make it their last step. Without a parent nothing is sent.
void Notify(HWND hwnd, WORD code) {
  if (HWND parent = GetParent(hwnd)) {
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
  }
}

// The early return keeps a stream of mouse moves within the button from repainting it every time.
void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed)
    return;
  s.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// An automatic check box turns itself over before the parent hears of the click.
void Click(HWND hwnd, ButtonState& s) {
  if (TypeOf(hwnd) == BS_AUTOCHECKBOX) {
    // A parent that asks BM_GETCHECK while it handles BN_CLICKED thus reads the new value. A plain
    // BS_CHECKBOX is left as it was; its owner changes it with BM_SETCHECK.
    s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  Notify(hwnd, BN_CLICKED);
}

// The push buttons that wear the default frame change with the focus: repaint them.
void RepaintDefaultButtons(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent)
    return;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // A button that loses or gains the focus repaints itself through its own focus message; the
    // default button has to be repainted as well, because HasDefaultLook makes its frame depend on
    // who has the focus.
    if (child == hwnd || TypeOf(child) == BS_DEFPUSHBUTTON)
      InvalidateRect(child, nullptr, FALSE);
  }
}

void FocusChanged(HWND hwnd, bool gained) {
  if (IsPushButton(hwnd))
    RepaintDefaultButtons(hwnd);
  else
    InvalidateRect(hwnd, nullptr, FALSE);
  if (GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_NOTIFY)
    Notify(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

// The position is in client coordinates and may be negative under capture. PtInRect leaves out the
// right and bottom edges: in a button 75 wide, x = 74 is inside and x = 75 is not.
bool Inside(HWND hwnd, LPARAM lparam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  return PtInRect(&client, point) != FALSE;
}

void ButtonDown(HWND hwnd, const StatePtr& s) {
  if (GetFocus() != hwnd)
    SetFocus(hwnd);
  // SetFocus runs focus handlers before it returns, and one of them may have destroyed this
  // window. The shared pointer keeps `s` valid even then.
  if (!IsWindow(hwnd))
    return;
  s->tracking = true;
  SetCapture(hwnd);
  SetPushed(hwnd, *s, true);
}

void ButtonUp(HWND hwnd, const StatePtr& s, LPARAM lparam) {
  if (!s->tracking)
    return;
  s->tracking = false;
  // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window and resets
  // `pushed`. The capture is given up before Click so that a parent that opens a dialog from
  // BN_CLICKED does not do so with the mouse still captured.
  const bool clicked = s->pushed && Inside(hwnd, lparam);
  SetPushed(hwnd, *s, false);
  if (GetCapture() == hwnd)
    ReleaseCapture();
  if (clicked)
    Click(hwnd, *s);
}

// HasDefaultLook reads these codes from the focused sibling. Check boxes answer with neither
// default-button flag, so the focus on one of them leaves the frame on the default button.
LRESULT DialogCode(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

void SetStyle(HWND hwnd, WPARAM type, LPARAM redraw) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  // Just the low four bits are replaced: style 0x50004000 with type 1 becomes 0x50004001, so
  // BS_NOTIFY and the window styles survive.
  SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | (type & BS_TYPEMASK));
  if (redraw)
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Paint(HWND hwnd, const ButtonState& s) {
  PAINTSTRUCT ps;
  if (HDC dc = BeginPaint(hwnd, &ps)) {
    PaintButton(hwnd, dc, s);
    EndPaint(hwnd, &ps);
  }
  return 0;
}

LRESULT ButtonMessage(HWND hwnd, const StatePtr& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT:
      return Paint(hwnd, *s);
    case WM_PRINTCLIENT:
      // The caller supplies the DC, so there is no BeginPaint and the window's update region stays
      // as it is.
      PaintButton(hwnd, reinterpret_cast<HDC>(wparam), *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      // A transparent answer lets the hit test go on to the windows underneath, so controls placed
      // inside the frame still get the mouse.
      if (TypeOf(hwnd) == BS_GROUPBOX)
        return HTTRANSPARENT;
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair arrives as this message; treating it as a
    // press makes fast clicking count every time.
    case WM_LBUTTONDBLCLK:
      ButtonDown(hwnd, s);
      return 0;
    case WM_MOUSEMOVE:
      // Sliding off the button raises it and sliding back presses it again; the click is settled
      // at the release.
      if (s->tracking)
        SetPushed(hwnd, *s, Inside(hwnd, lparam));
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(hwnd, s, lparam);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture calls off the mouse press without a click. The button stays down if the
      // space bar is still holding it.
      s->tracking = false;
      SetPushed(hwnd, *s, s->space_down);
      return 0;
    case WM_KEYDOWN:
      // A held key repeats WM_KEYDOWN; `space_down` lets the first one through and later allows
      // the click on release.
      if (wparam == static_cast<WPARAM>(VK_SPACE) && !s->space_down) {
        s->space_down = true;
        SetPushed(hwnd, *s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wparam == static_cast<WPARAM>(VK_SPACE) && s->space_down) {
        s->space_down = false;
        SetPushed(hwnd, *s, false);
        Click(hwnd, *s);
      }
      return 0;
    case WM_SETFOCUS:
      FocusChanged(hwnd, true);
      return 0;
    case WM_KILLFOCUS:
      // Once this is cleared, a space bar released after the focus has left no longer clicks.
      s->space_down = false;
      SetPushed(hwnd, *s, s->tracking);
      FocusChanged(hwnd, false);
      return 0;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT: {
      // The default handling comes first so that the repaint finds the new text or font in place.
      const LRESULT result = DefWindowProcW(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case BM_GETCHECK:
      return static_cast<LRESULT>(s->check);
    case BM_SETCHECK:
      // Any value other than BST_CHECKED counts as unchecked, including 2. Push buttons and group
      // boxes ignore the message, and the parent is not notified.
      if (IsCheckBox(hwnd) && s->check != (wparam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED)) {
        s->check = wparam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case BM_GETSTATE:
      // The parts are separate bits: checked, pressed and focused together give 1 | 4 | 8 = 13.
      return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) |
             (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, *s, wparam != 0);
      return 0;
    case BM_SETSTYLE:
      SetStyle(hwnd, wparam, lparam);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd) && TypeOf(hwnd) != BS_GROUPBOX)
        Click(hwnd, *s);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

LRESULT ButtonWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    // The state exists from WM_NCCREATE on; a message that comes before it finds none and gets the
    // default handling.
    AttachWindowState(hwnd, std::make_shared<ButtonState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  StatePtr s = WindowState<ButtonState>(hwnd);  // held while the message runs
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  return ButtonMessage(hwnd, s, msg, wparam, lparam);
}

}  // namespace

DWORD TypeOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsPushButton(HWND hwnd) {
  const DWORD type = TypeOf(hwnd);
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsCheckBox(HWND hwnd) {
  const DWORD type = TypeOf(hwnd);
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// The focused sibling is asked through WM_GETDLGCODE, so its window class need not be known. With
// a default OK button, focus on Cancel moves the frame to Cancel, while focus on an edit field or
// in another parent leaves it on OK.
bool HasDefaultLook(HWND hwnd) {
  const HWND focus = GetFocus();
  if (focus == hwnd)
    return IsPushButton(hwnd);
  if (TypeOf(hwnd) != BS_DEFPUSHBUTTON)
    return false;
  const bool focus_on_sibling = focus && GetParent(focus) == GetParent(hwnd);
  return !(focus_on_sibling && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                                (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)));
}

}  // namespace win::detail::button

namespace win::detail {

void RegisterButtonClass() {
  RegisterClassOnce(kButtonClassName, &button::ButtonWindowProc,
                    CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace win::detail
