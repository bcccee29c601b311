// DefWindowProcW: the default answer of every window to every message.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/window/backend.h"
#include "platform/window/caption_buttons.h"
#include "platform/window/focus_internal.h"
#include "platform/window/frame_painting.h"
#include "platform/window/geometry.h"
#include "platform/window/input.h"
#include "platform/window/message_api.h"
#include "platform/window/paint.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/system_info.h"
#include "platform/window/text_util.h"
#include "platform/window/window_api.h"
#include "platform/window/window_dc.h"

namespace win {

namespace detail {

namespace {

// Gives the answers for messages a window procedure leaves alone, through one switch in
// DefWindowProcW that returns 0 for unlisted messages. Some answers read or store the window's
// text, font, icons and style; others start follow-up messages, as when a caption button press
// becomes WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow. Mouse activation, cursor, wheel and
// context menu messages go to the parent of a child window first. ParentToAsk ends that climb with
// null at a window that is no child or whose parent is the desktop.
WindowPtr ParentToAsk(const Window& w) {
  if (!(w.style & WS_CHILD))
    return nullptr;
  WindowPtr parent = ParentOf(w);
  return parent && !parent->is_desktop ? parent : nullptr;
}

LRESULT EraseBackground(const WindowPtr& w, HDC dc) {
  HBRUSH brush = w->window_class->background;
  // Without a class brush nothing is painted, and the 0 tells the sender that the background is
  // not erased.
  if (!brush)
    return 0;
  // `client` is kept relative to the window's corner, so it is moved to the origin: 4,23 to
  // 204,123 becomes 0,0 to 200,100.
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT MouseActivate(const WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  if (WindowPtr parent = ParentToAsk(*w)) {
    LRESULT answer = Send(parent, WM_MOUSEACTIVATE, wparam, lparam);
    // A nonzero answer from the parent is final. A parent that leaves the message to this default
    // asks its own parent in turn, so the outermost window can refuse for its children.
    if (answer)
      return answer;
  }
  WindowPtr top = TopLevelOf(w);
  if (top && (top->ex_style & WS_EX_NOACTIVATE))
    return MA_NOACTIVATE;
  return MA_ACTIVATE;
}

LRESULT SetCursorDefault(const WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  if (WindowPtr parent = ParentToAsk(*w)) {
    // The parent goes first, so it can put its own cursor over a child by answering nonzero.
    if (Send(parent, WM_SETCURSOR, wparam, lparam))
      return TRUE;
  }
  // The low word is the hit-test code, and the cast keeps negative codes negative. Outside the
  // client area the cursor is left as it is.
  if (static_cast<SHORT>(LOWORD(lparam)) == HTCLIENT && w->window_class->cursor) {
    SetCursor(w->window_class->cursor);
    return TRUE;
  }
  return FALSE;
}

void WindowPosChanged(const WindowPtr& w, const WINDOWPOS* pos) {
  if (!pos)
    return;
  if (!(pos->flags & SWP_NOCLIENTSIZE)) {
    WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
    // A minimised window reports size 0 whatever its client rectangle holds.
    LPARAM size = (w->style & WS_MINIMIZE) ? 0
                                           : MAKELPARAM(w->client.right - w->client.left,
                                                        w->client.bottom - w->client.top);
    Send(w, WM_SIZE, kind, size);
  }
  // The WM_SIZE handler may have destroyed the window, so that is checked again before WM_MOVE.
  if (!(pos->flags & SWP_NOCLIENTMOVE) && !w->destroyed) {
    // WM_MOVE carries the corner of the client area, not of the window: a window at 100 with a
    // border of 4 reports 104.
    Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  }
}

LRESULT SysCommand(const WindowPtr& w, WPARAM wparam) {
  // The low four bits of a system command are used by the system itself and are masked off: 0xF063
  // still counts as SC_CLOSE, 0xF060.
  switch (wparam & 0xFFF0) {
    case SC_CLOSE:
      Send(w, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(w->handle, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(w->handle, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(w->handle, SW_RESTORE);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT GetText(const WindowPtr& w, WPARAM capacity, LPARAM buffer) {
  return window_text::CopyToBuffer(w->text, reinterpret_cast<LPWSTR>(buffer),
                                   static_cast<int>(capacity));
}

LRESULT NcCalcSize(const WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  // A nonzero wparam means that lparam points to NCCALCSIZE_PARAMS, whose first rectangle is the
  // new window rectangle; otherwise it points to a single RECT. Either way the client rectangle
  // overwrites it in place.
  RECT* r = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                   : reinterpret_cast<RECT*>(lparam);
  if (r)
    *r = DefaultClientRectOf(*w, *r);
  return 0;
}

}  // namespace

}  // namespace detail

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // This reference keeps the object valid to the end of the call, even when a handler called below
  // destroys the window.
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      // The name may be an atom in pointer form, which must not be read as a string.
      if (cs && cs->lpszName && !detail::window_text::IsAtomPointer(cs->lpszName))
        w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      return detail::NcCalcSize(w, wparam, lparam);
    case WM_NCHITTEST:
      return detail::DefaultHitTest(*w, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_NCACTIVATE:
      detail::PaintDefaultFrame(w, wparam != 0);  // the caption shows the new state
      return TRUE;
    case WM_NCPAINT:
      // WM_NCPAINT does not say whether the window is active, so that is worked out here, while
      // WM_NCACTIVATE brings it in wparam.
      detail::PaintDefaultFrame(w, detail::TopLevelOf(w) == detail::ActiveWindowObject());
      return 0;
    case WM_SETTEXT:
      // A null text clears the title.
      w->text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
      if (detail::IsOnDesktop(*w))
        detail::CurrentBackend().TopLevelTextChanged(hwnd);
      return TRUE;
    case WM_GETTEXT:
      return detail::GetText(w, wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam))
        InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // Values other than ICON_BIG share slot 0, for setting and for WM_GETICON alike.
      int which = wparam == ICON_BIG ? 1 : 0;
      HICON old = w->icons[which];
      w->icons[which] = reinterpret_cast<HICON>(lparam);
      if (detail::IsOnDesktop(*w))
        detail::CurrentBackend().TopLevelIconChanged(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(w->icons[wparam == ICON_BIG ? 1 : 0]);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      const PaintDC painting(hwnd);
      return 0;
    }
    case WM_ERASEBKGND:
      return detail::EraseBackground(w, reinterpret_cast<HDC>(wparam));
    case WM_MOUSEACTIVATE:
      return detail::MouseActivate(w, wparam, lparam);
    case WM_SETCURSOR:
      return detail::SetCursorDefault(w, wparam, lparam);
    case WM_ACTIVATE:
      // Activation leads to keyboard focus here, so a procedure that handles WM_ACTIVATE without
      // calling this default has to set the focus itself. A minimised window takes none.
      if (LOWORD(wparam) != WA_INACTIVE && !(w->style & WS_MINIMIZE))
        SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      detail::WindowPosChanged(w, reinterpret_cast<const WINDOWPOS*>(lparam));
      return 0;
    case WM_SYSCOMMAND:
      return detail::SysCommand(w, wparam);
    case WM_NCLBUTTONDOWN:
      // A press on a caption button carries out its command at once.
      if (WPARAM command = detail::CaptionButtonCommand(static_cast<LRESULT>(wparam), w->style))
        SendMessageW(hwnd, WM_SYSCOMMAND, command, lparam);
      return 0;
    case WM_SYSKEYDOWN:
      // 0x2000 in the high word is bit 29 of lparam, which is set while Alt is down.
      if (wparam == static_cast<WPARAM>(VK_F4) && (HIWORD(lparam) & 0x2000)) {
        detail::WindowPtr top = detail::TopLevelOf(w);
        // The close is posted, not sent, so the handling of this key ends before the window goes.
        if (top)
          PostMessageW(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      if (detail::WindowPtr parent = detail::ParentToAsk(*w)) {
        // For a context menu wparam names the window it is asked for, so the parent gets this
        // child's handle; wheel messages pass on unchanged.
        return detail::Send(
            parent, msg, msg == WM_CONTEXTMENU ? reinterpret_cast<WPARAM>(hwnd) : wparam, lparam);
      }
      return 0;
    case WM_RBUTTONUP: {
      // The context menu request follows the right button's release, in screen coordinates.
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(hwnd, &p);
      detail::Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The 0x8000 bit means that the key is down, so Shift must still be held when F10 is
      // released. The -1 sent below takes the place of a screen position.
      if (wparam == static_cast<WPARAM>(VK_APPS) ||
          (wparam == static_cast<WPARAM>(VK_F10) && (GetKeyState(VK_SHIFT) & 0x8000))) {
        detail::Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);  // from the keyboard
      }
      return 0;
    case WM_SETREDRAW:
      w->redraw_enabled = wparam != 0;
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      // Edit and list boxes get the window colour, the others the button face. Text background and
      // brush use the same index, so that text does not stand out in a box of another colour.
      bool edit = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      int face = edit ? COLOR_WINDOW : COLOR_BTNFACE;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(face));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(face));
    }
    default:
      return 0;
  }
}

}  // namespace win
