/*
 * Pins the colour of each of the 30 command bar elements for combinations of style, colour scheme
 * and display depth. The fixture brings up the layer and the colour slots, then Configure forces
 * one combination; table functions build the expected array from live system colours, blends and
 * fixed values. Further tests cover custom overrides stored in slots, how one element falls back
 * to another, and when changing the style rereads the scheme and repaints. Style, scheme, depth
 * and overrides are shared state outside the fixture, so set-up order matters.
 */
#include "commandbar/command_bar_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "commandbar/os_flags.h"
#include "framework/runtime_error.h"
#include "platform/testing/layer_test.h"
#include "platform/theme/theme_testing.h"
#include "tests/support/colours.h"

namespace commandbar {
namespace {

using test_support::kWhite;
// The untranslated form of a system colour. Blends accept it directly, and the override tests use
// it to see whether a getter translates what was stored.
constexpr Colour Ole(int index) {
  return static_cast<Colour>(0x80000000u | unsigned(index));
}
// Reads the current value at call time, so the expectations hold whatever palette the layer has.
Colour Sys(int index) {
  return static_cast<Colour>(win::GetSysColor(index));
}
// Uses the library's own blend, so the tables check which colours are mixed and with what weight,
// not the arithmetic.
Colour Blend(Colour a, Colour b, int alpha) {
  return BlendColor(a, b, alpha);
}
Colour Rgb(int r, int g, int b) {
  return MakeColour(r, g, b);
}

class ColourStyleTest : public win::testing::LayerTest {
 protected:
  // The colour slots do not exist until InitialiseColors has run; reading one earlier raises an
  // error, as ColourStyleBeforeSetUpTest shows.
  void SetUp() override {
    LayerTest::SetUp();
    InitialiseColors();
    CheckOSVersion();
  }
  // The style has to come first: changing to Office 2003 rereads the scheme and would overwrite
  // one forced before it.
  void Configure(int style, int scheme, bool high_colour) {
    SetColorStyle(style);
    detail::SetColourScheme(scheme);
    detail::SetHighColorDisplay(high_colour);
  }
};

// The expected value of every element 1-30 under one configuration.
struct StyleCase {
  std::string name;
  int style;
  int scheme;
  bool high_colour;
  // A function rather than a finished array, because the cases are built when the tests are
  // registered, before SetUp has prepared the layer whose system colours the values come from.
  std::function<std::array<Colour, 30>()> expected;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name;
}

// Element n stands at index n - 1 in this and the following tables. Elements 4 and 5 are -1 in all
// of them. Several elements come as start and end pairs, such as 6 and 7 for the hot button; this
// style repeats one colour in each pair, which gives a flat fill.
std::array<Colour, 30> OfficeXpHigh() {
  // Mixed in two steps: half 3D highlight and half white, then about 70 percent of that (178 /
  // 255) with the selection colour, which leaves a pale tint.
  const Colour hot =
      Blend(Blend(Ole(win::COLOR_3DHIGHLIGHT), kWhite, 128), Ole(win::COLOR_HIGHLIGHT), 178);
  const Colour bar = Blend(Ole(win::COLOR_3DLIGHT), Ole(win::COLOR_BTNFACE), 128);
  // Built on bar, so the order of these constants matters. With 21 / 255 only about 8 percent is
  // the selection colour.
  const Colour checked = Blend(Ole(win::COLOR_HIGHLIGHT), bar, 21);
  const Colour pressed = Blend(Ole(win::COLOR_3DHIGHLIGHT), Ole(win::COLOR_HIGHLIGHT), 128);
  // About 86 percent window colour (220 / 255), slightly darkened by the button face.
  const Colour menu = Blend(Ole(win::COLOR_WINDOW), Ole(win::COLOR_BTNFACE), 220);
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour shadow = Sys(win::COLOR_BTNSHADOW);
  return {text,
          text,
          shadow,
          -1,
          -1,
          hot,
          hot,
          checked,
          checked,
          pressed,
          pressed,
          Sys(win::COLOR_3DDKSHADOW),
          Blend(Ole(win::COLOR_BTNSHADOW), Ole(win::COLOR_3DDKSHADOW), 108),
          text,
          text,
          Blend(Ole(win::COLOR_BTNFACE), Ole(win::COLOR_GRAYTEXT), 128),
          menu,
          menu,
          hot,
          hot,
          Sys(win::COLOR_HIGHLIGHT),
          checked,
          checked,
          pressed,
          pressed,
          shadow,
          Sys(win::COLOR_3DHIGHLIGHT),
          shadow,
          bar,
          bar};
}

// With few colours nothing is blended: each entry is a plain system colour. Hot and checked
// buttons share the button face, so the fill does not tell them apart, while pressed ones take the
// 3D highlight.
std::array<Colour, 30> OfficeXpLow() {
  const Colour face = Sys(win::COLOR_BTNFACE);
  const Colour light = Sys(win::COLOR_3DHIGHLIGHT);
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour shadow = Sys(win::COLOR_BTNSHADOW);
  const Colour menu = Sys(win::COLOR_MENU);
  return {text,   text,   shadow,
          -1,     -1,     face,
          face,   face,   face,
          light,  light,  Sys(win::COLOR_3DDKSHADOW),
          shadow, text,   text,
          shadow, menu,   menu,
          face,   face,   Sys(win::COLOR_HIGHLIGHT),
          face,   face,   light,
          light,  shadow, light,
          shadow, face,   face};
}

// Only the text follows the system here; the remaining colours are fixed numbers that belong to
// the scheme. Start and end differ for hot, checked and pressed buttons and for the last pair, so
// those are gradients, while the menu pair 17 and 18 stays flat.
std::array<Colour, 30> Office2003Normal() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  // Shared by elements 3, 12 and 28.
  const Colour dark = Rgb(106, 140, 203);
  const Colour hot = Rgb(253, 254, 211), hot_end = Rgb(253, 221, 152);
  const Colour checked = Rgb(251, 223, 128), checked_end = Rgb(245, 185, 74);
  const Colour pressed = Rgb(251, 139, 89), pressed_end = Rgb(206, 47, 3);
  const Colour menu = Rgb(246, 246, 246);
  return {text,
          text,
          dark,
          -1,
          -1,
          hot,
          hot_end,
          checked,
          checked_end,
          pressed,
          pressed_end,
          dark,
          Rgb(0, 45, 150),
          text,
          text,
          Rgb(160, 160, 160),
          menu,
          menu,
          hot,
          hot_end,
          Rgb(0, 0, 128),
          checked,
          checked_end,
          pressed,
          pressed_end,
          Rgb(109, 150, 208),
          kWhite,
          dark,
          Rgb(209, 227, 251),
          Rgb(129, 169, 226)};
}

// Has the same layout as Office2003Normal with another set of fixed numbers. Keeping the two
// tables in the same order makes a misplaced element easy to find.
std::array<Colour, 30> Office2003Metallic() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour dark = Rgb(110, 109, 143);
  const Colour hot = Rgb(255, 239, 192), hot_end = Rgb(255, 220, 115);
  const Colour checked = Rgb(250, 218, 152), checked_end = Rgb(229, 165, 33);
  const Colour pressed = Rgb(236, 176, 139), pressed_end = Rgb(196, 103, 48);
  const Colour menu = Rgb(253, 250, 255);
  return {text,
          text,
          dark,
          -1,
          -1,
          hot,
          hot_end,
          checked,
          checked_end,
          pressed,
          pressed_end,
          dark,
          Rgb(124, 124, 148),
          text,
          text,
          Rgb(148, 148, 148),
          menu,
          menu,
          hot,
          hot_end,
          Rgb(75, 75, 111),
          checked,
          checked_end,
          pressed,
          pressed_end,
          Rgb(168, 167, 190),
          kWhite,
          dark,
          Rgb(249, 249, 255),
          Rgb(159, 157, 185)};
}

// Without a scheme the gradients are derived from system colours, so they follow the user's
// palette. Only the menu background is a fixed colour.
std::array<Colour, 30> Office2003NoSchemeHigh() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour dark = Blend(Ole(win::COLOR_BTNSHADOW), Ole(win::COLOR_3DHIGHLIGHT), 180);
  const Colour hot = Blend(Ole(win::COLOR_HIGHLIGHT), Ole(win::COLOR_3DHIGHLIGHT), 77);
  // The hot pair differs by just 7 / 255 in weight, so its gradient is barely visible.
  const Colour hot_end = Blend(Ole(win::COLOR_HIGHLIGHT), Ole(win::COLOR_3DHIGHLIGHT), 84);
  // About 9 percent button face (24 / 255), the rest 3D highlight. It is element 29, and it also
  // ends the checked gradient in elements 9 and 23.
  const Colour bar = Blend(Ole(win::COLOR_BTNFACE), Ole(win::COLOR_3DHIGHLIGHT), 24);
  // The first argument gets the weight: 16 / 255 of bar and about 94 percent of hot. Swapping the
  // two would give almost the plain bar colour.
  const Colour checked = Blend(bar, hot, 16);
  const Colour pressed = Blend(Ole(win::COLOR_HIGHLIGHT), Ole(win::COLOR_3DHIGHLIGHT), 128);
  const Colour pressed_end = Blend(Ole(win::COLOR_HIGHLIGHT), Ole(win::COLOR_3DHIGHLIGHT), 150);
  const Colour menu = Rgb(249, 248, 247);
  return {text,
          text,
          dark,
          -1,
          -1,
          hot,
          hot_end,
          checked,
          bar,
          pressed,
          pressed_end,
          dark,
          Blend(Ole(win::COLOR_3DDKSHADOW), Ole(win::COLOR_BTNSHADOW), 96),
          text,
          text,
          dark,
          menu,
          menu,
          hot,
          hot_end,
          Sys(win::COLOR_HIGHLIGHT),
          checked,
          bar,
          pressed,
          pressed_end,
          Blend(Ole(win::COLOR_BTNSHADOW), Ole(win::COLOR_3DHIGHLIGHT), 224),
          Sys(win::COLOR_3DHIGHLIGHT),
          dark,
          bar,
          Sys(win::COLOR_BTNFACE)};
}

// Equals the low-colour Office XP table except for element 12, which is the button shadow here and
// the dark 3D shadow there.
std::array<Colour, 30> Office2003NoSchemeLow() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour face = Sys(win::COLOR_BTNFACE);
  const Colour shadow = Sys(win::COLOR_BTNSHADOW);
  const Colour light = Sys(win::COLOR_3DHIGHLIGHT);
  const Colour menu = Sys(win::COLOR_MENU);
  return {text, text,   shadow, -1,    -1,     face,   face,
          face, face,   light,  light, shadow, shadow, text,
          text, shadow, menu,   menu,  face,   face,   Sys(win::COLOR_HIGHLIGHT),
          face, face,   light,  light, shadow, light,  shadow,
          face, face};
}

// This scheme yields 0, which is black, for all elements other than the text colours, the two -1
// entries and the menu background. The depth matters only for that background: 0 in high colour,
// the system menu colour otherwise.
std::array<Colour, 30> Office2003Homestead(bool high_colour) {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour menu = high_colour ? 0 : Sys(win::COLOR_MENU);
  return {text, text, 0,    -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, text, text,
          0,    menu, menu, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,    0};
}

// Text turns white when hot (elements 2 and 15) because it then stands on the strong blue. Hot and
// pressed share that blue, so the fill does not separate them. Elements 27 and 28 are one colour
// as well.
std::array<Colour, 30> MoneyHigh() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour blue = Rgb(0, 155, 237);
  const Colour checked = Rgb(137, 214, 255);
  const Colour line = Rgb(178, 222, 246);
  const Colour menu = Rgb(237, 246, 254);
  const Colour bar = Rgb(183, 222, 249);
  return {text,
          kWhite,
          Rgb(190, 190, 190),
          -1,
          -1,
          blue,
          blue,
          checked,
          checked,
          blue,
          blue,
          Rgb(253, 221, 152),
          checked,
          text,
          kWhite,
          Rgb(145, 145, 145),
          menu,
          menu,
          blue,
          blue,
          Rgb(0, 185, 237),
          checked,
          checked,
          blue,
          blue,
          Rgb(70, 70, 70),
          line,
          line,
          bar,
          bar};
}

// Toolbar buttons keep the button face when hot, but a hot menu item takes the selection colour
// with its matching text colour in element 15. The bar pair 29 and 30 is -1, so this style
// supplies no bar colour.
std::array<Colour, 30> SystemHigh() {
  const Colour text = Sys(win::COLOR_WINDOWTEXT);
  const Colour face = Sys(win::COLOR_BTNFACE);
  const Colour shadow = Sys(win::COLOR_BTNSHADOW);
  const Colour menu = Sys(win::COLOR_MENU);
  const Colour highlight = Sys(win::COLOR_HIGHLIGHT);
  // About 86 percent 3D highlight (220 / 255). It is the only blend in this table.
  const Colour checked = Blend(Ole(win::COLOR_3DHIGHLIGHT), Ole(win::COLOR_BTNFACE), 220);
  return {text,      text,      shadow,
          -1,        -1,        face,
          face,      checked,   checked,
          face,      face,      Sys(win::COLOR_3DDKSHADOW),
          shadow,    text,      Sys(win::COLOR_HIGHLIGHTTEXT),
          shadow,    menu,      menu,
          highlight, highlight, highlight,
          menu,      menu,      menu,
          menu,      shadow,    Sys(win::COLOR_3DHIGHLIGHT),
          shadow,    -1,        -1};
}

class ColourStyleTableTest : public ColourStyleTest,
                             public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ColourStyleTableTest, EveryElementFollowsTheStyle) {
  const StyleCase& c = GetParam();
  Configure(c.style, c.scheme, c.high_colour);
  // Evaluated after the fixture's set-up, and once per case, so the whole row is compared with one
  // palette.
  const auto expected = c.expected();
  for (int element = 1; element <= 30; ++element) {
    EXPECT_EQ(ElementColor(element), expected[element - 1]) << "element " << element;
  }
}

// Scheme and depth are forced for each case, so the result does not depend on the theme or screen
// of the machine. The names become part of the test names and must be unique, with letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Styles, ColourStyleTableTest,
    ::testing::Values(
        StyleCase{"OfficeXpHighColour", eStyleOfficeXP, eSchemeNone, true, OfficeXpHigh},
        StyleCase{"OfficeXpLowColour", eStyleOfficeXP, eSchemeNone, false, OfficeXpLow},
        StyleCase{"Office2003NormalColor", eStyleOffice2003, eSchemeNormalColor, true,
                  Office2003Normal},
        StyleCase{"Office2003Metallic", eStyleOffice2003, eSchemeMetallic, true,
                  Office2003Metallic},
        StyleCase{"Office2003NoSchemeHighColour", eStyleOffice2003, eSchemeNone, true,
                  Office2003NoSchemeHigh},
        StyleCase{"Office2003NoSchemeLowColour", eStyleOffice2003, eSchemeNone, false,
                  Office2003NoSchemeLow},
        StyleCase{"Office2003HomesteadHighColour", eStyleOffice2003, eSchemeHomestead, true,
                  [] { return Office2003Homestead(true); }},
        StyleCase{"Office2003HomesteadLowColour", eStyleOffice2003, eSchemeHomestead, false,
                  [] { return Office2003Homestead(false); }},
        StyleCase{"MoneyHighColour", eStyleMoney, eSchemeNone, true, MoneyHigh},
        StyleCase{"SystemHighColour", eStyleSystem, eSchemeNone, true, SystemHigh}),
    [](const ::testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST_F(ColourStyleTest, SetUpGivesOffice2003HighColourWithoutOverrides) {
  EXPECT_EQ(ColorStyle(), eStyleOffice2003);
  EXPECT_TRUE(IsHighColorDisplay());
  // Slots without an override report a style colour, so this loop shows that set-up starts with
  // none stored.
  for (int slot = 0; slot < kColourSlotCount; ++slot)
    EXPECT_TRUE(IsStyleColor(slot));
  // The scheme is forced to none so that the next check meets the branch built from system
  // colours, where the weight is 77.
  detail::SetColourScheme(eSchemeNone);
  EXPECT_EQ(ButtonHotStartColor(),
            Blend(Ole(win::COLOR_HIGHLIGHT), Ole(win::COLOR_3DHIGHLIGHT), 77));
}

// Style 7 is kept as given, not replaced, yet it draws with the Office 2003 values. The metallic
// scheme is used because its fixed colours differ clearly from those of other styles.
TEST_F(ColourStyleTest, UnknownStyleNumbersDrawLikeTheDefaultStyle) {
  Configure(eStyleOffice2003, eSchemeMetallic, true);
  std::array<Colour, 30> office2003{};
  for (int element = 1; element <= 30; ++element)
    office2003[element - 1] = ElementColor(element);
  // The scheme is passed again because the style has changed, and both passes must run under the
  // same one to be comparable.
  Configure(7, eSchemeMetallic, true);
  EXPECT_EQ(ColorStyle(), 7);
  for (int element = 1; element <= 30; ++element) {
    EXPECT_EQ(ElementColor(element), office2003[element - 1]) << "element " << element;
  }
}

// No refresh is called between the change and the reads, so a getter that cached its colour would
// fail here.
TEST_F(ColourStyleTest, ElementsFollowSystemColourChangesAtOnce) {
  Configure(eStyleOfficeXP, eSchemeNone, true);
  const int index = win::COLOR_WINDOWTEXT;
  const win::COLORREF red = win::RGB(200, 0, 0);
  win::SetSysColors(1, &index, &red);
  EXPECT_EQ(ToolbarTextColor(), Rgb(200, 0, 0));
  EXPECT_EQ(MenuTextHotColor(), Rgb(200, 0, 0));
}

// Elements 2, 26 and 28 hand back an override exactly as stored, even in system colour form, so
// their callers must translate it. Element 1 stands for the translated kind.
TEST_F(ColourStyleTest, OverridesAreTranslatedExceptForThreeElements) {
  SetCustomColor(1, Ole(win::COLOR_HIGHLIGHT));
  SetCustomColor(2, Ole(win::COLOR_HIGHLIGHT));
  SetCustomColor(26, Ole(win::COLOR_HIGHLIGHT));
  SetCustomColor(28, Ole(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(ToolbarTextColor(), Sys(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(ToolbarTextHotColor(), Ole(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(MenuIconDisabledColor(), Ole(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(SeparatorDarkColor(), Ole(win::COLOR_HIGHLIGHT));
  EXPECT_FALSE(IsStyleColor(1));
  // Storing kNoColour is how an override is removed; the element then follows the style again.
  SetCustomColor(1, kNoColour);
  EXPECT_TRUE(IsStyleColor(1));
  EXPECT_EQ(ToolbarTextColor(), Sys(win::COLOR_WINDOWTEXT));
}

// Index 250 names no system colour. The element does not fall back to the style in that case, so a
// bad override shows as no colour.
TEST_F(ColourStyleTest, AnUntranslatableOverrideMeansNoColour) {
  SetCustomColor(21, Ole(250));
  EXPECT_EQ(HotBorderColor(), kNoColour);
}

struct FallbackCase {
  int style;
  int scheme;
  bool high_colour;
  int element;
  // True when an override on element 6 has to show through in this element.
  bool follows_element_6;
};

// The override is stored once and survives each change of style. Element 7 copies 6 where the
// style is flat but has its own end colour in the Office 2003 gradients; element 19 follows 6
// except in the system style, which uses the selection colour.
TEST_F(ColourStyleTest, OverridingAnElementChangesTheElementsThatFallBackToIt) {
  const std::vector<FallbackCase> cases = {
      {eStyleOfficeXP, eSchemeNone, true, 7, true},
      {eStyleMoney, eSchemeNone, true, 7, true},
      {eStyleSystem, eSchemeNone, true, 7, true},
      {eStyleOffice2003, eSchemeNone, false, 7, true},
      {eStyleOffice2003, eSchemeNone, true, 7, false},
      {eStyleOffice2003, eSchemeNormalColor, true, 7, false},
      {eStyleOfficeXP, eSchemeNone, true, 19, true},
      {eStyleMoney, eSchemeNone, true, 19, true},
      {eStyleOffice2003, eSchemeMetallic, true, 19, true},
      {eStyleSystem, eSchemeNone, true, 19, false},
  };
  // None of the fixed colours in the tables equals this one, so a match points to the override.
  const Colour custom = Rgb(1, 2, 3);
  SetCustomColor(6, custom);
  for (const auto& c : cases) {
    Configure(c.style, c.scheme, c.high_colour);
    EXPECT_EQ(ElementColor(c.element) == custom, c.follows_element_6)
        << "style " << c.style << " scheme " << c.scheme << " element " << c.element;
  }
}

// Element 7 has its own override, which GetStyleColor skips, but the style value of 7 is element
// 6, whose override still counts: (10, 20, 30) and not the plain style colour.
TEST_F(ColourStyleTest, StyleColorIgnoresOnlyItsOwnOverride) {
  Configure(eStyleOfficeXP, eSchemeNone, true);
  SetCustomColor(6, Rgb(10, 20, 30));
  SetCustomColor(7, Rgb(40, 50, 60));
  EXPECT_EQ(GetStyleColor(7), Rgb(10, 20, 30));
  EXPECT_EQ(GetCustomColor(7), Rgb(40, 50, 60));
  EXPECT_EQ(ButtonHotEndColor(), Rgb(40, 50, 60));
  // Slots 0 and 31 exist but belong to no element, so they give 0 instead of an error.
  EXPECT_EQ(GetStyleColor(0), 0);
  EXPECT_EQ(GetStyleColor(31), 0);
}

// Tries the first index beyond each end, with each of the four slot functions. Valid slots run
// from 0 to 31.
TEST_F(ColourStyleTest, SlotsOutsideTheTableRaiseSubscriptOutOfRange) {
  for (int slot : {-1, 32}) {
    // Wrapping the calls in std::function<void()> drops their different return types, so one loop
    // can run them all.
    for (const auto& call : std::vector<std::function<void()>>{
             [slot] { GetCustomColor(slot); }, [slot] { SetCustomColor(slot, 0); },
             [slot] { IsStyleColor(slot); }, [slot] { GetStyleColor(slot); }}) {
      try {
        call();
        // Reached only when the call returned normally; the slot number tells which end failed.
        ADD_FAILURE() << "no error for slot " << slot;
      } catch (const framework::RuntimeError& error) {
        EXPECT_EQ(error.Number(), framework::kErrSubscriptOutOfRange);
      }
    }
  }
}

// Runs without the fixture, since its set-up would create the slots. The first reset clears what
// earlier tests left behind, and the last one leaves a fresh layer for the next.
TEST(ColourStyleBeforeSetUpTest, NoSlotExistsBeforeTheFirstControl) {
  win::testing::ResetLayer();
  EXPECT_EQ(ColorStyle(), 0);
  EXPECT_EQ(ColorScheme(), 0);
  EXPECT_THROW(GetCustomColor(1), framework::RuntimeError);
  win::testing::ResetLayer();
}

TEST_F(ColourStyleTest, ChangingTheStyleRereadsTheSchemeAndRepaints) {
  int repaints = 0;
  SetRedrawAllBarsHandler([&repaints] { ++repaints; });
  SetColorStyle(eStyleOffice2003);
  // Set-up already chose this style, so setting it again must not repaint.
  EXPECT_EQ(repaints, 0);
  SetColorStyle(eStyleMoney);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(ColorScheme(), eSchemeNone);  // only the Office 2003 style reads the scheme
  SetColorStyle(eStyleOffice2003);
  EXPECT_EQ(repaints, 2);
  // Comes from the layer's active theme and replaces the eSchemeNone left by the Money style.
  EXPECT_EQ(ColorScheme(), eSchemeNormalColor);
}

// With theming off there is nothing to read, so neither change of style touches the forced value.
TEST_F(ColourStyleTest, WithoutAThemeTheSchemeKeepsItsPreviousValue) {
  detail::SetColourScheme(eSchemeMetallic);
  win::detail::SetThemingEnabled(false);
  // A detour through another style is needed, because setting the current style again would not
  // count as a change.
  SetColorStyle(eStyleOfficeXP);
  SetColorStyle(eStyleOffice2003);
  EXPECT_EQ(ColorScheme(), eSchemeMetallic);
}

TEST_F(ColourStyleTest, RefreshReadsTheDisplayDepth) {
  // Starts from the wrong value, so the true result can only come from reading the screen.
  detail::SetHighColorDisplay(false);
  RefreshColorScheme(nullptr);
  EXPECT_TRUE(IsHighColorDisplay());  // the layer's screen has 32 bits per pixel
}

}  // namespace
}  // namespace commandbar
