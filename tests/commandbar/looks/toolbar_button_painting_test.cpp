// Buttons of tool bars and menu bars painted in every colour style and state, read back from the
// bar's retained image. With the test font and 16-pixel icons a bar is 24 pixels thick.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/looks/button_draw.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "platform/theme/theme_testing.h"
#include "tests/commandbar/looks/looks_test.h"
#include "tests/commandbar/looks/panel_form.h"

namespace commandbar::testing {
namespace {

constexpr int kThickness = 24;
constexpr win::COLORREF kBlue = win::RGB(0, 0, 255);

class ToolbarPaintTest : public LooksTest {
 protected:
  void SetUp() override {
    LooksTest::SetUp();
    bar_control_ = StartBar({0, 0, 400, 30});
    bar_control_->ToolbarImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
    bar_ = CreateBar(u"TOOLS");
    menu_ = CreateBar(u"DROPPED");
  }

  std::shared_ptr<cButtonInt> AddButton(const std::function<void(cButtonInt&)>& setup) {
    const std::string key = "tool" + std::to_string(++made_);
    auto button = CreateButton(std::u16string(key.begin(), key.end()));
    setup(*button);
    bar_->Add(button);
    return button;
  }
  // Binds the bar and paints it with the state of the first button set by `state`.
  void Show(const std::function<void(cDisplayButtonInfo&)>& state = {}) {
    bar_control_->Bind(u"TOOLS");
    if (state)
      state(bar_control_->Entry(1));
    bar_control_->Paint();
  }
  win::COLORREF At(int x, int y) const { return bar_control_->Pixel(x, y); }

  std::shared_ptr<LooksControl> bar_control_;
  std::shared_ptr<cCommandBarInt> bar_;
  std::shared_ptr<cCommandBarInt> menu_;
  int made_ = 0;
};

// --- State looks in the gradient styles ----------------------------------------------------------

struct ButtonState {
  const char* name;
  bool over;
  bool down;
  bool checked;
  bool showing_menu;
  bool has_bar;
  // Expected: background elements (0: none), outline element (0: none), caption element.
  int start;
  int end;
  int outline;
  int caption;
};

const ButtonState kButtonStates[] = {
    {"Plain", false, false, false, false, false, 0, 0, 0, 1},
    {"Hot", true, false, false, false, false, 6, 7, 21, 2},
    {"Pressed", true, true, false, false, false, 10, 11, 21, 2},
    {"PressedThenLeft", false, true, false, false, false, 6, 7, 21, 2},
    {"Checked", false, false, true, false, false, 8, 9, 21, 1},
    {"CheckedAndHot", true, false, true, false, false, 10, 11, 21, 2},
    {"PressedWithADropDownBar", true, true, false, false, true, 29, 30, 21, 1},
    {"ShowingItsMenu", false, false, false, true, true, 29, 30, 13, 1},
};

class ToolbarStyleTest : public ToolbarPaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolbarStyleTest, StatesPaintTheirGradientOutlineAndCaption) {
  const int style = GetParam();
  SetColorStyle(style);
  win::COLORREF plain_background = 0;
  for (const ButtonState& s : kButtonStates) {
    SCOPED_TRACE(s.name);
    bar_->Clear();
    // A captioned button without icon: the soft look of the Money style needs an icon.
    AddButton([&](cButtonInt& b) {
      b.SetCaption(u"Go");
      b.SetShowCaptionInToolbar(true);
      b.SetStyle(eCheck);
      b.SetChecked(s.checked);
      if (s.has_bar)
        b.SetBar(menu_);
    });
    Show([&](cDisplayButtonInfo& e) {
      e.mouseOver = s.over;
      e.MouseDown = s.down;
      e.ShowingMenu = s.showing_menu;
    });
    const win::RECT cell = bar_control_->Cell(1);
    ASSERT_EQ(cell.bottom, kThickness);
    int start = s.start;
    int end = s.end;
    int caption = s.caption;
    Colour caption_colour = kNoColour;
    if (style == eStyleSystem) {
      // The visual style's part shows hot, pressed and checked buttons; a press under the mouse
      // lights the caption.
      const bool themed_state = s.over || s.showing_menu || s.checked;
      start = themed_state ? 1 : 0;
      if (s.over && s.down)
        caption_colour = static_cast<Colour>(win::GetSysColor(win::COLOR_3DHIGHLIGHT));
    }
    if (style == eStyleMoney && s.showing_menu) {  // open menus look pressed in this style
      start = 10;
      end = 11;
      caption = 2;
    }
    if (start == 0) {
      plain_background = At(cell.left + 3, 2);  // the bar's own background
    } else if (style != eStyleSystem) {
      ExpectGradientEnds(At(cell.left + 3, 2), At(cell.left + 3, kThickness - 3),
                         ElementColor(start), ElementColor(end), kThickness - 2);
    } else {
      EXPECT_NE(At(cell.left + 3, 2), plain_background);  // the visual style's part
    }
    if (style == eStyleSystem) {
      // The visual style draws its own outlines.
    } else if (s.outline != 0) {
      EXPECT_EQ(At(cell.left + 1, 12), Ref(ElementColor(s.outline)));
      EXPECT_EQ(At(cell.right - 2, 1), Ref(ElementColor(s.outline)));
    } else {
      EXPECT_NE(At(cell.left + 1, 12), Ref(HotBorderColor()));
    }
    if (caption_colour == kNoColour)
      caption_colour = ElementColor(caption);
    EXPECT_EQ(At(cell.left + 7, 8), Ref(caption_colour));
  }
}

TEST_P(ToolbarStyleTest, DisabledButtonsGetNoBackgroundAndTheDisabledCaption) {
  SetColorStyle(GetParam());
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetCaption(u"Go");
    b.SetShowCaptionInToolbar(true);
    b.SetEnabled(false);
  });
  Show();
  const win::COLORREF background = At(2, 2);
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
    bar_control_->keyboard_mode = keyboard;
    Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
    const win::RECT cell = bar_control_->Cell(1);
    if (!keyboard || GetParam() == eStyleSystem) {
      EXPECT_EQ(At(cell.left + 2, 2), background);
    }
    EXPECT_NE(At(cell.left + 4 + 8, 4 + 8), kBlue);  // the icon in its disabled look
    EXPECT_EQ(At(cell.left + 4 + 16 + 4 + 1, 8), Ref(ToolbarTextDisabledColor()));
    // Reached by keyboard it is outlined all the same.
    if (GetParam() != eStyleSystem) {
      EXPECT_EQ(At(cell.left + 1, 12) == Ref(HotBorderColor()), keyboard);
    }
  }
}

TEST_P(ToolbarStyleTest, SeparatorsAreADarkAndALightLine) {
  SetColorStyle(GetParam());
  AddButton([](cButtonInt& b) { b.SetIconIndex(0); });
  AddButton([](cButtonInt& b) { b.SetStyle(eSeparator); });
  AddButton([](cButtonInt& b) { b.SetIconIndex(1); });
  Show();
  const int x = bar_control_->Cell(2).left + 3;  // L + (8 - 2) / 2
  if (GetParam() == eStyleSystem) {
    // The visual style's separator part: a line across the middle of the cell.
    EXPECT_NE(At(x, 12), At(x - 2, 12));
    return;
  }
  EXPECT_EQ(At(x, 4), Ref(SeparatorDarkColor()));
  EXPECT_EQ(At(x, kThickness - 5), Ref(SeparatorDarkColor()));
  EXPECT_EQ(At(x + 1, 5), Ref(SeparatorLightColor()));
  EXPECT_EQ(At(x + 1, kThickness - 4), Ref(SeparatorLightColor()));
  EXPECT_NE(At(x, 3), Ref(SeparatorDarkColor()));
}

INSTANTIATE_TEST_SUITE_P(Styles, ToolbarStyleTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(StyleName(info.param)); });

TEST_F(ToolbarPaintTest, Office2003BlueHotButton) {
  detail::SetColourScheme(eSchemeNormalColor);
  SetColorStyle(eStyleOffice2003);
  AddButton([](cButtonInt& b) { b.SetIconIndex(0); });
  Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
  EXPECT_TRUE(Near(At(2, 2), win::RGB(253, 254, 211), 3));
  EXPECT_TRUE(Near(At(2, kThickness - 3), win::RGB(253, 221, 152), 3));
  EXPECT_EQ(At(1, 1), win::RGB(0, 0, 128));
  EXPECT_EQ(At(22, 22), win::RGB(0, 0, 128));
}

TEST_F(ToolbarPaintTest, MoneyStyleShowsTheStateOfCaptionedIconsByTheIconAlone) {
  SetColorStyle(eStyleMoney);
  // The soft and hot looks change the icon's soft grey pixels (its left half here).
  bar_control_->ToolbarImages().InitialiseFromVariant(ImageListNumber(MakeImageList(
      1, 16, [](int, int x, int) { return x < 8 ? win::RGB(227, 227, 227) : kBlue; })));
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetCaption(u"Go");
    b.SetShowCaptionInToolbar(true);
  });
  Show();
  const win::COLORREF soft = At(4 + 2, 4 + 8);
  const win::COLORREF background = At(2, 2);
  Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
  EXPECT_EQ(At(2, 2), background);
  EXPECT_NE(At(1, 12), Ref(HotBorderColor()));
  EXPECT_NE(At(4 + 2, 4 + 8), soft);  // hot image
  EXPECT_EQ(At(4 + 16 + 4 + 1, 8), Ref(ToolbarTextHotColor()));
}

// --- Split buttons and drop-down glyphs ----------------------------------------------------------

TEST_F(ToolbarPaintTest, ASplitButtonPressedOnItsMainPart) {
  SetColorStyle(eStyleOffice2003);
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetStyle(eSplit);
  });
  Show([](cDisplayButtonInfo& e) {
    e.mouseOver = true;
    e.MouseDown = true;
  });
  const win::RECT cell = bar_control_->Cell(1);
  ASSERT_EQ(cell.right, 24 + 11);
  ExpectGradientEnds(At(3, 2), At(3, kThickness - 3), ButtonPressedStartColor(),
                     ButtonPressedEndColor(), kThickness - 2);
  const int drop = cell.right - 12;
  EXPECT_EQ(At(drop, 12), Ref(HotBorderColor()));  // the drop part's own outline
  ExpectGradientEnds(At(drop + 2, 3), At(drop + 2, kThickness - 4), ButtonHotStartColor(),
                     ButtonHotEndColor(), kThickness - 4);
  // The glyph points down, in the caption colour, in the middle of the drop part.
  const int cx = drop + 5;
  const int cy = 1 + (kThickness - 2) / 2;
  EXPECT_EQ(At(cx - 2, cy - 1), Ref(ToolbarTextColor()));
  EXPECT_EQ(At(cx, cy + 1), Ref(ToolbarTextColor()));
  EXPECT_NE(At(cx - 2, cy + 1), Ref(ToolbarTextColor()));
}

TEST_F(ToolbarPaintTest, ASplitButtonHotShowsItsDropPart) {
  SetColorStyle(eStyleOfficeXP);
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetStyle(eSplit);
  });
  Show([](cDisplayButtonInfo& e) { e.MouseOverSplit = true; });
  const int drop = bar_control_->Cell(1).right - 12;
  EXPECT_EQ(At(drop, 12), Ref(HotBorderColor()));
  ExpectGradientEnds(At(3, 2), At(3, kThickness - 3), ButtonHotStartColor(), ButtonHotEndColor(),
                     kThickness - 2);
  // With its menu open the whole button takes the bar colours and the drop part no outline.
  Show([](cDisplayButtonInfo& e) { e.ShowingMenu = true; });
  EXPECT_NE(At(drop, 12), Ref(HotBorderColor()));
}

TEST_F(ToolbarPaintTest, OnAVerticalBarTheDropGlyphSitsAtTheBottomPointingLeft) {
  bar_control_ = StartBar({0, 0, 30, 300});
  bar_control_->ToolbarImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
  bar_control_->orientation = 1;
  AddButton([&](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetBar(menu_);
    b.SetShowDropDownInToolbar(true);
  });
  Show();
  const win::RECT cell = bar_control_->Cell(1);
  ASSERT_EQ(cell.bottom - cell.top, 24 + 7);
  // D = (L + 1, T + H - 12, S - 2, 11): its centre, the glyph's tip one left of its base.
  const int cx = cell.left + 1 + (cell.right - cell.left - 2) / 2;
  const int cy = cell.bottom - 12 + 5;
  EXPECT_EQ(At(cx + 1, cy - 2), Ref(ToolbarTextColor()));
  EXPECT_EQ(At(cx - 1, cy), Ref(ToolbarTextColor()));
  EXPECT_NE(At(cx - 1, cy - 1), Ref(ToolbarTextColor()));
}

TEST_F(ToolbarPaintTest, ALockedButtonKeepsItsCaptionBesideTheIconInTheNormalColour) {
  bar_control_->button_position = 1;
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetCaption(u"Go");
    b.SetShowCaptionInToolbar(true);
    b.SetLocked(true);
  });
  Show();
  // Measured as it is drawn, beside the icon: not cut to the room of a caption below it.
  const win::RECT cell = bar_control_->Cell(1);
  EXPECT_EQ(cell.right, 24 + 2 * 8 + 4);
  EXPECT_EQ(cell.bottom, 24);
  EXPECT_NE(At(4 + 8, 4 + 8), At(cell.right + 8, 4 + 8));  // the icon, in its disabled look
  EXPECT_EQ(At(4 + 16 + 4 + 1, 8), Ref(ToolbarTextColor()));
  EXPECT_EQ(At(4 + 16 + 4 + 8 + 1, 8), Ref(ToolbarTextColor()));  // the second character
}

// --- System style --------------------------------------------------------------------------------

TEST_F(ToolbarPaintTest, SystemStyleUsesTheVisualStyleParts) {
  SetColorStyle(eStyleSystem);
  AddButton([](cButtonInt& b) { b.SetIconIndex(0); });
  AddButton([](cButtonInt& b) { b.SetIconIndex(0); });
  Show();
  const win::COLORREF plain = At(12, 2);
  Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
  EXPECT_NE(At(12, 2), plain);  // the hot part's background
  EXPECT_EQ(At(4 + 8, 4 + 8), kBlue);

  // Pressed, the icon moves one pixel right and down.
  Show([](cDisplayButtonInfo& e) {
    e.mouseOver = true;
    e.MouseDown = true;
  });
  EXPECT_NE(At(4, 4 + 8), kBlue);
  EXPECT_EQ(At(4 + 16, 4 + 16), kBlue);

  // Without visual styles the parts draw nothing; the icons still show.
  win::detail::SetThemingEnabled(false);
  Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
  EXPECT_EQ(At(12, 2), plain);
  EXPECT_EQ(At(4 + 8, 4 + 8), kBlue);
}

// Right to left, the visual-style parts of a split button keep their places: the main part over
// all but the last 11 pixels of the cell, the drop part over those.
TEST_F(ToolbarPaintTest, SystemStyleSplitPartsRightToLeft) {
  SetColorStyle(eStyleSystem);
  AddButton([](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetStyle(eSplit);
  });
  bar_control_->right_to_left = true;
  Show([](cDisplayButtonInfo& e) { e.mouseOver = true; });
  const win::RECT cell = bar_control_->Cell(1);
  ASSERT_EQ(cell.right - cell.left, 24 + 11);
  ASSERT_EQ(cell.right, 400);
  const win::COLORREF edge = At(cell.left, 2);  // a hot part's outline
  const int drop_part = cell.right - 11;
  EXPECT_EQ(At(drop_part - 1, 2), edge) << "the main part ends";
  EXPECT_EQ(At(drop_part, 2), edge) << "the drop part begins";
  EXPECT_EQ(At(cell.right - 1, 2), edge);
  EXPECT_NE(At(cell.left + 10, 2), edge);
  EXPECT_NE(At(cell.left + 11, 2), edge);
}

// --- Panels --------------------------------------------------------------------------------------

class PanelPaintTest : public ToolbarPaintTest {
 protected:
  void SetUp() override {
    ToolbarPaintTest::SetUp();
    panels_ = std::make_unique<PanelForm>();
    panel_control_ = panels_->control;
    panel_control_->SetHeight(15 * 10);
  }
  void TearDown() override {
    panel_control_.reset();
    panels_.reset();
    ToolbarPaintTest::TearDown();
  }
  std::unique_ptr<PanelForm> panels_;
  std::shared_ptr<framework::Control> panel_control_;
};

TEST_F(PanelPaintTest, APanelPlacesItsControlOverTheCell) {
  AddButton([](cButtonInt& b) { b.SetIconIndex(0); });
  const auto panel = AddButton([&](cButtonInt& b) {
    b.SetStyle(ePanel);
    b.SetPanelWidth(100);
    b.SetPanelControl(panel_control_);
  });
  panel_control_->SetVisible(false);
  Show();
  const win::RECT cell = bar_control_->Cell(2);
  ASSERT_EQ(cell.right - cell.left, 108);
  EXPECT_TRUE(panel_control_->Visible());
  EXPECT_EQ(panel_control_->Left(), (cell.left + 1) * 15.0);
  EXPECT_EQ(panel_control_->Width(), (cell.right - cell.left - 2) * 15.0);
  EXPECT_EQ(panel_control_->Top(), (kThickness * 15.0 - 150) / 2);

  // Pushed off the bar, the panel hides its control.
  cDrawButtonParams params = DrawParamsFor(bar_control_->Settings(), bar_control_->Client());
  params.Hidden = true;
  DrawButton(*panel, params);
  EXPECT_FALSE(panel_control_->Visible());
}

}  // namespace
}  // namespace commandbar::testing
