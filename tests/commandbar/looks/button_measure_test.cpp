// Button sizes measured with the test font: a cell of H pixels whose characters advance H / 2.
#include "commandbar/looks/button_measure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "tests/commandbar/looks/measure_fixture.h"
#include "tests/commandbar/looks/panel_form.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {
namespace {

// Measures single buttons with a font of known size and compares the results with sums written out
// term by term. MeasureButton returns the length and passes the height through params.Height,
// which is input as well: menu styles compute it only when it comes in as 0, while bar styles
// replace it for a button that takes up room as a button. TestFontCanvas supplies the device
// context, the font and the parameters, so it has to outlive the calls that use them. The SizeCase
// tables cover one button and one call each; the separate tests cover repeated calls, submenus,
// hidden buttons and panels.
constexpr int kCtrl = eCtrlMask;

// The base fixture is set up before StartControl runs, and both are done before a test creates its
// first button.
class MeasureTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    StartControl();
  }
  // The counter is raised before use, giving the keys b1, b2 and so on, distinct within a test.
  // Copying the key character by character into UTF-16 works because it is plain ASCII. The setup
  // function then changes the button in place.
  std::shared_ptr<cButtonInt> Button(const std::function<void(cButtonInt&)>& setup) {
    const std::string key = "b" + std::to_string(++made_);
    auto button = CreateButton(std::u16string(key.begin(), key.end()));
    setup(*button);
    return button;
  }
  int made_ = 0;
};

// One row of the tables: what goes into the measurement, then the expected return value (length)
// and the expected params.Height (height).
struct SizeCase {
  const char* name;
  std::int32_t size_style;
  int cell_height;  // of the test font
  int icon_size;
  std::int32_t orientation;
  std::function<void(cButtonInt&)> setup;
  std::int32_t length;
  std::int32_t height;  // -1: the record's Height is left as it came (77)
};

// GoogleTest finds this function through the namespace of SizeCase, so the two must stay together.
// Failures then print the case's name instead of its raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class MeasureSizeTest : public MeasureTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MeasureSizeTest, LengthAndHeight) {
  const SizeCase& c = GetParam();
  TestFontCanvas canvas(c.cell_height);
  cMeasureButtonParams params = canvas.Params(c.size_style, c.icon_size, c.orientation);
  // Menus compute the height only from 0; bars get the client height first.
  params.Height = IsMenuSizeStyle(c.size_style) ? 0 : 77;
  // The 77 given to bars matches no expected height in the tables, so a height left alone can be
  // told from a computed one.
  const auto button = Button(c.setup);
  // Has to come before the height check, because this call is what writes params.Height.
  EXPECT_EQ(MeasureButton(*button, params, false), c.length);
  EXPECT_EQ(params.Height, c.height < 0 ? 77 : c.height);
}

const auto kCaption = [](std::u16string caption) {
  // The caption is captured by value because the returned function is kept in the test table and
  // runs long after the parameter is gone.
  return [caption](cButtonInt& b) { b.SetCaption(caption); };
};
const auto kIconCaption = [](std::u16string caption) {
  return [caption](cButtonInt& b) {
    // Having an icon index is what sets these items apart from kCaption: "Open" measures 16 + 48 +
    // 52 = 116 here and 100 without an icon.
    b.SetIconIndex(0);
    b.SetCaption(caption);
  };
};

// Menu items, 16-pixel icons, 16-pixel test font (8 per character). The item is as wide as icon
// room + caption, two blanks and shortcut + 52, at least as wide as text start (icon width + 16)
// + caption + blanks + shortcut + arrow column (20).
INSTANTIATE_TEST_SUITE_P(
    MenuItems, MeasureSizeTest,
    ::testing::Values(
        SizeCase{"Separator", eSizeDropDownMenu, 16, 16, 0,
                 [](cButtonInt& b) { b.SetStyle(eSeparator); }, 10, 3},
        SizeCase{"CaptionWithIcon", eSizeDropDownMenu, 16, 16, 0, kIconCaption(u"Open"),
                 16 + 6 * 8 + 52, 24},
        SizeCase{"CaptionWithoutIcon", eSizeDropDownMenu, 16, 16, 0, kCaption(u"Open"), 6 * 8 + 52,
                 24},
        SizeCase{"ShortcutJoinsTheCaption", eSizeDropDownMenu, 16, 16, 0,
                 [](cButtonInt& b) {
                   // Twelve characters of 8 pixels give 16 + 96 + 52 = 164. The column minimum, 32
                   // + 96 + 20 = 148, is smaller and does not count here.
                   b.SetIconIndex(1);
                   b.SetCaption(u"&Open");
                   b.SetShortcutKey('O');
                   b.SetShortcutModifiers(kCtrl);
                 },
                 // "Open  Ctrl+O": the "&" marks the mnemonic and takes no room.
                 16 + 12 * 8 + 52, 24},
        SizeCase{"ColourItem", eSizeDropDownMenu, 16, 16, 0,
                 [](cButtonInt& b) { b.SetColorBox(0x0000FF); }, 16 + 10, 24},
        SizeCase{"SmallFontTakesTheIconHeight", eSizeDropDownMenu, 13, 16, 0, kIconCaption(u"Open"),
                 16 + 6 * 6 + 52, 16 + 8},
        SizeCase{"TallFontTakesItsLine", eSizeDropDownMenu, 18, 16, 0, kIconCaption(u"Open"),
                 16 + 6 * 9 + 52, 18 + 8},
        SizeCase{"AddOrRemoveEntryIsLonger", eSizeAddRemoveList, 16, 16, 0, kIconCaption(u"Open"),
                 16 + 6 * 8 + 52 + 16 + 2, 24},
        // A separator measures no text; a caption only makes it as long as a captioned item.
        SizeCase{"CaptionedSeparator", eSizeDropDownMenu, 16, 16, 0,
                 [](cButtonInt& b) {
                   // The five characters add nothing: the length is the fixed 52 instead of the 10
                   // of a separator without caption, and the height stays 3.
                   b.SetStyle(eSeparator);
                   b.SetCaption(u"Tools");
                 },
                 52, 3},
        SizeCase{"CaptionedSeparatorInTheAddOrRemoveList", eSizeAddRemoveList, 16, 16, 0,
                 [](cButtonInt& b) {
                   // The list adds its 16 + 2 to separators too, making 70.
                   b.SetStyle(eSeparator);
                   b.SetCaption(u"Tools");
                 },
                 52 + 16 + 2, 3},
        // Big icons: the caption still starts after the icon column (32 + 16) and the shortcut
        // ends before the arrow column, so the item is wider than the plain sum.
        SizeCase{"BigIconsLeaveRoomForTheTextColumn", eSizeDropDownMenu, 16, 32, 0,
                 [](cButtonInt& b) {
                   // Without an icon the plain sum is 96 + 52 = 148, less than the column minimum
                   // of 48 + 96 + 20 = 164, so the minimum wins. The height still follows the icon
                   // size: 32 + 8.
                   b.SetCaption(u"Open");
                   b.SetShortcutKey('O');
                   b.SetShortcutModifiers(kCtrl);
                 },
                 (32 + 16) + (4 + 2 + 6) * 8 + 20, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Bar buttons, 16-pixel icons, 13-pixel test font (6 per character).
INSTANTIATE_TEST_SUITE_P(
    BarButtons, MeasureSizeTest,
    ::testing::Values(SizeCase{"IconWithoutCaption", eSizeToolbar, 13, 16, 0,
                               [](cButtonInt& b) { b.SetIconIndex(0); }, 24, 24},
                      SizeCase{"NeitherIconNorCaption", eSizeToolbar, 13, 16, 0, [](cButtonInt&) {},
                               8, 21},
                      SizeCase{"CaptionBesideTheIcon", eSizeToolbar, 13, 16, 0,
                               [](cButtonInt& b) {
                                 // The icon cell of 24, four characters of 6 pixels and 4 more
                                 // give 52.
                                 b.SetIconIndex(0);
                                 b.SetCaption(u"Open");
                                 b.SetShowCaptionInToolbar(true);
                               },
                               24 + 4 * 6 + 4, 24},
                      SizeCase{"MenuTitle", eSizeMainMenuBar, 13, 16, 0,
                               [](cButtonInt& b) {
                                 // The "&" takes no room here either, so four characters count: 8
                                 // + 24 + 4 = 36. With no icon the height comes from the font, 13
                                 // + 8 = 21.
                                 b.SetCaption(u"&File");
                                 b.SetShowCaptionInToolbar(true);
                               },
                               8 + 4 * 6 + 4, 21},
                      SizeCase{"SplitButtonAcross", eSizeToolbar, 13, 16, 0,
                               [](cButtonInt& b) {
                                 // The arrow part adds 11 to the length, 35 in all.
                                 b.SetIconIndex(0);
                                 b.SetStyle(eSplit);
                               },
                               24 + 11, 24},
                      SizeCase{"SplitButtonAlongAVerticalBar", eSizeToolbar, 13, 16, 1,
                               [](cButtonInt& b) {
                                 // On a vertical bar the same 11 goes to the height, and the
                                 // length stays 24.
                                 b.SetIconIndex(0);
                                 b.SetStyle(eSplit);
                               },
                               24, 24 + 11},
                      SizeCase{"SeparatorKeepsTheHeight", eSizeToolbar, 13, 16, 0,
                               [](cButtonInt& b) { b.SetStyle(eSeparator); }, 8, -1},
                      SizeCase{"InvisibleButton", eSizeToolbar, 13, 16, 0,
                               [](cButtonInt& b) { b.SetVisible(false); }, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Captions below the icon.
TEST_F(MeasureTest, CaptionBelowTheIconSetsTheLengthToAtLeastItsWidth) {
  TestFontCanvas canvas(13);
  cMeasureButtonParams params = canvas.Params(eSizeToolbar, 16);
  // Puts the caption below the icon, so the length is the larger of the icon cell and the caption
  // + 12, not their sum.
  params.ButtonPosition = 1;
  const auto narrow = Button([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetCaption(u"Go");
    b.SetShowCaptionInToolbar(true);
  });
  EXPECT_EQ(MeasureButton(*narrow, params, false), 24);  // 2 x 6 + 12 is less than 24
  // The text line of 13, the icon cell of 24 and 4 more: 41.
  EXPECT_EQ(params.Height, 13 + 24 + 4);
  const auto wide = Button([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetCaption(u"Translate");
    b.SetShowCaptionInToolbar(true);
  });
  EXPECT_EQ(MeasureButton(*wide, params, false), 9 * 6 + 12);
  // A locked button draws its caption beside the icon, and is measured so.
  wide->SetLocked(true);
  // ButtonPosition is still 1, yet the lock wins: 24 + 54 + 4 = 82 instead of 66. The same params
  // serve again, and the height drops from 41 to 24 because bars compute it anew.
  EXPECT_EQ(MeasureButton(*wide, params, false), 24 + 9 * 6 + 4);
  EXPECT_EQ(params.Height, 24);
}

TEST_F(MeasureTest, DropDownGlyphAddsSevenButNotToASplitButton) {
  TestFontCanvas canvas(13);
  const auto menu = CreateBar(u"MENU");
  const auto drop_down = Button([&](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetBar(menu);
    b.SetShowDropDownInToolbar(true);
  });
  // Same submenu and same flag as above. The split style already has its own arrow part of 11, so
  // the 7 are not added and the length is 35, not 42.
  const auto split = Button([&](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetStyle(eSplit);
    b.SetBar(menu);
    b.SetShowDropDownInToolbar(true);
  });
  cMeasureButtonParams params = canvas.Params(eSizeToolbar, 16);
  EXPECT_EQ(MeasureButton(*drop_down, params, false), 24 + 7);
  EXPECT_EQ(MeasureButton(*split, params, false), 24 + 11);
}

TEST_F(MeasureTest, HiddenButtonsTakeNoRoomExceptInTheAddOrRemoveList) {
  TestFontCanvas canvas(16);
  const auto button = Button([](cButtonInt& b) {
    b.SetCaption(u"Open");
    b.SetVisible(false);
  });
  cMeasureButtonParams menu = canvas.Params(eSizeDropDownMenu, 16);
  EXPECT_EQ(MeasureButton(*button, menu, false), 0);
  // Nothing was measured, so the height is still the 0 it came with.
  EXPECT_EQ(menu.Height, 0);
  cMeasureButtonParams list = canvas.Params(eSizeAddRemoveList, 16);
  // Both the button's own invisibility and the true argument are ignored for this list: 48 + 52 +
  // 18 = 118.
  EXPECT_EQ(MeasureButton(*button, list, true), 6 * 8 + 52 + 18);
  EXPECT_EQ(list.Height, 24);

  const auto shown = Button([](cButtonInt& b) { b.SetIconIndex(0); });
  cMeasureButtonParams bar = canvas.Params(eSizeToolbar, 16);
  bar.Height = 30;
  // The button itself is visible, but the true argument alone takes its room away on a bar, and
  // the height of 30 is left as it was.
  EXPECT_EQ(MeasureButton(*shown, bar, true), 0);
  EXPECT_EQ(bar.Height, 30);
}

TEST_F(MeasureTest, MenuItemHeightIsComputedOnlyFromZero) {
  TestFontCanvas canvas(16);
  const auto button = Button(kIconCaption(u"Open"));
  cMeasureButtonParams params = canvas.Params(eSizeDropDownMenu, 16);
  // The item would compute 24 from zero, so a result of 40 shows that the given height was kept.
  params.Height = 40;
  MeasureButton(*button, params, false);
  EXPECT_EQ(params.Height, 40);
}

TEST_F(MeasureTest, MeasuringSelectsThePreviousFontBack) {
  TestFontCanvas canvas(16);
  // Read after the canvas is built and compared after both a menu and a bar measurement, so a font
  // left selected by either path shows up. In GDI a font should not be deleted while it is
  // selected into a device context.
  const win::HGDIOBJ before = win::GetCurrentObject(canvas.dc(), win::OBJ_FONT);
  const auto button = Button(kIconCaption(u"Open"));
  cMeasureButtonParams menu = canvas.Params(eSizeDropDownMenu, 16);
  MeasureButton(*button, menu, false);
  cMeasureButtonParams bar = canvas.Params(eSizeToolbar, 16);
  MeasureButton(*button, bar, false);
  EXPECT_EQ(win::GetCurrentObject(canvas.dc(), win::OBJ_FONT), before);
}

// Panels with their control are as long as their panel width on horizontal bars and take no
// room on vertical ones; without a control they measure like a button.
class PanelMeasureTest : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    panels_ = std::make_unique<PanelForm>();
    panel_ = panels_->control;
  }
  // Releases in the reverse order of SetUp: the shared control first, then the form it came from,
  // and the base fixture last.
  void TearDown() override {
    panel_.reset();
    panels_.reset();
    MeasureTest::TearDown();
  }
  std::unique_ptr<PanelForm> panels_;
  std::shared_ptr<framework::Control> panel_;
};

TEST_F(PanelMeasureTest, PanelWidthAlongHorizontalBarsOnly) {
  TestFontCanvas canvas(13);
  const auto panel = Button([&](cButtonInt& b) {
    b.SetStyle(ePanel);
    b.SetPanelWidth(120);
    b.SetPanelControl(panel_);
  });
  cMeasureButtonParams across = canvas.Params(eSizeToolbar, 16, 0);
  across.Height = 30;
  // The panel width of 120 plus 8. The height stays at 30, since a panel with its control does not
  // set it.
  EXPECT_EQ(MeasureButton(*panel, across, false), 128);
  EXPECT_EQ(across.Height, 30);
  cMeasureButtonParams along = canvas.Params(eSizeToolbar, 16, 2);
  // Orientation 2 is vertical, where the panel width does not count.
  EXPECT_EQ(MeasureButton(*panel, along, false), 0);

  // The style and the panel width stay set, but without a control neither counts: the length falls
  // to the 8 of an empty button and the height of 30 is replaced by 13 + 8 = 21.
  panel->SetPanelControl(nullptr);
  EXPECT_EQ(MeasureButton(*panel, across, false), 8);
  EXPECT_EQ(across.Height, 21);
}

}  // namespace
}  // namespace commandbar::testing
