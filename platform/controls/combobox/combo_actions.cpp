/*
 * Turns keys, focus changes and program requests into changes of the shared ComboState and tells
 * the parent about them. Keys move the selection through MoveSelection and UserSelect, and while
 * the list is down the highlighted row `hot` moves with it; CloseDropDown then commits or drops
 * whatever row is highlighted. An edit session starts at BeginEdit and ends when the list opens,
 * on Enter or Esc with the list closed, or when the focus leaves. Notifications are sent
 * synchronously, so a parent may re-enter these functions or destroy the combo, which is why flags
 * are changed and windows checked around them.
 */
#include "platform/controls/combobox/combo_actions.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/combobox/combobox.h"
#include "platform/controls/combobox/drop_list.h"
#include "platform/controls/edit/edit.h"
#include "platform/system/code_pages.h"
#include "platform/window/window.h"

namespace win::detail::combo {

namespace {

// Closing this way commits the highlighted row, as Enter does; Esc and a loss of focus cancel
// instead.
void Toggle(const StatePtr& s) {
  if (s->dropped)
    CloseDropDown(s, true);
  else
    OpenDropDown(s);
}

// Needs at least one row: with none, the upper bound of the clamp would be -1, below the lower
// one. MoveSelection checks this first.
int NextRow(const ComboState& s, WPARAM vk) {
  const int count = s.model.Count();
  const int current = s.dropped ? s.hot : s.model.Selection();
  // A page is one row less than is visible, so one row of the old view stays as a landmark, but it
  // is at least 1 so the key still moves.
  const int page = std::max(1, VisibleRows(s) - 1);
  int next = current;
  switch (vk) {
    case VK_UP:
      next = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
      next = current + 1;
      break;
    case VK_PRIOR:
      next = current - page;
      break;
    case VK_NEXT:
      // With nothing selected a page of 7 goes to row 6, the seventh row. From row 8 of 10 it aims
      // at 15, and the clamp below makes that 9.
      next = current < 0 ? page - 1 : current + page;
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = count - 1;
      break;
    default:
      break;
  }
  return std::clamp(next, 0, count - 1);
}

void MoveSelection(const StatePtr& s, WPARAM vk) {
  if (s->model.Count() == 0)
    return;
  int next = NextRow(*s, vk);
  if (s->dropped) {
    s->hot = next;
    EnsureVisible(*s, next);
    InvalidateRect(s->list, nullptr, TRUE);
  } else if (s->kind == CBS_SIMPLE) {
    EnsureVisible(*s, next);
  }
  // Comes last because it may notify the parent. When the clamp leaves the row unchanged, such as
  // Up on a selected row 0, nothing is sent.
  UserSelect(s, next);
}

// The current selection is tried first, ignoring case: when several items share a text, a search
// from the start could report a different one from the item chosen.
int NewSelectionForText(const ComboState& s, const std::u16string& text) {
  const ComboItem* selected = s.model.At(s.model.Selection());
  if (selected && FoldCase(selected->text) == FoldCase(text))
    return s.model.Selection();
  return s.model.Find(text, -1, true);
}

void SendEndEdit(const ComboState& s, int why) {
  const std::u16string text = EditText(s);
  NMHDR hdr{s.ex, static_cast<UINT_PTR>(GetDlgCtrlID(s.ex)), 0};
  HWND parent = GetParent(s.ex);
  if (s.unicode_notify) {
    NMCBEENDEDITW nm;
    nm.hdr = hdr;
    nm.hdr.code = CBEN_ENDEDITW;
    nm.fChanged = s.edit_changed;
    nm.iNewSelection = NewSelectionForText(s, text);
    std::size_t n = std::min<std::size_t>(text.size(), CBEMAXSTRLEN - 1);
    std::copy_n(text.data(), n, nm.szText);
    nm.iWhy = why;
    SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return;
  }
  NMCBEENDEDITA nm;
  nm.hdr = hdr;
  nm.hdr.code = CBEN_ENDEDITA;
  nm.fChanged = s.edit_changed;
  nm.iNewSelection = NewSelectionForText(s, text);
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nm.szText, CBEMAXSTRLEN, nullptr, nullptr);
  // When the converted text does not fit, WideCharToMultiByte fails and may leave no terminator,
  // so the last byte is set by hand.
  nm.szText[CBEMAXSTRLEN - 1] = '\0';
  nm.iWhy = why;
  SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

}  // namespace

void NotifyCommand(const ComboState& s, WORD code) {
  // An earlier notification may have destroyed the combo; CloseDropDown sends up to three in a
  // row.
  if (!IsWindow(s.combo))
    return;
  SendMessageW(GetParent(s.combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(s.combo), code),
               reinterpret_cast<LPARAM>(s.combo));
}

std::u16string EditText(const ComboState& s) {
  // The extra unit is for the terminator that GetWindowTextW writes; the resize below cuts it off
  // again.
  std::u16string text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(s.edit))) + 1,
                      u'\0');
  int n = GetWindowTextW(s.edit, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(0, n)));
  return text;
}

void SetEditTextQuietly(ComboState& s, const std::u16string& text) {
  if (!s.edit)
    return;
  // The edit field reports its change while SetWindowTextW is still running, and EditCommand
  // ignores it as long as this flag is set. Otherwise text set by the program would start an edit
  // session and send CBN_EDITCHANGE.
  s.setting_edit_text = true;
  SetWindowTextW(s.edit, text.c_str());
  s.setting_edit_text = false;
}

void ShowSelectionInField(ComboState& s) {
  if (s.edit) {
    const ComboItem* item = s.model.At(s.model.Selection());
    // With no valid selection the field is emptied. The new text is then selected as a whole, so
    // typing replaces it.
    SetEditTextQuietly(s, item ? item->text : std::u16string());
    SendMessageW(s.edit, EM_SETSEL, 0, -1);
  }
  InvalidateRect(s.combo, nullptr, FALSE);
}

void UserSelect(const StatePtr& s, int index) {
  if (index == s->model.Selection() || !s->model.IsValid(index))
    return;
  s->model.Select(index);
  ShowSelectionInField(*s);
  NotifyCommand(*s, CBN_SELCHANGE);
}

void OpenDropDown(const StatePtr& s) {
  if (s->dropped || s->kind == CBS_SIMPLE || !IsWindow(s->combo))
    return;
  // The typed text is reported before the list opens, so the parent can act on it first.
  if (s->editing)
    EndEdit(s, CBENF_DROPDOWN);
  NotifyCommand(*s, CBN_DROPDOWN);
  // Parents often fill the list in answer to CBN_DROPDOWN, and may also destroy the combo or open
  // the list themselves. The highlight, scroll position and size are therefore worked out after
  // it.
  if (!IsWindow(s->combo) || s->dropped)
    return;
  if (!s->list && !(s->list = CreateDropList(s)))
    return;
  s->hot = s->model.Selection();
  s->top = 0;
  EnsureVisible(*s, s->hot);
  s->dropped = true;
  RECT r = DropListRect(*s);
  SetWindowPos(s->list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(s->list, nullptr, TRUE);
  // The capture brings mouse input to the list even when the pointer is outside its window.
  SetCapture(s->list);
  InvalidateRect(s->combo, nullptr, FALSE);
}

void CloseDropDown(const StatePtr& s, bool chosen) {
  if (!s->dropped)
    return;
  // Cleared first, so a call that comes back in while the list is hidden or the capture released
  // returns at once.
  s->dropped = false;
  SetWindowPos(s->list, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == s->list)
    ReleaseCapture();
  InvalidateRect(s->combo, nullptr, FALSE);
  // With row 2 selected and row 5 highlighted, a commit selects 5 before anything is sent, so the
  // parent already sees it at CBN_SELENDOK. CBN_SELCHANGE follows after CBN_CLOSEUP, and not at
  // all if the row is the same.
  const bool changed = chosen && s->model.IsValid(s->hot) && s->hot != s->model.Selection();
  if (changed) {
    s->model.Select(s->hot);
    ShowSelectionInField(*s);
  }
  NotifyCommand(*s, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyCommand(*s, CBN_CLOSEUP);
  if (changed)
    NotifyCommand(*s, CBN_SELCHANGE);
}

bool HandleComboKey(const StatePtr& s, UINT msg, WPARAM vk) {
  if (msg == WM_SYSKEYDOWN) {
    if (vk != VK_DOWN && vk != VK_UP)
      return false;
    Toggle(s);
    return true;
  }
  if (msg != WM_KEYDOWN)
    return false;
  switch (vk) {
    case VK_F4:
      if (s->extended_ui)
        return false;
      Toggle(s);
      return true;
    case VK_RETURN:
      if (s->dropped) {
        CloseDropDown(s, true);
        return true;
      }
      // With the list closed Enter ends the edit session but is reported as unused, so it still
      // gets its default handling. Esc below works the same way.
      EndEdit(s, CBENF_RETURN);
      return false;
    case VK_ESCAPE:
      if (s->dropped) {
        CloseDropDown(s, false);
        return true;
      }
      EndEdit(s, CBENF_ESCAPE);
      return false;
    case VK_DOWN:
      if (s->extended_ui && !s->dropped) {
        OpenDropDown(s);
        return true;
      }
      MoveSelection(s, vk);
      return true;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
      MoveSelection(s, vk);
      return true;
    case VK_HOME:
    case VK_END:
      if (s->edit && !s->dropped)
        return false;  // the caret's keys while the list is closed
      MoveSelection(s, vk);
      return true;
    default:
      return false;
  }
}

void BeginEdit(const StatePtr& s) {
  // Runs on every change of the text but sends once per session. A combo without a ComboBoxEx
  // around it or without an edit field has no sessions.
  if (s->editing || !s->ex || !s->edit)
    return;
  s->editing = true;
  s->edit_changed = false;
  NMHDR hdr{s->ex, static_cast<UINT_PTR>(GetDlgCtrlID(s->ex)), CBEN_BEGINEDIT};
  SendMessageW(GetParent(s->ex), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

void EndEdit(const StatePtr& s, int why) {
  if (!s->editing)
    return;
  // Cleared before sending: if the parent moves the focus in its handler, FocusLeft calls this
  // again and must not report a second end.
  s->editing = false;
  if (IsWindow(s->ex))
    SendEndEdit(*s, why);
}

void FocusLeft(const StatePtr& s, HWND next) {
  // Moving between the combo's own windows is not leaving. A null `next`, as when another
  // application takes over, is.
  if (next && (next == s->combo || next == s->edit || next == s->list || next == s->ex))
    return;
  CloseDropDown(s, false);
  EndEdit(s, CBENF_KILLFOCUS);
  InvalidateRect(s->combo, nullptr, FALSE);
  NotifyCommand(*s, CBN_KILLFOCUS);
}

}  // namespace win::detail::combo
