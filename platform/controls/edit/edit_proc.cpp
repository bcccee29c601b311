// The window procedure and class registration of "Edit".
#include <algorithm>
#include <memory>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/edit_control.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail {

namespace edit {

namespace {

// Styles that affect the frame; StyleChanged recalculates the frame only when one of these bits
// changes.
constexpr DWORD kFrameExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_LEFTSCROLLBAR;
constexpr DWORD kFrameStyles = WS_VSCROLL | WS_HSCROLL | WS_BORDER;

// Moves and resizes nothing: the flag SWP_FRAMECHANGED alone makes the window calculate its client
// area again.
void FrameChanged(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Starts from the default client rectangle and moves it aside when the vertical bar stands on the
// left.
LRESULT CalcClient(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  LRESULT result = DefWindowProcW(hwnd, WM_NCCALCSIZE, wparam, lparam);
  // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
  // adjust; otherwise it points to a plain RECT.
  RECT* r = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                   : reinterpret_cast<RECT*>(lparam);
  const bool left_bar = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) &&
                        (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
  if (r && left_bar) {
    // Both edges move, so the client width stays the same: 0 to 183 with a bar of 17 becomes 17 to
    // 200. In a very narrow window the shift is limited to the client width.
    const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), r->right - r->left);
    r->left += width;
    r->right += width;
  }
  return result;
}

// Client and outside answers of the default procedure stand; for the rest, the scroll bar code
// decides whether the point is on the bar, wherever the bar stands.
LRESULT HitTest(HWND hwnd, LPARAM lparam) {
  LRESULT hit = DefWindowProcW(hwnd, WM_NCHITTEST, 0, lparam);
  if (hit == HTCLIENT || hit == HTNOWHERE)
    return hit;
  if (ScrollBarHitTest(hwnd, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) == HTVSCROLL)
    return HTVSCROLL;
  // The default procedure may report a bar where ScrollBarHitTest finds none; such a point counts
  // as border.
  return hit == HTVSCROLL ? HTBORDER : hit;
}

// In a dialog a multi-line Edit with ES_WANTRETURN keeps Enter for a new line; otherwise Enter,
// Tab and Esc belong to the dialog.
LRESULT DialogCode(HWND hwnd, const EditControl& edit, const MSG* msg) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const bool wants_return =
      edit.Multiline() && (GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_WANTRETURN);
  // `msg` is null when the dialog asks in general and not about one key. Claiming just the Enter
  // press leaves Tab and Esc to the dialog.
  if (wants_return && msg && msg->message == WM_KEYDOWN &&
      msg->wParam == static_cast<WPARAM>(VK_RETURN))
    code |= DLGC_WANTMESSAGE;
  return code;
}

// Copies what fits and ends it with a zero that the result does not count: capacity 5 and the text
// "abcdefg" give "abcd" and 4.
LRESULT GetText(const EditControl& edit, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  // A capacity of 0 must stop here, since `capacity - 1` would wrap round to a huge count.
  if (!out || capacity == 0)
    return 0;
  const std::u16string& text = edit.Text();
  const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

// Either pointer may be null; the packed result is produced in any case.
LRESULT GetSelection(const EditControl& edit, WPARAM start_out, LPARAM end_out) {
  const auto start = static_cast<DWORD>(edit.SelectionStart());
  const auto end = static_cast<DWORD>(edit.SelectionEnd());
  if (auto* p = reinterpret_cast<DWORD*>(start_out))
    *p = start;
  if (auto* p = reinterpret_cast<DWORD*>(end_out))
    *p = end;
  // Positions that do not fit in 16 bits can only be read through the pointers.
  if (start > 0xFFFF || end > 0xFFFF)
    return -1;
  // The start goes in the low word and the end in the high word: a selection from 3 to 7 gives
  // 0x00070003.
  return static_cast<LRESULT>(MAKELONG(start, end));
}

// A value of 0 asks for the largest limit, which depends on whether the Edit has several lines.
std::size_t LimitFromMessage(const EditControl& edit, WPARAM value) {
  if (value != 0)
    return static_cast<std::size_t>(value);
  return edit.Multiline() ? 0xFFFFFFFFu : 0x7FFFFFFEu;
}

// The frame lies outside the dc of BeginPaint, so PaintFrame draws it through a window dc of its
// own, even when BeginPaint fails.
void Paint(HWND hwnd, EditControl& edit) {
  PAINTSTRUCT ps;
  if (HDC dc = BeginPaint(hwnd, &ps)) {
    edit.Paint(dc);
    EndPaint(hwnd, &ps);
  }
  edit.PaintFrame();
}

void StyleChanged(HWND hwnd, EditControl& edit, WPARAM which, LPARAM lparam) {
  const auto* change = reinterpret_cast<const STYLESTRUCT*>(lparam);
  if (change) {
    const DWORD mask = static_cast<int>(which) == GWL_EXSTYLE ? kFrameExStyles : kFrameStyles;
    // The exclusive or leaves the bits that differ: turning on WS_VSCROLL recalculates the frame,
    // while turning on ES_READONLY goes straight to StylesChanged.
    if ((change->styleOld ^ change->styleNew) & mask)
      FrameChanged(hwnd);
  }
  edit.StylesChanged();
}

// A negative argument, such as -1, stands for the line with the caret.
int LineArgument(EditControl& edit, WPARAM wparam) {
  const int line = static_cast<int>(wparam);
  return line < 0 ? edit.LineOfPosition(edit.Caret()) : line;
}

// The messages that read or change the text and the selection.
bool EditMessage(EditControl& edit, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Returns true when the message is handled here. `result` arrives as 0 from the window
  // procedure, so cases that do not set it answer 0.
  switch (msg) {
    case EM_GETSEL:
      result = GetSelection(edit, wparam, lparam);
      return true;
    case EM_SETSEL:
      edit.SetSelectionFromMessage(static_cast<int>(wparam), static_cast<int>(lparam));
      return true;
    case EM_REPLACESEL:
      edit.ReplaceSelection(lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"", Origin::kProgram,
                            wparam != 0);
      return true;
    case EM_SCROLLCARET:
      edit.ScrollCaretIntoView();
      result = TRUE;
      return true;
    case EM_GETLINECOUNT:
      result = edit.LineCount();
      return true;
    case EM_LINEINDEX: {
      const int line = LineArgument(edit, wparam);
      // A line past the last one gives -1, and LineStart is not asked about it.
      result = line < edit.LineCount() ? static_cast<LRESULT>(edit.LineStart(line)) : -1;
      return true;
    }
    case EM_LINELENGTH: {
      const int pos = static_cast<int>(wparam);
      // The argument is a text position, not a line number: the answer is the length of the line
      // that holds it. A negative one means the caret, whereas EM_LINEFROMCHAR below takes the
      // start of the selection.
      const std::size_t at = pos < 0 ? edit.Caret() : static_cast<std::size_t>(pos);
      result = static_cast<LRESULT>(edit.LineLength(edit.LineOfPosition(at)));
      return true;
    }
    case EM_LINEFROMCHAR: {
      const int pos = static_cast<int>(wparam);
      result = edit.LineOfPosition(pos < 0 ? edit.SelectionStart() : static_cast<std::size_t>(pos));
      return true;
    }
    case EM_GETFIRSTVISIBLELINE:
      result = edit.FirstVisibleLine();
      return true;
    case EM_LINESCROLL:
      edit.ScrollLines(static_cast<int>(lparam));
      result = TRUE;
      return true;
    case EM_LIMITTEXT:
      edit.SetLimit(LimitFromMessage(edit, wparam));
      return true;
    case EM_GETLIMITTEXT:
      result = static_cast<LRESULT>(edit.Limit());
      return true;
    case EM_CANUNDO:
      result = edit.CanUndo();
      return true;
    case EM_UNDO:
    case WM_UNDO:
      // Asked before undoing, because Undo may change the answer.
      result = edit.CanUndo();
      edit.Undo();
      return true;
    case EM_EMPTYUNDOBUFFER:
      edit.EmptyUndo();
      return true;
    case EM_GETMODIFY:
      result = edit.Modified();
      return true;
    case EM_SETMODIFY:
      edit.SetModified(wparam != 0);
      return true;
    case EM_SETREADONLY: {
      // Read-only is kept as a bit of the window style, so the other style bits are read first and
      // written back unchanged.
      const LONG_PTR style = GetWindowLongPtrW(edit.Handle(), GWL_STYLE);
      SetWindowLongPtrW(
          edit.Handle(), GWL_STYLE,
          wparam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
      result = TRUE;
      return true;
    }
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lparam))
        *r = edit.TextRect();
      return true;
    default:
      return false;
  }
}

// Window, focus, input and clipboard messages.
bool WindowMessage(HWND hwnd, EditControl& edit, UINT msg, WPARAM wparam, LPARAM lparam,
                   LRESULT& result) {
  // Unpacked for every message but meaningful only for the mouse ones. The coordinates are signed,
  // since a captured mouse can be left of or above the client area.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      // A name value up to 0xFFFF is an ordinal and not a pointer, so it must not be read as text.
      if (cs && cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) > 0xFFFF)
        edit.SetText(cs->lpszName);
      return true;
    }
    case WM_NCCALCSIZE:
      result = CalcClient(hwnd, wparam, lparam);
      return true;
    case WM_NCHITTEST:
      result = HitTest(hwnd, lparam);
      return true;
    case WM_NCPAINT:
      edit.PaintFrame();
      return true;
    case WM_PAINT:
      Paint(hwnd, edit);
      return true;
    case WM_PRINTCLIENT:
      // Draws into the caller's dc, without BeginPaint and without the frame.
      edit.Paint(reinterpret_cast<HDC>(wparam));
      return true;
    case WM_ERASEBKGND:
      // Claims the background is erased, because Paint fills it anyway; erasing it separately
      // would flicker.
      result = 1;
      return true;
    case WM_SIZE:
      edit.Resized();
      return true;
    case WM_STYLECHANGED:
      StyleChanged(hwnd, edit, wparam, lparam);
      return true;
    case WM_ENABLE:
      // Paint picks its colours by the enabled state, so the whole client area has to be drawn
      // again.
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_SETTEXT:
      edit.SetText(lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"");
      result = TRUE;
      return true;
    case WM_GETTEXT:
      result = GetText(edit, wparam, lparam);
      return true;
    case WM_GETTEXTLENGTH:
      result = static_cast<LRESULT>(edit.Text().size());
      return true;
    case WM_SETFONT:
      edit.SetFont(reinterpret_cast<HFONT>(wparam));
      // The low word of lParam is the sender's request to redraw at once.
      if (LOWORD(lparam))
        InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(edit.Font());
      return true;
    case WM_GETDLGCODE:
      result = DialogCode(hwnd, edit, reinterpret_cast<const MSG*>(lparam));
      return true;
    case WM_SETFOCUS:
      // The state changes before the parent is told, so a handler of the notification meets the
      // Edit already focused; losing the focus keeps the same order.
      edit.SetFocused(true);
      edit.Notify(EN_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      edit.SetFocused(false);
      // Losing the focus counts as releasing the button, so a selection drag does not go on
      // without it.
      edit.MouseUp();
      edit.Notify(EN_KILLFOCUS);
      return true;
    case WM_KEYDOWN:
      edit.KeyDown(static_cast<int>(wparam));
      return true;
    case WM_CHAR:
      edit.Char(static_cast<char16_t>(wparam));
      return true;
    case WM_LBUTTONDOWN:
      // Taking the focus first lets WM_SETFOCUS and its notification run before the press is
      // handled.
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      edit.MouseDown(point, (wparam & MK_SHIFT) != 0);
      return true;
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      edit.DoubleClick(point);
      return true;
    case WM_MOUSEMOVE:
      edit.MouseMove(point);
      return true;
    case WM_LBUTTONUP:
      edit.MouseUp();
      return true;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture; when it is this one, the drag goes on.
      if (reinterpret_cast<HWND>(lparam) != hwnd)
        edit.StopDragging();
      return true;
    case WM_MOUSEWHEEL:
      // Turning the wheel forward gives a positive delta and must scroll up: 120 gives -3 lines.
      // Multiplying before dividing keeps parts of a notch: 40 still gives -1.
      edit.ScrollLines(-GET_WHEEL_DELTA_WPARAM(wparam) * 3 / WHEEL_DELTA);
      return true;
    case WM_VSCROLL:
      // The high word carries just 16 bits of the thumb position; ScrollRequest prefers the bar's
      // own value.
      edit.ScrollRequest(LOWORD(wparam), HIWORD(wparam));
      return true;
    case WM_COPY:
      edit.Copy();
      return true;
    case WM_CUT:
      edit.Cut();
      return true;
    case WM_PASTE:
      edit.Paste();
      return true;
    case WM_CLEAR:
      edit.Clear();
      return true;
    default:
      return false;
  }
}

// The procedure keeps its own reference to the Edit for the length of each message, so an Edit
// destroyed by a parent's notification handler stays valid until the message returns.
LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The Edit is created with the first message that carries the creation data. A message that
  // finds no Edit attached gets the default handling below.
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
    AttachWindowState(hwnd, std::make_shared<EditControl>(hwnd, style));
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  std::shared_ptr<EditControl> edit = WindowState<EditControl>(hwnd);
  if (!edit)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  LRESULT result = 0;
  // Handlers are tried in turn and the first to accept the message ends the search: scroll bar,
  // text and selection, window and input, then the default procedure.
  if (HandleScrollBarMessage(hwnd, msg, wparam, lparam, &result))
    return result;
  if (EditMessage(*edit, msg, wparam, lparam, result))
    return result;
  if (WindowMessage(hwnd, *edit, msg, wparam, lparam, result))
    return result;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

}  // namespace edit

void RegisterEditClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it a second press would come as
  // another WM_LBUTTONDOWN.
  RegisterClassOnce(kEditClassName, &edit::EditWindowProc, CS_GLOBALCLASS | CS_DBLCLKS, IDC_IBEAM);
}

}  // namespace win::detail
