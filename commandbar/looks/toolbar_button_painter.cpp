// Buttons of main menu bars and tool bars.
#include <algorithm>
#include <cmath>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/looks/button_draw.h"
#include "commandbar/looks/caption_text.h"
#include "commandbar/looks/painter_support.h"
#include "commandbar/model/button_int.h"
#include "commandbar/os_flags.h"
#include "commandbar/text_primitives.h"
#include "framework/error_guard.h"
#include "framework/forms/control.h"
#include "framework/screen.h"

namespace commandbar {

namespace {

constexpr std::int32_t kSplitWidth = cButtonInt::kSplitWidth;

// Holds width and height, unlike win::RECT, which holds the right and bottom edges.
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What the button's state makes of it.
struct Look {
  Colour start = kNoColour;
  Colour end = kNoColour;
  bool highlighted = false;  // its outline is drawn
  bool hot_text = false;     // the caption takes ToolbarTextHotColor
  bool no_background = false;
  bool split_outline = false;  // a split button's drop part gets its own outline
  bool split_pressed = false;  // ... and is filled with the hot colours
  int image_style = eImageNormal;
};

// Sets only the colours and the two text and outline flags; the split, background and image fields
// keep their defaults for the caller to change.
Look Gradient(Colour start, Colour end, bool highlighted, bool hot_text) {
  Look look;
  look.start = start;
  look.end = end;
  look.highlighted = highlighted;
  look.hot_text = hot_text;
  return look;
}

// The tests run from strongest to weakest state. An open menu or a pressed drop part gives the
// whole button the bar's colours, with no separate outline for the drop part. A press on the drop
// part that has been dragged off the button falls through to the idle look.
Look SplitButtonLook(const cDrawButtonParams& p) {
  if ((p.MouseDownSplit && p.MouseOverSplit) || p.ShowingMenu)
    return Gradient(ToolbarBackStartColor(), ToolbarBackEndColor(), true, true);
  const bool over = p.MouseOverSplit || p.MouseOverButton;
  Look look;
  if (over && p.MouseDownButton) {
    look = Gradient(ButtonPressedStartColor(), ButtonPressedEndColor(), true, true);
    // With the main part pressed, the drop part is refilled in the hot colours so that only the
    // main part looks pressed.
    look.split_pressed = true;
  } else if (over || p.MouseDownButton) {
    look = Gradient(ButtonHotStartColor(), ButtonHotEndColor(), true, true);
  } else {
    return Gradient(ButtonBackStartColor(), ButtonBackEndColor(), false, false);
  }
  look.split_outline = true;
  return look;
}

// An open menu outranks the mouse state, and the mouse state outranks the check mark. A button
// with a bar takes the bar's colours while its menu is open, except in the Money style, where it
// looks pressed.
Look ButtonLook(const cButtonInt& button, const cDrawButtonParams& p) {
  const bool has_bar = button.Bar() != nullptr;
  const bool checked = button.Checked();
  const auto bar_colours = [](bool hot_text) {
    return Gradient(ToolbarBackStartColor(), ToolbarBackEndColor(), true, hot_text);
  };
  const auto pressed = [] {
    return Gradient(ButtonPressedStartColor(), ButtonPressedEndColor(), true, true);
  };
  const auto hot = [] { return Gradient(ButtonHotStartColor(), ButtonHotEndColor(), true, true); };
  if (p.ShowingMenu)
    return has_bar && ColorStyle() != eStyleMoney ? bar_colours(false) : pressed();
  if (p.MouseOverButton && p.MouseDownButton)
    return has_bar ? bar_colours(false) : pressed();
  // Reached when just one of the two flags is set: plain hovering, or a press whose pointer has
  // left the button. A checked button then takes the pressed colours, to stay distinct from an
  // unchecked one.
  if (p.MouseOverButton || p.MouseDownButton)
    return checked ? pressed() : hot();
  if (checked)
    return Gradient(ButtonCheckedStartColor(), ButtonCheckedEndColor(), true, false);
  return Gradient(ButtonBackStartColor(), ButtonBackEndColor(), false, false);
}

// A disabled button gets no fill, and an outline only under the mouse while menus are navigated by
// keyboard.
Look LookOf(const cButtonInt& button, const cDrawButtonParams& p, bool enabled) {
  if (!enabled) {
    Look look;
    look.no_background = true;
    look.image_style = eImageDisabled;
    look.highlighted = p.MouseOverButton && p.KeyboardMode;
    return look;
  }
  Look look = button.Style() == eSplit ? SplitButtonLook(p) : ButtonLook(button, p);
  // The soft look: a captioned tool bar icon shows its state through the icon alone.
  if (ColorStyle() == eStyleMoney && p.SizeStyle >= eSizeToolbar && !button.Caption().empty() &&
      button.IconIndex() >= 0 && button.ShowCaptionInToolbar()) {
    look.no_background = true;
    look.highlighted = false;
    // `hot_text` picks the image here and stays set, so the caption still changes colour. A button
    // that is merely checked has it false and shows the soft image.
    look.image_style = look.hot_text ? eImageHot : eImageSoft;
  }
  return look;
}

bool HasDropPart(const cButtonInt& button) {
  return button.Style() == eSplit || (button.Bar() != nullptr && button.ShowDropDownInToolbar());
}

// Gives a rectangle even for buttons without a drop part, so callers test the style or HasDropPart
// before using it.
Rect DropPartOf(const cButtonInt& button, const cDrawButtonParams& p) {
  // On vertical bars the part is a strip along the bottom, but a split button keeps it at the
  // side.
  if (IsVerticalOrientation(p.Orientation) && button.Style() != eSplit)
    return {p.Left + 1, p.Top + p.Height - 12, p.Size - 2, kSplitWidth};
  if (p.RightToLeft)
    return {p.Left + 1, p.Top + 1, kSplitWidth, p.Height - 2};
  // The offset 12 is the part's 11 pixels plus a one-pixel margin: a 60-pixel cell at 100 gets a
  // part from 148 up to 159.
  return {p.Left + p.Size - 12, p.Top + 1, kSplitWidth, p.Height - 2};
}

// Reads the mouse flags directly instead of a Look, since the visual style picks its own colours.
// Pressing the main part presses both halves of a split button, while pressing the drop part or
// opening its menu presses only the drop half.
void DrawThemedBackground(const cButtonInt& button, const cDrawButtonParams& p, bool enabled) {
  const bool pressed_main = p.MouseDownButton && p.MouseOverButton;
  if (button.Style() == eSplit) {
    const bool hot = p.MouseOverButton || p.MouseOverSplit || p.ShowingMenu;
    // The visual-style parts keep their places right to left too: the drop part is the last
    // 11 pixels of the cell.
    DrawToolbarThemePart(p.hWnd, p.hdc, p.Left, p.Top, p.Size - kSplitWidth, p.Height, enabled, hot,
                         eThemePartSplit, false, p.Orientation, button.Checked(), pressed_main);
    DrawToolbarThemePart(p.hWnd, p.hdc, p.Left + p.Size - kSplitWidth, p.Top, kSplitWidth, p.Height,
                         enabled, hot, eThemePartSplit, true, p.Orientation, button.Checked(),
                         pressed_main || (p.MouseDownSplit && p.MouseOverSplit) || p.ShowingMenu);
    return;
  }
  DrawToolbarThemePart(p.hWnd, p.hdc, p.Left, p.Top, p.Size, p.Height, enabled,
                       p.MouseOverButton || p.ShowingMenu, button.Style(), false, p.Orientation,
                       button.Checked(), p.ShowingMenu || pressed_main);
}

void DrawStyledBackground(const cButtonInt& button, const cDrawButtonParams& p, const Look& look,
                          const Rect& drop) {
  const Rect inner{p.Left + 1, p.Top + 1, p.Size - 2, p.Height - 2};
  if (!look.no_background)
    FillGradientRect(p.hdc, look.start, look.end, inner.x, inner.y, inner.width, inner.height,
                     false);
  if (look.highlighted) {
    // With its menu open the button takes the menu's border colour, so that button and popup read
    // as one shape.
    const Colour outline = p.ShowingMenu ? MenuBorderColor() : HotBorderColor();
    DrawRectOutline(p.hdc, outline, inner.x, inner.y, inner.width, inner.height);
    if (button.Style() == eSplit && look.split_outline)
      DrawRectOutline(p.hdc, HotBorderColor(), drop.x, drop.y, drop.width, drop.height);
  }
  if (look.split_pressed) {
    // Filled last and one pixel inside the drop part, so that the outline just drawn survives.
    FillGradientRect(p.hdc, ButtonHotStartColor(), ButtonHotEndColor(), drop.x + 1, drop.y + 1,
                     drop.width - 2, drop.height - 2, false);
  }
}

void DrawSeparatorLine(const cDrawButtonParams& p) {
  const bool vertical = IsVerticalOrientation(p.Orientation);
  // Centres a two-pixel line in the cell and leaves 4 pixels free at each end. On a horizontal
  // bar, an 8-pixel cell at 100 gets its dark line at 103 and its light one at 104.
  const Rect area = vertical ? Rect{p.Left + 4, p.Top + (p.Height - 2) / 2, p.Size - 8, 2}
                             : Rect{p.Left + (p.Size - 2) / 2, p.Top + 4, 2, p.Height - 8};
  if (ColorStyle() == eStyleSystem) {
    DrawToolbarThemePart(nullptr, p.hdc, area.x, area.y, area.width, area.height, false, false,
                         eThemePartSeparator, false, p.Orientation, false, false);
    return;
  }
  if (vertical) {
    DrawLine(p.hdc, SeparatorDarkColor(), area.x, area.y, area.x + area.width, area.y);
    DrawLine(p.hdc, SeparatorLightColor(), area.x + 1, area.y + 1, area.x + area.width + 1,
             area.y + 1);
  } else {
    DrawLine(p.hdc, SeparatorDarkColor(), area.x, area.y, area.x, area.y + area.height);
    DrawLine(p.hdc, SeparatorLightColor(), area.x + 1, area.y + 1, area.x + 1,
             area.y + area.height + 1);
  }
}

// A horizontal panel shows its control over the cell, centred across the cell (or across the
// bar when captions sit below icons).
void PlacePanelControl(const cButtonInt& button, const cDrawButtonParams& p) {
  framework::SkipOnError([&] {
    const auto panel = button.PanelControl();
    if (panel == nullptr)
      return;
    // Only ever turns visibility on, and not for a button hidden by overflow; a control that is
    // already visible is just moved.
    if (!panel->Visible())
      panel->SetVisible(!p.Hidden && button.Visible());
    const double tx = framework::Screen::TwipsPerPixelX();
    const double ty = framework::Screen::TwipsPerPixelY();
    const std::int32_t across = p.ButtonPosition == 1 ? p.ToolbarSize : p.Height;
    // The control is placed in twips, so pixel values are scaled first. At 15 twips per pixel, a
    // 300-twip control across 24 pixels gets (360 - 300) / 2 = 30 twips, or 2 pixels, above it.
    const double top = std::nearbyint(p.Top * ty + (across * ty - panel->Height()) / 2);
    // Passes no height, leaving the control its own; the width leaves one pixel free at each side
    // of the cell.
    panel->Move((p.Left + 1) * tx, top, (p.Size - 2) * tx);
  });
}

struct IconPlace {
  std::int32_t x0;      // where the caption is measured from
  std::int32_t extent;  // the icon's extent along the caption's way; 0 without icon
};

// Returns the place it used, because a left-to-right caption beside the icon starts from it.
// DrawCaption therefore has to run afterwards.
IconPlace DrawIcon(const cButtonInt& button, const cDrawButtonParams& p, const Look& look,
                   bool enabled) {
  if (!HasIconOrColourBox(button))
    return {p.RightToLeft ? p.Left + p.Size - 4 : p.Left + 4, 0};
  const IconSize icons = IconSizeOf(p.ImageList);
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t extent = icons.width;
  if (IsVerticalOrientation(p.Orientation)) {
    y = p.Top + 4;
    // A split button's icon stays at the left, because its drop part takes the right side even on
    // a vertical bar.
    x = button.Style() == eSplit ? p.Left + 4 : p.Left + (p.Size - icons.width) / 2;
    // Vertical captions run downwards, so the icon's height is what they must clear.
    extent = icons.height;
  } else if (p.ButtonPosition != 1 || button.Locked()) {
    x = p.RightToLeft ? p.Left + p.Size - 4 - icons.width : p.Left + 4;
    y = p.Top + (p.Height - icons.height) / 2;
  } else {
    x = p.Left + (p.Size - icons.width) / 2;
    y = p.Top + 4;
  }
  const bool pressed_look = (p.MouseDownButton && p.MouseOverButton) || button.Checked();
  // In the System style a pressed or checked icon moves one pixel right and down. The shifted x is
  // returned, so a left-to-right caption beside it moves right as well, but not down.
  if (ColorStyle() == eStyleSystem && enabled && !p.ShowingMenu && pressed_look) {
    ++x;
    ++y;
  }
  DrawIconOrColorBox(p.hdc, p.ImageList, button.IconIndex(), button.ColorBox(), x, y,
                     enabled ? look.image_style : eImageDisabled);
  return {x, extent};
}

// Locked buttons take neither the disabled nor the hot colour. The pressed System colour is tested
// before the hot one and applies to them too.
Colour CaptionColour(const cButtonInt& button, const cDrawButtonParams& p, const Look& look,
                     bool enabled) {
  if (!enabled && !button.Locked())
    return ToolbarTextDisabledColor();
  if (ColorStyle() == eStyleSystem && IsXPOrLater() && p.MouseDownButton && p.MouseOverButton)
    return static_cast<Colour>(win::GetSysColor(win::COLOR_3DHIGHLIGHT));
  return look.hot_text && !button.Locked() ? ToolbarTextHotColor() : ToolbarTextColor();
}

Rect CaptionRect(const cButtonInt& button, const cDrawButtonParams& p, const IconPlace& icon) {
  const IconSize icons = IconSizeOf(p.ImageList);
  if (IsVerticalOrientation(p.Orientation))
    return {p.Left + 4, p.Top + icon.extent + 6, p.Size - 8, p.Height};
  if (p.ButtonPosition == 1 && !button.Locked()) {
    // A panel without an icon has nothing above its caption, so the text gets the bar's whole
    // thickness less 4 pixels at either side.
    if (button.Style() == ePanel && button.IconIndex() < 0)
      return {p.Left + 6, p.Top + 4, p.Size - 12, p.ToolbarSize - (p.Top + 4) - 4};
    return {p.Left + 6, p.Top + icons.height + 6, p.Size - 12,
            p.Height - (p.Top + icons.height + 6)};
  }
  const bool has_icon = icon.extent > 0;
  std::int32_t x = 0;
  if (p.RightToLeft) {
    // On a split button the text starts further in, clear of the drop part, which lies at the left
    // when right to left.
    x = button.Style() == eSplit ? p.Left + 19 : p.Left + 6;
  } else {
    // With a cell at 100 and a 16-pixel icon at 104 the text starts at 124; without an icon it
    // starts at 106.
    x = icon.x0 + icon.extent + (has_icon ? 4 : 2);
  }
  // The two allowances make both cases end 4 pixels before the cell's end. In an 80-pixel cell at
  // 100 the widths are 52 from 124 and 70 from 106, both reaching 176.
  return {x, p.Top + 4, p.Size - icon.extent - (has_icon ? 12 : 10), p.Height - 8};
}

// The room a caption beside the icon may draw in: its measured rectangle, grown to the cell's
// height and to the cell's end (or the drop part), so that marks above and below the line (Thai)
// and anti-aliased edges are never cut. The text stays where the measured rectangle puts it.
Rect UnclippedBeside(const cButtonInt& button, const cDrawButtonParams& p, const Rect& r) {
  const bool drop_at_end = HasDropPart(button) && !p.RightToLeft;
  const std::int32_t end = p.Left + p.Size - 1 - (drop_at_end ? kSplitWidth : 0);
  // The width can only grow. For the caption 52 wide at 124, the 80-pixel cell ends at 179 and
  // gives 55; with a drop part the end is 168, so the measured 52 stays.
  return {r.x, p.Top, std::max(r.width, end - r.x), p.Height};
}

void DrawCaption(const cButtonInt& button, const cDrawButtonParams& p, const Look& look,
                 bool enabled, const IconPlace& icon) {
  const Colour colour = CaptionColour(button, p, look, enabled);
  const bool vertical = IsVerticalOrientation(p.Orientation);
  const bool centred = p.ButtonPosition == 1 && !button.Locked();
  Rect r = CaptionRect(button, p, icon);
  // Vertical captions and those below the icon keep their measured rectangle, since their position
  // depends on it.
  if (!vertical && !centred)
    r = UnclippedBeside(button, p, r);
  ScopedFontSelection font(p.hdc, p.hFont);
  DrawBarCaption(p.hdc, button.Caption().c_str(), r.x, r.y, r.width, r.height, colour,
                 p.Orientation, centred);
}

}  // namespace

// Paints the background first, then whatever the style calls for, with the drop arrow last so that
// nothing covers it.
void DrawToolbarButton(const cButtonInt& button, cDrawButtonParams& params) {
  const RestoreEnabled restore(params);
  // Replaces the control's enabled state rather than combining with it, and the colours and images
  // below follow this value. `restore` puts the old one back on each return path.
  params.Enabled = button.DrawEnabled(params.Orientation, false);
  const bool enabled = params.Enabled;
  const Look look = LookOf(button, params, enabled);
  const bool drop_part = HasDropPart(button);
  const Rect drop = DropPartOf(button, params);

  if (ColorStyle() == eStyleSystem) {
    DrawThemedBackground(button, params, enabled);
  } else {
    DrawStyledBackground(button, params, look, drop);
  }
  if (button.Style() == eSeparator) {
    DrawSeparatorLine(params);
    return;
  }
  // Only a horizontal bar shows the panel's control. On a vertical bar the panel goes on to be
  // drawn as an ordinary button with icon and caption.
  if (button.Style() == ePanel && button.PanelControl() != nullptr &&
      !IsVerticalOrientation(params.Orientation)) {
    PlacePanelControl(button, params);
    return;
  }
  const IconPlace icon = DrawIcon(button, params, look, enabled);
  if (button.ShowCaptionInToolbar())
    DrawCaption(button, params, look, enabled, icon);
  if (drop_part) {
    DrawDropGlyph(params.hdc, drop.x, drop.y, drop.width, drop.height,
                  enabled ? ToolbarTextColor() : ToolbarTextDisabledColor(),
                  button.Style() == eSplit ? 0 : params.Orientation);
  }
}

}  // namespace commandbar
