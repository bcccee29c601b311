// TextOutW / ExtTextOutW.
#include <mutex>

#include "platform/text/dc_text.h"
#include "platform/text/text.h"
#include "platform/text/text_lock.h"

namespace win {

namespace {

using detail::text::ShapedLine;

// Places each UTF-16 unit's cluster at the sum of the advances before it. Only left-to-right
// text is respaced: there the clusters run in increasing order.
void ApplyAdvances(ShapedLine& line, std::size_t length, const INT* dx) {
  // positions[i] is where unit i starts, and the extra last entry is the total. Advances 10, 12, 8
  // give 0, 10, 22, 30. If units 0 and 1 share one glyph, a glyph of cluster 2 still starts at 22.
  std::vector<int> positions(length + 1, 0);
  for (std::size_t i = 0; i < length; ++i)
    positions[i + 1] = positions[i] + dx[i];
  std::vector<int> cluster_pen(length, 0);
  std::size_t previous = 0;
  // All clusters are checked before a glyph is moved. If one runs backwards or lies outside the
  // text, the line keeps its shaped positions and width.
  for (const detail::text::ShapedGlyph& g : line.glyphs) {
    if (g.cluster < previous || g.cluster >= length)
      return;
    previous = g.cluster;
  }
  // Walking backwards makes the first glyph of a cluster write last, so cluster_pen ends up with
  // the pen position where the cluster begins.
  for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend(); ++it) {
    cluster_pen[it->cluster] = it->pen_x;
  }
  for (detail::text::ShapedGlyph& g : line.glyphs) {
    // The distance from the cluster's first glyph is kept, so marks and other glyphs sharing a
    // cluster move together with it.
    g.pen_x = positions[g.cluster] + (g.pen_x - cluster_pen[g.cluster]);
  }
  line.width = positions[length];
}

// TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first; otherwise
// centred text would be taken as right-aligned. Odd widths round towards zero: 15 gives -7.
int HorizontalOffset(UINT align, int width) {
  if ((align & TA_CENTER) == TA_CENTER)
    return -width / 2;
  if (align & TA_RIGHT)
    return -width;
  return 0;
}

// TA_BASELINE likewise contains the TA_BOTTOM bit and has to be tested first. The result is the
// top of the cell relative to the reference point.
int VerticalOffset(UINT align, const detail::text::FontMetrics& m) {
  if ((align & TA_BASELINE) == TA_BASELINE)
    return -m.ascent;
  if (align & TA_BOTTOM)
    return -m.height();
  return 0;
}

}  // namespace

namespace {

// Fills the ETO_OPAQUE rectangle, then draws the line with its background and decorations.
void PaintLine(detail::DeviceContext& dc, const detail::text::TextFont& font,
               const ShapedLine& line, POINT reference, UINT options, const RECT* rect) {
  detail::SurfaceAccess access(dc, true);
  const std::uint32_t bk_pixel = detail::PixelForColor(dc, dc.state.bk_color);
  if (rect && (options & ETO_OPAQUE)) {
    // This painter starts at the logical origin with no escapement, so the rectangle's logical
    // coordinates serve directly as u and v. The rectangle stays level even when the text is
    // turned.
    detail::text::TextCanvas fill_canvas = detail::text::CanvasOfDC(dc, rect);
    detail::text::TextPainter(fill_canvas, POINT{0, 0}, 0)
        .FillRect(rect->left, rect->top, rect->right, rect->bottom, bk_pixel);
  }
  const detail::text::FontMetrics& m = font.Metrics();
  const int u = HorizontalOffset(dc.state.text_align, line.width);
  const int v = VerticalOffset(dc.state.text_align, m);
  // The clip rectangle is passed on only with ETO_CLIPPED. The canvas is a named local because the
  // painter keeps a reference to it.
  detail::text::TextCanvas canvas =
      detail::text::CanvasOfDC(dc, (rect && (options & ETO_CLIPPED)) ? rect : nullptr);
  detail::text::TextPainter painter(canvas, reference, font.Request().escapement);
  // The background goes down before the glyphs, which blend with what is already on the surface.
  if (dc.state.bk_mode == OPAQUE) {
    painter.FillRect(u, v, u + line.width, v + m.height(), bk_pixel);
  }
  const std::uint32_t text_pixel = detail::PixelForColor(dc, dc.state.text_color);
  // Glyphs are placed from the baseline, one ascent below the cell top. With TA_BASELINE v is
  // -ascent, so the baseline falls on the reference point.
  painter.PaintGlyphs(line, u, v + m.ascent, text_pixel);
  detail::text::PaintDecorations(painter, font, u, v, line.width, text_pixel);
}

// With TA_UPDATECP the current position moves to the far end of left- or right-aligned text.
void UpdateCurrentPosition(detail::DeviceContext& dc, POINT reference, int width, int escapement) {
  const UINT align = dc.state.text_align;
  // Centred text leaves the current position where it was.
  if ((align & TA_CENTER) == TA_CENTER)
    return;
  // An empty canvas is enough, since DevicePoint only uses its zero origin. With an escapement of
  // 900 and width 50, a reference of (100, 100) moves to (100, 50).
  detail::text::TextCanvas no_canvas;
  detail::text::TextPainter mover(no_canvas, reference, escapement);
  dc.state.current_position = mover.DevicePoint((align & TA_RIGHT) ? -width : width, 0);
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
  // Null text with a count of 0 goes on, so a call can fill the ETO_OPAQUE rectangle without
  // drawing characters.
  if (!text && count != 0)
    return FALSE;
  std::shared_ptr<detail::DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return FALSE;
  std::lock_guard lock(detail::text::TextEngineMutex());
  const UINT align = dc->state.text_align;
  const bool rtl = (align & TA_RTLREADING) || (options & ETO_RTLREADING);
  std::shared_ptr<detail::text::TextFont> font = detail::text::FontOfDC(*dc);
  std::u16string_view view(text ? text : u"", count);
  ShapedLine line = detail::text::ShapeLine(*font, view, rtl);
  // This has to come before painting and before the position moves, as both use line.width. For
  // right-to-left text dx is ignored.
  if (dx && !rtl)
    ApplyAdvances(line, view.size(), dx);

  // With TA_UPDATECP the x and y arguments are ignored.
  POINT reference = (align & TA_UPDATECP) ? dc->state.current_position : POINT{x, y};
  // A DC without a surface paints nothing but still moves its current position below.
  if (dc->surface)
    PaintLine(*dc, *font, line, reference, options, rect);
  if (align & TA_UPDATECP) {
    UpdateCurrentPosition(*dc, reference, line.width, font->Request().escapement);
  }
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  // A negative count must be refused before the cast, which would turn -1 into 4294967295.
  if (count < 0)
    return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

}  // namespace win
