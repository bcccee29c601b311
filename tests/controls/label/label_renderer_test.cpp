// Layout and painting of the label over a known container background, with the layer's test
// font (12 points = 16 pixels: ascent 12, advance 8, glyph boxes 7 x 12).
#include "controls/label/label_renderer.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "tests/support/controls/memory_canvas.h"

namespace label {
namespace {

using test_support::MemoryCanvas;
using win::RGB;

// Paints the label into an in-memory canvas and checks the result pixel by pixel, or checks the
// sizes, draw flags and font record it works out. A drawing test edits look_ and calls PaintOn,
// which goes through Renderer() to refresh flags and measurements before painting. The fake site
// supplies the inner size and records the resize the renderer asks for. Container, background,
// border and text have distinct colours, so a single pixel tells which layer was drawn last at
// that spot.
constexpr win::COLORREF kContainer = RGB(0, 0, 255);
constexpr win::COLORREF kBack = RGB(255, 0, 0);
constexpr win::COLORREF kBorder = RGB(0, 255, 0);
constexpr win::COLORREF kFore = RGB(0, 0, 0);

struct AutoResizeCall {
  int width;
  int height;
  bool heightOnly;
};

class FakeSite : public LabelSite {
 public:
  double InnerWidth() const override { return width; }
  double InnerHeight() const override { return height; }
  // Keeps the last call only and leaves width and height as they were, so the renderer goes on
  // seeing the old inner size. An empty resized means no resize was requested.
  void AutoResize(int w, int h, bool heightOnly) override { resized = {w, h, heightOnly}; }

  double width = 40;
  double height = 20;
  std::optional<AutoResizeCall> resized;
};

class LabelRendererTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    font_ = framework::StdFont::Create(win::kTestFontFaceName, 12);
    look_.caption = CaptionFromText(u"AB");
    look_.backRgb = kBack;
    look_.borderRgb = kBorder;
    look_.foreRgb = kFore;
  }
  void TearDown() override {
    // The renderer goes before the font it was built from, and both go while the layer is still
    // up.
    renderer_.reset();
    font_.reset();
    LayerTest::TearDown();
  }
  // Creates the renderer on first use, so a test can finish look_ beforehand. Later calls keep the
  // same renderer and its GDI font but take flags and measurements from look_ again; a change of
  // font_ would need renderer_.reset() first.
  LabelRenderer& Renderer() {
    if (!renderer_) {
      renderer_.emplace(site_);
      renderer_->BuildGdiFont(*font_);
    }
    renderer_->UpdateDrawFlags(look_);
    renderer_->MeasureAndAutoSize(look_);
    return *renderer_;
  }
  void PaintOn(MemoryCanvas& canvas) { Renderer().Paint(canvas.dc(), look_); }

  FakeSite site_;
  LabelLook look_;
  std::shared_ptr<framework::StdFont> font_;
  std::optional<LabelRenderer> renderer_;
};

TEST_F(LabelRendererTest, NothingIsDrawnWithoutOpacityOrCaption) {
  // A background and a border are requested so that a paint that wrongly went ahead would change
  // pixels.
  look_.backStyle = 1;
  look_.borderWidth = 2;
  for (const auto& [opacity, caption] :
       {std::pair{0.0f, u"AB"}, std::pair{-1.0f, u"AB"}, std::pair{1.0f, u""}}) {
    look_.opacity = opacity;
    look_.caption = CaptionFromText(caption);
    MemoryCanvas canvas(40, 20, kContainer);
    PaintOn(canvas);
    EXPECT_EQ(canvas.Count({0, 0, 40, 20}, kContainer), 40 * 20) << opacity;
    EXPECT_FALSE(renderer_->HasSurface()) << "no surface is made for a paint that draws nothing";
  }
}

TEST_F(LabelRendererTest, TransparentLabelDrawsOnlyItsCaptionOverTheContainer) {
  look_.borderWidth = 3;  // without BackStyle 1 there is no border
  // Sides run top, right, bottom, left, so this is 2 above and 4 to the left. The border width
  // still counts in the text's inset although no border is drawn.
  look_.padding = {2, 0, 0, 4};
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  // Text box starts at (3 + 4, 3 + 2); "A" is a 7 x 12 box there, then "B" 8 pixels on.
  EXPECT_EQ(canvas.Pixel(7, 5), kFore);
  EXPECT_EQ(canvas.Pixel(13, 16), kFore);
  EXPECT_EQ(canvas.Pixel(14, 5), kContainer) << "the gap between the glyph boxes";
  EXPECT_EQ(canvas.Pixel(15, 5), kFore);
  EXPECT_EQ(canvas.Pixel(6, 5), kContainer);
  EXPECT_EQ(canvas.Pixel(0, 0), kContainer);
  EXPECT_EQ(canvas.Count({0, 0, 40, 20}, kBorder), 0);
}

TEST_F(LabelRendererTest, BorderPenIsCentredOnTheOuterBox) {
  look_.backStyle = 1;
  look_.borderWidth = 2;  // a pen 3 pixels wide
  look_.margin = {3, 3, 3, 3};
  // A blank has no glyph pixels, yet unlike an empty caption it does not stop the paint.
  look_.caption = CaptionFromText(u" ");
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  // Outer box (3, 3)-(37, 17): its left edge column 3 gets columns 2 to 4.
  EXPECT_EQ(canvas.Pixel(1, 10), kContainer);
  EXPECT_EQ(canvas.Pixel(2, 10), kBorder);
  EXPECT_EQ(canvas.Pixel(3, 10), kBorder);
  EXPECT_EQ(canvas.Pixel(4, 10), kBorder);
  EXPECT_EQ(canvas.Pixel(5, 10), kBack);
  EXPECT_EQ(canvas.Pixel(20, 1), kContainer);
  EXPECT_EQ(canvas.Pixel(20, 2), kBorder);
  EXPECT_EQ(canvas.Pixel(20, 4), kBorder);
  EXPECT_EQ(canvas.Pixel(20, 5), kBack);
  // The outer box ends before column 37, so its right edge is column 36 and the pen covers columns
  // 35 to 37.
  EXPECT_EQ(canvas.Pixel(38, 10), kContainer);
  EXPECT_EQ(canvas.Pixel(35, 10), kBorder);
  EXPECT_EQ(canvas.Pixel(34, 10), kBack);
}

TEST_F(LabelRendererTest, RoundedBackgroundWithoutOutline) {
  look_.backStyle = 1;
  look_.borderRadius = 4;  // corner ellipse 10 x 10
  look_.caption = CaptionFromText(u" ");
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  // The rounded corner leaves out the corner pixel and its two neighbours, while the middle of
  // each side still reaches the edge of the box.
  EXPECT_EQ(canvas.Pixel(0, 0), kContainer);
  EXPECT_EQ(canvas.Pixel(39, 19), kContainer);
  EXPECT_EQ(canvas.Pixel(1, 0), kContainer);
  EXPECT_EQ(canvas.Pixel(0, 1), kContainer);
  EXPECT_EQ(canvas.Pixel(20, 0), kBack);
  EXPECT_EQ(canvas.Pixel(0, 10), kBack);
  EXPECT_EQ(canvas.Pixel(5, 5), kBack);
  EXPECT_EQ(canvas.Count({0, 0, 40, 20}, kBorder), 0);
}

TEST_F(LabelRendererTest, SquareBackgroundFillsTheOuterBoxOnly) {
  look_.backStyle = 1;
  // Four different margins, so that swapped sides would show. Left 4 and right 2 leave columns 4
  // to 37, top 1 and bottom 3 leave rows 1 to 16: 34 x 16 pixels.
  look_.margin = {1, 2, 3, 4};
  look_.caption = CaptionFromText(u" ");
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  EXPECT_EQ(canvas.Count({0, 0, 40, 20}, kBack), (40 - 6) * (20 - 4));
  EXPECT_EQ(canvas.Pixel(4, 1), kBack);
  EXPECT_EQ(canvas.Pixel(3, 1), kContainer);
  EXPECT_EQ(canvas.Pixel(37, 16), kBack);
  EXPECT_EQ(canvas.Pixel(38, 16), kContainer);
}

TEST_F(LabelRendererTest, HalfOpacityBlendsWithConstantAlpha128) {
  look_.backStyle = 1;
  look_.opacity = 0.5f;
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  // Column 30 lies right of "AB", which ends at column 16, so only background and container mix
  // here: red 255 x 128 / 255 = 128, blue 255 x 127 / 255 = 127.
  const win::COLORREF blended = canvas.Pixel(30, 10);
  EXPECT_EQ(win::GetRValue(blended), 128);
  EXPECT_EQ(win::GetGValue(blended), 0);
  EXPECT_EQ(win::GetBValue(blended), 127);
}

TEST_F(LabelRendererTest, AlignmentPlacesTheCaption) {
  // "AB" is 16 pixels wide in a width of 40: right-aligned it starts at 40 - 16 = 24, centred at
  // 24 / 2 = 12. Values other than 0, 1 and 2 align right.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 24}, {2, 12}, {3, 24}, {-1, 24}};
  for (const auto& [alignment, firstColumn] : cases) {
    SCOPED_TRACE(alignment);
    look_.alignment = alignment;
    renderer_.reset();
    MemoryCanvas canvas(40, 20, kContainer);
    PaintOn(canvas);
    EXPECT_EQ(canvas.Pixel(firstColumn, 5), kFore);
    // For the left-aligned case the neighbour is column -1, outside the canvas, where reading a
    // pixel gives CLR_INVALID.
    EXPECT_EQ(canvas.Pixel(firstColumn - 1, 5), firstColumn == 0 ? win::CLR_INVALID : kContainer);
  }
}

TEST_F(LabelRendererTest, RightToLeftReadingPutsTheTrailingBlankFirst) {
  look_.caption = CaptionFromText(u"AB ");
  look_.rightToLeft = true;
  {
    MemoryCanvas canvas(40, 20, kContainer);
    PaintOn(canvas);
    EXPECT_EQ(canvas.Pixel(0, 5), kContainer) << "the blank leads in right-to-left order";
    EXPECT_EQ(canvas.Pixel(8, 5), kFore);
  }
  look_.rightToLeft = false;
  // The renderer already exists from the first paint, so the changed reading order is handed to it
  // explicitly.
  renderer_->SetRightToLeft(look_);
  MemoryCanvas canvas(40, 20, kContainer);
  PaintOn(canvas);
  EXPECT_EQ(canvas.Pixel(0, 5), kFore);
  EXPECT_EQ(canvas.Pixel(16, 5), kContainer);
}

TEST_F(LabelRendererTest, DrawFlagsFollowAlignmentMnemonicWrapAndAutoSize) {
  struct Case {
    int alignment;
    bool useMnemonic, wordWrap, autoSize;
    win::UINT flags;
  };
  // DT_LEFT is zero, so left-aligned rows show just the other flags. Auto size adds DT_NOCLIP for
  // a single line, but with word wrap DT_WORDBREAK stands alone.
  const Case cases[] = {
      {0, true, false, false, win::DT_LEFT},
      {2, true, false, false, win::DT_CENTER},
      {1, true, false, false, win::DT_RIGHT},
      {7, false, false, false, win::DT_RIGHT | win::DT_NOPREFIX},
      {0, true, true, true, win::DT_WORDBREAK},
      {0, true, false, true, win::DT_NOCLIP},
  };
  for (const Case& c : cases) {
    LabelLook look;
    look.alignment = c.alignment;
    look.useMnemonic = c.useMnemonic;
    look.wordWrap = c.wordWrap;
    look.autoSize = c.autoSize;
    EXPECT_EQ(DrawFlagsFor(look), c.flags) << c.alignment;
  }
}

TEST_F(LabelRendererTest, FontRecordFromTheFontObject) {
  auto font = framework::StdFont::Create(u"A face name longer than thirty-one characters", 9);
  font->SetWeight(600);
  font->SetItalic(true);
  font->SetCharset(222);
  const win::LOGFONTW lf = LogFontFor(*font, 96);
  // 9 points at 96 dots per inch are 9 x 96 / 72 = 12 pixels; the negative sign asks GDI for
  // character height instead of cell height. In the same way 8.25 points give 11.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, 600);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfCharSet, 222);
  EXPECT_EQ(lf.lfQuality, 6);
  // lfFaceName holds 32 units including the terminator, so the name is cut after 31.
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"A face name longer than thirty-");
  EXPECT_EQ(LogFontFor(*framework::StdFont::Create(u"x", 8.25), 96).lfHeight, -11);
}

TEST_F(LabelRendererTest, AutoSizeWaitsForTheSurfaceThenFollowsTheSingleLine) {
  look_.autoSize = true;
  look_.caption = CaptionFromText(u"ABC");
  look_.margin = {1, 1, 1, 1};
  look_.padding = {2, 2, 2, 2};
  look_.borderWidth = 1;
  Renderer();
  EXPECT_FALSE(site_.resized) << "before the first paint only the inner size is taken";
  EXPECT_EQ(renderer_->DrawSize().cx, 40);
  MemoryCanvas canvas(60, 40, kContainer);
  // Measuring inside PaintOn still finds no surface, so the resize is expected from the paint
  // itself.
  PaintOn(canvas);
  ASSERT_TRUE(site_.resized);
  // 3 x 8 wide, 16 high, plus margins, paddings and twice the border on each axis.
  EXPECT_EQ(site_.resized->width, 24 + 8);
  EXPECT_EQ(site_.resized->height, 16 + 8);
  EXPECT_FALSE(site_.resized->heightOnly);
  EXPECT_EQ(renderer_->DrawSize().cx, 32);
  EXPECT_EQ(renderer_->DrawSize().cy, 24);
}

TEST_F(LabelRendererTest, AutoSizeWithWordWrapKeepsTheWidthAndFollowsTheLines) {
  look_.autoSize = true;
  look_.wordWrap = true;
  look_.caption = CaptionFromText(u"AA BB CC");
  look_.padding = {2, 2, 2, 2};
  site_.width = 36;  // 32 for the text: "AA BB" is 40 wide, so each word gets a line
  MemoryCanvas canvas(60, 80, kContainer);
  PaintOn(canvas);
  ASSERT_TRUE(site_.resized);
  EXPECT_TRUE(site_.resized->heightOnly);
  EXPECT_EQ(site_.resized->width, 36);
  EXPECT_EQ(site_.resized->height, 3 * 16 + 4);
  // The third line starts at row 2 + 2 x 16 = 34, so row 36 is inside its glyph boxes.
  EXPECT_EQ(canvas.Pixel(2, 2 + 32 + 2), kFore) << "third line";
}

TEST_F(LabelRendererTest, EmptyCaptionMeasuresToItsInsets) {
  look_.autoSize = true;
  look_.margin = {1, 1, 1, 1};
  MemoryCanvas canvas(60, 40, kContainer);
  // Painting "AB" first makes the surface that auto size waits for; an empty caption would not
  // make one. The measurement after clearing then replaces the recorded size with margins alone, 1
  // + 1 on each axis.
  PaintOn(canvas);
  look_.caption.clear();
  renderer_->MeasureAndAutoSize(look_);
  ASSERT_TRUE(site_.resized);
  EXPECT_EQ(site_.resized->width, 2);
  EXPECT_EQ(site_.resized->height, 2);
}

}  // namespace
}  // namespace label
