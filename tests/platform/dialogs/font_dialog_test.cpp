/*
 * Drives ChooseFontA and ChooseFontW with a responder function in place of a user. The fixture
 * fills a CHOOSEFONTA and its LOGFONTA; the call turns them into a FontDialogRequest, the
 * responder returns a FontDialogAnswer, and the tests check what is written back to the records
 * and what CommDlgExtendedError reports. A responder must be installed before the call, since
 * without one the dialog counts as cancelled.
 */
#include "platform/dialogs/font_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win {
namespace {

constexpr DWORD kPaneFontFlags =
    CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE;

// cf_ points at font_ and both live in the fixture, so a test may change either of them before the
// call and read the result from the same objects afterwards.
class FontDialogTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    owner_ = CreateWindowExW(0, u"Static", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                             100, nullptr, nullptr, nullptr, nullptr);
    // Tahoma, 12 points, in the shape the pane font hands it over.
    font_.lfHeight = -16;
    font_.lfWeight = 400;
    std::strcpy(font_.lfFaceName, "Tahoma");
    cf_.lStructSize = sizeof(CHOOSEFONTA);
    cf_.hwndOwner = owner_;
    cf_.lpLogFont = &font_;
    cf_.iPointSize = 120;
    cf_.Flags = kPaneFontFlags;
    cf_.rgbColors = RGB(1, 2, 3);
    cf_.nSizeMin = 8;
    cf_.nSizeMax = 72;
  }

  // The answer is captured by value because the responder outlives this call. It gives the same
  // answer every time it is asked, so it does not suit a test where a first answer is rejected.
  void Answer(FontDialogAnswer answer) {
    testing::SetFontDialogResponder(
        [answer](const FontDialogRequest&) { return std::optional<FontDialogAnswer>(answer); });
  }

  HWND owner_ = nullptr;
  LOGFONTA font_{};
  CHOOSEFONTA cf_{};
};

// Differs from the starting font in face, size, weight, slant, underline and colour, so a field
// that was not written back shows up. Strikeout is left at its default.
FontChoice ArialBoldItalic() {
  FontChoice choice;
  choice.face = u"Arial";
  choice.point_size = 105;
  choice.weight = 700;
  choice.italic = true;
  choice.underline = true;
  choice.charset = 0;
  choice.color = RGB(200, 0, 10);
  return choice;
}

// The responder cancels, because here only the request matters: face and weight come from the
// LOGFONTA, size, colour and limits from the CHOOSEFONTA.
TEST_F(FontDialogTest, ResponderSeesTheStartingFontAndItsLimits) {
  FontDialogRequest seen;
  testing::SetFontDialogResponder([&](const FontDialogRequest& request) {
    seen = request;
    return std::optional(FontDialogAnswer::Cancel());
  });
  EXPECT_FALSE(ChooseFontA(&cf_));
  EXPECT_EQ(seen.owner, owner_);
  EXPECT_EQ(seen.flags, kPaneFontFlags);
  EXPECT_EQ(seen.initial.face, u"Tahoma");
  EXPECT_EQ(seen.initial.point_size, 120);
  EXPECT_EQ(seen.initial.weight, 400);
  EXPECT_EQ(seen.initial.color, RGB(1, 2, 3));
  EXPECT_EQ(seen.size_min, 8);
  EXPECT_EQ(seen.size_max, 72);
}

TEST_F(FontDialogTest, ChosenFontComesBackInTheRecords) {
  Answer(FontDialogAnswer::Choose(ArialBoldItalic()));
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(font_.lfFaceName, "Arial");
  EXPECT_EQ(font_.lfHeight, -14);  // 10.5 points at 96 dpi
  EXPECT_EQ(font_.lfWeight, 700);
  EXPECT_NE(font_.lfItalic, 0);
  EXPECT_NE(font_.lfUnderline, 0);
  EXPECT_EQ(font_.lfStrikeOut, 0);
  EXPECT_EQ(cf_.iPointSize, 105);
  EXPECT_EQ(cf_.rgbColors, RGB(200, 0, 10));
  // The bold and italic bits follow the chosen weight and slant. SCREEN_FONTTYPE is expected
  // although the flags ask for printer fonts too.
  EXPECT_EQ(cf_.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

// Without CF_EFFECTS the dialog does not own colour, underline and strikeout, so the caller's
// values must survive. The answer has underline on and strikeout off, the opposite of what font_
// holds, so writing either one back would fail the test.
TEST_F(FontDialogTest, WithoutEffectsColourAndLinesStay) {
  cf_.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  font_.lfStrikeOut = 255;
  Answer(FontDialogAnswer::Choose(ArialBoldItalic()));
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(cf_.rgbColors, RGB(1, 2, 3));
  EXPECT_EQ(font_.lfUnderline, 0);
  EXPECT_NE(font_.lfStrikeOut, 0);
}

// A rejected size does not end the call: the responder is asked again with the reason in
// request.problem, which is empty the first time. Here 750 is 75 points and above the limit of 72;
// the second answer, 720, is exactly the limit and passes, so the upper bound is inclusive.
TEST_F(FontDialogTest, SizeOutsideTheLimitsKeepsTheDialogOpen) {
  std::vector<std::u16string> problems;
  testing::SetFontDialogResponder([&](const FontDialogRequest& request) {
    problems.push_back(request.problem);
    FontChoice choice = ArialBoldItalic();
    choice.point_size = request.problem.empty() ? 750 : 720;
    return std::optional(FontDialogAnswer::Choose(choice));
  });
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(cf_.iPointSize, 720);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[1], u"Size must be between 8 and 72 points.");
}

TEST_F(FontDialogTest, CancelLeavesTheRecordsAlone) {
  // The pass without a responder has to come first, because once Answer has run the responder
  // stays installed. Both kinds of cancel return FALSE with an extended error of 0, which is how
  // callers tell a cancel from a failure.
  for (bool with_responder : {false, true}) {
    if (with_responder)
      Answer(FontDialogAnswer::Cancel());
    EXPECT_FALSE(ChooseFontA(&cf_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(font_.lfFaceName, "Tahoma");
    EXPECT_EQ(font_.lfHeight, -16);
    EXPECT_EQ(cf_.rgbColors, RGB(1, 2, 3));
  }
}

TEST_F(FontDialogTest, RecordsThatCannotBeShown) {
  // Each spoil function damages one thing in a fresh copy of cf_, so every case fails for its own
  // reason. The copies still share font_ through their pointer.
  struct Case {
    const char* what;
    void (*spoil)(CHOOSEFONTA&);
    DWORD error;
  };
  const Case cases[] = {
      {"size", [](CHOOSEFONTA& c) { c.lStructSize = 60; }, CDERR_STRUCTSIZE},
      {"no LOGFONT", [](CHOOSEFONTA& c) { c.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
      {"limits crossed", [](CHOOSEFONTA& c) { c.nSizeMax = 6; }, CFERR_MAXLESSTHANMIN},
      {"hook flag without hook", [](CHOOSEFONTA& c) { c.Flags |= CF_ENABLEHOOK; }, CDERR_NOHOOK},
      {"not a window", [](CHOOSEFONTA& c) { c.hwndOwner = reinterpret_cast<HWND>(0x1234); },
       CDERR_DIALOGFAILURE},
  };
  // This responder would accept, so a FALSE result can come only from the checks made before the
  // dialog opens. The empty list at the end confirms that nothing was shown.
  Answer(FontDialogAnswer::Choose(ArialBoldItalic()));
  for (const auto& c : cases) {
    CHOOSEFONTA cf = cf_;
    c.spoil(cf);
    EXPECT_FALSE(ChooseFontA(&cf)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  EXPECT_TRUE(testing::ShownFontDialogs().empty());
}

TEST_F(FontDialogTest, FailureOfTheDialogItself) {
  Answer(FontDialogAnswer::Fail(CFERR_NOFONTS));
  EXPECT_FALSE(ChooseFontA(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), CFERR_NOFONTS);
}

TEST_F(FontDialogTest, FaceNamesGoThroughTheAnsiCodePage) {
  // In code page 936 each of these Chinese characters takes two bytes, so the A form must convert
  // the face both on the way in and on the way out.
  testing::SetAnsiCodePage(936);
  std::strcpy(font_.lfFaceName, "\xCB\xCE\xCC\xE5");  // SimSun's Chinese name
  FontDialogRequest seen;
  testing::SetFontDialogResponder([&](const FontDialogRequest& request) {
    seen = request;
    FontChoice choice = request.initial;
    choice.face = u"微软雅黑";
    return std::optional(FontDialogAnswer::Choose(choice));
  });
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(seen.initial.face, u"宋体");
  EXPECT_STREQ(font_.lfFaceName, "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");
}

TEST_F(FontDialogTest, LongFaceNamesAreCutToTheFieldWithoutSplittingACharacter) {
  testing::SetAnsiCodePage(936);
  const std::string full(31, 'F');
  // The copy of 32 bytes takes the terminator along and fills lfFaceName completely.
  std::memcpy(font_.lfFaceName, full.c_str(), 32);
  FontDialogRequest seen;
  testing::SetFontDialogResponder([&](const FontDialogRequest& request) {
    seen = request;
    FontChoice choice = request.initial;
    choice.face = std::u16string(30, u'F') + u"中";  // 32 bytes in code page 936
    return std::optional(FontDialogAnswer::Choose(choice));
  });
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(seen.initial.face, std::u16string(31, u'F'));  // a 31-character name reaches it whole
  // The field has room for 31 bytes and a terminator. Cutting the 32-byte name at 31 would keep
  // only the first half of the last character, so the whole character is dropped and 30 remain.
  EXPECT_EQ(std::string(font_.lfFaceName), std::string(30, 'F'));
}

// The wide field holds 31 units and a terminator. After 30 letters one unit is free, but the last
// character is a surrogate pair, so it is left out entirely instead of leaving a lone half.
TEST_F(FontDialogTest, WideFormKeepsAWholeCharacterAtTheEndOfALongFace) {
  LOGFONTW font{};
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(CHOOSEFONTW);
  cf.lpLogFont = &font;
  FontChoice choice = ArialBoldItalic();
  choice.face = std::u16string(30, u'F') + u"\U00020000";  // the pair would need units 31 and 32
  Answer(FontDialogAnswer::Choose(choice));
  ASSERT_TRUE(ChooseFontW(&cf));
  EXPECT_EQ(std::u16string(font.lfFaceName), std::u16string(30, u'F'));

  cf.lStructSize = 60;  // the size of another platform's record
  EXPECT_FALSE(ChooseFontW(&cf));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
}  // namespace win
