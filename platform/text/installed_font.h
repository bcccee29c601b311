// Fonts found through fontconfig and drawn with FreeType: a primary face plus fallback faces
// chosen per character, so that text in any installed script shows real glyphs.
#pragma once

#include <memory>

#include "platform/text/face_substitution.h"
#include "platform/text/text_font.h"

namespace win::detail::text {

std::unique_ptr<TextFont> CreateInstalledFont(const FontRequest& request, const FaceChoice& choice);

}  // namespace win::detail::text
