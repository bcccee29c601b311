// Laying bars and menus out, with the test font's exact sizes.
#include "commandbar/looks/bar_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandbar/command_bar_image_list.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "tests/commandbar/icon_strip.h"
#include "tests/commandbar/looks/measure_fixture.h"
#include "tests/commandbar/looks/panel_form.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A bar of buttons made from a short description: "i" an icon button (24 x 24 with 16-pixel
// icons), "p" a plain button (8 long), "s" a split icon button, "|" a separator, "c" a colour
// item, "t" a captioned item, "-" an invisible separator, "x" an invisible icon button.
class LayoutTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    StartControl();
    canvas_ = std::make_unique<TestFontCanvas>(13);
  }
  void TearDown() override {
    images_.reset();
    canvas_.reset();
    ModelTest::TearDown();
  }

  std::shared_ptr<cCommandBarInt> BarOf(const std::string& description) {
    auto bar = CreateBar(u"BAR" + Number());
    for (char kind : description) {
      auto button = CreateButton(u"b" + Number());
      switch (kind) {
        case 'i':
          button->SetIconIndex(0);
          break;
        case 's':
          button->SetIconIndex(0);
          button->SetStyle(eSplit);
          break;
        case '|':
          button->SetStyle(eSeparator);
          break;
        case '-':
          button->SetStyle(eSeparator);
          button->SetVisible(false);
          break;
        case 'x':
          button->SetIconIndex(0);
          button->SetVisible(false);
          break;
        case 'c':
          button->SetColorBox(0x00FF00);
          break;
        case 't':
          button->SetCaption(u"Item");
          break;
        default:
          break;
      }
      bar->Add(button);
    }
    return bar;
  }

  std::u16string Number() {
    const std::string text = std::to_string(++made_);
    return std::u16string(text.begin(), text.end());
  }

  // Lays a tool bar out across `available` pixels of a bar `client_height` high.
  cToolbarExtent LayOutBar(const cCommandBarInt& bar, int available, int client_height = 30,
                           std::int32_t size_style = eSizeToolbar, std::int32_t orientation = 0) {
    cMeasureButtonParams params = canvas_->Params(size_style, 16, orientation);
    params.Height = client_height;
    info_ = BuildDisplayInfo(bar);
    return LayoutToolbar(bar, params, available, info_);
  }

  // What a bar control passes to LayoutBar: the canvas, the font and 16-pixel tool bar icons.
  cBarLooksSettings BarSettings() {
    if (images_ == nullptr) {
      images_ = std::make_unique<cCommandBarImageList>();
      images_->InitialiseFromVariant(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(
          MakeImageList(2, 16, [](int, int, int) { return win::RGB(0, 0, 255); }))));
    }
    cBarLooksSettings settings;
    settings.hdc = canvas_->dc();
    settings.hFont = canvas_->font();
    settings.ToolbarImages = images_.get();
    return settings;
  }

  std::vector<bool> HiddenFlags() const {
    std::vector<bool> hidden;
    for (const auto& entry : info_)
      hidden.push_back(entry.Hidden);
    return hidden;
  }
  std::vector<int> Lefts() const {
    std::vector<int> lefts;
    for (const auto& entry : info_)
      lefts.push_back(entry.Left);
    return lefts;
  }

  // Made after the layer's reset, which drops every GDI object.
  std::unique_ptr<TestFontCanvas> canvas_;
  std::unique_ptr<cCommandBarImageList> images_;
  cDisplayInfo info_;
  int made_ = 0;
};

// --- Tool bars -----------------------------------------------------------------------------------

TEST_F(LayoutTest, ItemsRunAlongTheBarAndTheTallestSetsTheThickness) {
  const auto bar = BarOf("ip|i");
  const cToolbarExtent extent = LayOutBar(*bar, 400);
  EXPECT_THAT(Lefts(), ElementsAre(0, 24, 32, 40));
  EXPECT_EQ(extent.UsedLength, 64);
  EXPECT_EQ(extent.Thickness, 24);
  EXPECT_FALSE(extent.Overflowed);
  EXPECT_EQ(info_[1].Bottom, 21);  // a plain button keeps its own thickness
  EXPECT_EQ(info_[2].Bottom, 21);  // a separator takes what the previous button left
}

TEST_F(LayoutTest, ExactFitKeepsEveryButtonAndOnePixelLessHidesTheLast) {
  const auto bar = BarOf("iiii");
  EXPECT_FALSE(LayOutBar(*bar, 96).Overflowed);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, false, false));

  const cToolbarExtent short_bar = LayOutBar(*bar, 95);
  EXPECT_TRUE(short_bar.Overflowed);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, false, true));
  EXPECT_EQ(short_bar.UsedLength, 72);
  EXPECT_EQ(info_[3].Right - info_[3].Left, 0);
}

// Hiding frees just the overflow: six 8-pixel buttons one pixel too long lose one button.
TEST_F(LayoutTest, OverflowHidesOnlyWhatTheBarIsTooLong) {
  const auto bar = BarOf("pppppp");
  const cToolbarExtent extent = LayOutBar(*bar, 47);
  EXPECT_TRUE(extent.Overflowed);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, false, false, false, true));
  EXPECT_EQ(extent.UsedLength, 40);
}

TEST_F(LayoutTest, OverflowHidesWholeGroups) {
  struct Case {
    const char* bar;
    int short_by;
    std::vector<bool> hidden;
  };
  const Case cases[] = {
      // The last group goes with its leading separator.
      {"ii|ii", 1, {false, false, true, true, true}},
      // A trailing separator does not make the amount: the group before it goes as well.
      {"ii|ii|", 1, {false, false, true, true, true, true}},
      // Without separators only as many buttons as needed go.
      {"iiiii", 1, {false, false, false, false, true}},
      // The amount reached by hiding a separator: the group before it goes down to the first
      // button.
      {"ii|ii", 50, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    const auto bar = BarOf(c.bar);
    const int length = LayOutBar(*bar, 1000).UsedLength;
    EXPECT_TRUE(LayOutBar(*bar, length - c.short_by).Overflowed);
    EXPECT_THAT(HiddenFlags(), ElementsAreArray(c.hidden));
  }
}

TEST_F(LayoutTest, OnlyTheFirstOfAdjacentSeparatorsTakesRoom) {
  struct Case {
    const char* bar;
    std::vector<int> lefts;
  };
  const Case cases[] = {
      {"i||i", {0, 24, 32, 32}},
      // An invisible separator is not the last item that took room.
      {"i-|i", {0, 24, 24, 32}},
      {"i|-|i", {0, 24, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    LayOutBar(*BarOf(c.bar), 400);
    EXPECT_THAT(Lefts(), ElementsAreArray(c.lefts));
  }
}

TEST_F(LayoutTest, ALeadingSeparatorTakesTheClientHeightAsThickness) {
  const auto bar = BarOf("|p");
  EXPECT_EQ(LayOutBar(*bar, 400, 33).Thickness, 33);
}

TEST_F(LayoutTest, AMainMenuBarWrapsAnItemThatWouldReachTheEdge) {
  const auto bar = BarOf("iiii");
  const cToolbarExtent extent = LayOutBar(*bar, 48, 30, eSizeMainMenuBar);
  EXPECT_FALSE(extent.Overflowed);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, false, false));
  EXPECT_THAT(Lefts(), ElementsAre(0, 0, 0, 0));  // each ends at 48 at the latest
  EXPECT_EQ(info_[0].Top, 0);
  EXPECT_EQ(info_[1].Top, 24);
  EXPECT_EQ(info_[3].Top, 72);
  EXPECT_EQ(extent.Thickness, 96);

  LayOutBar(*bar, 49, 30, eSizeMainMenuBar);
  EXPECT_THAT(Lefts(), ElementsAre(0, 24, 0, 24));
}

TEST_F(LayoutTest, VerticalBarsCentreNarrowItemsRoundingHalvesToEven) {
  canvas_->SetCellHeight(18);  // a plain button is 18 + 8 = 26 thick
  const auto bar = BarOf("pis|");
  const cToolbarExtent extent = LayOutBar(*bar, 400, 30, eSizeToolbar, 1);
  EXPECT_EQ(extent.Thickness, 35);  // the split button: 24 + 11
  EXPECT_EQ(info_[0].Left, 4);      // (35 - 26) / 2 = 4.5
  EXPECT_EQ(info_[1].Left, 6);      // (35 - 24) / 2 = 5.5
  EXPECT_EQ(info_[2].Left, 0);
  EXPECT_EQ(info_[3].Left, 0);
  EXPECT_EQ(info_[3].Right, 35);  // separators span the bar
  EXPECT_EQ(info_[1].Top, 8);
  EXPECT_EQ(info_[1].Bottom, 32);
}

TEST_F(LayoutTest, AVerticalBarHidesByLengthAlongIt) {
  const auto bar = BarOf("iiii");
  const cToolbarExtent extent = LayOutBar(*bar, 95, 30, eSizeToolbar, 2);
  EXPECT_TRUE(extent.Overflowed);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, false, true));
}

class PanelLayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    panels_ = std::make_unique<PanelForm>();
    panel_ = panels_->control;
  }
  void TearDown() override {
    panel_.reset();
    panels_.reset();
    LayoutTest::TearDown();
  }
  std::unique_ptr<PanelForm> panels_;
  std::shared_ptr<framework::Control> panel_;
};

TEST_F(PanelLayoutTest, OverflowHidesThePanelControl) {
  const auto bar = BarOf("ii");
  auto panel = CreateButton(u"panel");
  panel->SetStyle(ePanel);
  panel->SetPanelWidth(100);
  panel->SetPanelControl(panel_);
  bar->Add(panel);
  panel_->SetVisible(true);
  LayOutBar(*bar, 100);
  EXPECT_THAT(HiddenFlags(), ElementsAre(false, false, true));
  EXPECT_FALSE(panel_->Visible());
}

// --- Menus ---------------------------------------------------------------------------------------

class MenuLayoutTest : public LayoutTest {
 protected:
  win::SIZE LayOutMenu(const cCommandBarInt& bar, bool add_remove_list = false) {
    canvas_->SetCellHeight(16);
    cMeasureButtonParams params = canvas_->Params(eSizeDropDownMenu, 16);
    info_ = BuildDisplayInfo(bar);
    return LayoutMenu(bar, params, info_, add_remove_list);
  }
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (const auto& entry : info_)
      tops.push_back(entry.Top);
    return tops;
  }
};

TEST_F(MenuLayoutTest, ItemsAreStackedFromOneAndAsWideAsTheWidest) {
  const auto bar = BarOf("t|xt");
  bar->Item(4)->SetCaption(u"Longer item");
  const win::SIZE size = LayOutMenu(*bar);
  EXPECT_THAT(Tops(), ElementsAre(1, 25, 28, 28));
  EXPECT_EQ(info_[2].Bottom, 28);  // the invisible item takes no room
  EXPECT_EQ(size.cy, 52);
  const int widest = 13 * 8 + 52;  // "Longer item  "
  EXPECT_EQ(size.cx, widest);
  for (const auto& entry : info_) {
    EXPECT_EQ(entry.Left, 0);
    EXPECT_EQ(entry.Right, widest);
  }
}

TEST_F(MenuLayoutTest, TheWindowOfAMenuOfNItemsIsTheirHeightPlusThree) {
  const auto bar = BarOf("ttttt");
  cBarLayout layout;
  const win::SIZE size = LayOutMenu(*bar);
  layout.MenuWidth = size.cx;
  layout.MenuHeight = size.cy;
  layout.DisplayInfo = info_;
  cBarLooksSettings popup;
  popup.Popup = true;
  const auto window = NewControlSize(popup, layout, {10, 10});
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->cy, 5 * 24 + 3);
  EXPECT_EQ(window->cx, size.cx);
  EXPECT_FALSE(NewControlSize(popup, layout, *window).has_value());
}

TEST_F(MenuLayoutTest, RunsOfColourItemsFormAGridOfEight) {
  const auto bar = BarOf("tcccccccccct");
  const win::SIZE size = LayOutMenu(*bar);
  const int cell = 16 + 10;
  EXPECT_EQ(size.cx, 8 * cell + 28);
  // Row one: cells 1 to 8 from x = 26 at the top of the colour run; row two: cells 9 and 10.
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const cDisplayButtonInfo& entry = info_[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(entry.Left, 26 + (k % 8) * cell);
    EXPECT_EQ(entry.Right, entry.Left + cell);
    EXPECT_EQ(entry.Top, k < 8 ? 25 : 49);
  }
  EXPECT_EQ(info_[11].Top, 73);
  EXPECT_EQ(info_[11].Right, size.cx);
  EXPECT_EQ(size.cy, 97);
}

TEST_F(MenuLayoutTest, InvisibleItemsInTheGridLeaveNoGap) {
  const auto bar = BarOf("ccccccccxcct");
  bar->Item(9)->SetCaption(u"");  // an invisible colour-less icon item among the colours
  LayOutMenu(*bar);
  EXPECT_EQ(info_[9].Left, 26);
  EXPECT_EQ(info_[9].Top, 25);
  EXPECT_EQ(info_[10].Left, 26 + 26);
  EXPECT_EQ(info_[11].Top, 49);
}

TEST_F(MenuLayoutTest, ColourItemsAtTheEndOrInTheAddOrRemoveListStayInAColumn) {
  const auto at_end = BarOf("tcccccccccc");
  LayOutMenu(*at_end);
  EXPECT_EQ(info_[5].Left, 0);
  EXPECT_EQ(info_[5].Top, 1 + 5 * 24);

  const auto listed = BarOf("cccct");
  LayOutMenu(*listed, true);
  EXPECT_EQ(info_[2].Left, 0);
  EXPECT_EQ(info_[2].Top, 1 + 2 * 24);
}

// --- The whole layout of a control ---------------------------------------------------------------

// The chevron takes the room the hidden buttons leave at the bar's end, 13 pixels at most.
TEST_F(LayoutTest, ABarTooShortShowsTheChevronInTheRoomLeftAtItsEnd) {
  struct Case {
    int width;
    std::int32_t used;
    win::RECT chevron;  // left to right
    win::RECT mirrored;
  };
  // Six 24-pixel buttons (144): two go in each case.
  const Case cases[] = {
      {110, 96, {97, 0, 110, 24}, {0, 0, 13, 24}},
      {100, 96, {96, 0, 100, 24}, {0, 0, 4, 24}},
  };
  const auto bar = BarOf("iiiiii");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    cBarLooksSettings settings = BarSettings();
    const cBarLayout layout = LayoutBar(settings, bar.get(), c.width, 30);
    EXPECT_EQ(layout.UsedLength, c.used);
    ASSERT_TRUE(layout.Chevron.Shown);
    EXPECT_EQ(layout.Chevron.Rect, c.chevron);
    EXPECT_TRUE(HitTestChevron(layout, c.chevron.left, 12));
    EXPECT_FALSE(HitTestChevron(layout, c.chevron.left - 1, 12));

    settings.RightToLeft = true;
    const cBarLayout mirrored = LayoutBar(settings, bar.get(), c.width, 30);
    EXPECT_EQ(mirrored.Chevron.Rect, c.mirrored);
    EXPECT_EQ(mirrored.DisplayInfo[0].Left, c.width - 24);
    EXPECT_EQ(mirrored.DisplayInfo[0].Right, c.width);
  }
}

TEST_F(LayoutTest, NoRoomLeftShowsNoChevron) {
  const auto bar = BarOf("iiii");
  cBarLooksSettings settings = BarSettings();
  const cBarLayout layout = LayoutBar(settings, bar.get(), 72, 30);
  EXPECT_TRUE(layout.DisplayInfo[3].Hidden);
  EXPECT_EQ(layout.UsedLength, 72);
  EXPECT_FALSE(layout.Chevron.Shown);
  EXPECT_FALSE(HitTestChevron(layout, 71, 12));
}

TEST_F(LayoutTest, AVerticalBarShowsTheChevronAtItsBottom) {
  const auto bar = BarOf("iiii");
  cBarLooksSettings settings = BarSettings();
  settings.Orientation = 1;
  const cBarLayout layout = LayoutBar(settings, bar.get(), 30, 90);
  EXPECT_EQ(layout.UsedLength, 72);
  ASSERT_TRUE(layout.Chevron.Shown);
  EXPECT_EQ(layout.Chevron.Rect, (win::RECT{0, 77, 24, 90}));
}

TEST_F(LayoutTest, AFittingBarShowsNoChevron) {
  const auto bar = BarOf("ii");
  cBarLooksSettings settings = BarSettings();
  const cBarLayout layout = LayoutBar(settings, bar.get(), 100, 30);
  EXPECT_FALSE(layout.Chevron.Shown);
  EXPECT_FALSE(HitTestChevron(layout, 0, 0));
}

TEST_F(LayoutTest, TheControlTakesTheThicknessAcrossTheBar) {
  const auto bar = BarOf("ii");
  cBarLooksSettings settings = BarSettings();
  cBarLayout layout = LayoutBar(settings, bar.get(), 100, 30);
  EXPECT_EQ(NewControlSize(settings, layout, {100, 30}), (win::SIZE{100, 24}));
  EXPECT_FALSE(NewControlSize(settings, layout, {100, 24}).has_value());
  settings.Orientation = 1;
  layout = LayoutBar(settings, bar.get(), 30, 300);
  EXPECT_EQ(NewControlSize(settings, layout, {30, 300}), (win::SIZE{24, 300}));

  // An empty bar or none lays out nothing and sizes nothing.
  const auto empty = BarOf("");
  EXPECT_TRUE(LayoutBar(settings, empty.get(), 30, 300).DisplayInfo.empty());
  EXPECT_TRUE(LayoutBar(settings, nullptr, 30, 300).DisplayInfo.empty());
  EXPECT_FALSE(NewControlSize(settings, cBarLayout{}, {30, 300}).has_value());
}

TEST_F(LayoutTest, AMenuTakesTheEightPixelIconSizeWithoutImages) {
  const auto bar = BarOf("c");
  cBarLooksSettings settings;
  settings.hdc = canvas_->dc();
  settings.hFont = canvas_->font();
  settings.Popup = true;
  const cBarLayout layout = LayoutBar(settings, bar.get(), 100, 30);
  EXPECT_EQ(layout.MenuWidth, 8 + 10);
  EXPECT_EQ(layout.MenuHeight, 1 + 13 + 8);  // the 13-pixel line is taller than 8
}

// --- Hit testing ---------------------------------------------------------------------------------

TEST(HitTestButtonTest, EdgesBelongToTheEarlierButton) {
  cDisplayInfo info(3);
  info[0] = {0, 0, 24, 24};
  info[1] = {24, 0, 48, 24};
  info[2] = {48, 0, 48, 0};  // takes no room
  struct Case {
    int x;
    int y;
    int position;
  };
  const Case cases[] = {{0, 0, 1},  {24, 10, 1}, {25, 10, 2}, {48, 24, 2},
                        {48, 0, 2}, {49, 5, 0},  {10, 25, 0}, {-1, 5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(HitTestButton(info, c.x, c.y), c.position) << c.x << "," << c.y;
  EXPECT_EQ(HitTestButton(cDisplayInfo{}, 0, 0), 0);
}

}  // namespace
}  // namespace commandbar::testing
