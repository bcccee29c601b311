// The window procedure and class registration of "ListBox".
#include <algorithm>
#include <string>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/listbox/list_box_input.h"
#include "platform/controls/listbox/list_box_state.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::listbox {

namespace {

// Copies the caller's string, so the list never keeps the sender's pointer; a null pointer counts
// as an empty text.
std::u16string TextArgument(LPARAM lparam) {
  const auto* text = reinterpret_cast<LPCWSTR>(lparam);
  return text ? std::u16string(text) : std::u16string();
}

// The caller must supply a buffer big enough for the text and its terminator. For "Apple",
// LB_GETTEXTLEN answers 5, the buffer needs 6 UTF-16 units, and 5 is returned here too.
LRESULT GetRowText(const ListBoxState& s, WPARAM row, LPARAM buffer) {
  const combo::ComboItem* item = s.rows.At(static_cast<int>(row));
  if (!item || !buffer)
    return LB_ERR;
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  std::copy(item->text.begin(), item->text.end(), out);
  out[item->text.size()] = u'\0';
  return static_cast<LRESULT>(item->text.size());
}

// The row in `start` is the one before the first row searched, so -1 begins at the top. Any
// negative answer from the search becomes LB_ERR.
LRESULT FindRow(const ListBoxState& s, WPARAM start, LPARAM text, bool exact) {
  const int found = s.rows.Find(TextArgument(text), static_cast<int>(start), exact);
  return found >= 0 ? found : LB_ERR;
}

// A valid row that is scrolled out of view still succeeds; its rectangle then lies outside the
// client area.
LRESULT ItemRect(const ListBoxState& s, WPARAM row, LPARAM out) {
  if (!s.rows.IsValid(static_cast<int>(row)) || !out)
    return LB_ERR;
  *reinterpret_cast<RECT*>(out) = RowRect(s, static_cast<int>(row));
  return LB_OKAY;
}

LRESULT ItemFromPoint(const ListBoxState& s, LPARAM lparam) {
  // The signed macros keep coordinates left of or above the client area negative.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const int row = RowAt(s, point);
  if (row >= 0)
    return MAKELONG(row, 0);
  // A high word of 1 tells the caller that no row lies under the point. The low word is then the
  // last row, or 0 when the list is empty.
  return MAKELONG(std::max(0, s.rows.Count() - 1), 1);
}

LRESULT SetItemHeight(ListBoxState& s, LPARAM height) {
  if (height <= 0 || height > 255)
    return LB_ERR;
  s.item_height = static_cast<int>(height);
  // Makes MeasureRows return early from now on, so a later WM_SETFONT does not overwrite this
  // height.
  s.height_set = true;
  // The number of rows that fit depends on the height, and with it the bar's page size.
  UpdateScrollBar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
  return LB_OKAY;
}

LRESULT SetData(ListBoxState& s, WPARAM row, LPARAM data) {
  combo::ComboItem* item = s.rows.At(static_cast<int>(row));
  if (!item)
    return LB_ERR;
  item->data = data;
  return LB_OKAY;
}

// Moves the focus frame and scrolls to it, but leaves the selection alone and sends no
// notification.
LRESULT SetCaret(ListBoxState& s, WPARAM row) {
  if (!s.rows.IsValid(static_cast<int>(row)))
    return LB_ERR;
  s.caret = static_cast<int>(row);
  ScrollIntoView(s, s.caret);
  InvalidateRect(s.hwnd, nullptr, FALSE);
  return LB_OKAY;
}

// The LB_ messages; false for other messages.
bool ListMessage(ListBoxState& s, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Narrowing turns a WPARAM of -1 back into the int -1, which LB_SETCURSEL relies on to clear the
  // selection.
  const auto row = static_cast<int>(wparam);
  switch (msg) {
    case LB_ADDSTRING:
      // Index -1 appends. With LBS_SORT, InsertRow ignores the index and searches for the sorted
      // place.
      result = InsertRow(s, -1, TextArgument(lparam), StyleOf(s) & LBS_SORT);
      return true;
    case LB_INSERTSTRING:
      // Passes false even for an LBS_SORT list: an explicit index overrides the order.
      result = InsertRow(s, row, TextArgument(lparam), false);
      return true;
    case LB_DELETESTRING:
      result = DeleteRow(s, row);
      return true;
    case LB_RESETCONTENT:
      ResetRows(s);
      result = 0;
      return true;
    case LB_GETCOUNT:
      result = s.rows.Count();
      return true;
    case LB_GETCURSEL:
      result = s.rows.Selection() >= 0 ? s.rows.Selection() : LB_ERR;
      return true;
    case LB_SETCURSEL:
      // SelectRow runs before the sign test, so -1 does clear the selection although the answer is
      // LB_ERR. Changes made through messages pass false for `by_user`, so the parent is not
      // notified.
      result = SelectRow(s, row, false) && row >= 0 ? row : LB_ERR;
      return true;
    case LB_GETSEL:
      result = s.rows.IsValid(row) ? (row == s.rows.Selection() ? 1 : 0) : LB_ERR;
      return true;
    case LB_GETTEXT:
      result = GetRowText(s, wparam, lparam);
      return true;
    case LB_GETTEXTLEN:
      // Validity is tested first because the result of At is dereferenced. The length leaves out
      // the terminator.
      result = s.rows.IsValid(row) ? static_cast<LRESULT>(s.rows.At(row)->text.size()) : LB_ERR;
      return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      result = FindRow(s, wparam, lparam, msg == LB_FINDSTRINGEXACT);
      return true;
    case LB_SELECTSTRING:
      // Uses the same prefix search as LB_FINDSTRING, then selects the match; with no match the
      // old selection stays.
      result = FindRow(s, wparam, lparam, false);
      if (result != LB_ERR)
        SelectRow(s, static_cast<int>(result), false);
      return true;
    case LB_GETTOPINDEX:
      result = s.top;
      return true;
    case LB_SETTOPINDEX:
      // The comma discards the void call and yields LB_OKAY. SetTop may stop short of the row
      // asked for: with 20 rows and 6 visible, asking for 18 gives a top row of 14.
      result = s.rows.IsValid(row) ? (SetTop(s, row), LB_OKAY) : LB_ERR;
      return true;
    case LB_GETITEMRECT:
      result = ItemRect(s, wparam, lparam);
      return true;
    case LB_GETITEMDATA:
      result = s.rows.IsValid(row) ? s.rows.At(row)->data : LB_ERR;
      return true;
    case LB_SETITEMDATA:
      result = SetData(s, wparam, lparam);
      return true;
    case LB_GETCARETINDEX:
      result = s.caret;
      return true;
    case LB_SETCARETINDEX:
      result = SetCaret(s, wparam);
      return true;
    case LB_GETITEMHEIGHT:
      result = s.item_height;
      return true;
    case LB_SETITEMHEIGHT:
      result = SetItemHeight(s, lparam);
      return true;
    case LB_ITEMFROMPOINT:
      result = ItemFromPoint(s, lparam);
      return true;
    default:
      return false;
  }
}

LRESULT Paint(ListBoxState& s) {
  PAINTSTRUCT ps;
  // EndPaint is paired only with a BeginPaint that delivered a device context.
  if (HDC dc = BeginPaint(s.hwnd, &ps)) {
    PaintRows(s, dc);
    EndPaint(s.hwnd, &ps);
  }
  return 0;
}

void FocusChanged(ListBoxState& s, WORD code) {
  // The focus frame is drawn only while the list has the focus, so both gaining and losing it need
  // a repaint. This comes before Notify because the parent's handler may destroy the list.
  InvalidateRect(s.hwnd, nullptr, FALSE);
  Notify(s, code);
}

// Handles what ListMessage declined. Input handlers get the shared pointer, not a plain reference,
// since they can call out to the parent and must find the state alive afterwards.
LRESULT WindowMessage(const StatePtr& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  const HWND hwnd = s->hwnd;
  // Meaningful for the mouse button and move cases only; other messages carry something else in
  // `lparam`.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (msg) {
    case WM_PAINT:
      return Paint(*s);
    case WM_PRINTCLIENT:
      // Draws into the sender's device context, so there is no BeginPaint here.
      PaintRows(*s, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, since PaintRows fills the rows and the space below them
      // itself; erasing first would flicker.
      return 1;
    case WM_NCPAINT: {
      // The default frame is drawn first, so that the scroll bars end up on top of it.
      const LRESULT result = DefWindowProcW(hwnd, msg, wparam, lparam);
      DrawScrollBars(hwnd);
      return result;
    }
    case WM_SIZE:
      // A taller window can fit rows that were scrolled away. With 20 rows and top 14, growing
      // from 6 to 10 visible rows lowers the limit to 10, and top follows, leaving no gap at the
      // end.
      s->top = std::clamp(s->top, 0, std::max(0, s->rows.Count() - VisibleRows(*s)));
      UpdateScrollBar(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFONT: {
      // The default procedure must take the new font first, because MeasureRows asks for it with
      // WM_GETFONT.
      const LRESULT result = DefWindowProcW(hwnd, msg, wparam, lparam);
      MeasureRows(*s);
      UpdateScrollBar(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_GETDLGCODE:
      // Inside a dialog this keeps arrow keys and characters coming here instead of moving the
      // focus or picking a mnemonic.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      FocusChanged(*s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      FocusChanged(*s, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      KeyDown(s, static_cast<int>(wparam));
      return 0;
    case WM_CHAR:
      CharTyped(s, static_cast<char16_t>(wparam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(s, point, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      MouseMoved(s, point);
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(s);
      return 0;
    case WM_CAPTURECHANGED:
      // Reached when another window takes the capture and also through ButtonUp's own release;
      // either way the drag is over.
      s->tracking = false;
      return 0;
    case WM_MOUSEWHEEL:
      Wheel(s, GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_VSCROLL:
      ScrollRequest(s, LOWORD(wparam));
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

// State is attached at WM_NCCREATE. Later messages are offered to the scroll bar code, then to
// ListMessage, then to WindowMessage, and the first to accept one decides the result.
LRESULT ListBoxWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto state = std::make_shared<ListBoxState>();
    state->hwnd = hwnd;
    AttachWindowState(hwnd, state);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  StatePtr s = WindowState<ListBoxState>(hwnd);  // held while the message runs
  // Windows can send messages before WM_NCCREATE, when there is no state yet; they get default
  // handling.
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  // Gives `item_height` a real value before rows are added. WM_CREATE then continues through the
  // normal chain.
  if (msg == WM_CREATE)
    MeasureRows(*s);
  LRESULT result = 0;
  if (HandleScrollBarMessage(hwnd, msg, wparam, lparam, &result))
    return result;
  if (ListMessage(*s, msg, wparam, lparam, result))
    return result;
  return WindowMessage(s, msg, wparam, lparam);
}

}  // namespace

}  // namespace win::detail::listbox

namespace win::detail {

void RegisterListBoxClass() {
  // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK, and so LBN_DBLCLK would
  // never be sent.
  RegisterClassOnce(kListBoxClassName, &listbox::ListBoxWindowProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace win::detail
