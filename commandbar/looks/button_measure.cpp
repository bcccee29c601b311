#include "commandbar/looks/button_measure.h"

#include <algorithm>
#include <string>

#include "commandbar/drawing_primitives.h"
#include "commandbar/looks/caption_text.h"
#include "commandbar/model/button_int.h"

namespace commandbar {

namespace {

constexpr std::int32_t kMargin = cButtonInt::kMargin;
constexpr std::int32_t kSplitWidth = cButtonInt::kSplitWidth;
constexpr std::int32_t kArrowWidth = cButtonInt::kSubMenuArrowWidth;
// Menu items: the text column starts this far right of the icon width.
constexpr std::int32_t kMenuTextIndent = 16;
// What a menu item adds to its text besides the icon room: text indent, arrow column and margin.
constexpr std::int32_t kMenuItemExtra = kArrowWidth + 32;
constexpr std::int32_t kColourItemExtra = 10;
constexpr std::int32_t kMenuSeparatorHeight = 3;
constexpr std::int32_t kBarSeparatorLength = 8;
// The drop-down glyph of a button with a bar: the split width less the margin.
constexpr std::int32_t kDropGlyphLength = kSplitWidth - kMargin;
// A line of text that reaches above caps and below the baseline.
constexpr char16_t kLineSample[] = u"Xy";

bool HasImage(const cButtonInt& button) {
  return button.IconIndex() >= 0 || button.ColorBox() != kNoColour;
}

std::int32_t IconExtent(const cMeasureButtonParams& params) {
  return IsVerticalOrientation(params.Orientation) ? params.IconWidth : params.IconHeight;
}

std::int32_t LineHeight(win::HDC dc) {
  return MeasureCaption(dc, kLineSample).cy;
}

// Where the caption of a menu item starts: after the icon column (and, in the add-or-remove
// list, after the check box column too).
std::int32_t MenuTextStart(const cMeasureButtonParams& params) {
  std::int32_t start = params.IconWidth + kMenuTextIndent;
  if (params.SizeStyle == eSizeAddRemoveList)
    start += params.IconWidth + 6;
  return start;
}

// What a captioned item adds besides its text: the text indent, the arrow column and the margin,
// and in the add-or-remove list the check box column.
std::int32_t CaptionedItemExtra(const cMeasureButtonParams& params) {
  std::int32_t extra = kMenuItemExtra;
  if (params.SizeStyle == eSizeAddRemoveList)
    extra += params.IconWidth + 2;
  return extra;
}

std::int32_t MeasureMenuItem(const cButtonInt& button, cMeasureButtonParams& params) {
  const std::u16string& caption = button.Caption();
  std::int32_t length = 0;
  if (button.Style() == eSeparator) {
    params.Height = kMenuSeparatorHeight;
  } else {
    if (HasImage(button))
      length = IconExtent(params);
    ScopedFontSelection font(params.hdc, params.hFont);
    if (params.Height == 0)
      params.Height = std::max(LineHeight(params.hdc), params.IconHeight) + 2 * kMargin;
    if (!caption.empty()) {
      const std::u16string shortcut = button.ShortcutText();
      const std::int32_t joint =
          MeasureCaption(params.hdc, caption + kCaptionShortcutGap + shortcut).cx;
      length += joint;
      // The caption and the shortcut are drawn apart: the caption from the text column, the
      // shortcut right-aligned before the arrow column. The item is at least wide enough for
      // both with the two blanks between them, however the font shapes the joint text.
      std::int32_t apart = MeasureCaption(params.hdc, caption).cx;
      if (!shortcut.empty())
        apart += MeasureCaption(params.hdc, kCaptionShortcutGap).cx +
                 MeasureCaption(params.hdc, shortcut).cx;
      const std::int32_t least = MenuTextStart(params) + apart + kArrowWidth;
      return std::max(length + CaptionedItemExtra(params), least);
    }
  }
  return caption.empty() ? length + kColourItemExtra : length + CaptionedItemExtra(params);
}

std::int32_t MeasureToolbarButton(const cButtonInt& button, cMeasureButtonParams& params) {
  const bool vertical = IsVerticalOrientation(params.Orientation);
  std::int32_t length = 2 * kMargin;
  if (button.Style() == eSeparator)
    return kBarSeparatorLength;
  if (button.Style() == ePanel && button.PanelControl() != nullptr)
    return vertical ? 0 : button.PanelWidth() + 2 * kMargin;
  if (HasImage(button))
    length += IconExtent(params);

  ScopedFontSelection font(params.hdc, params.hFont);
  const std::int32_t text_height = LineHeight(params.hdc);
  // A locked button shows its caption beside the icon whatever the position, so it is measured
  // that way too.
  const bool caption_below =
      params.ButtonPosition == 1 && button.Style() != ePanel && !button.Locked();
  std::int32_t height = 0;
  if (caption_below && button.ShowCaptionInToolbar() && !button.Caption().empty()) {
    height = text_height + length + 4;
  } else {
    height = text_height < length ? length : text_height + 2 * kMargin;
  }
  if (vertical && button.Style() == eSplit)
    height += kSplitWidth;
  params.Height = height;

  if (button.ShowCaptionInToolbar()) {
    const std::int32_t text_width = MeasureCaption(params.hdc, button.Caption()).cx;
    if (caption_below) {
      length = std::max(length, text_width + 12);
    } else {
      length += text_width + 4;
    }
  }
  if (!vertical && button.Style() == eSplit) {
    length += kSplitWidth;
  } else if (button.Bar() != nullptr && button.ShowDropDownInToolbar()) {
    length += kDropGlyphLength;
  }
  return length;
}

}  // namespace

std::int32_t MeasureButton(const cButtonInt& button, cMeasureButtonParams& params, bool hidden) {
  const bool add_remove_list = params.SizeStyle == eSizeAddRemoveList;
  if (!add_remove_list && (!button.Visible() || hidden))
    return 0;
  if (IsMenuSizeStyle(params.SizeStyle))
    return MeasureMenuItem(button, params);
  return MeasureToolbarButton(button, params);
}

}  // namespace commandbar
