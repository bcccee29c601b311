// Caches of realised fonts and opened faces, shared by all device contexts. The realised fonts
// last used are kept (at most kMaxRealisedFonts); a face stays open while a realised font that
// uses it lives (in the cache or held by a caller), so the memory held is bounded by the fonts in
// use, not by every size ever drawn.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/text/font_request.h"
#include "platform/text/freetype_face.h"
#include "platform/text/text_font.h"

namespace win::detail::text {

inline constexpr std::size_t kMaxRealisedFonts = 32;

// The font for a request (the test font, the symbol font or an installed font); never null.
std::shared_ptr<TextFont> RealiseFont(const FontRequest& request);

// An opened face, shared by every font that uses the same file at the same size; null when the
// file cannot be opened. The cache does not keep the face alive: the callers do.
std::shared_ptr<FreetypeFace> OpenSharedFace(const FaceKey& key);

// How many faces are open now (for tests and benchmarks).
std::size_t OpenFaceCount();

// Drops every rendered glyph image (the next drawing renders them again).
void ClearGlyphCaches();

// Drops every cached font, face and fontconfig answer (also run by the layer's reset).
void ClearFontCaches();

}  // namespace win::detail::text
