// The edit field inside a combo: an "Edit" window whose keys and focus the combo watches by
// subclassing it. Typing reaches the combo as EN_CHANGE from the edit (see combo_box.cpp).
#include "platform/controls/combobox/combo_actions.h"
#include "platform/controls/combobox/combo_windows.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/edit/edit.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::combo {

namespace {

constexpr int kEditId = 1001;

bool WithinCombo(const ComboState& s, HWND hwnd) {
  return hwnd && (hwnd == s.combo || hwnd == s.edit || hwnd == s.list || hwnd == s.ex);
}

LRESULT EditFieldProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  StatePtr s = WindowState<ComboState>(GetParent(hwnd));
  if (!s || !s->edit_proc)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  WNDPROC next = s->edit_proc;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (HandleComboKey(s, msg, wparam))
        return 0;
      break;
    case WM_SETFOCUS: {
      LRESULT result = CallWindowProcW(next, hwnd, msg, wparam, lparam);
      // The ComboBoxEx only passes the focus on, so focus coming through it is news too.
      HWND previous = reinterpret_cast<HWND>(wparam);
      if (previous == s->ex || !WithinCombo(*s, previous))
        NotifyCommand(*s, CBN_SETFOCUS);
      BeginEdit(s);
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = CallWindowProcW(next, hwnd, msg, wparam, lparam);
      FocusLeft(s, reinterpret_cast<HWND>(wparam));
      return result;
    }
    default:
      break;
  }
  return CallWindowProcW(next, hwnd, msg, wparam, lparam);
}

}  // namespace

void CreateEditField(const StatePtr& s, DWORD combo_style) {
  RECT r = FieldEditRect(*s);
  DWORD style = WS_CHILD | WS_VISIBLE | ((combo_style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
  s->edit = CreateWindowExW(0, kEditClassName, u"", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, s->combo, reinterpret_cast<HMENU>(kEditId), nullptr,
                            nullptr);
  if (!s->edit)
    return;
  s->edit_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditFieldProc)));
  if (s->font)
    SendMessageW(s->edit, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
}

void LayoutEditField(const ComboState& s) {
  if (!s.edit)
    return;
  RECT r = FieldEditRect(s);
  MoveWindow(s.edit, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace win::detail::combo
