/*
 * Paints the inner combo's field and the rows of a list from a ComboState that it only reads.
 * PaintField works from back to front: background, sunken edge, selected item, then either the
 * simple style's list or the drop button. The rectangles come from the state's geometry helpers,
 * so drawing matches the place given to the edit field. DrawListRow draws one row for
 * PaintSimpleList and leaves the background and text colour of unhighlighted rows to its caller.
 */
#include "platform/controls/combobox/combo_paint.h"

#include <algorithm>

#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::detail::combo {

namespace {

constexpr UINT kRowText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

int ImageWidth(const ComboState& s) {
  int cx = 0;
  int cy = 0;
  return s.images && ImageList_GetIconSize(s.images, &cx, &cy) ? cx : 0;
}

void DrawImage(const ComboState& s, HDC dc, int image, int x, const RECT& r) {
  int cx = 0;
  int cy = 0;
  if (!s.images || image < 0 || !ImageList_GetIconSize(s.images, &cx, &cy))
    return;
  // Centres the image vertically: 16 pixels in a row of 20 start 2 below its top.
  ImageList_Draw(s.images, image, dc, x, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
}

void DrawRowText(HDC dc, const std::u16string& text, RECT r, bool highlighted) {
  COLORREF old_text = highlighted ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : 0;
  int old_mode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, kRowText);
  SetBkMode(dc, old_mode);
  if (highlighted)
    SetTextColor(dc, old_text);
}

// The font is meant to stay selected while the returned object lives, so callers keep it in a
// named variable until the text is drawn.
SelectedObject SelectFont(const ComboState& s, HDC dc) {
  return SelectedObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
}

void PaintFieldContent(const ComboState& s, HDC dc, const RECT& content, bool focused) {
  const ComboItem* item = s.model.At(s.model.Selection());
  // Either flag hides the image, but only CBES_EX_NOEDITIMAGEINDENT also removes its room in
  // FieldEditRect; with CBES_EX_NOEDITIMAGE alone the text stays indented.
  if (item && s.images && !(s.ex_style & (CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT)))
    DrawImage(s, dc, item->selected_image, content.left + 1, content);
  if (s.edit)
    return;  // the edit field shows the text
  RECT text = FieldEditRect(s);
  // While the list is dropped, the field shows neither highlight nor focus rectangle.
  const bool highlighted = focused && !s.dropped && item;
  if (highlighted) {
    RECT fill{text.left, text.top, text.right, text.bottom};
    FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (item) {
    RECT inner{text.left + 2, text.top, text.right - 1, text.bottom};
    SetTextColor(dc, GetSysColor(IsWindowEnabled(s.combo) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawRowText(dc, item->text, inner, highlighted);
  }
  if (focused && !s.dropped)
    DrawFocusRect(dc, &text);
}

// The simple style's list: always shown below the field, the selection highlighted.
void PaintSimpleList(const ComboState& s, HDC dc) {
  RECT list = SimpleListRect(s);
  if (list.bottom <= list.top)
    return;
  FillRect(dc, &list, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &list, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // BF_ADJUST has shrunk the rectangle to the inside of the edge, and the clip stops a partly
  // visible last row from drawing over that edge.
  SelectClipRgn(dc, OwnedRegion(CreateRectRgnIndirect(&list)).get());  // copied into the DC
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (int row = s.top; row < s.model.Count(); ++row) {
    // Rows count from the first visible one: with top 3 and height 18, row 5 starts 36 pixels
    // down.
    int y = list.top + (row - s.top) * s.item_height;
    if (y >= list.bottom)
      break;
    RECT r{list.left, y, list.right, y + s.item_height};
    DrawListRow(s, dc, r, s.model.At(row), row == s.model.Selection());
  }
  SelectClipRgn(dc, nullptr);
}

}  // namespace

void DrawListRow(const ComboState& s, HDC dc, const RECT& r, const ComboItem* item,
                 bool highlighted) {
  if (!item)
    return;
  if (highlighted)
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  int x = r.left + 2 + item->indent * kComboIndentPixels;
  if (s.images) {
    DrawImage(s, dc, highlighted ? item->selected_image : item->image, x, r);
    // The room is taken even when the item has no image, so texts of equal indent line up.
    x += ImageWidth(s) + 4;
  }
  SelectedObject font = SelectFont(s, dc);
  DrawRowText(dc, item->text, RECT{x, r.top, r.right - 2, r.bottom}, highlighted);
}

void PaintField(const ComboState& s, HDC dc) {
  RECT client;
  GetClientRect(s.combo, &client);
  const bool enabled = IsWindowEnabled(s.combo);
  FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  // The edge surrounds the field alone, because a simple combo's window also holds the list below
  // it.
  RECT edge{0, 0, client.right, std::min<int>(FieldWindowHeight(s), client.bottom)};
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  {
    SelectedObject font = SelectFont(s, dc);
    // This is false while the edit has the focus, as the edit is a window of its own.
    PaintFieldContent(s, dc, FieldContentRect(s), GetFocus() == s.combo);
  }
  if (s.kind == CBS_SIMPLE) {
    PaintSimpleList(s, dc);
    return;
  }
  RECT button = FieldButtonRect(s);
  UINT state = DFCS_SCROLLCOMBOBOX | (s.dropped ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(dc, &button, DFC_SCROLL, state);
}

}  // namespace win::detail::combo
