/*
 * Turns the buttons of a bar into client rectangles. LayoutBar makes one entry per button, fills
 * the measuring record and then takes one of two ways: LayoutMenu stacks a popup's items and may
 * hand them on to the colour grid, while LayoutToolbar runs items along the bar and, when they are
 * too long, hides some and places the rest again. The chevron follows, since it needs the final
 * used length, and mirroring comes last. Entries are matched to buttons by index, and the
 * measuring record carries heights both into and out of MeasureButton.
 */
#include "commandbar/looks/bar_layout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "commandbar/command_bar_image_list.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/looks/button_measure.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/error_guard.h"
#include "framework/forms/control.h"

namespace commandbar {

namespace {

// Colour items of a menu sit in rows of this many cells, from x = kColourGridLeft.
constexpr std::int32_t kColourGridColumns = 8;
constexpr std::int32_t kColourGridLeft = 26;
// The 26 pixels left of the grid and 2 spare ones at its right: with cells 20 wide the menu is at
// least 8 * 20 + 28 = 188, and the eighth cell ends at 186.
constexpr std::int32_t kColourGridExtra = 28;
// Menus use an 8-pixel icon size when their image list has none.
constexpr std::int32_t kMenuIconFallback = 8;

// Half of a whole number, rounded to the nearest, halves to even.
std::int32_t HalfToEven(std::int32_t value) {
  // The caller passes positive differences only. For 5 the half is 2, already even, so it stays;
  // for 7 it is 3 and goes up to 4.
  const std::int32_t half = value / 2;
  if (value % 2 == 0)
    return half;
  return half % 2 == 0 ? half : half + 1;
}

// The colour itself is not looked at: a menu button without a caption counts as a colour cell, so
// clearing captions can change the layout of the whole menu.
bool IsColourItem(const cButtonInt& button) {
  return button.Caption().empty() && button.Style() != eSeparator;
}

// Whether a popup shows the button: visible and not an infrequent item while such items are
// hidden; the add-or-remove list shows every button.
bool MenuShows(const cButtonInt& button, bool add_remove_list) {
  if (add_remove_list)
    return true;
  return button.Visible() && !(button.Infrequent() && !ShowInfrequentItems());
}

// Measurements kept from the stacking pass, so that the grid can place items without measuring
// again. An item that is not shown keeps zero sizes and so takes no room.
struct MeasuredItem {
  bool shown = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Lays the colour runs out as a grid of cells beside the captioned items stacked between them.
win::SIZE LayOutColourGrid(const std::vector<std::shared_ptr<cButtonInt>>& buttons,
                           const std::vector<MeasuredItem>& items, std::int32_t widest,
                           std::int32_t cell_width, cDisplayInfo& display_info) {
  const std::int32_t width = std::max(widest, kColourGridColumns * cell_width + kColourGridExtra);
  std::int32_t previous_bottom = 1;
  std::int32_t row_top = 1;
  std::int32_t x = kColourGridLeft;
  std::int32_t in_run = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Such items keep the zero-height rectangle of the stacking pass and do not break a run of
    // colours.
    if (!items[i].shown)
      continue;
    cDisplayButtonInfo& entry = display_info[i];
    if (!IsColourItem(*buttons[i])) {
      entry.Left = 0;
      entry.Top = previous_bottom;
      entry.Bottom = previous_bottom + items[i].height;
      entry.Right = width;
      in_run = 0;
    } else {
      // Cells 0 to 7 of a run share row_top, and cell 8 opens a new row under the entry placed
      // last. A captioned item resets in_run, so the colours after it start at the left again.
      if (in_run % kColourGridColumns == 0) {
        row_top = previous_bottom;
        x = kColourGridLeft;
      } else {
        x += cell_width;
      }
      entry.Left = x;
      entry.Right = x + cell_width;
      entry.Top = row_top;
      entry.Bottom = row_top + items[i].height;
      ++in_run;
    }
    previous_bottom = entry.Bottom;
  }
  return {width, previous_bottom};
}

// A menu wider than `max_width` is cut to it: items reach no further.
std::int32_t CutMenuTo(std::int32_t max_width, cDisplayInfo& display_info) {
  // Both edges are clamped, so a grid cell wholly past the limit ends with zero width: at a limit
  // of 100, a cell from 126 to 146 becomes 100 to 100.
  for (cDisplayButtonInfo& entry : display_info) {
    entry.Left = std::min(entry.Left, max_width);
    entry.Right = std::min(entry.Right, max_width);
  }
  return max_width;
}

}  // namespace

// The right and bottom edges count as hits here, whereas the Win32 PtInRect leaves them out.
bool HitTestChevron(const cBarLayout& layout, std::int32_t x, std::int32_t y) {
  const win::RECT& r = layout.Chevron.Rect;
  return layout.Chevron.Shown && r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

cDisplayInfo BuildDisplayInfo(const cCommandBarInt& bar) {
  return cDisplayInfo(static_cast<std::size_t>(bar.Count()));
}

win::SIZE LayoutMenu(const cCommandBarInt& bar, cMeasureButtonParams& params,
                     cDisplayInfo& display_info, bool add_remove_list) {
  const auto buttons = bar.Buttons();
  if (buttons.empty())
    return {0, 0};
  display_info.resize(buttons.size());
  std::vector<MeasuredItem> items(buttons.size());
  std::int32_t widest = 0;
  std::int32_t y = 1;
  std::int32_t run = 0;
  bool grid = false;
  std::int32_t cell_width = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const cButtonInt& button = *buttons[i];
    cDisplayButtonInfo& entry = display_info[i];
    MeasuredItem& item = items[i];
    item.shown = MenuShows(button, add_remove_list);
    if (item.shown) {
      // MeasureButton hands the item's height back through this field, so the previous item's
      // value is cleared first.
      params.Height = 0;
      item.width = MeasureButton(button, params, entry.Hidden);
      item.height = params.Height;
      widest = std::max(widest, item.width);
      if (IsColourItem(button)) {
        ++run;
        // The grid has a single cell width, that of the last colour item measured.
        cell_width = item.width;
      } else {
        // A run is judged only when another kind of item ends it, so three colours at the very end
        // of a menu do not switch the grid on. Once on, it applies to all colour items of the
        // menu, shorter runs included.
        grid = grid || run > 2;
        run = 0;
      }
    }
    entry.Left = 0;
    entry.Top = y;
    entry.Bottom = y + item.height;
    entry.Right = item.width;
    y = entry.Bottom;
  }
  if (grid && !add_remove_list)
    return LayOutColourGrid(buttons, items, widest, cell_width, display_info);
  for (cDisplayButtonInfo& entry : display_info)
    entry.Right = widest;
  return {widest, y};
}

namespace {

// Runs under SkipOnError so that a panel that fails to hide does not stop the layout.
void HidePanelOf(const cButtonInt& button) {
  framework::SkipOnError([&] {
    if (const auto panel = button.PanelControl())
      panel->SetVisible(false);
  });
}

// Totals of one placing pass. When items wrapped, used_length is the length of the last row, since
// x restarts with each row.
struct ToolbarPass {
  std::int32_t used_length = 0;
  std::int32_t thickness = 0;
  bool has_groups = false;
};

// Walks the buttons once, measuring those that take room; the others get a zero-length slot at the
// current position. Reading entry.Hidden is what lets a second pass leave out the buttons that
// HideFromEnd marked.
ToolbarPass PlaceToolbarItems(const std::vector<std::shared_ptr<cButtonInt>>& buttons,
                              cMeasureButtonParams& params, std::int32_t available,
                              cDisplayInfo& display_info) {
  const bool vertical = IsVerticalOrientation(params.Orientation);
  const bool wraps = params.SizeStyle == eSizeMainMenuBar;
  std::vector<std::int32_t> rows{0};
  std::int32_t rows_before = 0;  // the heights of the rows above the current one
  std::int32_t x = 0;
  bool last_was_separator = false;
  ToolbarPass pass;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const cButtonInt& button = *buttons[i];
    cDisplayButtonInfo& entry = display_info[i];
    const bool separator = button.Style() == eSeparator;
    // Of neighbouring separators only the first takes room. last_was_separator changes only for
    // items that take room, so separators with nothing but hidden buttons between them collapse as
    // well.
    const bool takes_room = !entry.Hidden && button.Visible() && !(separator && last_was_separator);
    std::int32_t length = 0;
    std::int32_t thickness = 0;
    if (takes_room) {
      length = MeasureButton(button, params, entry.Hidden);
      thickness = params.Height;
      rows.back() = std::max(rows.back(), thickness);
      pass.has_groups = pass.has_groups || separator;
      last_was_separator = separator;
    }
    // Vertical bars finish the step here and stay one column; the wrapping below concerns
    // horizontal bars.
    if (vertical) {
      entry.Top = x;
      x += length;
      entry.Bottom = x;
      entry.Left = 0;
      entry.Right = thickness;
      continue;
    }
    entry.Left = x;
    x += length;
    // Reaching the end exactly already wraps: with 100 available and x at 70, an item 30 long
    // moves to a new row and spans 0 to 30. An item without room cannot open a row.
    if (wraps && takes_room && x >= available) {
      rows_before += rows.back();
      rows.push_back(thickness);
      entry.Left = 0;
      x = length;
    }
    entry.Right = x;
    entry.Top = rows_before;
    entry.Bottom = rows_before + thickness;
  }
  pass.used_length = x;
  for (std::int32_t height : rows)
    pass.thickness += height;
  return pass;
}

// Hides buttons from the end of the bar until `amount` pixels are freed; on a bar with groups
// the rest of the group before the last one hidden goes too, down to its separator.
void HideFromEnd(const std::vector<std::shared_ptr<cButtonInt>>& buttons, bool vertical,
                 bool has_groups, std::int32_t amount, cDisplayInfo& display_info) {
  std::int32_t freed = 0;
  bool reached = false;
  for (std::size_t i = buttons.size(); i-- > 0;) {
    const cButtonInt& button = *buttons[i];
    cDisplayButtonInfo& entry = display_info[i];
    if (!button.Visible() || entry.Hidden)
      continue;
    // Marked before the group test below, so the separator that ends the search is hidden too. If
    // no separator is met, hiding goes on to the front of the bar.
    entry.Hidden = true;
    if (button.PanelControl() != nullptr)
      HidePanelOf(button);
    if (reached) {
      if (button.Style() == eSeparator)
        return;
      continue;
    }
    // Lengths come from the first placing pass: with 30 to free and last buttons 20 and 15 long,
    // the second brings freed to 35 and ends the count.
    freed += vertical ? entry.Bottom - entry.Top : entry.Right - entry.Left;
    if (freed >= amount) {
      if (!has_groups)
        return;
      reached = true;
    }
  }
}

}  // namespace

// Hidden flags already set in display_info are honoured, so a caller wanting a fresh layout passes
// fresh entries, as LayoutBar does.
cToolbarExtent LayoutToolbar(const cCommandBarInt& bar, cMeasureButtonParams& params,
                             std::int32_t available, cDisplayInfo& display_info) {
  const auto buttons = bar.Buttons();
  cToolbarExtent extent;
  if (buttons.empty())
    return extent;
  display_info.resize(buttons.size());
  const std::int32_t start_height = params.Height;
  ToolbarPass pass = PlaceToolbarItems(buttons, params, available, display_info);
  // A length equal to the available one still fits, unlike in the wrapping test.
  if (params.SizeStyle != eSizeMainMenuBar && pass.used_length > available) {
    HideFromEnd(buttons, IsVerticalOrientation(params.Orientation), pass.has_groups,
                pass.used_length - available, display_info);
    // The first pass left a measured thickness here; the second must start from the same height as
    // the first did.
    params.Height = start_height;
    pass = PlaceToolbarItems(buttons, params, available, display_info);
    extent.Overflowed = true;
  }
  extent.UsedLength = pass.used_length;
  extent.Thickness = pass.thickness;
  if (IsVerticalOrientation(params.Orientation)) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      cDisplayButtonInfo& entry = display_info[i];
      if (buttons[i]->Style() == eSeparator) {
        entry.Right = pass.thickness;
        continue;
      }
      const std::int32_t width = entry.Right - entry.Left;
      if (width < pass.thickness) {
        // With a thickness of 24 and an item 19 wide, the spare 5 halves to 2 and the item runs
        // from 2 to 21.
        const std::int32_t shift = HalfToEven(pass.thickness - width);
        entry.Left += shift;
        entry.Right += shift;
      }
    }
  }
  return extent;
}

namespace {

cMeasureButtonParams MeasureParamsFor(const cBarLooksSettings& settings, std::int32_t client_width,
                                      std::int32_t client_height) {
  cMeasureButtonParams params;
  params.hWnd = settings.hWnd;
  params.hdc = settings.hdc;
  params.FontFace = settings.FontFace;
  params.FontSize = settings.FontSize;
  params.hFont = settings.hFont;
  params.RightToLeft = settings.RightToLeft;
  params.Orientation = LayoutOrientationOf(settings);
  params.ButtonPosition = settings.ButtonPosition;
  params.SizeStyle = SizeStyleOf(settings);
  params.Height = client_height;
  params.Size = settings.Popup ? client_width - 4 : client_width;
  if (const cCommandBarImageList* images = ImagesOf(settings)) {
    params.IconWidth = images->IconWidth();
    params.IconHeight = images->IconHeight();
  }
  // Tested after the image list was read, so a reported 0 is replaced, each dimension on its own.
  // Tool bars keep the 0.
  if (settings.Popup) {
    if (params.IconWidth == 0)
      params.IconWidth = kMenuIconFallback;
    if (params.IconHeight == 0)
      params.IconHeight = kMenuIconFallback;
  }
  return params;
}

// Right to left, a horizontal bar starts at the right: every rectangle is mirrored.
void Mirror(cBarLayout& layout, std::int32_t client_width) {
  for (cDisplayButtonInfo& entry : layout.DisplayInfo) {
    // Worked out before Right is overwritten: in a client area 100 wide, 0 to 30 becomes 70 to
    // 100.
    const std::int32_t left = client_width - entry.Right;
    entry.Right = client_width - entry.Left;
    entry.Left = left;
  }
  // Moved even when no chevron is shown; the rectangle has no meaning then, which is why
  // HitTestChevron also tests Shown.
  win::RECT& chevron = layout.Chevron.Rect;
  const auto left = client_width - chevron.right;
  chevron.right = client_width - chevron.left;
  chevron.left = left;
}

}  // namespace

cBarLayout LayoutBar(const cBarLooksSettings& settings, const cCommandBarInt* bar,
                     std::int32_t client_width, std::int32_t client_height) {
  cBarLayout layout;
  if (bar == nullptr)
    return layout;
  layout.DisplayInfo = BuildDisplayInfo(*bar);
  if (layout.DisplayInfo.empty())
    return layout;
  cMeasureButtonParams params = MeasureParamsFor(settings, client_width, client_height);
  if (settings.Popup) {
    const win::SIZE size = LayoutMenu(*bar, params, layout.DisplayInfo, settings.AddRemoveList);
    layout.MenuWidth = size.cx;
    layout.MenuHeight = size.cy;
    if (settings.MaxMenuWidth > 0 && size.cx > settings.MaxMenuWidth)
      layout.MenuWidth = CutMenuTo(settings.MaxMenuWidth, layout.DisplayInfo);
    return layout;
  }
  const bool vertical = IsVerticalOrientation(params.Orientation);
  const std::int32_t available = vertical ? client_height : client_width;
  const cToolbarExtent extent = LayoutToolbar(*bar, params, available, layout.DisplayInfo);
  layout.UsedLength = extent.UsedLength;
  layout.Thickness = extent.Thickness;
  // The chevron takes the room the hidden buttons leave at the bar's end, up to its width.
  const std::int32_t room = std::min(available - extent.UsedLength, kChevronWidth);
  // With 200 available and 150 used the cell spans 187 to 200; with 190 used only 10 pixels are
  // left and it spans 190 to 200.
  if (extent.Overflowed && room > 0) {
    layout.Chevron.Shown = true;
    layout.Chevron.Rect = vertical ? win::RECT{0, available - room, extent.Thickness, available}
                                   : win::RECT{available - room, 0, available, extent.Thickness};
  }
  // Must follow the placing of items and chevron, which both count from the left edge.
  if (settings.RightToLeft && !vertical)
    Mirror(layout, client_width);
  return layout;
}

// Gives nothing when the size already matches, so the control is not asked to resize to the size
// it has.
std::optional<win::SIZE> NewControlSize(const cBarLooksSettings& settings, const cBarLayout& layout,
                                        win::SIZE window_size) {
  if (layout.DisplayInfo.empty())
    return std::nullopt;
  if (settings.Popup) {
    if (window_size.cx == layout.MenuWidth && window_size.cy == layout.MenuHeight + 2)
      return std::nullopt;
    return win::SIZE{layout.MenuWidth, layout.MenuHeight + 2};
  }
  // Popups have returned by now, so the control's own orientation can be used directly.
  if (IsVerticalOrientation(settings.Orientation)) {
    if (window_size.cx == layout.Thickness)
      return std::nullopt;
    return win::SIZE{layout.Thickness, window_size.cy};
  }
  if (window_size.cy == layout.Thickness)
    return std::nullopt;
  return win::SIZE{window_size.cx, layout.Thickness};
}

}  // namespace commandbar
