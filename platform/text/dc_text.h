// What the text calls need from a device context: its font realised, and a canvas to paint on.
#pragma once

#include <memory>

#include "platform/gdi/dc_internal.h"
#include "platform/text/font_request.h"
#include "platform/text/text_font.h"
#include "platform/text/text_painter.h"

namespace win::detail::text {

FontRequest RequestFromLogFont(const LOGFONTW& font);

// The DC's selected font, realised; never null.
std::shared_ptr<TextFont> FontOfDC(const DeviceContext& dc);

// A canvas over the DC's surface, clipped to the DC's effective clip and, when given, to `rect`
// (logical coordinates; a reversed rectangle is taken with its edges swapped).
TextCanvas CanvasOfDC(const DeviceContext& dc, const RECT* rect);

// Font underline and strike-out over [u, u + width) of a line whose cell starts at v.
void PaintDecorations(TextPainter& painter, const TextFont& font, int u, int v, int width,
                      std::uint32_t pixel);

}  // namespace win::detail::text
