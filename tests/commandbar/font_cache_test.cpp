#include "commandbar/font_cache.h"

#include <gtest/gtest.h>

#include "commandbar/os_flags.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"

namespace commandbar {
namespace {

using testing::MemoryCanvas;

class FontCacheTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    CheckOSVersion();
    canvas_ = std::make_unique<MemoryCanvas>(4, 4);
  }
  void TearDown() override {
    canvas_.reset();
    LayerTest::TearDown();
  }
  static bool IsLiveFont(win::HFONT font) { return win::GetObjectType(font) == win::OBJ_FONT; }
  std::unique_ptr<MemoryCanvas> canvas_;
};

TEST_F(FontCacheTest, AFontIsMadeOncePerFaceSizeAndEscapement) {
  cFontCache cache;
  auto font = framework::StdFont::Create(u"Tahoma", 8.25);
  win::HFONT first = cache.hFont(*font, 0, canvas_->dc());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.hFont(*font, 0, canvas_->dc()), first);
  EXPECT_EQ(cache.Count(), 1);
  win::HFONT turned = cache.hFont(*font, 2700, canvas_->dc());
  EXPECT_NE(turned, first);
  EXPECT_EQ(cache.Count(), 2);
  win::LOGFONTW description{};
  win::GetObjectW(turned, sizeof(description), &description);
  EXPECT_EQ(description.lfEscapement, 2700);
  EXPECT_EQ(description.lfOrientation, 2700);
  EXPECT_EQ(description.lfHeight, -11);
}

TEST_F(FontCacheTest, WeightIsNotPartOfTheKey) {
  cFontCache cache;
  auto plain = framework::StdFont::Create(u"Tahoma", 9);
  auto bold = framework::StdFont::Create(u"Tahoma", 9);
  bold->SetBold(true);
  win::HFONT made = cache.hFont(*plain, 0, canvas_->dc());
  EXPECT_EQ(cache.hFont(*bold, 0, canvas_->dc()), made);
  win::LOGFONTW description{};
  win::GetObjectW(made, sizeof(description), &description);
  EXPECT_EQ(description.lfWeight, 400);
}

TEST_F(FontCacheTest, FaceNamesDifferingInCaseAndSizesDifferingInDecimalsAreSeparate) {
  cFontCache cache;
  win::HFONT a = cache.hFont(*framework::StdFont::Create(u"Tahoma", 9), 0, canvas_->dc());
  win::HFONT b = cache.hFont(*framework::StdFont::Create(u"tahoma", 9), 0, canvas_->dc());
  win::HFONT c = cache.hFont(*framework::StdFont::Create(u"Tahoma", 9.0001), 0, canvas_->dc());
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(cache.Count(), 3);
}

TEST_F(FontCacheTest, EndingTheCacheDeletesEveryFontItMade) {
  std::vector<win::HFONT> made;
  {
    cFontCache cache;
    auto font = framework::StdFont::Create(u"Tahoma", 8.25);
    made.push_back(cache.hFont(*font, 0, canvas_->dc()));
    made.push_back(cache.hFont(*font, 2700, canvas_->dc()));
    for (win::HFONT handle : made)
      EXPECT_TRUE(IsLiveFont(handle));
  }
  for (win::HFONT handle : made)
    EXPECT_FALSE(IsLiveFont(handle));
}

}  // namespace
}  // namespace commandbar
