// The inner "ComboBox": the selection field, its keys and mouse, and the CB_* messages.
#include <algorithm>
#include <optional>

#include "platform/controls/combobox/combo_actions.h"
#include "platform/controls/combobox/combo_paint.h"
#include "platform/controls/combobox/combo_windows.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/combobox/drop_list.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::combo {

namespace {

bool WithinCombo(const ComboState& s, HWND hwnd) {
  // A null window is outside, so focus that comes from another application counts as newly gained.
  return hwnd && (hwnd == s.combo || hwnd == s.edit || hwnd == s.list || hwnd == s.ex);
}

LRESULT NcCreate(HWND hwnd, const CREATESTRUCTW* cs) {
  // The create parameter, when given, must point to a StatePtr: it is cast unchecked and copied,
  // so creator and combo share one state. A combo created without it gets its own.
  StatePtr s = cs->lpCreateParams ? *static_cast<StatePtr*>(cs->lpCreateParams)
                                  : std::make_shared<ComboState>();
  s->combo = hwnd;
  // The low two bits hold the kind: 1 simple, 2 drop-down, 3 drop-down list. A style with neither
  // bit set is treated as a drop-down.
  s->kind = static_cast<DWORD>(cs->style) & 3;
  if (s->kind == 0)
    s->kind = CBS_DROPDOWN;
  // The height asked for includes the list; it is kept here because the window itself soon shrinks
  // to the field.
  s->full_height = cs->cy;
  MeasureItems(*s);
  AttachWindowState(hwnd, s);
  return TRUE;
}

LRESULT Create(const StatePtr& s, const CREATESTRUCTW* cs) {
  if (s->kind != CBS_DROPDOWNLIST)
    CreateEditField(s, static_cast<DWORD>(cs->style));
  RefitWindows(*s);
  return 0;
}

void WindowPosChanging(ComboState& s, WINDOWPOS* pos) {
  if (!pos || (pos->flags & SWP_NOSIZE))
    return;
  // A combo asked to be 200 high remembers 200 even if its window becomes 24. Without the
  // `fitting` test, the resize done by RefitWindows would overwrite the 200 with 24.
  if (!s.fitting)
    s.full_height = pos->cy;
  if (s.kind != CBS_SIMPLE)
    pos->cy = FieldWindowHeight(s);  // the list part drops down outside the window
}

// A press on a row of the simple style's list selects it.
void SimpleListPress(const StatePtr& s, POINT pt) {
  RECT list = SimpleListRect(*s);
  InflateRect(&list, -2, -2);
  // The border of two pixels belongs to no row, and the height test prevents a division by zero
  // below.
  if (!PtInRect(&list, pt) || s->item_height <= 0)
    return;
  // With top row 3 and rows 16 high, a press 40 pixels down gives 3 + 40 / 16 = 5. Space below the
  // last row yields an invalid index and is ignored.
  int row = s->top + (pt.y - list.top) / s->item_height;
  if (s->model.IsValid(row))
    UserSelect(s, row);
}

void ButtonDown(const StatePtr& s, POINT pt) {
  HWND focus_target = s->edit ? s->edit : s->combo;
  if (GetFocus() != focus_target)
    SetFocus(focus_target);
  // The focus handlers run inside SetFocus and may have destroyed the combo.
  if (!IsWindow(s->combo))
    return;
  if (s->kind == CBS_SIMPLE) {
    SimpleListPress(s, pt);
    return;
  }
  RECT button = FieldButtonRect(*s);
  // In an editable combo just the arrow button opens the list; in a drop-down list the whole field
  // does.
  if (s->edit && !PtInRect(&button, pt))
    return;
  if (s->dropped)
    CloseDropDown(s, false);
  else
    OpenDropDown(s);
}

void SetFont(ComboState& s, WPARAM font, LPARAM redraw) {
  s.font = reinterpret_cast<HFONT>(font);
  // The item heights depend on the font and the window height on the items, so the order is store,
  // measure, refit. The font is kept but not freed here.
  MeasureItems(s);
  if (s.edit)
    SendMessageW(s.edit, WM_SETFONT, font, redraw);
  RefitWindows(s);
  if (LOWORD(redraw))
    InvalidateRect(s.combo, nullptr, TRUE);
}

void EditCommand(const StatePtr& s, WORD code) {
  if (s->setting_edit_text)
    return;
  if (code == EN_CHANGE) {
    // BeginEdit clears `edit_changed` when it opens a session, so the flag has to be set after it.
    BeginEdit(s);
    s->edit_changed = true;
    NotifyCommand(*s, CBN_EDITCHANGE);
  } else if (code == EN_UPDATE) {
    NotifyCommand(*s, CBN_EDITUPDATE);
  }
}

// A selection made by the program sends no CBN_SELCHANGE, unlike UserSelect. The highlight of an
// open list follows, so that closing it with Enter does not bring back the old row. Index -1
// returns CB_ERR either way, as both are -1.
LRESULT SetCurSel(ComboState& s, int index) {
  bool ok = s.model.Select(index);
  if (s.kind == CBS_SIMPLE)
    EnsureVisible(s, s.model.Selection());
  if (s.dropped) {
    s.hot = s.model.Selection();
    EnsureVisible(s, s.hot);
    InvalidateRect(s.list, nullptr, TRUE);
  }
  ShowSelectionInField(s);
  return ok ? index : CB_ERR;
}

LRESULT DeleteString(ComboState& s, int index) {
  int left = s.model.Delete(index);
  if (left < 0)
    return CB_ERR;
  // Keeps the highlight on the same item: with row 4 of 6 highlighted, deleting row 1 makes it row
  // 3. If its own row was deleted, or the index is now past the end, it goes back to the
  // selection.
  if (s.hot >= left || s.hot == index)
    s.hot = s.model.Selection();
  else if (s.hot > index)
    --s.hot;
  EnsureVisible(s, s.hot);
  InvalidateRect(s.combo, nullptr, FALSE);
  if (s.list)
    InvalidateRect(s.list, nullptr, TRUE);
  return left;
}

LRESULT ResetContent(ComboState& s) {
  s.model.Clear();
  s.hot = -1;
  s.top = 0;
  // Emptied quietly, so clearing the list does not look like typing to the parent.
  SetEditTextQuietly(s, u"");
  InvalidateRect(s.combo, nullptr, FALSE);
  if (s.list)
    InvalidateRect(s.list, nullptr, TRUE);
  return CB_OKAY;
}

int FieldWidth(const ComboState& s) {
  RECT r{};
  GetWindowRect(s.combo, &r);
  return r.right - r.left;
}

LRESULT DroppedControlRect(const ComboState& s, RECT* out) {
  if (!out)
    return CB_ERR;
  GetWindowRect(s.combo, out);
  out->right = out->left + std::max(FieldWidth(s), s.dropped_width);
  // Gives the space of field and list together even while the list is closed: with a field 24 high
  // and 200 asked for, the bottom is top + 200.
  out->bottom = out->top + std::max<int>(s.full_height, out->bottom - out->top);
  return TRUE;
}

// An empty result means the message is not handled here. A plain 0 could not say that, since 0 is
// a real answer, for instance to CB_GETCOUNT.
std::optional<LRESULT> ComboMessage(const StatePtr& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case CB_GETCOUNT:
      return s->model.Count();
    case CB_GETCURSEL:
      return s->model.Selection();
    case CB_SETCURSEL:
      return SetCurSel(*s, static_cast<int>(wparam));
    case CB_DELETESTRING:
      return DeleteString(*s, static_cast<int>(wparam));
    case CB_RESETCONTENT:
      return ResetContent(*s);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      if (!lparam)
        return CB_ERR;
      return s->model.Find(reinterpret_cast<LPCWSTR>(lparam), static_cast<int>(wparam),
                           msg == CB_FINDSTRINGEXACT);
    case CB_LIMITTEXT:
      s->text_limit = static_cast<int>(wparam);
      if (s->edit)
        SendMessageW(s->edit, EM_LIMITTEXT, wparam, 0);
      return TRUE;
    case CB_SHOWDROPDOWN:
      wparam ? OpenDropDown(s) : CloseDropDown(s, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      // Index -1 asks for the height of the selection field; any other index gets the one height
      // that the rows share.
      return static_cast<int>(wparam) == -1 ? s->field_item_height : s->item_height;
    case CB_SETEXTENDEDUI:
      s->extended_ui = wparam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return s->extended_ui ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
      // The width is a minimum for the list, never below the field's own: with a field 120 wide,
      // asking for 80 stores 80 but returns 120.
      if (static_cast<int>(wparam) < 0)
        return CB_ERR;
      s->dropped_width = static_cast<int>(wparam);
      return std::max(FieldWidth(*s), s->dropped_width);
    case CB_GETDROPPEDWIDTH:
      return std::max(FieldWidth(*s), s->dropped_width);
    case CB_GETDROPPEDCONTROLRECT:
      return DroppedControlRect(*s, reinterpret_cast<RECT*>(lparam));
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> WindowMessage(const StatePtr& s, HWND hwnd, UINT msg, WPARAM wparam,
                                     LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return Create(s, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_WINDOWPOSCHANGING:
      // The proposed size is changed in place before the default handling sees it.
      WindowPosChanging(*s, reinterpret_cast<WINDOWPOS*>(lparam));
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_SIZE:
      LayoutEditField(*s);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        PaintField(*s, dc);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(s, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_SETFOCUS:
      // The edit field takes the focus whenever there is one. Without it the combo keeps the
      // focus, and CBN_SETFOCUS is sent unless it came from one of the combo's own windows.
      if (s->edit) {
        SetFocus(s->edit);
        return 0;
      }
      if (!WithinCombo(*s, reinterpret_cast<HWND>(wparam)))
        NotifyCommand(*s, CBN_SETFOCUS);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      FocusLeft(s, reinterpret_cast<HWND>(wparam));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Unused keys go on to the default handling, which Alt combinations need to reach menus and
      // system commands.
      if (HandleComboKey(s, msg, wparam))
        return 0;
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_CHAR:
      return 0;
    case WM_GETDLGCODE:
      // While the list is down, Enter and Esc close it rather than the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETFONT:
      SetFont(*s, wparam, lparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      if (s->edit)
        EnableWindow(s->edit, static_cast<BOOL>(wparam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      // The sender is checked, so a command from another window is not taken for an edit
      // notification.
      if (s->edit && reinterpret_cast<HWND>(lparam) == s->edit)
        EditCommand(s, HIWORD(wparam));
      return 0;
    case WM_DESTROY:
      // Cleared before the list is destroyed: if losing the focus or the capture then leads to
      // CloseDropDown, it returns at once and sends nothing.
      s->dropped = false;
      if (s->list)
        DestroyWindow(s->list);
      s->list = nullptr;
      return 0;
    default:
      return std::nullopt;
  }
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    NcCreate(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  // This reference keeps the state alive until the message is done, even if a parent destroys the
  // combo in a notification handler.
  StatePtr s = WindowState<ComboState>(hwnd);
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  if (auto result = ComboMessage(s, msg, wparam, lparam))
    return *result;
  if (auto result = WindowMessage(s, hwnd, msg, wparam, lparam))
    return *result;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

void RegisterComboBoxClass() {
  RegisterClassOnce(WC_COMBOBOXW, ComboBoxProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

void RefitWindows(ComboState& s) {
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  const bool simple = s.kind == CBS_SIMPLE;  // keeps its list inside: heights stay as asked
  const int height = FieldWindowHeight(s);
  // Covers both resizes, so WindowPosChanging does not record these heights as ones asked for.
  // Widths are kept, and the outer window is sized before the inner one. The edit field is laid
  // out last, when the final size is known.
  s.fitting = true;
  RECT r{};
  if (s.ex && GetWindowRect(s.ex, &r))
    SetWindowPos(s.ex, nullptr, 0, 0, r.right - r.left, simple ? s.ex_full_height : height, flags);
  if (GetWindowRect(s.combo, &r))
    SetWindowPos(s.combo, nullptr, 0, 0, r.right - r.left, simple ? s.full_height : height, flags);
  s.fitting = false;
  LayoutEditField(s);
}

}  // namespace win::detail::combo
