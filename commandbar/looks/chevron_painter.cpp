#include "commandbar/looks/chevron_painter.h"

#include "commandbar/command_bar_colours.h"
#include "commandbar/drawing_primitives.h"
#include "platform/gdi/owned.h"

namespace commandbar {

namespace {

struct Cell {
  std::int32_t left;
  std::int32_t top;
  std::int32_t width;
  std::int32_t height;
};

void DrawBackground(const cBarLooksSettings& settings, const cChevronInfo& chevron, const Cell& c) {
  const bool pressed = chevron.MouseDown || chevron.ShowingMenu;
  if (ColorStyle() == eStyleSystem) {
    DrawToolbarThemePart(settings.hWnd, settings.hdc, c.left, c.top, c.width, c.height, true,
                         chevron.MouseOver || chevron.ShowingMenu, eThemePartPlain, false,
                         settings.Orientation, false, pressed);
    return;
  }
  Colour start = kNoColour;
  Colour end = kNoColour;
  Colour outline = HotBorderColor();
  if (chevron.ShowingMenu) {
    start = ToolbarBackStartColor();
    end = ToolbarBackEndColor();
    outline = MenuBorderColor();
  } else if (chevron.MouseOver && chevron.MouseDown) {
    start = ButtonPressedStartColor();
    end = ButtonPressedEndColor();
  } else if (chevron.MouseOver) {
    start = ButtonHotStartColor();
    end = ButtonHotEndColor();
  } else {
    return;
  }
  FillGradientRect(settings.hdc, start, end, c.left + 1, c.top + 1, c.width - 2, c.height - 2,
                   false);
  DrawRectOutline(settings.hdc, outline, c.left + 1, c.top + 1, c.width - 2, c.height - 2);
}

// One arrow head of the double arrow: 3 pixels deep, 5 across, its point at (u + 2, v + 2) in
// the bar's own direction (u along the bar, v across it).
template <class Plot>
void ArrowHead(Plot&& plot, std::int32_t u, std::int32_t v) {
  for (std::int32_t i = 0; i < 3; ++i) {
    plot(u + i, v + i);
    plot(u + i, v + 4 - i);
  }
}

}  // namespace

void DrawChevron(const cBarLooksSettings& settings, const cChevronInfo& chevron) {
  const win::RECT& r = chevron.Rect;
  const Cell cell{r.left, r.top, r.right - r.left, r.bottom - r.top};
  // A cell narrower than the glyph shows the part that fits; the buttons beside it stay intact.
  const win::SavedDC saved(settings.hdc);
  win::IntersectClipRect(settings.hdc, r.left, r.top, r.right, r.bottom);
  DrawBackground(settings, chevron, cell);
  const auto colour = static_cast<win::COLORREF>(ToolbarTextColor());
  const bool vertical = IsVerticalOrientation(settings.Orientation);
  const bool mirrored = settings.RightToLeft && !vertical;
  // Glyph coordinates: u runs along the bar (towards its end), v across it from the cell's
  // leading edge.
  const auto plot = [&](std::int32_t u, std::int32_t v) {
    if (vertical) {
      win::SetPixel(settings.hdc, cell.left + v, cell.top + u, colour);
    } else if (mirrored) {
      win::SetPixel(settings.hdc, cell.left + cell.width - 1 - u, cell.top + v, colour);
    } else {
      win::SetPixel(settings.hdc, cell.left + u, cell.top + v, colour);
    }
  };
  const std::int32_t along = vertical ? cell.height : cell.width;
  const std::int32_t u = (along - 7) / 2;
  ArrowHead(plot, u, 4);
  ArrowHead(plot, u + 4, 4);
  // The drop triangle at the far side across the bar: pointing down below the arrows, or
  // left beside them on a vertical bar.
  if (vertical) {
    DrawDropGlyph(settings.hdc, cell.left + cell.width - 10, cell.top, 8, cell.height,
                  static_cast<Colour>(colour), settings.Orientation);
  } else {
    DrawDropGlyph(settings.hdc, cell.left, cell.top + cell.height - 10, cell.width, 8,
                  static_cast<Colour>(colour), 0);
  }
}

}  // namespace commandbar
