// Whole bars and popups: backgrounds in every style, the popup frame (border, join line, icon
// gutter), one button repainted on its own, the chevron and the icon tints.
#include "commandbar/looks/bar_painting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commandbar/alpha_dib_section.h"
#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "tests/commandbar/looks/looks_test.h"

namespace commandbar::testing {
namespace {

// Paints bars and popups from the bar model into a control's retained image and compares single
// pixels with the current colour functions. IconBar puts a bar into the model under a key,
// StartIconBar or StartPopup makes the control, and Bind ties the two by that key, lays the bar
// out and paints it. Settings made before Bind show in that first paint, while later changes to
// hover flags, the anchor or the list flag need Paint, PaintOne or PaintChevron before pixels are
// read. Where one button is repainted, snapshots of the whole image taken by Pixels show whether
// its surroundings stayed as they were.
class BarPaintTest : public LooksTest {
 protected:
  // The callers drop the returned pointer and reach the bar again by passing the same key to Bind.
  // Button keys append a letter counted up from 'a', so the third button of TOOLS is TOOLS.c.
  std::shared_ptr<cCommandBarInt> IconBar(std::u16string_view key, int buttons) {
    auto bar = CreateBar(key);
    for (int i = 0; i < buttons; ++i) {
      const std::u16string button_key =
          std::u16string(key) + u"." + std::u16string(1, static_cast<char16_t>(u'a' + i));
      auto button = CreateButton(button_key);
      // The index wraps after four: the eighth button has i = 7 and takes icon 3.
      button->SetIconIndex(i % 4);
      button->SetCaption(u"Item " + button_key);
      bar->Add(button);
    }
    return bar;
  }
  // Both lists are filled before the caller binds the bar, because Bind measures and paints at
  // once and the icon size enters into the thickness.
  std::shared_ptr<LooksControl> StartIconBar(const win::RECT& bounds) {
    auto control = StartBar(bounds);
    control->ToolbarImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
    control->MenuImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
    return control;
  }
  // The pixels of a control's retained image.
  static std::vector<win::COLORREF> Pixels(const LooksControl& control) {
    // Rows follow each other from the top, so pixel (2, 1) of an image 300 wide stands at index
    // 302, and comparing two snapshots compares them position by position.
    std::vector<win::COLORREF> pixels;
    const RetainedImage& image = control.Image();
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x)
        pixels.push_back(image.Pixel(x, y));
    }
    return pixels;
  }
};

// --- Bar backgrounds, style by style -------------------------------------------------------------

class BarBackgroundTest : public BarPaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(BarBackgroundTest, ToolBarsRunTheirGradientAcrossTheBar) {
  SetColorStyle(GetParam());
  IconBar(u"TOOLS", 2);
  auto across = StartIconBar({0, 0, 300, 30});
  across->Bind(u"TOOLS");
  auto along = StartIconBar({0, 40, 30, 200});
  along->orientation = 1;
  along->Bind(u"TOOLS");
  // The controls are created 30 thick but end up at 24, the size of an icon button (16 + 8). The
  // checks are fatal because the sample points below are derived from this value.
  const int thickness = across->Client().bottom;
  ASSERT_EQ(thickness, 24);
  ASSERT_EQ(along->Client().right, 24);
  // Without a start colour there are no two end colours to compare with, so this branch checks the
  // direction of the gradient and returns early.
  if (ToolbarBackStartColor() == kNoColour) {
    // The System style: the owner-wide gradient of the visual style, from left to right.
    EXPECT_EQ(across->Pixel(200, 0), across->Pixel(200, thickness - 1));
    // The two buttons take 2 x 24 = 48 pixels, so x = 60 is already bare background.
    EXPECT_NE(across->Pixel(60, 0), across->Pixel(290, 0));
    return;
  }
  // Top to bottom on a horizontal bar, left to right on a vertical one; past the buttons.
  ExpectGradientEnds(across->Pixel(200, 0), across->Pixel(200, thickness - 1),
                     ToolbarBackStartColor(), ToolbarBackEndColor(), thickness);
  EXPECT_EQ(across->Pixel(200, 0), across->Pixel(290, 0));
  // On the vertical bar the roles of x and y swap: x runs over the thickness, and y = 100 lies
  // below the buttons, which end at 48.
  ExpectGradientEnds(along->Pixel(0, 100), along->Pixel(thickness - 1, 100),
                     ToolbarBackStartColor(), ToolbarBackEndColor(), thickness);
  EXPECT_EQ(along->Pixel(0, 100), along->Pixel(0, 150));
}

TEST_P(BarBackgroundTest, AMainMenuBarShowsItsSliceOfOneGradientAcrossTheForm) {
  SetColorStyle(GetParam());
  IconBar(u"MENU", 1);
  auto menu_bar = StartIconBar({0, 0, 380, 30});
  // Has to be set before Bind, whose paint chooses the background that the checks below read.
  menu_bar->main_menu = true;
  menu_bar->Bind(u"MENU");
  auto second = StartIconBar({0, 40, 380, 70});
  second->main_menu = true;
  second->Bind(u"MENU");
  // Constant down the bar, the same in both bars of the form.
  EXPECT_EQ(menu_bar->Pixel(100, 0), menu_bar->Pixel(100, 23));
  // Both bars start at x = 0 of the form, so equal x means the same place in the shared gradient,
  // although the bars lie at different heights.
  EXPECT_EQ(menu_bar->Pixel(300, 5), second->Pixel(300, 5));
  if (GetParam() != eStyleSystem && ToolbarBackStartColor() == ToolbarBackEndColor()) {
    // One colour: a plain fill.
    EXPECT_EQ(menu_bar->Pixel(40, 10), Ref(ToolbarBackEndColor()));
    EXPECT_EQ(menu_bar->Pixel(370, 10), Ref(ToolbarBackEndColor()));
  } else if (GetParam() != eStyleSystem) {
    EXPECT_NE(menu_bar->Pixel(40, 10), menu_bar->Pixel(370, 10));
    // From ToolbarBackEndColor at the form's left edge to ToolbarBackStartColor at its right.
    const win::COLORREF left = menu_bar->Pixel(30, 5);
    const win::COLORREF right = menu_bar->Pixel(379, 5);
    // The left sample may be no further from the end colour than the right one. The + 1 turns
    // "less than" into "at most" for whole numbers, so a tie passes.
    EXPECT_LT(ChannelSpread(left, Ref(ToolbarBackEndColor())),
              ChannelSpread(right, Ref(ToolbarBackEndColor())) + 1);
    EXPECT_LT(ChannelSpread(right, Ref(ToolbarBackStartColor())),
              ChannelSpread(left, Ref(ToolbarBackStartColor())) + 1);
  } else {
    EXPECT_NE(menu_bar->Pixel(40, 10), menu_bar->Pixel(370, 10));
  }
}

TEST_P(BarBackgroundTest, ARepaintedButtonJoinsTheRestOfTheBar) {
  SetColorStyle(GetParam());
  IconBar(u"TOOLS", 4);
  for (bool main_menu : {false, true}) {
    SCOPED_TRACE(main_menu ? "main menu" : "tool bar");
    auto bar = StartIconBar({0, main_menu ? 50 : 0, 300, main_menu ? 80 : 30});
    bar->main_menu = main_menu;
    bar->Bind(u"TOOLS");
    const auto whole = Pixels(*bar);
    bar->Entry(2).mouseOver = true;
    bar->PaintOne(2);
    // Proves that the hover state reaches the image. Without this check the comparison after the
    // second PaintOne would also pass if PaintOne drew nothing.
    EXPECT_NE(Pixels(*bar), whole);
    bar->Entry(2).mouseOver = false;
    bar->PaintOne(2);
    EXPECT_EQ(Pixels(*bar), whole);
  }
}

// GoogleTest appends the returned name to the test name, so it must be unique among the four
// styles and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Styles, BarBackgroundTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(StyleName(info.param)); });

TEST_F(BarPaintTest, ABackgroundImageIsTiledAndContinuesUnderARepaintedButton) {
  IconBar(u"TOOLS", 3);
  // A 7 x 5 checker of two colours, so tiles show where they start.
  cAlphaDIBSection image;
  ASSERT_TRUE(image.Create(7, 5));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Both tile sides are odd, which makes the seams visible: in row 0, column 6 and column 0 of
      // the next tile have the same colour instead of alternating.
      const win::COLORREF colour = (x + y) % 2 ? win::RGB(10, 200, 30) : win::RGB(240, 220, 0);
      win::SetPixelV(image.hdc(), x, y, colour);
    }
  }
  auto bar = StartIconBar({0, 0, 300, 30});
  // The bar is given an address, so image has to stay alive for as long as the bar paints.
  bar->background = &image;
  bar->Bind(u"TOOLS");
  // 100 % 7 = 2 and 2 + 3 is odd, so the expected colour is RGB(10, 200, 30). The tiles are
  // counted from the client's top left corner.
  EXPECT_EQ(bar->Pixel(100, 3), win::GetPixel(image.hdc(), 100 % 7, 3));
  EXPECT_EQ(bar->Pixel(213, 17), win::GetPixel(image.hdc(), 213 % 7, 17 % 5));
  const auto whole = Pixels(*bar);
  // Button 2 starts at x = 24, which is column 3 of a tile (24 % 7). A tiling restarted at the
  // button's edge would begin with column 0 and change the picture.
  bar->PaintOne(2);
  EXPECT_EQ(Pixels(*bar), whole);
}

// --- Popup frames --------------------------------------------------------------------------------

TEST_F(BarPaintTest, APopupIsFramedWithItsBorderAndItsIconGutter) {
  struct Case {
    const char* name;
    bool images;
    bool add_remove_list;
    // Since the gutter starts at x = 1, its width is also the x of its last column: a gutter of 24
    // covers columns 1 to 24, and the menu background begins at 25.
    int gutter;
  };
  const Case cases[] = {
      {"16-pixel icons", true, false, 16 + 8},
      {"no image list", false, false, 8},
      {"add-or-remove list", true, true, 2 * 16 + 10},
  };
  IconBar(u"POPUP", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto popup = StartPopup();
    if (c.images)
      popup->MenuImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
    popup->Bind(u"POPUP");
    // Set after Bind has painted, so the Paint below is needed for the flag to show.
    popup->add_remove_list = c.add_remove_list;
    popup->Paint();
    const win::RECT client = popup->Client();
    const win::COLORREF border = Ref(MenuBorderColor());
    EXPECT_EQ(popup->Pixel(0, 0), border);
    EXPECT_EQ(popup->Pixel(client.right - 1, client.bottom - 1), border);
    EXPECT_EQ(popup->Pixel(client.right - 1, 10), border);
    // The gutter from x = 1, between rows 2 and bottom - 2; the background right of it.
    const int y = client.bottom - 3;
    ExpectGradientEnds(popup->Pixel(1, y), popup->Pixel(c.gutter, y), ToolbarBackStartColor(),
                       ToolbarBackEndColor(), c.gutter);
    EXPECT_EQ(popup->Pixel(c.gutter + 1, y), Ref(MenuBackStartColor()));
    // With client.bottom = 100, row 97 is the last row of the gutter, row 98 shows the background
    // and row 99 is the border.
    EXPECT_EQ(popup->Pixel(5, client.bottom - 2), Ref(MenuBackStartColor()));
    popup->End();
  }
}

// The opening leaves one border pixel at both ends of the anchor's range: a length of 60 opens 58
// pixels, from x0 + 1 to x0 + 58.
TEST_F(BarPaintTest, TheJoinLineOpensTheBorderTowardsTheAnchor) {
  IconBar(u"POPUP", 3);
  auto popup = StartPopup({300, 200});
  popup->Bind(u"POPUP");
  win::RECT window{};
  win::GetWindowRect(popup->hWnd(), &window);
  const int start = window.left + 10;
  // The second value is a screen coordinate, which is why the window rectangle is read first and
  // window.left is taken off again for the pixel checks.
  popup->anchor = {0, start, 60};
  popup->Paint();
  const win::COLORREF border = Ref(MenuBorderColor());
  const win::COLORREF join = Ref(MenuBackStartColor());
  const int x0 = start - window.left;  // client x of the screen point `start`
  EXPECT_EQ(popup->Pixel(x0, 0), border);
  EXPECT_EQ(popup->Pixel(x0 + 1, 0), join);
  EXPECT_EQ(popup->Pixel(x0 + 58, 0), join);
  EXPECT_EQ(popup->Pixel(x0 + 59, 0), border);

  // Opening to the left of its anchor, the right edge opens.
  popup->anchor = {2, window.top + 5, 20};
  // Here the range runs down the right edge: 5 pixels from the top with a length of 20, so rows 6
  // to 23 open while 5 and 24 stay border.
  popup->Paint();
  const int right = popup->Client().right - 1;
  EXPECT_EQ(popup->Pixel(right, 5), border);
  EXPECT_EQ(popup->Pixel(right, 6), join);
  EXPECT_EQ(popup->Pixel(right, 23), join);
  EXPECT_EQ(popup->Pixel(right, 24), border);
  EXPECT_EQ(popup->Pixel(0, 10), border);
}

TEST_F(BarPaintTest, ARepaintedMenuItemJoinsTheFrame) {
  IconBar(u"POPUP", 4);
  auto popup = StartPopup();
  popup->MenuImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
  popup->Bind(u"POPUP");
  // Taken once for the four passes, so anything one item leaves behind also fails the passes after
  // it.
  const auto whole = Pixels(*popup);
  for (int position = 1; position <= 4; ++position) {
    SCOPED_TRACE(position);
    popup->Entry(position).mouseOver = true;
    popup->PaintOne(position);
    EXPECT_NE(Pixels(*popup), whole);
    popup->Entry(position).mouseOver = false;
    popup->PaintOne(position);
    EXPECT_EQ(Pixels(*popup), whole);
  }
}

// --- The chevron ---------------------------------------------------------------------------------

TEST_F(BarPaintTest, TheChevronShowsItsStates) {
  SetColorStyle(eStyleOffice2003);
  IconBar(u"TOOLS", 8);
  // Eight buttons of 24 pixels need 192, more than the 110 given, so the bar has to show its
  // chevron.
  auto bar = StartIconBar({0, 0, 110, 30});
  bar->Bind(u"TOOLS");
  const cChevronInfo& chevron = bar->layout.Chevron;
  ASSERT_TRUE(chevron.Shown);
  const win::RECT cell = chevron.Rect;
  // The double arrow in the caption colour.
  int arrow = 0;
  for (int x = cell.left; x < cell.right; ++x) {
    for (int y = 0; y < 10; ++y)
      arrow += bar->Pixel(x, y) == Ref(ToolbarTextColor());
  }
  // Two arrows of five pixels each. The count is exact, so a stray pixel in the text colour within
  // these ten rows fails it too.
  EXPECT_EQ(arrow, 2 * 5);
  const win::COLORREF plain = bar->Pixel(cell.left + 1, 12);
  bar->layout.Chevron.MouseOver = true;
  // Draws the chevron alone over the existing image, without a full Paint. The later call with
  // MouseOver off must therefore put the background back where the hot border was.
  PaintChevron(bar->Settings(), bar->layout, bar->Client());
  EXPECT_EQ(bar->Pixel(cell.left + 1, 12), Ref(HotBorderColor()));
  bar->layout.Chevron.MouseOver = false;
  PaintChevron(bar->Settings(), bar->layout, bar->Client());
  EXPECT_EQ(bar->Pixel(cell.left + 1, 12), plain);
}

// A chevron in a room narrower than its glyph draws inside the room only: the last button shown
// looks as it does on a bar long enough for every button.
TEST_F(BarPaintTest, ANarrowChevronStaysInItsRoom) {
  SetColorStyle(eStyleOffice2003);
  IconBar(u"TOOLS", 8);
  // Four buttons fill 4 x 24 = 96 of the 100 pixels, which leaves the chevron 4.
  auto narrow = StartIconBar({0, 0, 100, 30});
  narrow->Bind(u"TOOLS");
  auto whole = StartIconBar({0, 40, 300, 70});
  whole->Bind(u"TOOLS");
  ASSERT_TRUE(narrow->layout.Chevron.Shown);
  ASSERT_EQ(narrow->layout.Chevron.Rect, (win::RECT{96, 0, 100, 24}));
  ASSERT_FALSE(whole->layout.Chevron.Shown);
  // Columns 72 to 95 are the fourth button, the last one shown, right beside the chevron.
  for (int x = 72; x < 96; ++x) {
    for (int y = 0; y < 24; ++y)
      ASSERT_EQ(narrow->Pixel(x, y), whole->Pixel(x, y)) << x << "," << y;
  }
  int arrow = 0;
  for (int x = 96; x < 100; ++x) {
    for (int y = 0; y < 10; ++y)
      arrow += narrow->Pixel(x, y) == Ref(ToolbarTextColor());
  }
  EXPECT_GT(arrow, 0) << "the part of the arrows that fits";
}

// --- Icon tints ----------------------------------------------------------------------------------

TEST_F(BarPaintTest, IconTintsFollowTheColourStyle) {
  for (int style : {0, 1, 2, 3}) {
    SCOPED_TRACE(StyleName(style));
    SetColorStyle(style);
    cCommandBarImageList toolbar;
    cCommandBarImageList menu;
    // The last argument goes with the list that is checked: false for the tool bar's tints, true
    // for the menu's.
    RefreshImageListTints(&toolbar, &menu, false);
    EXPECT_EQ(toolbar.DisabledColor(), ToolbarTextDisabledColor());
    EXPECT_EQ(toolbar.HighlightColor(), ToolbarTextHotColor());
    RefreshImageListTints(&toolbar, &menu, true);
    EXPECT_EQ(menu.DisabledColor(), MenuIconDisabledColor());
    RefreshImageListTints(nullptr, nullptr, true);  // no lists: nothing to do
  }
}

TEST_F(BarPaintTest, AStyleChangeRepaintsEveryBarInItsNewColours) {
  IconBar(u"TOOLS", 2);
  auto bar = StartIconBar({0, 0, 300, 30});
  bar->Bind(u"TOOLS");
  // No Bind or Paint follows, so the style change itself has to reach a bar that is already bound,
  // both its image and the tints of its image list.
  SetColorStyle(eStyleMoney);
  EXPECT_EQ(bar->Pixel(200, 0), Ref(ToolbarBackStartColor()));
  EXPECT_EQ(bar->ToolbarImages().DisabledColor(), ToolbarTextDisabledColor());
}

}  // namespace
}  // namespace commandbar::testing
