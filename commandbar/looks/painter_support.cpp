/*
 * Gives the painters null-tolerant icon sizes and GDI drawing helpers that do nothing when there
 * is no colour or no text.
 */
#include "commandbar/looks/painter_support.h"

#include <string>

#include "commandbar/command_bar_image_list.h"
#include "commandbar/looks/caption_text.h"
#include "commandbar/model/button_int.h"
#include "commandbar/text_primitives.h"

namespace commandbar {

IconSize IconSizeOf(const cCommandBarImageList* images) {
  if (images == nullptr)
    return {};
  return {images->IconWidth(), images->IconHeight()};
}

bool HasIconOrColourBox(const cButtonInt& button) {
  // Index 0 is a valid icon; negative values mean none.
  return button.IconIndex() >= 0 || button.ColorBox() != kNoColour;
}

void DrawLine(win::HDC dc, Colour colour, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
  if (colour == kNoColour)
    return;
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, static_cast<win::COLORREF>(colour));
  if (pen == nullptr)
    return;
  win::HGDIOBJ previous = win::SelectObject(dc, pen);
  win::MoveToEx(dc, x1, y1, nullptr);
  win::LineTo(dc, x2, y2);
  // The old pen goes back first, because GDI does not delete a pen that is still selected in a
  // device context.
  win::SelectObject(dc, previous);
  win::DeleteObject(pen);
}

void DrawAlignedCaption(win::HDC dc, std::u16string_view text, std::int32_t left, std::int32_t top,
                        std::int32_t width, std::int32_t height, Colour colour,
                        win::UINT alignment) {
  if (text.empty())
    return;
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, static_cast<win::COLORREF>(colour));
  // A string_view need not end in a null character, but the length -1 makes the drawing call
  // search for one, hence the copy.
  const std::u16string terminated(text);
  win::RECT rect{left, top, left + width, top + height};
  DrawTextAW(dc, terminated.c_str(), -1, &rect, kCaptionFormat | win::DT_VCENTER | alignment);
}

}  // namespace commandbar
