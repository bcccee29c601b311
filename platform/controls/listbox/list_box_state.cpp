/*
 * Keeps the rows, the selection, the caret, the top row and the scroll bar of a list in step as
 * messages and input change them. Changes to the rows adjust the caret, and selecting a row moves
 * it and scrolls it into view. SetTop limits scrolling to the last full page, and UpdateScrollBar
 * copies the result to the bar. Geometry is derived from the top row and the item height, so
 * painting and hit testing agree. Drawing is only requested here, by invalidating the window.
 */
#include "platform/controls/listbox/list_box_state.h"

#include <algorithm>

#include "platform/controls/listbox/list_box.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail::listbox {

DWORD StyleOf(const ListBoxState& s) {
  return static_cast<DWORD>(GetWindowLongPtrW(s.hwnd, GWL_STYLE));
}

// The send is synchronous, so the parent may change or even destroy the list before this returns;
// callers that go on using the window must check it.
void Notify(const ListBoxState& s, WORD code) {
  if (!(StyleOf(s) & LBS_NOTIFY))
    return;
  if (HWND parent = GetParent(s.hwnd)) {
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(s.hwnd), code),
                 reinterpret_cast<LPARAM>(s.hwnd));
  }
}

void MeasureRows(ListBoxState& s) {
  if (s.height_set)
    return;
  const WindowDC dc(s.hwnd);
  // Falls back to the system font just as PaintRows does, so the measured height fits the text
  // drawn.
  auto font = reinterpret_cast<HFONT>(SendMessageW(s.hwnd, WM_GETFONT, 0, 0));
  const SelectedObject chosen(dc.get(), font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  s.item_height = std::max<int>(1, metrics.tmHeight);
}

int VisibleRows(const ListBoxState& s) {
  RECT client{};
  GetClientRect(s.hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / std::max(1, s.item_height));
}

// Rows above the top get negative coordinates. With top 3 and height 16, row 5 spans 32 to 48 and
// row 1 starts at -32.
RECT RowRect(const ListBoxState& s, int row) {
  RECT client{};
  GetClientRect(s.hwnd, &client);
  const int top = (row - s.top) * s.item_height;
  return {0, top, client.right, top + s.item_height};
}

int RowAt(const ListBoxState& s, POINT point) {
  // Negative y is refused first, since division rounds towards zero and would report the top row
  // for a point just above the list.
  if (point.y < 0 || s.item_height <= 0)
    return -1;
  const int row = s.top + point.y / s.item_height;
  return s.rows.IsValid(row) ? row : -1;
}

namespace {

// The first row whose text sorts after `text`, so that equal texts keep their order (a binary
// search: the rows of a sorted list are in order).
int SortedPlace(const ListBoxState& s, const std::u16string& text) {
  const std::u16string key = combo::FoldCase(text);
  int low = 0;
  int high = s.rows.Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    // Equal texts move `low` past them. Adding "pear" to "apple", "pear", "plum" tests row 1 (low
    // becomes 2), then row 2 (high becomes 2), and returns 2.
    if (combo::FoldCase(s.rows.At(middle)->text) <= key)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int MaxTop(const ListBoxState& s) {
  return std::max(0, s.rows.Count() - VisibleRows(s));
}

}  // namespace

LRESULT InsertRow(ListBoxState& s, int index, std::u16string text, bool sorted) {
  // Must run before the text is moved into the item.
  if (sorted)
    index = SortedPlace(s, text);
  combo::ComboItem item;
  item.text = std::move(text);
  const int at = s.rows.Insert(index, std::move(item));
  if (at < 0)
    return LB_ERR;
  // Keeps the caret on the same row: at 3, an insertion at 1 moves it to 4. The first row of an
  // empty list leaves it at 0.
  if (at <= s.caret && s.rows.Count() > 1)
    ++s.caret;
  UpdateScrollBar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
  return at;
}

LRESULT DeleteRow(ListBoxState& s, int index) {
  const int left = s.rows.Delete(index);
  if (left < 0)
    return LB_ERR;
  // Rows after the deleted one shift up, and the caret goes with its row. The clamp covers
  // deletion of the last row: caret 4 of 5 rows becomes 3.
  if (index < s.caret)
    --s.caret;
  s.caret = std::clamp(s.caret, 0, std::max(0, left - 1));
  // Fewer rows lower the limit: 10 rows with 6 visible allow a top of 4, but 9 allow only 3.
  s.top = std::clamp(s.top, 0, MaxTop(s));
  UpdateScrollBar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
  return left;
}

void ResetRows(ListBoxState& s) {
  s.rows.Clear();
  s.top = 0;
  s.caret = 0;
  UpdateScrollBar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
}

void UpdateScrollBar(const ListBoxState& s) {
  if (!(StyleOf(s) & WS_VSCROLL))
    return;
  SCROLLINFO info;
  // SIF_DISABLENOSCROLL keeps the bar in place, disabled, when all rows fit, so the client width
  // does not change.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The range is inclusive. With 20 rows and a page of 6, the last position is 19 - 6 + 1 = 14,
  // the same as MaxTop.
  info.nMax = std::max(0, s.rows.Count() - 1);
  info.nPage = static_cast<UINT>(VisibleRows(s));
  info.nPos = s.top;
  // The bar is drawn with the next paint, not at once: filling a list changes it row by row.
  SetScrollInfo(s.hwnd, SB_VERT, &info, FALSE);
  // RDW_FRAME is needed because the bar lies outside the client area and is drawn in WM_NCPAINT.
  RedrawWindow(s.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void SetTop(ListBoxState& s, int top) {
  top = std::clamp(top, 0, MaxTop(s));
  if (top == s.top)
    return;
  s.top = top;
  UpdateScrollBar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
}

void ScrollIntoView(ListBoxState& s, int row) {
  if (row < s.top)
    SetTop(s, row);
  else if (row >= s.top + VisibleRows(s))
    SetTop(s, row - VisibleRows(s) + 1);
}

bool SelectRow(ListBoxState& s, int row, bool by_user) {
  const int before = s.rows.Selection();
  if (row == -1) {
    // Clearing leaves the caret and the scrolling where they are, so the keys continue from there.
    s.rows.Select(-1);
  } else {
    if (!s.rows.Select(row))
      return false;
    s.caret = row;
    ScrollIntoView(s, row);
  }
  if (before != s.rows.Selection()) {
    InvalidateRect(s.hwnd, nullptr, FALSE);
    // Sent last, when caret, top and selection already agree, because the parent may query the
    // list from its handler. Selecting the same row again sends nothing, which keeps a drag within
    // one row quiet.
    if (by_user)
      Notify(s, LBN_SELCHANGE);
  }
  return true;
}

}  // namespace win::detail::listbox
