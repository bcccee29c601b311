// Painting of "ListBox": the rows in view, drawn by the list or by its parent (owner-drawn).
#include <algorithm>

#include "platform/controls/listbox/list_box.h"
#include "platform/controls/listbox/list_box_state.h"
#include "platform/controls/static/owner_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::detail::listbox {

namespace {

constexpr int kTextIndent = 2;

// The parent gets first say on the brush; without a parent, or if it returns none, the default
// procedure supplies one. PaintRows asks once per paint and uses the brush for all its rows.
HBRUSH AskBackground(const ListBoxState& s, HDC dc) {
  LRESULT brush = 0;
  if (HWND parent = GetParent(s.hwnd)) {
    brush = SendMessageW(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(s.hwnd));
  }
  if (!brush) {
    brush = DefWindowProcW(s.hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(s.hwnd));
  }
  return reinterpret_cast<HBRUSH>(brush);
}

// Built from ODS_ bits so that owner-drawn rows and the list's own drawing share the same idea of
// selected, focused and disabled.
UINT RowState(const ListBoxState& s, int row) {
  UINT state = 0;
  if (row == s.rows.Selection())
    state |= ODS_SELECTED;
  // The caret row shows the frame only while the list has the focus, and it need not be the
  // selected row.
  if (row == s.caret && GetFocus() == s.hwnd)
    state |= ODS_FOCUS;
  if (!IsWindowEnabled(s.hwnd))
    state |= ODS_DISABLED;
  return state;
}

void AskOwnerToDraw(const ListBoxState& s, HDC dc, int row, const RECT& r) {
  // May live on the stack because SendMessageW returns only after the parent has handled it.
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = RowState(s, row);
  item.hwndItem = s.hwnd;
  item.hDC = dc;
  item.rcItem = r;
  item.itemData = static_cast<ULONG_PTR>(s.rows.At(row)->data);
  if (HWND parent = GetParent(s.hwnd))
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawRow(const ListBoxState& s, HDC dc, int row, const RECT& r, HBRUSH background) {
  const UINT state = RowState(s, row);
  const bool selected = state & ODS_SELECTED;
  // The fill comes first: text is drawn with a transparent background, and the focus frame inverts
  // what is already there.
  FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
  COLORREF text_colour = GetSysColor(COLOR_WINDOWTEXT);
  // Disabled wins over selected, so a selected row in a disabled list keeps the highlight fill but
  // has grey text.
  if (state & ODS_DISABLED)
    text_colour = GetSysColor(COLOR_GRAYTEXT);
  else if (selected)
    text_colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  SetTextColor(dc, text_colour);
  RECT text = r;
  text.left += kTextIndent;
  const std::u16string& label = s.rows.At(row)->text;
  // DT_NOPREFIX shows "&" as it is, and a text too wide for the row ends in an ellipsis.
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (state & ODS_FOCUS)
    DrawFocusRect(dc, &r);
}

}  // namespace

void PaintRows(ListBoxState& s, HDC dc) {
  RECT client{};
  GetClientRect(s.hwnd, &client);
  // The saved state undoes the font, the background mode and whatever the parent changed in its
  // handlers. This matters for WM_PRINTCLIENT, where the device context belongs to the caller.
  const int saved = SaveDC(dc);
  auto font = reinterpret_cast<HFONT>(SendMessageW(s.hwnd, WM_GETFONT, 0, 0));
  SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  HBRUSH background = AskBackground(s, dc);
  SetBkMode(dc, TRANSPARENT);
  const bool owner_drawn = StyleOf(s) & LBS_OWNERDRAWFIXED;
  // One more than the whole rows, for a row cut off at the bottom. A client height of 100 with
  // rows of 16 fits 6, and the seventh, from 96 to 112, is drawn in part.
  const int last = std::min(s.rows.Count(), s.top + VisibleRows(s) + 1);
  int covered = 0;
  for (int row = s.top; row < last; ++row) {
    const RECT r = RowRect(s, row);
    if (owner_drawn)
      AskOwnerToDraw(s, dc, row, r);
    else
      DrawRow(s, dc, row, r, background);
    // Remembers where the rows end; it stays 0 for an empty list, so the fill below covers the
    // whole client area.
    covered = r.bottom;
  }
  RECT rest{0, covered, client.right, client.bottom};
  // Needed because WM_ERASEBKGND leaves the background unpainted. The rectangle is empty or
  // inverted when rows reach the bottom.
  if (background && rest.bottom > rest.top)
    FillRect(dc, &rest, background);
  // An empty list has no caret row, so a frame where the first row would be shows that it has the
  // focus.
  if (s.rows.Count() == 0 && GetFocus() == s.hwnd) {
    RECT first{0, 0, client.right, s.item_height};
    DrawFocusRect(dc, &first);
  }
  RestoreDC(dc, saved);
}

}  // namespace win::detail::listbox
