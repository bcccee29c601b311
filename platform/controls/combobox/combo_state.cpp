/*
 * Works out the row heights and the rectangles of the field, in the inner combo's client
 * coordinates. MeasureItems must run again after a change of font or image list, because
 * FieldWindowHeight and the rectangles build on the heights it stores. The rectangles themselves
 * are not stored: each call reads the current client size.
 */
#include "platform/controls/combobox/combo_state.h"

#include <algorithm>

#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail::combo {

namespace {

constexpr int kEdge = 2;  // the field's sunken edge

int ImageWidth(const ComboState& s) {
  int cx = 0;
  int cy = 0;
  return s.images && ImageList_GetIconSize(s.images, &cx, &cy) ? cx : 0;
}

}  // namespace

void MeasureItems(ComboState& s) {
  TEXTMETRICW tm;
  {
    WindowDC screen(nullptr);
    SelectedObject font(screen.get(), s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(screen.get(), &tm);
  }
  int image_cy = 0;
  int image_cx = 0;
  if (s.images)
    ImageList_GetIconSize(s.images, &image_cx, &image_cy);
  // The taller of text and image decides: text 16 and images 20 give rows of 22 and a field item
  // of 24, hence a field window of 30.
  s.item_height = std::max<int>(tm.tmHeight, image_cy) + 2;
  s.field_item_height = s.item_height + 2;
}

int FieldWindowHeight(const ComboState& s) {
  return s.field_item_height + 2 * kEdge + 2;
}

RECT FieldButtonRect(const ComboState& s) {
  RECT client{};
  GetClientRect(s.combo, &client);
  const int bottom = FieldWindowHeight(s) - kEdge;
  // A simple combo has no button; the zero-width rectangle lets FieldContentRect use the same
  // formula for every style.
  if (s.kind == CBS_SIMPLE)
    return {client.right - kEdge, kEdge, client.right - kEdge, bottom};
  int width = GetSystemMetrics(SM_CXVSCROLL);
  return {std::max<int>(kEdge, client.right - kEdge - width), kEdge, client.right - kEdge, bottom};
}

RECT FieldContentRect(const ComboState& s) {
  RECT client{};
  GetClientRect(s.combo, &client);
  RECT button = FieldButtonRect(s);
  // The limit keeps the right side from passing the left in a very narrow window.
  return {kEdge + 1, kEdge + 1, std::max<int>(kEdge + 1, button.left - 1),
          FieldWindowHeight(s) - kEdge - 1};
}

RECT SimpleListRect(const ComboState& s) {
  RECT client{};
  GetClientRect(s.combo, &client);
  return {0, std::min<int>(FieldWindowHeight(s), client.bottom), client.right, client.bottom};
}

int FieldImageRoom(const ComboState& s) {
  if (!s.images || (s.ex_style & CBES_EX_NOEDITIMAGEINDENT))
    return 0;
  return ImageWidth(s) + 4;
}

RECT FieldEditRect(const ComboState& s) {
  RECT r = FieldContentRect(s);
  // Images wider than the field leave an empty rectangle instead of an inverted one.
  r.left = std::min(r.right, r.left + FieldImageRoom(s));
  return r;
}

}  // namespace win::detail::combo
