/*
 * Checks the text helpers for bars: removing mnemonic marks, turning a font object into a
 * LOGFONTA, and drawing or measuring captions in either direction. Font tests compare the filled
 * fields, while caption tests draw on a memory canvas and look at the pixels that are no longer
 * white. The operating system flags decide the font quality and whether wide text calls are used,
 * so the fixture sets them before each test and some tests switch to an older system.
 */
#include "commandbar/text_primitives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commandbar/command_bar_colours.h"
#include "commandbar/os_flags.h"
#include "memory_canvas.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "tests/support/colours.h"

namespace commandbar {
namespace {

using test_support::kWhite;
using testing::MemoryCanvas;

class TextPrimitivesTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    CheckOSVersion();
  }
  // Resets the layer, so the tests call it before they make a canvas or select a font.
  static void UseWindows98() {
    win::OSVERSIONINFOA version{};
    version.dwPlatformId = win::VER_PLATFORM_WIN32_WINDOWS;
    version.dwMajorVersion = 4;
    version.dwMinorVersion = 10;
    win::testing::ResetLayer();
    ApplyOSVersion(version);
  }
};

TEST(MnemonicMarksTest, EveryAmpersandIsRemoved) {
  EXPECT_EQ(RemoveMnemonicMarks(u"&File"), u"File");
  // A doubled ampersand is not kept as a literal one; both go, which leaves two blanks in a row.
  EXPECT_EQ(RemoveMnemonicMarks(u"Save && Exit"), u"Save  Exit");
  EXPECT_EQ(RemoveMnemonicMarks(u"End&"), u"End");
  EXPECT_EQ(RemoveMnemonicMarks(u""), u"");
}

TEST_F(TextPrimitivesTest, FontToLogFontFillsTheDescription) {
  auto font = framework::StdFont::Create(u"Tahoma", 8.25);
  font->SetBold(true);
  font->SetItalic(true);
  font->SetStrikethrough(true);
  font->SetCharset(win::GB2312_CHARSET);
  MemoryCanvas canvas(4, 4);
  win::LOGFONTA lf{};
  lf.lfWidth = 3;  // fields the font does not describe stay as they were
  lf.lfPitchAndFamily = win::FF_SWISS;
  FontToLogFont(*font, canvas.dc(), lf);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  // The size is first rounded to whole points, 8.25 to 8, and then scaled: 8 * 96 / 72 = 10.67,
  // rounded to 11. The negative sign asks for character height rather than cell height.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 700);
  // Flags that are set are stored as 255, not 1.
  EXPECT_EQ(lf.lfItalic, 255);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 255);
  EXPECT_EQ(lf.lfCharSet, win::GB2312_CHARSET);
  EXPECT_EQ(lf.lfQuality, win::CLEARTYPE_QUALITY);
  EXPECT_EQ(lf.lfWidth, 3);
  EXPECT_EQ(lf.lfPitchAndFamily, win::FF_SWISS);
}

struct HeightCase {
  double points;
  int height;
};

// The rounding to even applies to the points, before they are scaled to pixels. So 9.5 becomes 10
// and 10.5 also becomes 10, and both give 10 * 96 / 72 = 13.33, hence 13. Scaling 10.5 directly
// would give 14.
TEST_F(TextPrimitivesTest, HeightComesFromTheSizeRoundedHalfToEven) {
  const std::vector<HeightCase> cases = {
      {8.25, -11}, {8.5, -11}, {9.5, -13}, {12, -16}, {10.5, -13}};
  MemoryCanvas canvas(4, 4);
  for (const auto& c : cases) {
    auto font = framework::StdFont::Create(u"Arial", c.points);
    win::LOGFONTA lf{};
    FontToLogFont(*font, canvas.dc(), lf);
    EXPECT_EQ(lf.lfHeight, c.height) << c.points;
    EXPECT_EQ(lf.lfWeight, 400);
  }
}

TEST_F(TextPrimitivesTest, OlderSystemsAskForAntialiasedQuality) {
  UseWindows98();
  MemoryCanvas canvas(4, 4);
  win::LOGFONTA lf{};
  FontToLogFont(*framework::StdFont::Create(u"Arial", 9), canvas.dc(), lf);
  EXPECT_EQ(lf.lfQuality, win::ANTIALIASED_QUALITY);
}

struct LongFaceCase {
  const char* what;
  win::UINT code_page;
  std::u16string face;
  std::string field;  // what the face-name field holds, in the code page
};

TEST_F(TextPrimitivesTest, AFaceNameThatDoesNotFitIsCutAtAWholeCharacter) {
  const std::u16string pair = u"\U00020000";  // four bytes in UTF-8
  // The field holds 32 bytes, which leaves 31 for the name and one for the terminator. Characters
  // of two bytes therefore stop at 15, since a sixteenth would need 32 bytes. A four-byte pair
  // after 28 letters is dropped whole, but after 27 it fits exactly (27 + 4 = 31).
  const LongFaceCase cases[] = {
      {"fits exactly", 1252, std::u16string(31, u'a'), std::string(31, 'a')},
      {"one letter too many", 1252, std::u16string(32, u'a'), std::string(31, 'a')},
      {"two-byte letters", 65001, std::u16string(20, u'\u00E9'),
       [] {
         std::string field;
         for (int i = 0; i < 15; ++i)
           field += "\xC3\xA9";
         return field;
       }()},
      {"a pair that would be split", 65001, std::u16string(28, u'a') + pair, std::string(28, 'a')},
      {"a pair that fits", 65001, std::u16string(27, u'a') + pair,
       std::string(27, 'a') + "\xF0\xA0\x80\x80"},
      {"double-byte code page", 936, std::u16string(16, u'\u4E2D'),
       [] {
         std::string field;
         for (int i = 0; i < 15; ++i)
           field += "\xD6\xD0";
         return field;
       }()},
  };
  MemoryCanvas canvas(4, 4);
  for (const auto& c : cases) {
    win::testing::SetAnsiCodePage(c.code_page);
    win::LOGFONTA lf{};
    // Filled with letters beforehand, so a missing terminator would show up as extra characters in
    // the comparison.
    std::memset(lf.lfFaceName, 'x', sizeof(lf.lfFaceName));
    FontToLogFont(*framework::StdFont::Create(c.face, 9), canvas.dc(), lf);
    EXPECT_EQ(std::string(lf.lfFaceName), c.field) << c.what;
    EXPECT_EQ(lf.lfHeight, -12) << c.what;  // the rest of the description is filled as usual
  }
}

// Holds one test font and the object it replaced. Every SelectTestFont needs its Deselect before
// the next one, or the first font and the old object are lost.
class CaptionTest : public TextPrimitivesTest {
 protected:
  win::HFONT SelectTestFont(win::HDC dc, int escapement) {
    // Angles are in tenths of a degree: 2700 turns the text by 270 degrees, so that it runs
    // downwards.
    font_ = win::CreateFontW(-10, 0, escapement, escapement, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                             win::kTestFontFaceName);
    old_ = win::SelectObject(dc, font_);
    return font_;
  }
  void Deselect(win::HDC dc) {
    // The old object goes back first, because GDI does not delete a font properly while it is
    // selected into a device context.
    win::SelectObject(dc, old_);
    win::DeleteObject(font_);
  }
  win::HFONT font_ = nullptr;
  win::HGDIOBJ old_ = nullptr;
};

// The bounding box of the pixels that differ from white.
win::RECT InkBox(const MemoryCanvas& canvas, int width, int height) {
  // Starts inside out, so the first pixel found sets all four edges. Right and bottom are
  // exclusive, and without any ink the box keeps right and bottom at -1.
  win::RECT box{width, height, -1, -1};
  for (const auto& [x, y] : canvas.PointsNot(kWhite)) {
    box.left = std::min(box.left, static_cast<win::LONG>(x));
    box.top = std::min(box.top, static_cast<win::LONG>(y));
    box.right = std::max(box.right, static_cast<win::LONG>(x + 1));
    box.bottom = std::max(box.bottom, static_cast<win::LONG>(y + 1));
  }
  return box;
}

TEST_F(CaptionTest, HorizontalCaptionIsCentredVerticallyInItsColour) {
  MemoryCanvas canvas(100, 40);
  SelectTestFont(canvas.dc(), 0);
  // Set to the opposite mode first, so that the check for TRANSPARENT below proves the call
  // changed it. Mode and text colour are left changed afterwards.
  win::SetBkMode(canvas.dc(), win::OPAQUE);
  DrawBarCaption(canvas.dc(), u"Ab", 0, 0, 100, 40, MakeColour(200, 0, 0), 0, true);
  const win::RECT box = InkBox(canvas, 100, 40);
  EXPECT_GT(box.left, 30);  // centred horizontally
  EXPECT_GT(box.top, 5);    // and vertically
  EXPECT_LT(box.bottom, 35);
  EXPECT_EQ(win::GetBkMode(canvas.dc()), win::TRANSPARENT);
  EXPECT_EQ(win::GetTextColor(canvas.dc()), win::RGB(200, 0, 0));
  Deselect(canvas.dc());
}

TEST_F(CaptionTest, VerticalCaptionRunsDownwards) {
  MemoryCanvas canvas(40, 100);
  SelectTestFont(canvas.dc(), 2700);
  DrawBarCaption(canvas.dc(), u"Abcd", 5, 5, 20, 80, 0, 1, false);
  const win::RECT box = InkBox(canvas, 40, 100);
  // Four letters set side by side would be wider than tall, so a taller box shows that the text
  // was turned.
  EXPECT_GT(box.bottom - box.top, box.right - box.left);
  Deselect(canvas.dc());
}

TEST_F(CaptionTest, ANullCaptionDrawsNothing) {
  MemoryCanvas canvas(40, 40);
  SelectTestFont(canvas.dc(), 0);
  DrawBarCaption(canvas.dc(), nullptr, 0, 0, 40, 40, 0, 0, false);
  // Once for each direction, since horizontal and vertical captions are both expected to accept a
  // null text.
  DrawBarCaption(canvas.dc(), nullptr, 0, 0, 40, 40, 0, 1, false);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
  Deselect(canvas.dc());
}

TEST_F(CaptionTest, DrawTextMeasuresWithCalcRectAndLeavesTheTextAlone) {
  MemoryCanvas canvas(40, 40);
  SelectTestFont(canvas.dc(), 0);
  const std::u16string text = u"abc";
  win::RECT rect{0, 0, 0, 0};
  // Passes a length of 1 for a text of three characters, to show that the length is ignored.
  DrawTextAW(canvas.dc(), text.c_str(), 1, &rect, win::DT_CALCRECT | win::DT_SINGLELINE);
  win::SIZE size{};
  win::GetTextExtentPoint32W(canvas.dc(), text.c_str(), 3, &size);
  EXPECT_EQ(rect.right, size.cx);  // the whole text, whatever length is passed
  EXPECT_EQ(text, u"abc");
  Deselect(canvas.dc());
}

// Without its ampersands "&A&&b&" is "Ab", so drawing either text must mark the same pixels.
TEST_F(CaptionTest, WithoutWideCallsTheVerticalCaptionLosesItsMnemonics) {
  UseWindows98();
  MemoryCanvas with_marks(60, 100);
  SelectTestFont(with_marks.dc(), 2700);
  DrawBarCaption(with_marks.dc(), u"&A&&b&", 5, 5, 20, 80, 0, 1, false);
  // Has to come before the second SelectTestFont, which overwrites the stored font and old object.
  Deselect(with_marks.dc());
  MemoryCanvas plain(60, 100);
  SelectTestFont(plain.dc(), 2700);
  DrawBarCaption(plain.dc(), u"Ab", 5, 5, 20, 80, 0, 1, false);
  win::POINT origin{};
  win::GetViewportOrgEx(plain.dc(), &origin);
  EXPECT_EQ(origin.x, 0);  // the viewport origin is put back
  EXPECT_EQ(origin.y, 0);
  Deselect(plain.dc());
  // The layer's DrawText does not follow TA_BASELINE, so the text may fall outside the
  // rectangle; whatever is drawn is the same with and without the marks.
  EXPECT_EQ(with_marks.PointsNot(kWhite), plain.PointsNot(kWhite));
}

}  // namespace
}  // namespace commandbar
