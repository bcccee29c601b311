// The realised-font and face caches hold what the fonts in use need, not every size ever drawn.
// Uses the installed fonts (tools/setup.sh).
#include <gtest/gtest.h>

#include <memory>

#include "platform/text/font_cache.h"
#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

using detail::text::FontRequest;
using detail::text::kMaxRealisedFonts;
using detail::text::OpenFaceCount;
using detail::text::RealiseFont;

FontRequest Tahoma(int height) {
  FontRequest request;
  request.face_name = u"Tahoma";
  request.height = height;
  return request;
}

class FontCacheTest : public TextDcTest {};

TEST_F(FontCacheTest, DrawingAtEveryHeightKeepsTheOpenFacesBounded) {
  // Latin, Thai and Chinese: each realised font opens at most three faces for this text.
  const char16_t* text = u"Translate \u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u4E2D\u6587";
  for (LONG height = 6; height <= 400; height += 5) {
    UseFont(Font(u"Tahoma", -height));
    RECT rect{0, 0, kWidth, kHeight};
    DrawTextW(dc_, text, -1, &rect, DT_SINGLELINE);
  }
  EXPECT_GT(OpenFaceCount(), 0u);
  EXPECT_LE(OpenFaceCount(), 3 * kMaxRealisedFonts);
}

TEST_F(FontCacheTest, AFaceStaysOpenWhileAFontUsesIt) {
  FontRequest underlined = Tahoma(-16);
  underlined.underline = true;
  auto plain = RealiseFont(Tahoma(-16));
  auto lined = RealiseFont(underlined);
  EXPECT_EQ(OpenFaceCount(), 1u) << "fonts of one face and size share it";
  RealiseFont(Tahoma(-17));
  EXPECT_EQ(OpenFaceCount(), 2u);

  // Other sizes push both -16 fonts and the -17 one out of the cache; the callers still hold
  // the -16 fonts, so their face stays open while the -17 face goes.
  for (int height = -20; height > -20 - static_cast<int>(kMaxRealisedFonts); --height)
    RealiseFont(Tahoma(height));
  EXPECT_EQ(OpenFaceCount(), kMaxRealisedFonts + 1);
  plain.reset();
  EXPECT_EQ(OpenFaceCount(), kMaxRealisedFonts + 1);
  lined.reset();
  EXPECT_EQ(OpenFaceCount(), kMaxRealisedFonts);

  detail::text::ClearFontCaches();
  EXPECT_EQ(OpenFaceCount(), 0u);
}

TEST_F(FontCacheTest, TheFontLastUsedStaysCached) {
  auto first = RealiseFont(Tahoma(-16));
  for (int height = -20; height > -20 - static_cast<int>(kMaxRealisedFonts); --height) {
    RealiseFont(Tahoma(height));
    EXPECT_EQ(RealiseFont(Tahoma(-16)), first) << "used again after " << -height;
  }
}

}  // namespace
}  // namespace win::testing_text
