// Menu items of drop-down menus and of the add-or-remove list.
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/looks/button_draw.h"
#include "commandbar/looks/caption_text.h"
#include "commandbar/looks/painter_support.h"
#include "commandbar/model/button_int.h"
#include "commandbar/text_primitives.h"

namespace commandbar {

namespace {

constexpr std::int32_t kArrowWidth = cButtonInt::kSubMenuArrowWidth;
constexpr std::int32_t kTextIndent = 16;

// A working copy of the cell that DrawMenuItem can shift for the add-or-remove column. The icon
// sizes are 0 without an image list.
struct MenuCell {
  std::int32_t left;
  std::int32_t top;
  std::int32_t size;
  std::int32_t height;
  std::int32_t icon_width;
  std::int32_t icon_height;
};

MenuCell CellOf(const cDrawButtonParams& params) {
  const IconSize icons = IconSizeOf(params.ImageList);
  return {params.Left, params.Top, params.Size, params.Height, icons.width, icons.height};
}

// Left to right, `text_x` and `cell.size` serve directly as client x positions, so the line runs
// from the caption's start to the right edge of an item whose Left is 0.
void DrawSeparator(const cDrawButtonParams& params, const MenuCell& cell, std::int32_t text_x) {
  const std::int32_t y = cell.top + 1;
  if (params.RightToLeft) {
    DrawLine(params.hdc, SeparatorDarkColor(), cell.left + cell.size - 2 * cell.icon_width - 4, y,
             cell.left, y);
  } else {
    DrawLine(params.hdc, SeparatorDarkColor(), text_x, y, cell.size, y);
  }
}

// The check box of a checked item or an add-or-remove entry, at the icon's place.
void DrawCheckBox(const cDrawButtonParams& params, const MenuCell& cell, Colour start, Colour end) {
  // Both directions leave 3 pixels outside the box: right to left, the offset 8 is the 5 extra
  // pixels of width plus that margin. With 16-pixel icons the box is 21 wide.
  const std::int32_t x =
      params.RightToLeft ? cell.left + cell.size - cell.icon_width - 8 : cell.left + 3;
  const std::int32_t width = cell.icon_width + 5;
  const std::int32_t height = cell.icon_height + 5;
  FillGradientRect(params.hdc, start, end, x, cell.top + 2, width, height, false);
  DrawRectOutline(params.hdc, HotBorderColor(), x, cell.top + 2, width, height);
}

// Places the icon 2 pixels inside the left edge of the box that DrawCheckBox paints, in either
// direction.
std::int32_t IconX(const cDrawButtonParams& params, const MenuCell& cell) {
  return params.RightToLeft ? cell.left + cell.size - cell.icon_width - 6 : cell.left + 5;
}

// The caption has its area, and one too long for it (in a menu cut to the width of its monitor)
// ends with an ellipsis. A caption that fits is drawn as it measured.
void DrawCaptions(const cButtonInt& button, const cDrawButtonParams& params, const MenuCell& cell,
                  std::int32_t text_x, Colour colour) {
  // The font must be selected before the measuring below, or the shortcut would be placed by the
  // widths of another font.
  ScopedFontSelection font(params.hdc, params.hFont);
  if (params.RightToLeft) {
    // Mirrored: the caption ends where a left-to-right caption starts, beside the icon column.
    const std::int32_t right = cell.left + cell.size - cell.icon_width - kTextIndent;
    DrawAlignedCaption(params.hdc, button.Caption(), text_x, cell.top, right - text_x, cell.height,
                       colour, win::DT_RIGHT | win::DT_RTLREADING | win::DT_END_ELLIPSIS);
    return;
  }
  // Left to right the caption ends before the arrow column, and before the shortcut with the
  // blanks that the item's measure puts between them.
  std::int32_t caption_right = cell.left + cell.size - kArrowWidth;
  const std::u16string shortcut = button.ShortcutText();
  if (!shortcut.empty()) {
    const std::int32_t width = MeasureCaption(params.hdc, shortcut).cx;
    const std::int32_t x = cell.left + cell.size - width - kArrowWidth;
    DrawBarCaption(params.hdc, shortcut.c_str(), x, cell.top, cell.size - x, cell.height, colour,
                   params.Orientation, false);
    // The gap is measured in the same font, so a long caption is cut with an ellipsis before it
    // can run into the shortcut.
    caption_right = x - MeasureCaption(params.hdc, kCaptionShortcutGap).cx;
  }
  DrawAlignedCaption(params.hdc, button.Caption(), text_x, cell.top, caption_right - text_x,
                     cell.height, colour, win::DT_LEFT | win::DT_END_ELLIPSIS);
}

// Asks the button itself rather than the record's Enabled, which in the add-or-remove list only
// says whether the item is an entry. A disabled button's entry can therefore be highlighted while
// its caption stays in the disabled colour.
Colour MenuTextColourOf(const cButtonInt& button, const cDrawButtonParams& params) {
  if (!button.Enabled())
    return MenuTextDisabledColor();
  return params.MouseOverButton || params.ShowingMenu ? MenuTextHotColor() : MenuTextColor();
}

}  // namespace

// Paints from back to front: highlight, check box, icon or check mark, then text and arrow. Each
// step draws over the one before, so the order matters.
void DrawMenuItem(const cButtonInt& button, cDrawButtonParams& params) {
  const bool add_remove_list = params.SizeStyle == eSizeAddRemoveList;
  const RestoreEnabled restore(params);
  // In the add-or-remove list every entry is enabled, whatever the state of its button, so that it
  // can be ticked.
  params.Enabled = add_remove_list ? button.AddRemoveState() != kNotInAddRemoveList
                                   : params.Enabled && button.Enabled();
  const bool enabled = params.Enabled;
  MenuCell cell = CellOf(params);

  // Taken from the unshifted cell, so it has to come before the column is split off below. With
  // 16-pixel icons the text starts at 32, or at 32 + 22 = 54 in the add-or-remove list.
  std::int32_t text_x = params.RightToLeft ? cell.left + 4 : cell.icon_width + kTextIndent;
  if (add_remove_list && !params.RightToLeft)
    text_x += cell.icon_width + 6;

  // Leaves before any highlight is drawn, so a separator under the mouse looks no different.
  if (button.Style() == eSeparator) {
    DrawSeparator(params, cell, text_x);
    return;
  }

  Colour check_start = MenuCheckStartColor();
  Colour check_end = MenuCheckEndColor();
  // A disabled item reached by keyboard gets the outline over the plain menu colours; the hot fill
  // and hot check box colours are for enabled items.
  if ((enabled || params.KeyboardMode) && (params.MouseOverButton || params.ShowingMenu)) {
    Colour start = MenuBackStartColor();
    Colour end = MenuBackEndColor();
    if (enabled) {
      check_start = MenuCheckHotStartColor();
      check_end = MenuCheckHotEndColor();
      start = MenuItemHotStartColor();
      end = MenuItemHotEndColor();
    }
    FillGradientRect(params.hdc, start, end, cell.left + 2, cell.top + 1, cell.size - 4,
                     cell.height - 1, false);
    DrawRectOutline(params.hdc, HotBorderColor(), cell.left + 2, cell.top + 1, cell.size - 4,
                    cell.height - 1);
  }

  const std::int32_t icon_y = cell.top + (cell.height - cell.icon_height) / 2;
  if (add_remove_list) {
    if (button.AddRemoveState() != kNotInAddRemoveList) {
      DrawCheckBox(params, cell, check_start, check_end);
      if (button.AddRemoveState() == kAddRemoveEntryShown) {
        const std::int32_t x =
            params.RightToLeft ? cell.left + cell.size - cell.icon_width - 6 : cell.left + 5;
        DrawCheckGlyph(params.hdc, x, icon_y, cell.icon_width, cell.icon_height);
      }
    }
    // The rest of the item lies beside the check box column.
    const std::int32_t column = cell.icon_width + 4;
    // Left to right the cell moves and shrinks, keeping its right edge; right to left it only
    // shrinks, freeing the column at the right. A 200-pixel cell at 0 with 16-pixel icons becomes
    // 180 pixels at 20, or 180 at 0.
    if (!params.RightToLeft)
      cell.left += column;
    cell.size -= column;
    // These changes outlast the call, since RestoreEnabled puts back only Enabled. The caller has
    // to set Left and Size again before the next button.
    params.Left = cell.left;
    params.Size = cell.size;
  }

  // In the add-or-remove list this is a second box, in the shifted cell: the first tells whether
  // the entry is shown, this one whether the button is checked.
  if (button.Checked())
    DrawCheckBox(params, cell, check_start, check_end);

  const std::int32_t icon_x = IconX(params, cell);
  // An icon takes the place of the check mark; the box behind it then shows the checked state.
  if (HasIconOrColourBox(button)) {
    DrawIconOrColorBox(params.hdc, params.ImageList, button.IconIndex(), button.ColorBox(), icon_x,
                       icon_y, enabled ? eImageNormal : eImageDisabled);
  } else if (button.Checked()) {
    DrawCheckGlyph(params.hdc, icon_x, icon_y, cell.icon_width, cell.icon_height);
  }

  DrawCaptions(button, params, cell, text_x, MenuTextColourOf(button, params));

  // An entry of the add-or-remove list stands for its button and opens nothing.
  const bool opens_bar = button.Bar() != nullptr &&
                         !(add_remove_list && button.AddRemoveState() != kNotInAddRemoveList);
  if (opens_bar && !params.RightToLeft) {
    DrawSubMenuGlyph(params.hdc, cell.left + cell.size - kArrowWidth, cell.top, kArrowWidth,
                     cell.height);
  }
}

}  // namespace commandbar
