/*
 * Draws the button's content over a body that is already painted. DrawPictureAndCaption measures
 * the caption, has the layout place everything, then draws back to front: separator, picture,
 * effect copies, caption, symbol. The layout's rectangles already include the offset of a pressed
 * button, so nothing is added for it here.
 */
#include "controls/button/content_drawing.h"

#include <cstring>
#include <string>

#include "controls/button/color_math.h"
#include "controls/button/content_layout.h"
#include "controls/button/draw_primitives.h"
#include "controls/button/picture_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/system/code_pages.h"
#include "platform/text/text.h"

namespace button {
namespace {

constexpr win::COLORREF kPushShadowColor = win::RGB(192, 192, 192);
constexpr win::COLORREF kShadowedCaptionColor = win::RGB(192, 192, 192);

win::UINT ReadingOrder(const ButtonLook& look) {
  return look.right_to_left ? win::DT_RTLREADING : 0;
}

// Measuring and drawing both go through here, so the measured size comes from the same wide or
// ANSI text that is later drawn.
int DrawCaption(win::HDC dc, const ButtonLook& look, win::RECT* rect, win::UINT format) {
  if (look.runs_on_nt)
    return win::DrawTextW(dc, look.caption.c_str(), -1, rect, format);
  const std::string ansi = win::WideToMultiByte(look.caption);
  return win::DrawTextA(dc, ansi.c_str(), -1, rect, format);
}

win::SIZE MeasureCaption(win::HDC dc, const ButtonLook& look, int width, int height) {
  win::RECT rect{0, 0, CaptionMeasureWidth(look, width), height};
  // DT_CALCRECT draws nothing; it writes the size of the wrapped text back into the rectangle.
  DrawCaption(dc, look, &rect, win::DT_CALCRECT | win::DT_WORDBREAK | ReadingOrder(look));
  return {rect.right - rect.left, rect.bottom - rect.top};
}

win::COLORREF TextColor(const ButtonLook& look, std::uint32_t color) {
  return look.enabled ? TranslateColor(color) : win::GetSysColor(win::COLOR_GRAYTEXT);
}

void DrawSeparator(win::HDC dc, int width, int height) {
  // One pixel is sampled as the body colour, so this must run after the body is painted and before
  // picture or caption can cover the spot. The darker line beside the lighter one looks like a
  // groove; at width 100 they lie in columns 84 and 85.
  const win::COLORREF body = win::GetPixel(dc, 7, 7);
  DrawLine(dc, width - 16, 3, width - 16, height - 3, ShiftColor(body, -0.1f));
  DrawLine(dc, width - 15, 3, width - 15, height - 3, ShiftColor(body, 0.1f));
}

void DrawCurrentPicture(win::HDC dc, const ButtonLook& look, const win::RECT& at) {
  const ButtonPicture& picture = CurrentPicture(look);
  const bool pushed = look.picture_push_on_hover && look.button_state == kStateHot;
  if (pushed) {
    // The grey copy stays at the layout position and the real picture goes over it, two pixels up
    // and left, so it must be drawn second. The ordinary shadow is skipped in this case.
    DrawPicture(dc, look, picture, at, kPushShadowColor);
    const win::RECT lifted{at.left - 2, at.top - 2, at.right - 2, at.bottom - 2};
    DrawPicture(dc, look, picture, lifted, kNoColor);
    return;
  }
  DrawPicture(dc, look, picture, at, kNoColor);
  if (look.picture_shadow)
    DrawPictureShadow(dc, look, picture, at);
}

}  // namespace

void DrawCaptionText(win::HDC dc, const ButtonLook& look, const win::RECT& rect,
                     win::COLORREF color, int dx, int dy) {
  const win::COLORREF saved = win::SetTextColor(dc, color);
  win::RECT moved{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
  // The rectangle is the caption's measured size, which counts the letters' advances only; ink
  // that reaches past them (the caron of "ť" in many faces) would be cut off by clipping to it.
  // The button's window bounds the caption instead.
  DrawCaption(dc, look, &moved,
              win::DT_CENTER | win::DT_WORDBREAK | win::DT_NOCLIP | ReadingOrder(look));
  win::SetTextColor(dc, saved);
}

void DrawCaptionEffects(win::HDC dc, const ButtonLook& look, const win::RECT& rect) {
  const win::COLORREF back = TranslateColor(look.back_color);
  static constexpr int kOutline[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // Effects 1 and 2 put a lighter copy up-left or down-right of the caption, 3 a fixed grey one
  // down-right, and 4 and 5 surround it with four diagonal copies, lighter or darker than the back
  // colour. The copies come first so that the caption covers them.
  switch (look.caption_effects) {
    case 1:
      DrawCaptionText(dc, look, rect, ShiftColor(back, 0.14f), -1, -1);
      break;
    case 2:
      DrawCaptionText(dc, look, rect, ShiftColor(back, 0.14f), 1, 1);
      break;
    case 3:
      DrawCaptionText(dc, look, rect, kShadowedCaptionColor, 1, 1);
      break;
    case 4:
    case 5: {
      const win::COLORREF outline = ShiftColor(back, look.caption_effects == 4 ? 0.1f : -0.1f);
      for (const auto& offset : kOutline)
        DrawCaptionText(dc, look, rect, outline, offset[0], offset[1]);
      break;
    }
    default:
      break;
  }
  // This is the fore colour even while hot; DrawPictureAndCaption then draws over it in the colour
  // of the state.
  DrawCaptionText(dc, look, rect, TextColor(look, look.fore_color), 0, 0);
}

win::HFONT CreateSymbolFont(int height) {
  win::LOGFONTA font{};
  font.lfHeight = height;
  font.lfCharSet = win::SYMBOL_CHARSET;
  std::strncpy(font.lfFaceName, "Marlett", sizeof(font.lfFaceName) - 1);
  return win::CreateFontIndirectA(&font);
}

void DrawDropDownSymbol(win::HDC dc, int symbol, const win::RECT& rect) {
  win::OwnedFont font(CreateSymbolFont(14));
  // Declared after the font so that it is destroyed first: a font must not be deleted while a
  // device context has it selected.
  win::SelectedObject chosen(dc, font.get());
  const std::string digits = std::to_string(symbol);
  win::RECT at = rect;
  win::DrawTextA(dc, digits.c_str(), 1, &at, win::DT_WORDBREAK);
}

void DrawPictureAndCaption(const ButtonSurface& surface, const ButtonLook& look) {
  const int w = surface.width;
  const int h = surface.height;
  // The size is that of the picture shown in the current state, so a hot picture of another size
  // can shift the layout.
  const win::SIZE picture = PicturePixelSize(CurrentPicture(look));
  const win::SIZE caption = MeasureCaption(surface.dc, look, w, h);
  const ContentLayout layout = LayOutContent(look, w, h, caption, picture);
  if (layout.separator)
    DrawSeparator(surface.dc, w, h);
  DrawCurrentPicture(surface.dc, look, layout.picture);
  if (look.caption_effects != 0)
    DrawCaptionEffects(surface.dc, look, layout.caption);
  const std::uint32_t caption_color =
      look.button_state == kStateHot ? look.fore_color_hover : look.fore_color;
  DrawCaptionText(surface.dc, look, layout.caption, TextColor(look, caption_color), 0, 0);
  if (look.drop_down_symbol != 0) {
    // DrawCaptionText has put the old text colour back, so the symbol sets its own, which stays
    // the fore colour even while the button is hot.
    win::SetTextColor(surface.dc, TextColor(look, look.fore_color));
    DrawDropDownSymbol(surface.dc, look.drop_down_symbol, layout.symbol);
  }
}

}  // namespace button
