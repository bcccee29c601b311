/*
 * Paints the small parts of bars and menus (fills, outlines, glyphs, themed buttons, tiled
 * bitmaps) straight onto a device context the caller supplies. The functions keep no state between
 * calls, and the pens, brushes and theme handles they create are released before they return.
 * Gradients run through a chain: FillOwnerGradient works out which slice of the owner's gradient
 * to show, FillGradientRect chooses between a gradient and a flat fill, and GradientFillRect makes
 * the GDI call. Glyphs are placed around the centre pixel of the given rectangle.
 */
#include "commandbar/drawing_primitives.h"

#include <algorithm>

#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/os_flags.h"
#include "platform/gdi/owned.h"
#include "platform/theme/theme.h"

namespace commandbar {
namespace {

constexpr int kColourBoxSize = 15;

win::RECT RectOf(int left, int top, int width, int height) {
  return win::RECT{left, top, left + width, top + height};
}

// The colour is cast, not translated, so it must already be a plain RGB value. The temporary brush
// lives until the end of the full expression and so outlasts the FillRect call.
void SolidFill(win::HDC dc, const win::RECT& rect, Colour colour) {
  win::FillRect(dc, &rect,
                win::OwnedBrush(win::CreateSolidBrush(static_cast<win::COLORREF>(colour))).get());
}

// Selects a solid one-pixel pen for the lifetime of the object, then deletes it.
class ScopedPen {
 public:
  ScopedPen(win::HDC dc, win::COLORREF colour)
      : pen_(win::CreatePen(win::PS_SOLID, 1, colour)), chosen_(dc, pen_.get()) {}

 private:
  // Members are destroyed in reverse order of declaration, so this one must stay above chosen_: a
  // pen has to leave the device context before it is deleted.
  win::OwnedPen pen_;
  win::SelectedObject chosen_;  // undone before the pen goes
};

// LineTo leaves out the end point: a line from y 3 to y 7 paints rows 3 to 6. The glyphs below
// count on this.
void Line(win::HDC dc, int x1, int y1, int x2, int y2) {
  win::MoveToEx(dc, x1, y1, nullptr);
  win::LineTo(dc, x2, y2);
}

struct Centre {
  int x;
  int y;
};
// For an even size this is the later of the two middle pixels: a width of 16 from 0 gives 8, and
// 15 gives 7.
Centre CentreOf(int left, int top, int width, int height) {
  return Centre{left + width / 2, top + height / 2};
}

// The % operator keeps the sign of the value, so -3 % 8 is -3 and becomes 5 here. The divisor must
// be positive.
int PositiveModulo(int value, int divisor) {
  const int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

}  // namespace

// An icon index of 0 or more rules out the colour box, even when there is no image list and
// nothing gets drawn.
void DrawIconOrColorBox(win::HDC dc, cCommandBarImageList* images, int icon_index, Colour colour,
                        int x, int y, int draw_style) {
  if (icon_index >= 0) {
    if (images != nullptr)
      images->Draw(dc, icon_index, draw_style, x, y, -1, -1);
    return;
  }
  if (colour == kNoColour)
    return;
  SolidFill(dc, RectOf(x, y, kColourBoxSize, kColourBoxSize), TranslateColor(colour));
  // Drawn after the fill, the border covers its outermost pixels and leaves a 13 by 13 area of
  // colour.
  DrawRectOutline(dc, MenuBorderColor(), x, y, kColourBoxSize, kColourBoxSize);
}

// The outline stays inside the rectangle: a width of 15 from 0 has its right edge at 14. The path
// ends where it began, so the corner pixel that each LineTo omits is painted by the segment that
// starts there.
void DrawRectOutline(win::HDC dc, Colour colour, int left, int top, int width, int height) {
  ScopedPen pen(dc, static_cast<win::COLORREF>(colour));
  const int right = left + width - 1;
  const int bottom = top + height - 1;
  win::MoveToEx(dc, left, bottom, nullptr);
  win::LineTo(dc, left, top);
  win::LineTo(dc, right, top);
  win::LineTo(dc, right, bottom);
  win::LineTo(dc, left, bottom);
}

int ToolbarThemePart(int kind, bool drop_part, int orientation) {
  if (kind == eThemePartSeparator) {
    return IsVerticalOrientation(orientation) ? win::TP_SEPARATORVERT : win::TP_SEPARATOR;
  }
  if (kind == eThemePartSplit)
    return drop_part ? win::TP_SPLITBUTTONDROPDOWN : win::TP_SPLITBUTTON;
  return win::TP_BUTTON;
}

// The order of the tests is the precedence: disabled beats everything, pressed hides hot and
// checked, and the combined state must be tested before hot or checked alone.
int ToolbarThemeState(bool enabled, bool hot, bool checked, bool pressed) {
  if (!enabled)
    return win::TS_DISABLED;
  if (pressed)
    return win::TS_PRESSED;
  if (hot && checked)
    return win::TS_HOTCHECKED;
  if (hot)
    return win::TS_HOT;
  if (checked)
    return win::TS_CHECKED;
  return win::TS_NORMAL;
}

// Draws nothing, and does not tell the caller, before XP or when the window has no toolbar theme.
void DrawToolbarThemePart(win::HWND hwnd, win::HDC dc, int left, int top, int width, int height,
                          bool enabled, bool hot, int kind, bool drop_part, int orientation,
                          bool checked, bool pressed) {
  if (!IsXPOrLater())
    return;
  const win::OwnedTheme theme(win::OpenThemeData(hwnd, u"TOOLBAR"));
  if (!theme)
    return;
  const win::RECT rect = RectOf(left, top, width, height);
  win::DrawThemeBackground(theme.get(), dc, ToolbarThemePart(kind, drop_part, orientation),
                           ToolbarThemeState(enabled, hot, checked, pressed), &rect, &rect);
}

// A solid triangle of 5, 3 and 1 pixels, pointing down on a horizontal bar and left on a vertical
// one. Centred on (8, 8), the downward one covers x 6 to 10 in row 7, 7 to 9 in row 8 and 8 in row
// 9.
void DrawDropGlyph(win::HDC dc, int left, int top, int width, int height, Colour colour,
                   int orientation) {
  const auto c = CentreOf(left, top, width, height);
  const auto ref = static_cast<win::COLORREF>(colour);
  if (IsVerticalOrientation(orientation)) {
    for (int y = c.y - 2; y <= c.y + 2; ++y)
      win::SetPixel(dc, c.x + 1, y, ref);
    for (int y = c.y - 1; y <= c.y + 1; ++y)
      win::SetPixel(dc, c.x, y, ref);
    win::SetPixel(dc, c.x - 1, c.y, ref);
  } else {
    for (int x = c.x - 2; x <= c.x + 2; ++x)
      win::SetPixel(dc, x, c.y - 1, ref);
    for (int x = c.x - 1; x <= c.x + 1; ++x)
      win::SetPixel(dc, x, c.y, ref);
    win::SetPixel(dc, c.x, c.y + 1, ref);
  }
}

// Columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
void DrawSubMenuGlyph(win::HDC dc, int left, int top, int width, int height) {
  const auto c = CentreOf(left, top, width, height);
  {
    ScopedPen pen(dc, win::RGB(0, 0, 0));
    Line(dc, c.x - 2, c.y - 3, c.x - 2, c.y + 4);
    Line(dc, c.x - 1, c.y - 2, c.x - 1, c.y + 3);
    Line(dc, c.x, c.y - 1, c.x, c.y + 2);
  }
  win::SetPixel(dc, c.x + 1, c.y, win::RGB(0, 0, 0));
}

void DrawCheckGlyph(win::HDC dc, int left, int top, int width, int height) {
  const auto c = CentreOf(left, top, width, height);
  ScopedPen pen(dc, win::RGB(0, 0, 0));
  // Each stroke is drawn twice, one row apart, to make it two pixels thick. The short strokes stop
  // before c.x - 1, where the long ones take over.
  Line(dc, c.x - 3, c.y, c.x - 1, c.y + 2);
  Line(dc, c.x - 3, c.y + 1, c.x - 1, c.y + 3);
  Line(dc, c.x - 1, c.y + 3, c.x + 5, c.y - 3);
  Line(dc, c.x - 1, c.y + 2, c.x + 5, c.y - 4);
}

void FillGradientRect(win::HDC dc, Colour start, Colour end, int left, int top, int width,
                      int height, bool horizontal) {
  if (start == kNoColour || end == kNoColour)
    return;
  const win::RECT rect = RectOf(left, top, width, height);
  // Equal colours need no gradient; without gradient support the start colour fills the area,
  // whereas GradientFillRect falls back to the end colour.
  if (start != end && GradientSupported()) {
    GradientFillRect(dc, rect, start, end, horizontal ? 0 : 1);
  } else {
    SolidFill(dc, rect, start);
  }
}

void GradientFillRect(win::HDC dc, const win::RECT& rect, Colour start, Colour end, int mode) {
  if (!GradientSupported()) {
    SolidFill(dc, rect, TranslateColor(end));
    return;
  }
  win::TRIVERTEX vertices[2];
  vertices[0].x = rect.left;
  vertices[0].y = rect.top;
  ColorToGradientVertex(vertices[0], TranslateColor(start));
  vertices[1].x = rect.right;
  vertices[1].y = rect.bottom;
  ColorToGradientVertex(vertices[1], TranslateColor(end));
  // The mesh names the two vertices by index, as opposite corners of the rectangle; mode 0 blends
  // from left to right, 1 from top to bottom.
  win::GRADIENT_RECT mesh{0, 1};
  win::GradientFill(dc, vertices, 2, &mesh, 1, static_cast<win::ULONG>(mode));
}

// Paints one area of a control with its share of a gradient that spans the whole owner window, so
// that the colours continue across the controls lying on it. In the System style on a high-colour
// display, start and end are ignored in favour of system colours.
void FillOwnerGradient(win::HWND control, win::HWND owner, win::HDC dc, Colour start, Colour end,
                       int left, int top, int width, int height, bool horizontal,
                       bool system_style) {
  const bool plain = !system_style || !IsHighColorDisplay();
  // A flat fill looks the same wherever the control lies, so the window positions are not needed.
  if (plain && (start == end || !GradientSupported())) {
    FillGradientRect(dc, start, end, left, top, width, height, horizontal);
    return;
  }
  win::RECT owner_rect{};
  win::RECT control_rect{};
  win::GetWindowRect(owner, &owner_rect);
  win::GetWindowRect(control, &control_rect);
  // The owner's corner as seen from the control's: with the owner at x 100 and the control at 140
  // this is -40, and an owner 300 wide gets a gradient from -40 to 260.
  const int origin_x = owner_rect.left - control_rect.left;
  const int origin_y = owner_rect.top - control_rect.top;
  const win::RECT gradient{origin_x, origin_y, origin_x + (owner_rect.right - owner_rect.left),
                           origin_y + (owner_rect.bottom - owner_rect.top)};
  // The caller's clipping and the rest of the DC come back as they were.
  const win::SavedDC saved(dc);
  // The gradient is drawn at the owner's full size; the clip lets only the requested area through.
  win::IntersectClipRect(dc, left, top, left + width, top + height);
  if (plain) {
    GradientFillRect(dc, gradient, start, end, horizontal ? 0 : 1);
  } else {
    // The high bit marks a system colour index, which GradientFillRect hands to TranslateColor.
    const Colour face = static_cast<Colour>(0x80000000u | win::COLOR_BTNFACE);
    const Colour light = static_cast<Colour>(0x80000000u | win::COLOR_3DHIGHLIGHT);
    GradientFillRect(dc, gradient, BlendColor(light, face, 192), face, horizontal ? 0 : 1);
  }
}

// Tiles are aligned to the destination's origin, not to left and top, so areas painted separately
// join up. With left 10, width 20 and a source 8 wide, the pieces start at source column 2 and are
// 6, 8 and 6 wide.
void TileBitmap(win::HDC dest, int left, int top, int width, int height, win::HDC source,
                int source_width, int source_height, int vertical_offset) {
  // An empty source would divide by zero in PositiveModulo.
  if (source_width <= 0 || source_height <= 0)
    return;
  const int right = left + width;
  const int bottom = top + height;
  int y = top;
  int source_y = PositiveModulo(top + vertical_offset, source_height);
  while (y < bottom) {
    const int row_height = std::min(source_height - source_y, bottom - y);
    int x = left;
    int source_x = PositiveModulo(left, source_width);
    while (x < right) {
      const int piece_width = std::min(source_width - source_x, right - x);
      win::BitBlt(dest, x, y, piece_width, row_height, source, source_x, source_y, win::SRCCOPY);
      x += piece_width;
      // Only the first piece of a row can start inside the tile; later ones start at its edge.
      source_x = 0;
    }
    y += row_height;
    source_y = 0;
  }
}

}  // namespace commandbar
