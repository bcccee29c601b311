// Caches of realised fonts and opened faces, shared by all device contexts.
#pragma once

#include <memory>

#include "platform/text/font_request.h"
#include "platform/text/freetype_face.h"
#include "platform/text/text_font.h"

namespace win::detail::text {

// The font for a request (the test font, the symbol font or an installed font); never null.
std::shared_ptr<TextFont> RealiseFont(const FontRequest& request);

// An opened face, shared by every font that uses the same file at the same size; null when the
// file cannot be opened.
std::shared_ptr<FreetypeFace> OpenSharedFace(const FaceKey& key);

// Drops every rendered glyph image (the next drawing renders them again).
void ClearGlyphCaches();

// Drops every cached font, face and fontconfig answer (also run by the layer's reset).
void ClearFontCaches();

}  // namespace win::detail::text
