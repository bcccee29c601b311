/*
 * Measures captions and swaps fonts by scope. MeasureCaption uses whatever font is selected, so a
 * ScopedFontSelection must be alive around it.
 */
#include "commandbar/looks/caption_text.h"

#include <string>

#include "commandbar/text_primitives.h"
#include "platform/text/text.h"

namespace commandbar {

namespace {
// The rectangle a measured line starts from; a longer single line widens it.
constexpr int kMeasureBox = 256;
}  // namespace

win::SIZE MeasureCaption(win::HDC dc, std::u16string_view text, win::UINT extra_format) {
  if (text.empty())
    return {0, 0};
  // A view need not end in a null, but the length of -1 makes DrawText read up to one.
  const std::u16string terminated(text);
  win::RECT rect{0, 0, kMeasureBox, kMeasureBox};
  DrawTextAW(dc, terminated.c_str(), -1, &rect, kCaptionFormat | extra_format | win::DT_CALCRECT);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

ScopedFontSelection::ScopedFontSelection(win::HDC dc, win::HFONT font) : dc_(dc) {
  // Stays null without a font, which tells the destructor to restore nothing.
  if (font != nullptr)
    previous_ = win::SelectObject(dc, font);
}

ScopedFontSelection::~ScopedFontSelection() {
  if (previous_ != nullptr)
    win::SelectObject(dc_, previous_);
}

}  // namespace commandbar
