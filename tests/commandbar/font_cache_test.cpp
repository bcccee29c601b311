/*
 * Checks that a font cache hands back one GDI font for each distinct request and deletes its fonts
 * when it ends. A request is a font object, an escapement and a device context, but the output
 * quality counts too and follows the OS version last applied. The tests compare handles and the
 * cache's count to see what was shared, and read the LOGFONT back from GDI to see what was really
 * made. The fixture supplies the device context from a small memory canvas.
 */
#include "commandbar/font_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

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
    // The canvas is made after the base SetUp, so it is released before the base TearDown.
    canvas_.reset();
    LayerTest::TearDown();
  }
  // GetObjectType gives 0 for a handle that no longer names an object, so a deleted font compares
  // unequal.
  static bool IsLiveFont(win::HFONT font) { return win::GetObjectType(font) == win::OBJ_FONT; }
  std::unique_ptr<MemoryCanvas> canvas_;
};

TEST_F(FontCacheTest, AFontIsMadeOncePerFaceSizeAndEscapement) {
  cFontCache cache;
  auto font = framework::StdFont::Create(u"Tahoma", 8.25);
  win::HFONT first = cache.hFont(*font, 0, canvas_->dc());
  // Stops on null, since two null handles would pass the equality check below.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.hFont(*font, 0, canvas_->dc()), first);
  EXPECT_EQ(cache.Count(), 1);
  // Escapement is in tenths of a degree, so 2700 is 270 degrees.
  win::HFONT turned = cache.hFont(*font, 2700, canvas_->dc());
  EXPECT_NE(turned, first);
  EXPECT_EQ(cache.Count(), 2);
  win::LOGFONTW description{};
  win::GetObjectW(turned, sizeof(description), &description);
  EXPECT_EQ(description.lfEscapement, 2700);
  EXPECT_EQ(description.lfOrientation, 2700);
  // 8.25 points at 96 dpi are 8.25 * 96 / 72 = 11 pixels; the minus sign asks for character
  // height, not cell height.
  EXPECT_EQ(description.lfHeight, -11);
}

// One changed attribute: how to set it on the font, and how to recognise it in the LOGFONT.
struct VariantCase {
  const char* what;
  std::function<void(framework::StdFont&)> change;
  std::function<bool(const win::LOGFONTW&)> shows_change;
};

TEST_F(FontCacheTest, EveryAttributeThatChangesTheFontGetsItsOwnFont) {
  const VariantCase cases[] = {
      {"bold", [](framework::StdFont& f) { f.SetBold(true); },
       [](const win::LOGFONTW& d) { return d.lfWeight == 700; }},
      {"italic", [](framework::StdFont& f) { f.SetItalic(true); },
       [](const win::LOGFONTW& d) { return d.lfItalic != 0; }},
      {"underline", [](framework::StdFont& f) { f.SetUnderline(true); },
       [](const win::LOGFONTW& d) { return d.lfUnderline != 0; }},
      {"strike-out", [](framework::StdFont& f) { f.SetStrikethrough(true); },
       [](const win::LOGFONTW& d) { return d.lfStrikeOut != 0; }},
      {"character set", [](framework::StdFont& f) { f.SetCharset(win::GB2312_CHARSET); },
       [](const win::LOGFONTW& d) { return d.lfCharSet == win::GB2312_CHARSET; }},
  };
  cFontCache cache;
  auto plain = framework::StdFont::Create(u"Tahoma", 9);
  const win::HFONT plain_handle = cache.hFont(*plain, 0, canvas_->dc());
  std::set<win::HFONT> handles{plain_handle};
  for (const auto& c : cases) {
    // A fresh font each round keeps the changes from adding up.
    auto variant = framework::StdFont::Create(u"Tahoma", 9);
    c.change(*variant);
    const win::HFONT made = cache.hFont(*variant, 0, canvas_->dc());
    // The insert fails if the handle equals the plain font's or that of any earlier variant.
    EXPECT_TRUE(handles.insert(made).second) << c.what << " shares a font";
    EXPECT_EQ(cache.hFont(*variant, 0, canvas_->dc()), made) << c.what;
    win::LOGFONTW description{};
    win::GetObjectW(made, sizeof(description), &description);
    EXPECT_TRUE(c.shows_change(description)) << c.what;
  }
  EXPECT_EQ(cache.hFont(*plain, 0, canvas_->dc()), plain_handle);
  // The plain font and five variants; the repeated lookups added nothing.
  EXPECT_EQ(cache.Count(), 6);
}

TEST_F(FontCacheTest, TheOutputQualityIsPartOfTheKey) {
  cFontCache cache;
  auto font = framework::StdFont::Create(u"Tahoma", 9);
  const win::HFONT clear_type = cache.hFont(*font, 0, canvas_->dc());
  win::OSVERSIONINFOA windows2000{};
  windows2000.dwPlatformId = win::VER_PLATFORM_WIN32_NT;
  // The minor version stays 0 from the initialiser; XP is 5.1.
  windows2000.dwMajorVersion = 5;
  ApplyOSVersion(windows2000);  // no ClearType before XP
  const win::HFONT antialiased = cache.hFont(*font, 0, canvas_->dc());
  EXPECT_NE(antialiased, clear_type);
  win::LOGFONTW description{};
  win::GetObjectW(antialiased, sizeof(description), &description);
  EXPECT_EQ(description.lfQuality, win::ANTIALIASED_QUALITY);
}

TEST_F(FontCacheTest, ALongFaceNameStillGivesAFont) {
  cFontCache cache;
  auto font = framework::StdFont::Create(std::u16string(60, u'n'), 9);
  const win::HFONT made = cache.hFont(*font, 0, canvas_->dc());
  ASSERT_NE(made, nullptr);
  win::LOGFONTW description{};
  win::GetObjectW(made, sizeof(description), &description);
  // lfFaceName holds 32 characters with the terminator, so 31 of the 60 remain.
  EXPECT_EQ(std::u16string(description.lfFaceName), std::u16string(31, u'n'));
}

TEST_F(FontCacheTest, FaceNamesDifferingInCaseAndSizesDifferingInDecimalsAreSeparate) {
  cFontCache cache;
  win::HFONT a = cache.hFont(*framework::StdFont::Create(u"Tahoma", 9), 0, canvas_->dc());
  win::HFONT b = cache.hFont(*framework::StdFont::Create(u"tahoma", 9), 0, canvas_->dc());
  // Both sizes round to 12 pixels at 96 dpi, so the unrounded size must tell them apart.
  win::HFONT c = cache.hFont(*framework::StdFont::Create(u"Tahoma", 9.0001), 0, canvas_->dc());
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(cache.Count(), 3);
}

TEST_F(FontCacheTest, EndingTheCacheDeletesEveryFontItMade) {
  // Declared outside the inner block so the handles can still be checked once the cache is gone.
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
