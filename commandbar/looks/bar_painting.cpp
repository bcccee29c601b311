/*
 * Paints a bar or popup in layers, where later layers cover earlier ones: background or frame
 * first, then the buttons, then the chevron. One cDrawButtonParams record carries the bar-wide
 * values through a pass, and SetCell overwrites its cell and mouse fields from a button's display
 * entry before that button is drawn. Repainting a single button or the chevron goes through the
 * same background and frame routines with a smaller rectangle, so the piece has to line up with
 * what a full paint left around it.
 */
#include "commandbar/looks/bar_painting.h"

#include <algorithm>

#include "commandbar/alpha_dib_section.h"
#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/looks/button_draw.h"
#include "commandbar/looks/chevron_painter.h"
#include "commandbar/looks/painter_support.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"

namespace commandbar {

namespace {

// Colour cells of a popup's grid start right of the gutter.
constexpr std::int32_t kGridCellMinLeft = 2;

std::int32_t Width(const win::RECT& r) {
  return r.right - r.left;
}
std::int32_t Height(const win::RECT& r) {
  return r.bottom - r.top;
}

// Runs `paint` with the device context clipped to `area`.
template <class Paint>
void ClippedTo(win::HDC dc, const win::RECT& area, Paint&& paint) {
  // IntersectClipRect can only narrow the clip region, so restoring the saved state is what gives
  // later painting its full area back.
  const int saved = win::SaveDC(dc);
  win::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  paint();
  win::RestoreDC(dc, saved);
}

// One icon column, or two in the add-or-remove list, plus padding: 16-pixel icons give 16 + 8 =
// 24, or 2 * 16 + 10 = 42.
std::int32_t GutterWidth(const cBarLooksSettings& settings) {
  const std::int32_t icon_width = IconSizeOf(settings.MenuImages).width;
  return settings.AddRemoveList ? 2 * icon_width + 10 : icon_width + 8;
}

// The join line along the popup's edge that faces its anchor, in the first menu colour.
void DrawJoinLine(const cBarLooksSettings& settings, const win::RECT& client) {
  const cPopupAnchor& anchor = settings.Anchor;
  // The line is one pixel short at each end, so a length of 0 or 1 leaves nothing to draw.
  if (anchor.Length <= 1)
    return;
  const bool along_top_or_bottom = anchor.Side == 0 || anchor.Side == 3;
  win::POINT from{};
  win::POINT to{};
  if (along_top_or_bottom) {
    // Start 100 and Length 50 run from 101 to 149. The 0 is only a placeholder: the switch below
    // replaces that coordinate after the conversion to client pixels.
    from = {anchor.Start + 1, 0};
    to = {anchor.Start + anchor.Length - 1, 0};
  } else {
    from = {0, anchor.Start + 1};
    to = {0, anchor.Start + anchor.Length - 1};
  }
  win::ScreenToClient(settings.hWnd, &from);
  win::ScreenToClient(settings.hWnd, &to);
  // Puts the line on the client edge facing the anchor. Right and bottom are exclusive in a RECT,
  // hence the - 1 to stay on the last visible pixel.
  switch (anchor.Side) {
    case 0:
      from.y = to.y = client.top;
      break;
    case 3:
      from.y = to.y = client.bottom - 1;
      break;
    case 1:
      from.x = to.x = client.left;
      break;
    default:
      from.x = to.x = client.right - 1;
      break;
  }
  DrawLine(settings.hdc, MenuBackStartColor(), from.x, from.y, to.x, to.y);
}

}  // namespace

void PaintBarBackground(const cBarLooksSettings& settings, const win::RECT& client,
                        const win::RECT& area) {
  const win::HDC dc = settings.hdc;
  // An image object without a device context counts as no image, and painting falls through to the
  // gradients.
  if (const cAlphaDIBSection* image = settings.BackgroundImage;
      image != nullptr && image->hdc() != nullptr) {
    TileBitmap(dc, area.left, area.top, Width(area), Height(area), image->hdc(), image->Width(),
               image->Height(), 0);
    return;
  }
  const Colour start = ToolbarBackStartColor();
  const Colour end = ToolbarBackEndColor();
  if (start != kNoColour && !settings.MainMenu) {
    const bool across = IsVerticalOrientation(settings.Orientation);
    // The gradient is computed over the whole client area and only clipped to `area`. Filling just
    // `area` would restart the colours inside a strip and leave visible seams.
    ClippedTo(dc, area, [&] {
      FillGradientRect(dc, start, end, client.left, client.top, Width(client), Height(client),
                       across);
    });
    return;
  }
  // Reached by main menu bars and when there is no start colour. The end colour is passed before
  // the start colour here, the reverse of the call above.
  FillOwnerGradient(settings.hWnd, settings.OwnerForm, dc, end, start, area.left, area.top,
                    Width(area), Height(area), true, ColorStyle() == eStyleSystem);
}

void PaintPopupFrame(const cBarLooksSettings& settings, const win::RECT& client, std::int32_t left,
                     std::int32_t top, std::int32_t right, std::int32_t bottom, bool partial) {
  const win::HDC dc = settings.hdc;
  // This fill may cover border pixels, so the border and then the join line have to follow it,
  // even when only one item is repainted.
  FillGradientRect(dc, MenuBackStartColor(), MenuBackEndColor(), left, top, right - left,
                   bottom - top, false);
  DrawRectOutline(dc, MenuBorderColor(), client.left, client.top, Width(client), Height(client));
  DrawJoinLine(settings, client);
  // With a client 200 wide and a gutter of 24, the gutter covers columns 1 to 24, or 175 to 198
  // when mirrored.
  const std::int32_t gutter = GutterWidth(settings);
  // Right to left the gutter mirrors the left-to-right one at the popup's right edge.
  const std::int32_t x = settings.RightToLeft ? client.right - 1 - gutter : left + 1;
  std::int32_t gutter_top = top + 2;
  std::int32_t gutter_bottom = bottom - 2;
  if (partial) {
    // A top of 1 comes from the first item, whose gutter must start at 2 as in a full paint. Other
    // items fill their exact height so that neighbouring pieces join without gaps.
    gutter_top = top == 1 ? 2 : top;
    gutter_bottom = bottom;
  }
  FillGradientRect(dc, ToolbarBackStartColor(), ToolbarBackEndColor(), x, gutter_top, gutter,
                   gutter_bottom - gutter_top, true);
}

cDrawButtonParams DrawParamsFor(const cBarLooksSettings& settings, const win::RECT& client) {
  cDrawButtonParams params;
  params.hWnd = settings.hWnd;
  params.hdc = settings.hdc;
  params.hFont = settings.hFont;
  params.FontFace = settings.FontFace;
  params.FontSize = settings.FontSize;
  params.Enabled = settings.Enabled;
  params.RightToLeft = settings.RightToLeft;
  params.ButtonPosition = settings.ButtonPosition;
  params.ImageList = ImagesOf(settings);
  params.Orientation = LayoutOrientationOf(settings);
  params.SizeStyle = SizeStyleOf(settings);
  params.KeyboardMode = settings.KeyboardMode;
  // The bar's thickness: 26 for a bar of 200 x 26 as well as for a vertical one of 26 x 200.
  // Popups keep the record's initial value.
  if (!settings.Popup)
    params.ToolbarSize =
        IsVerticalOrientation(settings.Orientation) ? Width(client) : Height(client);
  return params;
}

namespace {

// Turns the entry's edges into origin and size. Hidden is not copied: DrawAll has already filtered
// on it, and PaintButton sets it itself.
void SetCell(cDrawButtonParams& params, const cDisplayButtonInfo& entry) {
  params.Left = entry.Left;
  params.Top = entry.Top;
  params.Size = entry.Right - entry.Left;
  params.Height = entry.Bottom - entry.Top;
  params.MouseDownButton = entry.MouseDown;
  params.MouseOverButton = entry.mouseOver;
  params.MouseDownSplit = entry.MouseDownSplit;
  params.MouseOverSplit = entry.MouseOverSplit;
  params.ShowingMenu = entry.ShowingMenu;
}

}  // namespace

void DrawAll(const cCommandBarInt& bar, cDrawButtonParams& params,
             const cDisplayInfo& display_info) {
  const auto buttons = bar.Buttons();
  const bool add_remove_list = params.SizeStyle == eSizeAddRemoveList;
  // The layout may hold fewer or more entries than the bar has buttons, so the shorter list bounds
  // the loop.
  const std::size_t count = std::min(buttons.size(), display_info.size());
  for (std::size_t i = 0; i < count; ++i) {
    const cButtonInt& button = *buttons[i];
    const cDisplayButtonInfo& entry = display_info[i];
    const bool shown = (button.Visible() && !entry.Hidden) ||
                       (add_remove_list && button.AddRemoveState() != kNotInAddRemoveList);
    if (!shown || entry.Bottom - entry.Top <= 0)
      continue;
    SetCell(params, entry);
    DrawButton(button, params);
  }
}

void DrawItem(const cCommandBarInt& bar, cDrawButtonParams& params, std::int32_t position) {
  // PaintButton checks the position against the display list only; this checks it against the bar
  // itself.
  if (position < 1 || position > bar.Count())
    return;
  DrawButton(*bar.Item(position), params);
}

void PaintBar(const cBarLooksSettings& settings, const cCommandBarInt* bar,
              const cBarLayout& layout, const win::RECT& client) {
  if (settings.Popup) {
    PaintPopupFrame(settings, client, client.left, client.top, client.right, client.bottom, false);
  } else {
    PaintBarBackground(settings, client, client);
  }
  // Without a bar the background or frame is still painted.
  if (bar == nullptr)
    return;
  cDrawButtonParams params = DrawParamsFor(settings, client);
  DrawAll(*bar, params, layout.DisplayInfo);
  if (!settings.Popup && layout.Chevron.Shown)
    DrawChevron(settings, layout.Chevron);
}

void PaintButton(const cBarLooksSettings& settings, const cCommandBarInt* bar,
                 const cBarLayout& layout, const win::RECT& client, std::int32_t position) {
  if (bar == nullptr || position < 1 ||
      static_cast<std::size_t>(position) > layout.DisplayInfo.size())
    return;
  const cDisplayButtonInfo& entry = layout.DisplayInfo[static_cast<std::size_t>(position - 1)];
  cDrawButtonParams params = DrawParamsFor(settings, client);
  if (!settings.Popup)
    params.SizeStyle = eSizeToolbar;
  SetCell(params, entry);
  // DrawButton needs this to skip a hidden button and hide its panel control.
  params.Hidden = entry.Hidden;

  if (!settings.Popup) {
    // A button at Left 30, Right 53, Top 0 on a bar 26 high gives the strip (30, 0, 53, 26), the
    // full thickness rather than just the button's own height.
    const win::RECT strip =
        IsVerticalOrientation(settings.Orientation)
            ? win::RECT{0, entry.Top, Width(client), entry.Bottom}
            : win::RECT{entry.Left, entry.Top, entry.Right, entry.Top + Height(client)};
    PaintBarBackground(settings, client, strip);
  } else if (entry.Left > kGridCellMinLeft) {
    // The frame routine would place an icon gutter at entry.Left + 1, in the middle of the colour
    // grid.
    FillGradientRect(settings.hdc, MenuBackStartColor(), MenuBackEndColor(), entry.Left, entry.Top,
                     entry.Right - entry.Left, entry.Bottom - entry.Top, true);
  } else {
    // Leaves the top border row alone; for an entry at Top 0 this yields the 1 that
    // PaintPopupFrame tests for.
    const std::int32_t top = position == 1 ? entry.Top + 1 : entry.Top;
    PaintPopupFrame(settings, client, entry.Left, top, entry.Right, entry.Bottom, true);
  }
  DrawItem(*bar, params, position);
}

void PaintChevron(const cBarLooksSettings& settings, const cBarLayout& layout,
                  const win::RECT& client) {
  if (settings.Popup || !layout.Chevron.Shown)
    return;
  PaintBarBackground(settings, client, layout.Chevron.Rect);
  DrawChevron(settings, layout.Chevron);
}

void RefreshImageListTints(cCommandBarImageList* toolbar_images, cCommandBarImageList* menu_images,
                           bool popup) {
  // The flag alone picks the list to change, even when both are passed.
  if (popup) {
    if (menu_images != nullptr)
      menu_images->SetDisabledColor(MenuIconDisabledColor());
    return;
  }
  if (toolbar_images != nullptr) {
    toolbar_images->SetDisabledColor(ToolbarTextDisabledColor());
    toolbar_images->SetHighlightColor(ToolbarTextHotColor());
  }
}

}  // namespace commandbar
