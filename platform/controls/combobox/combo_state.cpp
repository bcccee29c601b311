#include "platform/controls/combobox/combo_state.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/reset.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::detail::combo {

namespace {

constexpr int kEdge = 2;  // the field's sunken edge

// The states by window. The layer's reset drops windows without WM_NCDESTROY, so the table
// empties itself on reset.
std::unordered_map<HWND, StatePtr>& States() {
  static auto* states = [] {
    auto* table = new std::unordered_map<HWND, StatePtr>();
    RegisterResetHook([table] { table->clear(); });
    return table;
  }();
  return *states;
}

int ImageWidth(const ComboState& s) {
  int cx = 0;
  int cy = 0;
  return s.images && ImageList_GetIconSize(s.images, &cx, &cy) ? cx : 0;
}

}  // namespace

StatePtr StateOf(HWND hwnd) {
  auto it = States().find(hwnd);
  return it != States().end() ? it->second : nullptr;
}

void AttachState(HWND hwnd, const StatePtr& state) {
  States()[hwnd] = state;
}

void DetachState(HWND hwnd) {
  States().erase(hwnd);
}

void MeasureItems(ComboState& s) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int image_cy = 0;
  int image_cx = 0;
  if (s.images)
    ImageList_GetIconSize(s.images, &image_cx, &image_cy);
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
  if (s.kind == CBS_SIMPLE)
    return {client.right - kEdge, kEdge, client.right - kEdge, bottom};
  int width = GetSystemMetrics(SM_CXVSCROLL);
  return {std::max<int>(kEdge, client.right - kEdge - width), kEdge, client.right - kEdge, bottom};
}

RECT FieldContentRect(const ComboState& s) {
  RECT client{};
  GetClientRect(s.combo, &client);
  RECT button = FieldButtonRect(s);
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
  r.left = std::min(r.right, r.left + FieldImageRoom(s));
  return r;
}

}  // namespace win::detail::combo
