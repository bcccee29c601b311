// Keys, characters, the mouse, the wheel and the scroll bar of "ListBox".
#include "platform/controls/listbox/list_box_input.h"

#include <algorithm>

#include "platform/controls/listbox/list_box.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/window/window.h"

namespace win::detail::listbox {

namespace {

constexpr std::uint64_t kTypingPauseMs = 1000;  // a longer pause starts a new prefix
// Rows scrolled for each WHEEL_DELTA of wheel movement.
constexpr int kWheelRows = 3;

// The row a navigation key moves the selection to.
int RowForKey(const ListBoxState& s, int vk) {
  // Results may fall outside the rows, such as -2 for page up near the top; KeyDown clamps them.
  const int count = s.rows.Count();
  const int from = s.rows.Selection() >= 0 ? s.rows.Selection() : s.caret;
  // One row less than fits, so a row of the old page stays in view: 10 visible rows give a step of
  // 9. It is at least 1, so paging moves even in a tiny list.
  const int page = std::max(1, VisibleRows(s) - 1);
  switch (vk) {
    case VK_UP:
      // With nothing selected, the first Up or Down selects the caret row itself rather than a
      // neighbour.
      return s.rows.Selection() < 0 ? from : from - 1;
    case VK_DOWN:
      return s.rows.Selection() < 0 ? from : from + 1;
    case VK_PRIOR:
      return from - page;
    case VK_NEXT:
      return from + page;
    case VK_HOME:
      return 0;
    case VK_END:
      return count - 1;
    default:
      return -1;
  }
}

bool IsNavigationKey(int vk) {
  return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME ||
         vk == VK_END;
}

// The parent's say on a key with LBS_WANTKEYBOARDINPUT: -2 handled, -1 usual handling, or a row.
LRESULT AskParentAboutKey(const ListBoxState& s, int vk) {
  // Without the style the parent is not asked, and -1 lets the key take its usual course.
  if (!(StyleOf(s) & LBS_WANTKEYBOARDINPUT))
    return -1;
  HWND parent = GetParent(s.hwnd);
  if (!parent)
    return -1;
  return SendMessageW(parent, WM_VKEYTOITEM,
                      MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(s.caret)),
                      reinterpret_cast<LPARAM>(s.hwnd));
}

// An owner-drawn list without LBS_HASSTRINGS holds no texts to match, so typing does not search
// it.
bool HasTexts(const ListBoxState& s) {
  const DWORD style = StyleOf(s);
  return !(style & LBS_OWNERDRAWFIXED) || (style & LBS_HASSTRINGS);
}

}  // namespace

void KeyDown(const StatePtr& s, int vk) {
  const LRESULT answer = AskParentAboutKey(*s, vk);
  // The parent may have destroyed the list while answering; the state is still held by `s`, but
  // the window must not be used.
  if (!IsWindow(s->hwnd) || answer == -2)
    return;
  if (answer >= 0) {
    SelectRow(*s, std::clamp(static_cast<int>(answer), 0, s->rows.Count() - 1), true);
    return;
  }
  if (!IsNavigationKey(vk) || s->rows.Count() == 0)
    return;
  SelectRow(*s, std::clamp(RowForKey(*s, vk), 0, s->rows.Count() - 1), true);
}

void CharTyped(const StatePtr& s, char16_t ch) {
  // Control characters such as Enter, Escape and Backspace also arrive as WM_CHAR and must not
  // join the prefix.
  if (ch < u' ' || !HasTexts(*s) || s->rows.Count() == 0)
    return;
  const std::uint64_t now = GetTickCount64();
  // The pause is measured from the previous character, not from the first, so steady typing can
  // build a long prefix.
  if (now - s->typed_at > kTypingPauseMs)
    s->typed.clear();
  s->typed_at = now;
  s->typed += ch;
  // One letter, or the same letter again and again, looks from the row after the selection, so
  // that it steps through the rows beginning with it; a longer prefix may still match the
  // selected row.
  const bool one_letter =
      std::all_of(s->typed.begin(), s->typed.end(), [&](char16_t c) { return c == ch; });
  const int selection = s->rows.Selection();
  const int start = one_letter ? selection : selection - 1;
  // Typing "b" twice searches for "b" again, not "bb". Typing "be" with row 4 selected starts
  // after row 3, so row 4 can match again.
  const std::u16string prefix = one_letter ? std::u16string(1, ch) : s->typed;
  // With no selection, `selection - 1` would be -2; the limit makes the search begin at the first
  // row.
  const int found = s->rows.Find(prefix, std::max(-1, start), false);
  if (found >= 0)
    SelectRow(*s, found, true);
}

void ButtonDown(const StatePtr& s, POINT point, bool double_click) {
  // SetFocus and SelectRow both run handlers of other windows before returning, which is why the
  // window is tested again after each.
  if (GetFocus() != s->hwnd)
    SetFocus(s->hwnd);
  if (!IsWindow(s->hwnd))
    return;
  const int row = RowAt(*s, point);
  if (row >= 0)
    SelectRow(*s, row, true);
  if (!IsWindow(s->hwnd))
    return;
  // A double click reports its row and starts no drag; below the last row it reports nothing.
  if (double_click) {
    if (row >= 0)
      Notify(*s, LBN_DBLCLK);
    return;
  }
  s->tracking = true;
  // The capture keeps mouse moves coming when the pointer leaves the list, so a drag can go on
  // past its edges.
  SetCapture(s->hwnd);
}

void MouseMoved(const StatePtr& s, POINT point) {
  if (!s->tracking || s->rows.Count() == 0)
    return;
  // Above the list the row is one before the top, because -3 / 16 would round to 0. With top 5 and
  // height 16, y = -3 gives row 4 and y = 40 gives row 7. SelectRow then scrolls, so dragging past
  // an edge moves the list.
  const int row = s->top + (point.y < 0 ? -1 : point.y / std::max(1, s->item_height));
  SelectRow(*s, std::clamp(row, 0, s->rows.Count() - 1), true);
}

void ButtonUp(const StatePtr& s) {
  if (!s->tracking)
    return;
  s->tracking = false;
  // Another window may hold the capture by now, and it must not lose it here.
  if (GetCapture() == s->hwnd)
    ReleaseCapture();
}

void Wheel(const StatePtr& s, int delta) {
  // A positive delta, the wheel turned away from the user, moves towards the first row: 120 lowers
  // top by 3. SetTop keeps the result in range.
  SetTop(*s, s->top - delta * kWheelRows / WHEEL_DELTA);
}

void ScrollRequest(const StatePtr& s, WORD request) {
  const int page = std::max(1, VisibleRows(*s) - 1);
  switch (request) {
    case SB_LINEUP:
      SetTop(*s, s->top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(*s, s->top + 1);
      break;
    case SB_PAGEUP:
      SetTop(*s, s->top - page);
      break;
    case SB_PAGEDOWN:
      SetTop(*s, s->top + page);
      break;
    case SB_TOP:
      SetTop(*s, 0);
      break;
    case SB_BOTTOM:
      // Deliberately past the end; SetTop cuts it back to the last full page.
      SetTop(*s, s->rows.Count());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info;
      // The thumb position is read from the bar as a full int, since the message itself carries
      // only 16 bits of it.
      info.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(s->hwnd, SB_VERT, &info))
        SetTop(*s, info.nTrackPos);
      break;
    }
    default:
      break;
  }
}

}  // namespace win::detail::listbox
