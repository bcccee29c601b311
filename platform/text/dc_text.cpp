#include "platform/text/dc_text.h"

#include <algorithm>

#include "platform/text/font_cache.h"

namespace win::detail::text {

FontRequest RequestFromLogFont(const LOGFONTW& font) {
  FontRequest request;
  request.height = font.lfHeight;
  request.width = std::max<LONG>(0, font.lfWidth);
  request.escapement = font.lfEscapement;
  request.weight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
  request.italic = font.lfItalic != 0;
  request.underline = font.lfUnderline != 0;
  request.strike_out = font.lfStrikeOut != 0;
  request.charset = font.lfCharSet;
  request.antialiased = font.lfQuality != NONANTIALIASED_QUALITY;
  std::size_t n = 0;
  while (n < LF_FACESIZE && font.lfFaceName[n] != 0)
    ++n;
  request.face_name.assign(font.lfFaceName, n);
  return request;
}

std::shared_ptr<TextFont> FontOfDC(const DeviceContext& dc) {
  return RealiseFont(RequestFromLogFont(SelectedFont(dc)));
}

TextCanvas CanvasOfDC(const DeviceContext& dc, const RECT* rect) {
  TextCanvas canvas;
  canvas.surface = dc.surface.get();
  canvas.origin = LogicalToSurface(dc, POINT{0, 0});
  Region clip = EffectiveClip(dc);
  if (rect) {
    RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
           std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    clip = clip.Intersect(Region(OffsetRectBy(r, canvas.origin.x, canvas.origin.y)));
  }
  canvas.clip = clip.Rects();
  return canvas;
}

void PaintDecorations(TextPainter& painter, const TextFont& font, int u, int v, int width,
                      std::uint32_t pixel) {
  const FontMetrics& m = font.Metrics();
  int baseline = v + m.ascent;
  if (font.Request().underline) {
    int top = baseline + m.underline_offset;
    painter.FillRect(u, top, u + width, top + m.underline_thickness, pixel);
  }
  if (font.Request().strike_out) {
    int top = baseline - m.strike_offset;
    painter.FillRect(u, top, u + width, top + m.strike_thickness, pixel);
  }
}

}  // namespace win::detail::text
