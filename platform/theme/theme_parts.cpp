/*
 * Draws push buttons and tool-bar parts with plain GDI calls. PaintPart chooses by class, a table
 * function turns the state into a Look, and PaintShape fills the part's region with a gradient
 * before outlining it. PartRegion supplies that shape for painting and for callers who ask for the
 * region, so the two agree. IsKnownPart has to be asked first, because painting does not check its
 * part and state.
 */
#include "platform/theme/theme_parts.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/theme/theme.h"

namespace win::detail {

namespace {

// Colours of a part: its outline and the two ends of its gradient. CLR_NONE as the border means
// that no background is drawn.
struct Look {
  COLORREF border;
  COLORREF top;
  COLORREF bottom;
};

constexpr int kCorner = 4;  // diameter of the push button's rounded corners

Look ButtonLook(int state) {
  switch (state) {
    case PBS_HOT:
      return {RGB(60, 127, 177), RGB(234, 246, 253), RGB(167, 217, 245)};
    case PBS_PRESSED:
      return {RGB(44, 98, 139), RGB(194, 228, 246), RGB(109, 182, 221)};
    case PBS_DISABLED:
      return {RGB(173, 178, 181), RGB(244, 244, 244), RGB(244, 244, 244)};
    // Differs from the normal look in its border; PaintPart adds an inner ring for this state.
    case PBS_DEFAULTED:
      return {RGB(60, 127, 177), RGB(242, 242, 242), RGB(207, 207, 207)};
    default:
      return {RGB(112, 112, 112), RGB(242, 242, 242), RGB(207, 207, 207)};
  }
}

Look ToolbarLook(int state) {
  switch (state) {
    case TS_HOT:
      return {RGB(60, 127, 177), RGB(232, 245, 253), RGB(200, 230, 250)};
    case TS_PRESSED:
      return {RGB(44, 98, 139), RGB(196, 229, 246), RGB(152, 209, 239)};
    case TS_CHECKED:
      return {RGB(60, 127, 177), RGB(204, 232, 255), RGB(204, 232, 255)};
    case TS_HOTCHECKED:
      return {RGB(44, 98, 139), RGB(180, 220, 250), RGB(180, 220, 250)};
    default:  // normal and disabled tool-bar buttons show no background
      return {CLR_NONE, CLR_NONE, CLR_NONE};
  }
}

// Gradient channels have 16 bits, so the 8-bit value moves to the high byte: 234 becomes 59904.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c) {
  return {x,
          y,
          static_cast<COLOR16>(GetRValue(c) << 8),
          static_cast<COLOR16>(GetGValue(c) << 8),
          static_cast<COLOR16>(GetBValue(c) << 8),
          0};
}

void FillShape(HDC dc, HRGN shape, const RECT& r, const Look& look) {
  const SavedDC saved(dc);
  POINT origin{};
  // Clip regions are in device coordinates while the shape is in logical ones, so it has to be
  // shifted by the viewport origin. With the origin at (20, 10), a shape from x 0 to 75 clips from
  // 20 to 95.
  GetViewportOrgEx(dc, &origin);
  // CombineRgn needs an existing region to write to. The shift is made on this copy because the
  // caller still outlines the shape in logical coordinates.
  const OwnedRegion device_shape(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(device_shape.get(), shape, nullptr, RGN_COPY);
  OffsetRgn(device_shape.get(), origin.x, origin.y);
  // RGN_AND keeps the clip already set on the DC, so the gradient stays within the limits
  // DrawThemeBackground has set.
  ExtSelectClipRgn(dc, device_shape.get(), RGN_AND);
  TRIVERTEX v[2] = {Vertex(r.left, r.top, look.top), Vertex(r.right, r.bottom, look.bottom)};
  // The indices of the upper-left and lower-right vertices in v.
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void FrameShape(HDC dc, HRGN shape, COLORREF colour) {
  FrameRgn(dc, shape, OwnedBrush(CreateSolidBrush(colour)).get(), 1, 1);
}

// Fills the shape with a top-to-bottom gradient and outlines it.
void PaintShape(HDC dc, HRGN shape, const RECT& r, const Look& look) {
  // The outline is drawn second so that the gradient does not cover it.
  FillShape(dc, shape, r, look);
  FrameShape(dc, shape, look.border);
}

void PaintArrow(HDC dc, const RECT& r, COLORREF colour) {
  int cx = (r.left + r.right) / 2;
  int cy = (r.top + r.bottom) / 2;
  const OwnedBrush brush(CreateSolidBrush(colour));
  // Three rows, each a pixel shorter at both ends, form an arrow pointing down. With cx 10 they
  // cover x 7 to 11, 8 to 10, and 9 alone.
  for (int i = 0; i < 3; ++i) {
    RECT line{cx - 3 + i, cy - 1 + i, cx + 2 - i, cy + i};
    FillRect(dc, &line, brush.get());
  }
}

// A dark line with a light one beside it looks engraved. The pair sits around the middle and stops
// two pixels short of both ends: in a part from x 0 to 8, the dark column is 3 and the light one
// 4.
void PaintSeparator(HDC dc, const RECT& r, bool vertical_bar) {
  const OwnedBrush dark(CreateSolidBrush(RGB(160, 160, 160)));
  const OwnedBrush light(CreateSolidBrush(RGB(255, 255, 255)));
  if (vertical_bar) {
    int x = (r.left + r.right) / 2 - 1;
    RECT a{x, r.top + 2, x + 1, r.bottom - 2};
    RECT b{x + 1, r.top + 2, x + 2, r.bottom - 2};
    FillRect(dc, &a, dark.get());
    FillRect(dc, &b, light.get());
  } else {
    int y = (r.top + r.bottom) / 2 - 1;
    RECT a{r.left + 2, y, r.right - 2, y + 1};
    RECT b{r.left + 2, y + 1, r.right - 2, y + 2};
    FillRect(dc, &a, dark.get());
    FillRect(dc, &b, light.get());
  }
}

void PaintToolbarPart(HDC dc, int part, int state, const RECT& r) {
  if (part == TP_SEPARATOR || part == TP_SEPARATORVERT) {
    // TP_SEPARATOR gives an upright bar and TP_SEPARATORVERT a level one. The state plays no part
    // here.
    PaintSeparator(dc, r, part == TP_SEPARATOR);
    return;
  }
  Look look = ToolbarLook(state);
  // Normal and disabled buttons skip the background but go on to their arrows.
  if (look.border != CLR_NONE) {
    const OwnedRegion shape(PartRegion(ThemeClass::kToolbar, part, r));
    PaintShape(dc, shape.get(), r, look);
  }
  COLORREF arrow = state == TS_DISABLED ? RGB(160, 160, 160) : RGB(0, 0, 0);
  if (part == TP_SPLITBUTTONDROPDOWN)
    PaintArrow(dc, r, arrow);
  // The arrow is centred in the last ten pixels, leaving the rest of the button to the caller.
  if (part == TP_DROPDOWNBUTTON)
    PaintArrow(dc, {r.right - 10, r.top, r.right, r.bottom}, arrow);
}

}  // namespace

// Separators accept the same states as buttons. The explorer bar has no parts and ends in the
// default case.
bool IsKnownPart(ThemeClass theme_class, int part, int state) {
  switch (theme_class) {
    case ThemeClass::kButton:
      return part == BP_PUSHBUTTON && state >= PBS_NORMAL && state <= PBS_DEFAULTED;
    case ThemeClass::kToolbar:
      return part >= TP_BUTTON && part <= TP_SEPARATORVERT && state >= TS_NORMAL &&
             state <= TS_HOTCHECKED;
    default:
      return false;
  }
}

HRGN PartRegion(ThemeClass theme_class, int, const RECT& r) {
  if (theme_class == ThemeClass::kButton) {
    // A round-rectangle region leaves out its last column and row, so one is added to reach the
    // full rectangle: 0 to 75 is passed as 0 to 76.
    return CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, kCorner, kCorner);
  }
  return CreateRectRgnIndirect(&r);
}

// An empty rectangle paints nothing. Classes other than the button go to the tool-bar code, so an
// unchecked kExplorerBar would be drawn as a tool bar.
void PaintPart(HDC dc, ThemeClass theme_class, int part, int state, const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top)
    return;
  if (theme_class == ThemeClass::kButton) {
    const OwnedRegion shape(PartRegion(theme_class, part, rect));
    PaintShape(dc, shape.get(), rect, ButtonLook(state));
    // Passing right and bottom without the extra one puts the ring a pixel inside on every side: 1
    // to 75 within 0 to 76.
    if (state == PBS_DEFAULTED) {
      // A second, inner ring marks the default button.
      const OwnedRegion inner(CreateRoundRectRgn(rect.left + 1, rect.top + 1, rect.right,
                                                 rect.bottom, kCorner, kCorner));
      FrameShape(dc, inner.get(), RGB(140, 200, 240));
    }
    return;
  }
  PaintToolbarPart(dc, part, state, rect);
}

}  // namespace win::detail
