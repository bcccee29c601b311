/*
 * Draws captions and builds font descriptions, choosing between wide and ANSI calls by the version
 * flags. DrawBarCaption sends horizontal captions, and vertical ones where IsNT() holds, through
 * DrawTextAW; other vertical captions are converted and drawn by a helper that moves the viewport
 * origin. CheckOSVersion must have run, or the ANSI paths and plain anti-aliasing are used.
 */
#include "commandbar/text_primitives.h"

#include <cmath>
#include <cstring>
#include <string>

#include "commandbar/os_flags.h"
#include "platform/system/code_pages.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace commandbar {
namespace {

// number * numerator / denominator rounded to the nearest whole number (halves away from 0).
int MulDiv(int number, int numerator, int denominator) {
  // A zero denominator gives -1 instead of a division. The product is formed as a double, so a
  // large number times the numerator cannot overflow an int.
  if (denominator == 0)
    return -1;
  const double exact = static_cast<double>(number) * numerator / denominator;
  return static_cast<int>(std::lround(exact));
}

void DrawVerticalCaptionWithoutWideText(win::HDC dc, const char16_t* text, int left, int top,
                                        int width, int height) {
  win::RECT rect{left, top, left + width, top + height};
  win::SetTextAlign(dc, win::TA_BASELINE);
  win::POINT old_origin{};
  // The origin moves to the caption's bottom edge and the rectangle moves up by the same amount,
  // so it still covers the same rows. With top 10 and height 50 the origin lies at y 60 and the
  // rectangle runs from -50 to 0, which is again 10 to 60. The old origin is put back at the end,
  // since later drawing on the same device context depends on it.
  win::SetViewportOrgEx(dc, left, top + height, &old_origin);
  win::OffsetRect(&rect, 0, -(top + height));
  const std::string ansi = win::WideToMultiByte(RemoveMnemonicMarks(text));
  win::DrawTextA(dc, ansi.c_str(), -1, &rect, win::DT_SINGLELINE);
  win::SetViewportOrgEx(dc, old_origin.x, old_origin.y, nullptr);
}

}  // namespace

std::u16string RemoveMnemonicMarks(std::u16string_view text) {
  std::u16string plain;
  plain.reserve(text.size());
  for (char16_t ch : text) {
    if (ch != u'&')
      plain.push_back(ch);
  }
  return plain;
}

void DrawBarCaption(win::HDC dc, const char16_t* text, int left, int top, int width, int height,
                    Colour text_colour, int orientation, bool centred) {
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, static_cast<win::COLORREF>(text_colour));
  const bool vertical = orientation == 1 || orientation == 2;
  if (!vertical) {
    win::RECT rect{left, top, left + width, top + height};
    win::UINT format = win::DT_SINGLELINE | win::DT_VCENTER;
    if (centred)
      format |= win::DT_CENTER;
    DrawTextAW(dc, text, -1, &rect, format);
    return;
  }
  if (IsNT()) {
    // Left and right are swapped on purpose of the turned font: at 270 degrees the tops of the
    // letters point right, so the text starts at the right edge and its line extends to the left.
    win::RECT rect{left + width, top, left, top + height + 4};
    DrawTextAW(dc, text, -1, &rect, win::DT_SINGLELINE);
    return;
  }
  // The helper turns the pointer into a string view, which must not be made from null. The other
  // branches leave the null test to DrawTextAW.
  if (text != nullptr)
    DrawVerticalCaptionWithoutWideText(dc, text, left, top, width, height);
}

int DrawTextAW(win::HDC dc, const char16_t* text, int /*length*/, win::RECT* rect,
               win::UINT format) {
  if (IsNT()) {
    if (text == nullptr)
      return 0;
    return win::DrawTextW(dc, text, -1, rect, format);
  }
  // The conversion works on a copy, and a null text becomes an empty string here, while the wide
  // path returns 0 without drawing.
  const std::string ansi = text == nullptr ? std::string() : win::WideToMultiByte(text);
  return win::DrawTextA(dc, ansi.c_str(), -1, rect, format);
}

void FontToLogFont(const framework::StdFont& font, win::HDC dc, win::LOGFONTA& log_font) {
  // The field keeps room for the terminating NUL that the font functions look for.
  const std::string face =
      win::WideToMultiByteFitting(font.Name(), sizeof(log_font.lfFaceName) - 1);
  // Clearing the whole field first removes the rest of a longer earlier name and supplies the
  // terminating NUL, because the copy below brings none.
  std::memset(log_font.lfFaceName, 0, sizeof(log_font.lfFaceName));
  std::memcpy(log_font.lfFaceName, face.data(), face.size());
  // The size is rounded to whole points before it is scaled. At 96 dots per inch, 8.25 becomes 8
  // points, 8 * 96 / 72 is 10.67, and the height is -11. The minus sign asks for a character
  // height rather than a cell height.
  const int points = static_cast<int>(std::nearbyint(font.Size()));
  log_font.lfHeight = -MulDiv(points, win::GetDeviceCaps(dc, win::LOGPIXELSY), 72);
  log_font.lfItalic = font.Italic() ? 255 : 0;
  log_font.lfUnderline = font.Underline() ? 255 : 0;
  log_font.lfStrikeOut = font.Strikethrough() ? 255 : 0;
  log_font.lfWeight = font.Bold() ? win::FW_BOLD : win::FW_NORMAL;
  log_font.lfCharSet = static_cast<win::BYTE>(font.Charset());
  log_font.lfQuality = FontQuality();
}

win::BYTE FontQuality() {
  return IsXPOrLater() ? win::CLEARTYPE_QUALITY : win::ANTIALIASED_QUALITY;
}

}  // namespace commandbar
