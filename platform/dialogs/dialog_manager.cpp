/*
 * Turns keyboard messages into focus moves and button clicks among a window's child controls.
 * IsDialogMessageW is the entry: key-down messages go to HandleKeyDown, character messages to
 * HandleChar, and what these decline is translated and dispatched as usual. Tab and access keys
 * walk the whole child list and the arrows one WS_GROUP run, both through the circular search in
 * Step. Nothing is kept between messages: children, styles and focus are read afresh, so controls
 * may be added, hidden or disabled while the dialog runs.
 */
#include "platform/dialogs/dialog_manager.h"

#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/button/button.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/window_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"

namespace win {

namespace {

std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    controls.push_back(child);
  return controls;
}

// The dialog's child that is `hwnd` or holds it; null for the dialog itself and for strangers.
HWND ControlHolding(HWND dialog, HWND hwnd) {
  for (HWND h = hwnd; h && h != dialog; h = GetParent(h)) {
    if (GetParent(h) == dialog)
      return h;
  }
  return nullptr;
}

bool Usable(HWND control) {
  return IsWindowVisible(control) && IsWindowEnabled(control);
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

LRESULT CodeOf(HWND hwnd, const MSG* msg = nullptr) {
  return SendMessageW(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// The control at `step` places from `from` in the list, wrapping round.
template <class Accept>
HWND Step(const std::vector<HWND>& controls, HWND from, bool previous, Accept accept) {
  // Signed, because stepping back from the front goes below zero before it is wrapped.
  const auto count = static_cast<int>(controls.size());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (controls[i] == from)
      at = i;
  }
  // A start that is not in the list is placed so that the first step lands on an end: forward from
  // count - 1 gives 0, backward from 0 gives count - 1.
  if (at < 0)
    at = previous ? 0 : count - 1;
  // k runs up to count itself, so `from` is tried last and wins when it alone qualifies. An empty
  // list skips the loop, and with it the division by zero.
  for (int k = 1; k <= count; ++k) {
    // The second + count and % repair a negative remainder: with 5 controls, one back from 0 is -1
    // % 5 = -1, then (-1 + 5) % 5 = 4.
    const int i = ((previous ? at - k : at + k) % count + count) % count;
    if (accept(controls[i]))
      return controls[i];
  }
  return nullptr;
}

// Gives a control the focus as the keyboard does: an edit field gets its text selected.
void FocusControl(HWND control) {
  SetFocus(control);
  // The focus is read back because a control may pass it on to a child of its own, and the
  // selection belongs to the window that ended up with it.
  const HWND focus = GetFocus();
  if (focus && (CodeOf(focus) & DLGC_HASSETSEL))
    SendMessageW(focus, EM_SETSEL, 0, -1);
}

void Command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A disabled button blocks its command, so Enter or Esc cannot do what a click could not. An id
  // without a control is still sent, with a null handle.
  if (control && !IsWindowEnabled(control))
    return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void PressDefault(HWND dialog, HWND focus) {
  if (focus && (CodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    SendMessageW(focus, BM_CLICK, 0, 0);
    return;
  }
  // The low word is an id only if the high word holds DC_HASDEFID; a dialog that answers 0 gets
  // IDOK.
  const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  Command(dialog, HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK);
}

char16_t Folded(char16_t c) {
  // Applied to both the label's letter and the typed one, so "&Up" answers to u and U.
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

// The character after the first single "&" of a label.
std::optional<char16_t> AccessKeyOf(const std::u16string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&')
      continue;
    if (text[i + 1] != u'&')
      return Folded(text[i + 1]);
    // Skips the second half of "&&", so "A && &B" gives b and "A&&B" gives nothing. A single "&"
    // at the very end marks nothing either.
    ++i;
  }
  return std::nullopt;
}

// Carries out the access key `key`; false when no control has it. Controls that take
// characters (edit fields, lists, combos) show text of their own, not labels, and are skipped.
bool UseAccessKey(HWND dialog, HWND current, char16_t key) {
  const std::vector<HWND> controls = ControlsOf(dialog);
  // The search begins after the current control, so pressing a letter that several buttons share
  // does not stick to the first of them.
  const HWND target = Step(controls, current, false, [&](HWND control) {
    if (!Usable(control) || (CodeOf(control) & (DLGC_WANTCHARS | DLGC_HASSETSEL)))
      return false;
    return AccessKeyOf(detail::WindowTextOf(control)) == Folded(key);
  });
  if (!target)
    return false;
  const LRESULT code = CodeOf(target);
  // A label hands its key to the next tab stop after it, which is why a label has to come directly
  // before its field in the child order.
  if (code & DLGC_STATIC) {
    if (HWND next = GetNextDlgTabItem(dialog, target, FALSE))
      FocusControl(next);
    return true;
  }
  // Push buttons are clicked with no focus call here; other buttons, such as check boxes, are
  // focused first and then clicked.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageW(target, BM_CLICK, 0, 0);
    return true;
  }
  FocusControl(target);
  if (code & DLGC_BUTTON)
    SendMessageW(target, BM_CLICK, 0, 0);
  return true;
}

bool StartsGroup(HWND control) {
  return StyleOf(control) & WS_GROUP;
}

// The controls of the group that holds `control`.
std::vector<HWND> GroupOf(const std::vector<HWND>& controls, HWND control) {
  std::size_t at = 0;
  while (at < controls.size() && controls[at] != control)
    ++at;
  // A null or foreign control yields an empty group, for which Step returns null.
  if (at == controls.size())
    return {};
  // The group runs from the nearest WS_GROUP at or before the control up to the next one after it:
  // with WS_GROUP on controls 0, 3 and 7, control 4 gives 3 to 6. Without one before it, the group
  // starts at the first child.
  std::size_t first = at;
  while (first > 0 && !StartsGroup(controls[first]))
    --first;
  std::size_t end = at + 1;
  while (end < controls.size() && !StartsGroup(controls[end]))
    ++end;
  return {controls.begin() + static_cast<std::ptrdiff_t>(first),
          controls.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool HandleKeyDown(HWND dialog, MSG* msg) {
  const auto key = static_cast<int>(msg->wParam);
  // The message goes along with the question, so a control can claim this very key;
  // DLGC_WANTMESSAGE then overrides all the handling below, Enter and Esc included.
  const LRESULT code = CodeOf(msg->hwnd, msg);
  if (code & DLGC_WANTMESSAGE)
    return false;
  const HWND current = ControlHolding(dialog, msg->hwnd);
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB)
        return false;
      // When the dialog itself has the focus, `current` is null and Tab starts at the first
      // control, Shift+Tab at the last.
      if (HWND next = GetNextDlgTabItem(dialog, current, (GetKeyState(VK_SHIFT) & 0x8000) != 0))
        FocusControl(next);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) || !current)
        return false;
      if (HWND next = GetNextDlgGroupItem(dialog, current, key == VK_LEFT || key == VK_UP))
        SetFocus(next);
      return true;
    case VK_RETURN:
      PressDefault(dialog, msg->hwnd);
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

bool HandleChar(HWND dialog, MSG* msg) {
  const auto ch = static_cast<char16_t>(msg->wParam);
  // Just WM_CHAR asks the focused control. WM_SYSCHAR comes with Alt held and is tried as an
  // access key even from an edit field.
  if (msg->message == WM_CHAR && (CodeOf(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
    return false;
  if (ch <= u' ')
    return false;
  return UseAccessKey(dialog, ControlHolding(dialog, msg->hwnd), ch);
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = ControlsOf(dialog);
  const HWND from = ControlHolding(dialog, control);
  HWND next =
      Step(controls, from, previous, [](HWND c) { return Usable(c) && (StyleOf(c) & WS_TABSTOP); });
  return next ? next : from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const HWND from = ControlHolding(dialog, control);
  const std::vector<HWND> group = GroupOf(ControlsOf(dialog), from);
  HWND next = Step(group, from, previous, Usable);
  return next ? next : from;
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
    return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN:
      handled = HandleKeyDown(dialog, msg);
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      handled = HandleChar(dialog, msg);
      break;
    default:
      break;
  }
  // A key that was handled is not translated, so a Tab or Enter used here leaves no WM_CHAR behind
  // it.
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessageW(msg);
  }
  return TRUE;
}

}  // namespace win
