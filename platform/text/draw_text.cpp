// DrawTextW / DrawTextA.
#include <cstring>
#include <mutex>

#include "platform/text/ansi_text.h"
#include "platform/text/dc_text.h"
#include "platform/text/draw_text_layout.h"
#include "platform/text/text.h"
#include "platform/text/text_lock.h"

namespace win {

namespace {

using detail::DeviceContext;
using detail::text::DrawTextLayout;
using detail::text::TextFont;

void PaintLayout(DeviceContext& dc, TextFont& font, const DrawTextLayout& layout, const RECT& rect,
                 UINT format) {
  if (!dc.surface)
    return;
  detail::SurfaceAccess access(dc, true);
  detail::text::TextCanvas canvas =
      detail::text::CanvasOfDC(dc, (format & DT_NOCLIP) ? nullptr : &rect);
  detail::text::TextPainter painter(canvas, POINT{rect.left, rect.top}, font.Request().escapement);
  const detail::text::FontMetrics& m = font.Metrics();
  const std::uint32_t text_pixel = detail::PixelForColor(dc, dc.state.text_color);
  const bool opaque = dc.state.bk_mode == OPAQUE;
  for (const detail::text::LaidOutLine& line : layout.lines) {
    int u = line.x;
    int v = layout.top_offset + line.y;
    int width = line.shaped.width;
    if (opaque) {
      painter.FillRect(u, v, u + width, v + m.height(),
                       detail::PixelForColor(dc, dc.state.bk_color));
    }
    if (!(format & DT_PREFIXONLY)) {
      painter.PaintGlyphs(line.shaped, u, v + m.ascent, text_pixel);
      detail::text::PaintDecorations(painter, font, u, v, width, text_pixel);
    }
    int x0 = 0, x1 = 0;
    if (line.underline && !(format & DT_HIDEPREFIX) &&
        detail::text::ClusterExtent(line.shaped, *line.underline, x0, x1)) {
      int top = v + m.ascent + m.underline_offset;
      painter.FillRect(u + x0, top, u + x1, top + m.underline_thickness, text_pixel);
    }
  }
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!rect || (!text && count != 0))
    return 0;
  std::shared_ptr<DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return 0;
  std::lock_guard lock(detail::text::TextEngineMutex());
  std::size_t length = count < 0 ? WideLength(text) : static_cast<std::size_t>(count);
  std::u16string_view view(text ? text : u"", length);
  if (dc->state.text_align & TA_RTLREADING)
    format |= DT_RTLREADING;

  std::shared_ptr<TextFont> font = detail::text::FontOfDC(*dc);
  DrawTextLayout layout = detail::text::LayoutDrawText(*font, view, rect->right - rect->left,
                                                       rect->bottom - rect->top, format);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + layout.width;
    rect->bottom = rect->top + layout.height;
    return layout.height;
  }
  PaintLayout(*dc, *font, layout, *rect, format);
  return layout.top_offset + layout.height;
}

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!rect || (!text && count != 0))
    return 0;
  std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  std::u16string wide = detail::text::AnsiToWide(std::string_view(text ? text : "", length));
  return DrawTextW(hdc, wide.c_str(), static_cast<int>(wide.size()), rect, format);
}

}  // namespace win
