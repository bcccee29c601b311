// Menu items painted in every colour style: highlight, check boxes, icons, texts, shortcuts,
// arrows and separators, read back from the popup's retained image. The test font makes the
// layout exact: items are 24 pixels high, captions start at x = 32 and advance 8 per character.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/looks/button_draw.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "tests/commandbar/looks/looks_test.h"
#include "tests/support/colours.h"

namespace commandbar::testing {
namespace {

constexpr int kItemHeight = 24;
constexpr int kTextX = 32;
using test_support::kBlack;
using test_support::kBlue;

class MenuPaintTest : public LooksTest {
 protected:
  void SetUp() override {
    LooksTest::SetUp();
    popup_ = StartPopup();
    popup_->MenuImages().InitialiseFromVariant(ImageListNumber(SolidIcons()));
    bar_ = CreateBar(u"POPUP");
  }

  std::shared_ptr<cButtonInt> AddItem(std::u16string caption,
                                      const std::function<void(cButtonInt&)>& setup = {}) {
    const std::string key = "item" + std::to_string(++made_);
    auto button = CreateButton(std::u16string(key.begin(), key.end()));
    button->SetCaption(caption);
    if (setup)
      setup(*button);
    bar_->Add(button);
    return button;
  }
  // Binds the bar (laying it out), sets the state of the item at `position`, paints.
  void Show(int position = 0, bool over = false, bool showing_menu = false) {
    popup_->Bind(u"POPUP");
    if (position > 0) {
      popup_->Entry(position).mouseOver = over;
      popup_->Entry(position).ShowingMenu = showing_menu;
    }
    popup_->Paint();
  }
  int Top(int position) const { return 1 + (position - 1) * kItemHeight; }
  int Width() const { return popup_->Client().right; }
  win::COLORREF At(int x, int y) const { return popup_->Pixel(x, y); }

  std::shared_ptr<LooksControl> popup_;
  std::shared_ptr<cCommandBarInt> bar_;
  int made_ = 0;
};

// --- Highlight and text colours, style by style --------------------------------------------------

struct ItemState {
  const char* name;
  bool item_enabled;
  bool control_enabled;
  bool over;
  bool showing_menu;
  bool keyboard_mode;
  enum Highlight { kNone, kHot, kKeyboard } highlight;
  int text_element;
};

const ItemState kItemStates[] = {
    {"Plain", true, true, false, false, false, ItemState::kNone, 14},
    {"Hot", true, true, true, false, false, ItemState::kHot, 15},
    {"ShowingItsMenu", true, true, false, true, false, ItemState::kHot, 15},
    {"DisabledUnderTheMouse", false, true, true, false, false, ItemState::kNone, 16},
    {"DisabledReachedByKeyboard", false, true, true, false, true, ItemState::kKeyboard, 16},
    // The control is disabled: no highlight, but the item's own state picks its text colour.
    {"InADisabledControl", true, false, true, false, false, ItemState::kNone, 15},
};

class MenuStyleTest : public MenuPaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenuStyleTest, HighlightAndTextColoursFollowTheState) {
  SetColorStyle(GetParam());
  for (const ItemState& s : kItemStates) {
    SCOPED_TRACE(s.name);
    bar_->Clear();
    AddItem(u"Menu", [&](cButtonInt& b) { b.SetEnabled(s.item_enabled); });
    popup_->enabled = s.control_enabled;
    popup_->keyboard_mode = s.keyboard_mode;
    Show(1, s.over, s.showing_menu);
    const int top = Top(1);
    const int x = Width() - 30;  // right of the text, left of the arrow column
    const win::COLORREF outline = At(2, top + 12);
    switch (s.highlight) {
      case ItemState::kNone:
        EXPECT_NE(outline, Ref(HotBorderColor()));
        // The popup's own background (its two colours are one in every style).
        EXPECT_EQ(At(x, top + 2), Ref(MenuBackStartColor()));
        break;
      case ItemState::kHot:
        EXPECT_EQ(outline, Ref(HotBorderColor()));
        EXPECT_EQ(At(x, top + 1), Ref(HotBorderColor()));
        ExpectGradientEnds(At(x, top + 2), At(x, top + kItemHeight - 2), MenuItemHotStartColor(),
                           MenuItemHotEndColor(), kItemHeight - 1);
        break;
      case ItemState::kKeyboard:
        EXPECT_EQ(outline, Ref(HotBorderColor()));
        ExpectGradientEnds(At(x, top + 2), At(x, top + kItemHeight - 2), MenuBackStartColor(),
                           MenuBackEndColor(), kItemHeight - 1);
        break;
    }
    EXPECT_EQ(At(kTextX + 1, top + 8), Ref(ElementColor(s.text_element)));
  }
}

TEST_P(MenuStyleTest, CheckBoxesTurnHotWithTheItem) {
  SetColorStyle(GetParam());
  AddItem(u"Ticked", [](cButtonInt& b) {
    b.SetStyle(eCheck);
    b.SetChecked(true);
  });
  for (bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "plain");
    Show(1, hot);
    const int top = Top(1);
    // The box: IW + 5 square at (3, top + 2), outlined, with the tick in black at its middle.
    EXPECT_EQ(At(3, top + 12), Ref(HotBorderColor()));
    EXPECT_EQ(At(3 + 20, top + 12), Ref(HotBorderColor()));
    ExpectGradientEnds(At(5, top + 3), At(5, top + 2 + 19),
                       hot ? MenuCheckHotStartColor() : MenuCheckStartColor(),
                       hot ? MenuCheckHotEndColor() : MenuCheckEndColor(), 21);
    EXPECT_EQ(At(10, top + 12), kBlack);
  }
}

TEST_P(MenuStyleTest, SeparatorsRunFromTheTextColumnToTheRightEdge) {
  SetColorStyle(GetParam());
  AddItem(u"Above");
  AddItem(u"", [](cButtonInt& b) { b.SetStyle(eSeparator); });
  AddItem(u"Below");
  Show();
  const int y = Top(2) + 1;
  EXPECT_EQ(At(kTextX, y), Ref(SeparatorDarkColor()));
  EXPECT_EQ(At(Width() - 2, y), Ref(SeparatorDarkColor()));
  EXPECT_NE(At(kTextX - 1, y), Ref(SeparatorDarkColor()));
  EXPECT_NE(At(kTextX, y + 1), Ref(SeparatorDarkColor()));
  EXPECT_EQ(popup_->Cell(3).top, Top(2) + 3);
}

INSTANTIATE_TEST_SUITE_P(Styles, MenuStyleTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(StyleName(info.param)); });

// --- Icons, shortcuts, arrows --------------------------------------------------------------------

TEST_F(MenuPaintTest, IconsSitInTheGutterAndDisabledOnesAreTinted) {
  AddItem(u"Blue", [](cButtonInt& b) { b.SetIconIndex(0); });
  AddItem(u"Greyed", [](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetEnabled(false);
  });
  Show();
  EXPECT_EQ(At(5 + 8, Top(1) + 4 + 8), kBlue);
  EXPECT_NE(At(5 + 8, Top(2) + 4 + 8), kBlue);
}

TEST_F(MenuPaintTest, ACheckedItemWithAnIconShowsTheIconInItsBox) {
  AddItem(u"Word wrap", [](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetStyle(eCheck);
    b.SetChecked(true);
  });
  Show();
  EXPECT_EQ(At(3, Top(1) + 12), Ref(HotBorderColor()));
  EXPECT_EQ(At(13, Top(1) + 12), kBlue);
}

TEST_F(MenuPaintTest, AColourItemShowsItsColourInABorderedSquare) {
  AddItem(u"Red", [](cButtonInt& b) { b.SetColorBox(0x0000FF); });
  Show();
  const int top = Top(1) + 4;
  EXPECT_EQ(At(5, top), Ref(MenuBorderColor()));
  EXPECT_EQ(At(5 + 14, top + 14), Ref(MenuBorderColor()));
  EXPECT_EQ(At(12, top + 7), win::RGB(255, 0, 0));
}

TEST_F(MenuPaintTest, ShortcutsEndBeforeTheArrowColumnAndNeverTouchTheCaption) {
  const auto sub = CreateBar(u"SUB");
  AddItem(u"Open", [](cButtonInt& b) {
    b.SetShortcutKey('O');
    b.SetShortcutModifiers(eCtrlMask);
  });
  AddItem(u"More", [&](cButtonInt& b) { b.SetBar(sub); });
  Show();
  const int width = Width();
  const int top = Top(1);
  const win::COLORREF text = Ref(MenuTextColor());
  const int shortcut_x = width - 6 * 8 - 20;  // "Ctrl+O"
  EXPECT_EQ(At(shortcut_x + 1, top + 8), text);
  EXPECT_NE(At(shortcut_x - 1, top + 8), text);
  for (int x = kTextX + 4 * 8; x < shortcut_x; ++x)
    ASSERT_NE(At(x, top + 8), text) << x;  // nothing between caption and shortcut
  for (int x = width - 20; x < width; ++x)
    ASSERT_NE(At(x, top + 8), text) << x;
  // The sub-menu arrow: black, in the last 20 pixels of the item.
  int arrow = 0;
  for (int x = width - 20; x < width; ++x)
    arrow += At(x, Top(2) + 12) == kBlack;
  EXPECT_GT(arrow, 0);
}

TEST_F(MenuPaintTest, RightToLeftItemsMirrorAndShowNoShortcutOrArrow) {
  const auto sub = CreateBar(u"SUB");
  AddItem(u"Open", [](cButtonInt& b) {
    b.SetIconIndex(0);
    b.SetShortcutKey('O');
    b.SetShortcutModifiers(eCtrlMask);
  });
  AddItem(u"More", [&](cButtonInt& b) { b.SetBar(sub); });
  popup_->right_to_left = true;
  Show();
  const int width = Width();
  const win::COLORREF text = Ref(MenuTextColor());
  EXPECT_EQ(At(width - 16 - 6 + 8, Top(1) + 12), kBlue);  // the icon at the right
  // The caption ends beside the icon column: its last character at width - 16 - 16 - 8.
  EXPECT_EQ(At(width - 32 - 8 + 1, Top(1) + 8), text);
  EXPECT_NE(At(width - 32 + 1, Top(1) + 8), text);
  int ink_left_of_caption = 0;
  for (int x = 0; x < width - 32 - 4 * 8; ++x)
    ink_left_of_caption += At(x, Top(1) + 8) == text;
  EXPECT_EQ(ink_left_of_caption, 0);  // no shortcut
  int arrow = 0;
  for (int x = width - 20; x < width; ++x)
    arrow += At(x, Top(2) + 12) == kBlack;
  EXPECT_EQ(arrow, 0);
}

TEST_F(MenuPaintTest, TheAddOrRemoveListTicksTheShownButtons) {
  popup_->Bind(u"");
  const auto list = BarItem(u"CHEVRON:ADDORREMOVE");
  auto shown = CreateButton(u"shown");
  shown->SetCaption(u"Shown");
  shown->SetIconIndex(0);
  shown->SetAddRemoveState(kAddRemoveEntryShown);
  auto hidden = CreateButton(u"hidden");
  hidden->SetCaption(u"Hidden");
  hidden->SetIconIndex(0);
  hidden->SetAddRemoveState(kAddRemoveEntryHidden);
  list->InsertBefore(shown, list->Item(1));
  list->InsertBefore(hidden, list->Item(2));
  popup_->Bind(u"CHEVRON:ADDORREMOVE");
  ASSERT_TRUE(popup_->add_remove_list);
  popup_->Paint();
  for (int position : {1, 2}) {
    SCOPED_TRACE(position);
    const int top = Top(position);
    EXPECT_EQ(At(3, top + 12), Ref(HotBorderColor()));     // the check box
    EXPECT_EQ(At(25 + 8, top + 12), kBlue);                // the icon beside it
    EXPECT_EQ(At(54 + 1, top + 8), Ref(MenuTextColor()));  // the caption after both
    EXPECT_EQ(At(10, top + 12) == kBlack, position == 1);  // the tick
  }
  // "Reset Toolbar" is not an entry of the list: disabled, no box.
  EXPECT_EQ(At(54 + 1, popup_->Cell(4).top + 8), Ref(MenuTextDisabledColor()));
  EXPECT_NE(At(3, popup_->Cell(4).top + 12), Ref(HotBorderColor()));
}

// A caption too long for a menu cut to its widest ("a " repeated, so that each character cell
// shows whether it holds a box): it ends with an ellipsis before the arrow column, its blanks
// before the cut dropped. Left to right the caption runs from the text column; right to left it
// ends beside the icon column and the ellipsis is at its left end.
struct CutCaptionCase {
  const char* name;
  bool right_to_left;
  int first_cell_x;   // where the first character cell of the drawn text starts
  const char* cells;  // what each cell shows from there: 'x' a box, ' ' nothing
};

void PrintTo(const CutCaptionCase& cut, std::ostream* out) {
  *out << cut.name;
}

class CutCaptionTest : public MenuPaintTest,
                       public ::testing::WithParamInterface<CutCaptionCase> {};

TEST_P(CutCaptionTest, ACaptionTooLongForTheMenuEndsWithAnEllipsis) {
  constexpr int kMenuWidth = 300;
  std::u16string caption;
  for (int i = 0; i < 200; ++i)
    caption += u"a ";
  const auto sub = CreateBar(u"SUB");
  AddItem(caption, [&](cButtonInt& b) { b.SetBar(sub); });
  popup_->right_to_left = GetParam().right_to_left;
  popup_->max_menu_width = kMenuWidth;
  Show();
  ASSERT_EQ(Width(), kMenuWidth);
  const int y = Top(1) + 8;
  const win::COLORREF text = Ref(MenuTextColor());
  const std::string cells = GetParam().cells;
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    const int x = GetParam().first_cell_x + 8 * static_cast<int>(cell) + 3;
    EXPECT_EQ(At(x, y) == text, cells[cell] == 'x') << "cell " << cell << " at x = " << x;
  }
  int ink_outside = 0;
  const int text_end = GetParam().first_cell_x + 8 * static_cast<int>(cells.size());
  for (int x = 0; x < kMenuWidth; ++x) {
    if (x < GetParam().first_cell_x || x >= text_end)
      ink_outside += At(x, y) == text;
  }
  EXPECT_EQ(ink_outside, 0);
}

// Left to right: the caption area runs from x = 32 to the arrow column at 280, 31 cells; the
// cut keeps "a a ... a" (27 cells) and "..." after it.
// Right to left: the area runs from x = 4 to 300 - 16 - 16 = 268, 33 cells; "..." comes first.
INSTANTIATE_TEST_SUITE_P(Directions, CutCaptionTest,
                         ::testing::Values(CutCaptionCase{"LeftToRight", false, kTextX,
                                                          "x x x x x x x x x x x x x xxxx"},
                                           CutCaptionCase{"RightToLeft", true, 268 - 8 * 32,
                                                          "xxxx x x x x x x x x x x x x x x"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MenuPaintTest, PaintingLeavesTheRecordAsItFoundIt) {
  AddItem(u"Menu", [](cButtonInt& b) { b.SetEnabled(false); });
  Show();
  cDrawButtonParams params = DrawParamsFor(popup_->Settings(), popup_->Client());
  params.Left = 0;
  params.Top = 1;
  params.Size = Width();
  params.Height = kItemHeight;
  params.Enabled = true;
  DrawMenuItem(*bar_->Item(1), params);
  EXPECT_TRUE(params.Enabled);
  const win::HGDIOBJ font = win::GetCurrentObject(popup_->Image().dc(), win::OBJ_FONT);
  DrawMenuItem(*bar_->Item(1), params);
  EXPECT_EQ(win::GetCurrentObject(popup_->Image().dc(), win::OBJ_FONT), font);
}

}  // namespace
}  // namespace commandbar::testing
