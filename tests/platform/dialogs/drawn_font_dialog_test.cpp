// The layer's own font dialog, played through injected input as a user would.
#include "platform/dialogs/drawn_font_dialog.h"

#include <gmock/gmock.h>

#include <string>

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/layer_test.h"
#include "platform/text/font_families.h"
#include "platform/window/window.h"
#include "tests/platform/dialogs/dialog_player.h"

namespace win::testing {
namespace {

using detail::kFontColourComboId;
using detail::kFontFaceEditId;
using detail::kFontFaceListId;
using detail::kFontSampleId;
using detail::kFontSizeEditId;
using detail::kFontSizeListId;
using detail::kFontStrikeOutId;
using detail::kFontStyleEditId;
using detail::kFontStyleListId;
using detail::kFontUnderlineId;
using ::testing::ElementsAre;

// The flags the translator's pane font uses: screen and printer fonts, start from the LOGFONT,
// effects, sizes limited.
constexpr DWORD kPaneFontFlags = 0x2143;

// Fills a field as the user would: click into it, select its text, type over it.
DialogPlayer::Step Retype(int field, std::u16string text) {
  // The step runs later, while ChooseFontW is showing the dialog, so it keeps its own copies of
  // field and text.
  return Do([field, text] {
    InjectClick(DialogItem(field));
    InjectKeyPress('A', kCtrl);
    InjectText(text);
  });
}

// Gives the tests a record that is ready to show: an owner window, a 12-point Tahoma and limits of
// 8 to 72 points. A test changes what it needs in cf_ or font_, plays steps through Show, and then
// reads the same two records for what the dialog wrote back.
class DrawnFontDialogTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    UseDrawnCommonDialogs(true);
    // The order matters: Mono Sample has to stay at index 1, which the typing test checks. It is
    // also the one family with the flag set, so it alone remains under CF_FIXEDPITCHONLY.
    SetEnumeratedFontFamilies({{u"Lingvaro Test Font", false},
                               {u"Mono Sample", true},
                               {u"Serif Sample", false},
                               {u"Tahoma", false}});
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"FontDialogOwner";
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, u"FontDialogOwner", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             100, 100, 700, 500, nullptr, nullptr, nullptr, nullptr);
    // A negative height is the character height in pixels. At 96 pixels per inch, 16 * 72 / 96
    // gives 12 points.
    font_.lfHeight = -16;  // 12 points
    font_.lfWeight = FW_NORMAL;
    // copy() writes no terminating NUL. The name ends properly because font_ starts zeroed.
    std::u16string(u"Tahoma").copy(font_.lfFaceName, 6);
    cf_.lStructSize = sizeof cf_;
    cf_.hwndOwner = owner_;
    cf_.lpLogFont = &font_;
    cf_.Flags = kPaneFontFlags;
    cf_.rgbColors = RGB(0, 0, 0);
    // The limits count only while CF_LIMITSIZE is set, which is the 0x2000 bit in kPaneFontFlags.
    cf_.nSizeMin = 8;
    cf_.nSizeMax = 72;
  }

  // Plays the steps against the wide dialog and returns what ChooseFontW returned, TRUE for OK and
  // FALSE for Cancel. The steps have to end by closing the dialog, because the call is modal and
  // comes back only then.
  BOOL Show(std::vector<DialogPlayer::Step> steps) {
    // The player must exist before the call, since nothing after ChooseFontW runs until the dialog
    // has closed.
    DialogPlayer player(std::move(steps));
    const BOOL result = ChooseFontW(&cf_);
    EXPECT_TRUE(player.Finished()) << "the dialog closed before the user was done";
    EXPECT_FALSE(OpenDialog()) << "the dialog is gone";
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the owner is enabled again";
    return result;
  }

  // Disabled while the dialog is open and enabled again once it has closed.
  HWND owner_ = nullptr;
  // Both input and output: cf_ points at it, so the dialog starts from it and OK overwrites it.
  LOGFONTW font_{};
  CHOOSEFONTW cf_{};
};

TEST_F(DrawnFontDialogTest, TheDialogStartsFromTheLogFontAndOkGivesItBack) {
  std::u16string face, style, size, caption;
  // Starts as true, the value that fails the check below, so the test can't pass if the step never
  // reads the real state.
  bool owner_enabled = true;
  ASSERT_TRUE(Show({Do([&] {
    face = TextOf(DialogItem(kFontFaceEditId));
    style = TextOf(DialogItem(kFontStyleEditId));
    size = TextOf(DialogItem(kFontSizeEditId));
    caption = TextOf(OpenDialog());
    // Has to be read inside the step, as the owner is enabled again by the time Show returns.
    owner_enabled = IsWindowEnabled(owner_);
    InjectKeyPress(VK_RETURN);
  })}));
  EXPECT_EQ(face, u"Tahoma");
  EXPECT_EQ(style, u"Regular");
  EXPECT_EQ(size, u"12");
  EXPECT_EQ(caption, u"Font");
  EXPECT_FALSE(owner_enabled);
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"Tahoma");
  EXPECT_EQ(font_.lfHeight, -16);
  EXPECT_EQ(font_.lfWeight, FW_NORMAL);
  // iPointSize is in tenths of a point, so 12 points come back as 120.
  EXPECT_EQ(cf_.iPointSize, 120);
  EXPECT_EQ(cf_.rgbColors, RGB(0, 0, 0));
}

// Changes each part of the font by a different route: list clicks for face and style, typing for
// the size, Alt shortcuts for the effects and arrow keys for the colour.
TEST_F(DrawnFontDialogTest, FaceStyleSizeEffectsAndColourChosenReachTheRecords) {
  ASSERT_TRUE(
      Show({Do([] {
              HWND faces = DialogItem(kFontFaceListId);
              // The row is looked up by its text, so the click doesn't depend on where the face
              // stands in the list.
              InjectClickAt(faces, RowPoint(faces, RowOf(faces, u"Serif Sample")));
            }),
            Do([] {
              HWND styles = DialogItem(kFontStyleListId);
              InjectClickAt(styles, RowPoint(styles, RowOf(styles, u"Bold Italic")));
            }),
            Retype(kFontSizeEditId, u"10,5"),  // a decimal comma is taken as well as a point
            Do([] {
              InjectKeyPress('K', kAlt);  // Stri&keout
              InjectKeyPress('U', kAlt);  // &Underline
              InjectKeyPress('C', kAlt);  // &Color
              // The colour starts at Black because rgbColors is RGB(0, 0, 0). Nine steps down from
              // that first entry reach Red, so a change in the order of the colours breaks the
              // count.
              for (int i = 0; i < 9; ++i)
                InjectKeyPress(VK_DOWN);  // Black ... Red
            }),
            Do([] { InjectClick(DialogItem(IDOK)); })}));
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"Serif Sample");
  EXPECT_EQ(font_.lfWeight, FW_BOLD);
  EXPECT_TRUE(font_.lfItalic);
  EXPECT_TRUE(font_.lfUnderline);
  EXPECT_TRUE(font_.lfStrikeOut);
  EXPECT_EQ(cf_.iPointSize, 105);
  // 10.5 points * 96 / 72 gives 14 pixels, negative again as a character height.
  EXPECT_EQ(font_.lfHeight, -14);
  EXPECT_EQ(cf_.rgbColors, RGB(255, 0, 0));
  // Masked, because nFontType can carry other bits that this test does not care about.
  EXPECT_EQ(cf_.nFontType & (BOLD_FONTTYPE | ITALIC_FONTTYPE), BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

// The edit field and the list follow each other both ways: a typed prefix selects a row whatever
// its case, and an arrow key pressed in the field moves the selection and puts the new row's name
// in the field.
TEST_F(DrawnFontDialogTest, TypingInAFieldSelectsTheListAndArrowsWalkIt) {
  std::u16string after_arrow;
  int selected_after_typing = -1;
  ASSERT_TRUE(Show({Retype(kFontFaceEditId, u"mo"), Do([&] {
                      selected_after_typing = static_cast<int>(
                          SendMessageW(DialogItem(kFontFaceListId), LB_GETCURSEL, 0, 0));
                      InjectKeyPress(VK_DOWN);
                    }),
                    Do([&] {
                      // Read in a step after the one that injects the arrow key, so that the key
                      // has been handled by then.
                      after_arrow = TextOf(DialogItem(kFontFaceEditId));
                      InjectKeyPress(VK_RETURN);
                    })}));
  EXPECT_EQ(selected_after_typing, 1) << "\"mo\" selects Mono Sample, the second face";
  EXPECT_EQ(after_arrow, u"Serif Sample");
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"Serif Sample");
}

TEST_F(DrawnFontDialogTest, TheSizeListKeepsToTheLimits) {
  cf_.nSizeMin = 10;
  cf_.nSizeMax = 20;
  std::vector<std::u16string> limited;
  EXPECT_FALSE(Show({Do([&] {
    limited = ListRows(DialogItem(kFontSizeListId));
    InjectKeyPress(VK_ESCAPE);
  })}));
  // Both limits are inclusive, so 10 and 20 themselves are listed.
  EXPECT_THAT(limited, ElementsAre(u"10", u"11", u"12", u"14", u"16", u"18", u"20"));

  // nSizeMin and nSizeMax stay at 10 and 20. Without the flag they are ignored, and the full list
  // from 8 to 72 comes back.
  cf_.Flags &= ~CF_LIMITSIZE;
  std::vector<std::u16string> all;
  EXPECT_FALSE(Show({Do([&] {
    all = ListRows(DialogItem(kFontSizeListId));
    InjectKeyPress(VK_ESCAPE);
  })}));
  EXPECT_EQ(all.front(), u"8");
  EXPECT_EQ(all.back(), u"72");
  EXPECT_EQ(all.size(), 16u);
}

// One choice the dialog must refuse. The field is both where the text is typed and where the focus
// must be afterwards, and the message is UTF-8, as the shown text is converted before it is
// compared.
struct RefusedCase {
  const char* name;
  DWORD extra_flags;
  int field;
  std::u16string typed;
  std::string message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawnFontDialogRefusalTest : public DrawnFontDialogTest,
                                   public ::testing::WithParamInterface<RefusedCase> {};

// A refused choice shows why and keeps the dialog open; then Cancel leaves the records alone.
TEST_P(DrawnFontDialogRefusalTest, ARefusedChoiceIsExplainedAndTheDialogStays) {
  const RefusedCase& c = GetParam();
  cf_.Flags |= c.extra_flags;
  // Answers the message box with OK at once. It is modal too, and the remaining steps can't go on
  // until it is closed.
  SetMessageBoxResponder([](const MessageBoxRequest&) { return std::optional<int>(IDOK); });
  int focus_after = 0;
  // The third step can run only if Enter left the dialog open, so reaching it already shows that
  // the choice was refused. Escape then ends the dialog as a cancel, hence the FALSE.
  EXPECT_FALSE(Show({Retype(c.field, c.typed), Do([] { InjectKeyPress(VK_RETURN); }), Do([&] {
                       focus_after = GetDlgCtrlID(GetFocus());
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(WideToMultiByte(boxes[0].request.text, CP_UTF8), c.message);
  EXPECT_EQ(focus_after, c.field) << "the field in question has the focus";
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"Tahoma");
  EXPECT_EQ(font_.lfHeight, -16);
}

// A blank face is refused even without CF_FORCEFONTEXIST, while an unknown name is refused only
// with that flag. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Choices, DrawnFontDialogRefusalTest,
    ::testing::Values(
        RefusedCase{"SizeAboveTheLimit", 0, kFontSizeEditId, u"100",
                    "Size must be between 8 and 72 points."},
        RefusedCase{"SizeBelowTheLimit", 0, kFontSizeEditId, u"7.5",
                    "Size must be between 8 and 72 points."},
        RefusedCase{"SizeNotANumber", 0, kFontSizeEditId, u"large", "Size must be a number."},
        RefusedCase{"NoFace", 0, kFontFaceEditId, u" ",
                    "There is no font with that name.\nChoose a font from the list of fonts."},
        RefusedCase{"UnknownFaceWhenItMustExist", CF_FORCEFONTEXIST, kFontFaceEditId, u"Nowhere",
                    "There is no font with that name.\nChoose a font from the list of fonts."},
        RefusedCase{"UnknownStyle", 0, kFontStyleEditId, u"Oblique",
                    "There is no style of this font by that name.\nChoose a style from the list "
                    "of styles."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawnFontDialogTest, AFaceOutsideTheListIsTakenWithoutForceFontExist) {
  ASSERT_TRUE(
      Show({Retype(kFontFaceEditId, u"Nowhere Sans"), Do([] { InjectKeyPress(VK_RETURN); })}));
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"Nowhere Sans");
}

TEST_F(DrawnFontDialogTest, FixedPitchOnlyListsFixedFaces) {
  cf_.Flags |= CF_FIXEDPITCHONLY;
  std::vector<std::u16string> faces;
  EXPECT_FALSE(Show({Do([&] {
    faces = ListRows(DialogItem(kFontFaceListId));
    InjectKeyPress(VK_ESCAPE);
  })}));
  EXPECT_THAT(faces, ElementsAre(u"Mono Sample"));
}

TEST_F(DrawnFontDialogTest, WithoutAFontToOfferTheDialogFails) {
  cf_.Flags |= CF_FIXEDPITCHONLY;
  SetEnumeratedFontFamilies({{u"Serif Sample", false}});
  // Called directly rather than through Show: no dialog opens here, so a player's steps would
  // never run and Show's check that they finished would fail.
  EXPECT_FALSE(ChooseFontW(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), CFERR_NOFONTS);
  EXPECT_FALSE(OpenDialog());
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DrawnFontDialogTest, WithoutEffectsThereAreNoEffectsAndTheyStay) {
  cf_.Flags &= ~CF_EFFECTS;
  // The underline and the colour are set to values other than the defaults, so a dialog that reset
  // them instead of leaving them alone would be noticed.
  font_.lfUnderline = 1;
  cf_.rgbColors = RGB(1, 2, 3);
  bool effects_shown = true;
  ASSERT_TRUE(Show({Do([&] {
    effects_shown = DialogItem(kFontUnderlineId) || DialogItem(kFontColourComboId);
    InjectKeyPress(VK_RETURN);
  })}));
  EXPECT_FALSE(effects_shown);
  EXPECT_TRUE(font_.lfUnderline);
  EXPECT_EQ(cf_.rgbColors, RGB(1, 2, 3));
}

TEST_F(DrawnFontDialogTest, AColourOutsideTheSixteenIsOfferedAndKept) {
  cf_.rgbColors = 0x80000008;  // the system's window text colour, as a form's ForeColor
  std::u16string shown;
  ASSERT_TRUE(Show({Do([&] {
    shown = ComboText(DialogItem(kFontColourComboId));
    InjectKeyPress(VK_RETURN);
  })}));
  EXPECT_EQ(shown, u"Custom");
  // The value comes back with its high bit intact, not turned into the RGB colour it stands for at
  // the moment.
  EXPECT_EQ(cf_.rgbColors, 0x80000008u);
}

TEST_F(DrawnFontDialogTest, TheSampleIsDrawnInTheChosenColour) {
  cf_.rgbColors = RGB(0, 0, 255);
  std::u16string(u"Lingvaro Test Font").copy(font_.lfFaceName, 18);
  int blue_pixels = 0;
  // The first step does nothing, so the pixels are read on the player's second turn and not on its
  // first.
  EXPECT_FALSE(Show({Do([] {}), Do([&] {
                       HWND sample = DialogItem(kFontSampleId);
                       RECT r{};
                       GetClientRect(sample, &r);
                       for (int y = 0; y < r.bottom; ++y) {
                         for (int x = 0; x < r.right; ++x)
                           blue_pixels += WindowPixel(sample, x, y) == RGB(0, 0, 255);
                       }
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  EXPECT_GT(blue_pixels, 100) << "the test font draws solid boxes in the text colour";
}

// Builds its own record and player, because Show works on the wide cf_. The font starts bold,
// which lets the test check that the weight survives a change of face.
TEST_F(DrawnFontDialogTest, TheAnsiFormGoesThroughTheSameDialog) {
  LOGFONTA font{};
  font.lfHeight = -16;
  font.lfWeight = FW_BOLD;
  std::string("Tahoma").copy(font.lfFaceName, 6);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner_;
  cf.lpLogFont = &font;
  cf.Flags = kPaneFontFlags;
  cf.nSizeMin = 8;
  cf.nSizeMax = 72;
  std::u16string style;
  DialogPlayer player({Do([&] {
                         style = TextOf(DialogItem(kFontStyleEditId));
                         HWND faces = DialogItem(kFontFaceListId);
                         InjectClickAt(faces, RowPoint(faces, RowOf(faces, u"Mono Sample")));
                       }),
                       Do([] { InjectKeyPress(VK_RETURN); })});
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(style, u"Bold");
  EXPECT_STREQ(font.lfFaceName, "Mono Sample");
  EXPECT_EQ(font.lfWeight, FW_BOLD) << "the weight stays while the boldness is not changed";
  EXPECT_EQ(cf.iPointSize, 120);
}

}  // namespace
}  // namespace win::testing
