/*
 * Feeds mouse, keyboard, focus, access key and menu calls straight into ButtonInput and checks two
 * results: the events recorded by the fake host and the flags left in the look. The same
 * ButtonLook serves the test, the host and the input, so a test can change a field between two
 * calls and the next call works with it. The host's log also holds entries starting with a plus
 * sign, such as focus moves and message pumping, which Events() leaves out. Because the log keeps
 * growing, tests that check several steps clear it in between. The host's pointer_over stands in
 * for the real pointer position.
 */
#include "controls/button/button_input.h"

#include <gtest/gtest.h>

#include "controls/button/access_key.h"
#include "fake_input_host.h"
#include "platform/testing/layer_test.h"
#include "platform/window/input.h"

namespace button {
namespace {

using Events = std::vector<std::string>;

constexpr std::int16_t kRight = 2;
// The log writes key codes in decimal, so a press of this key reads "KeyDown 13".
constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kEscape = 27;
constexpr std::int16_t kSpace = 32;
constexpr std::int16_t kKeyA = 65;

class ButtonInputTest : public win::testing::LayerTest {
 protected:
  ButtonInputTest() { look_.button_style = 4; }

  // The default point (10, 10) lies inside the 80 by 24 button, so Press followed by Release with
  // default arguments makes a click.
  void Press(std::int16_t button = kLeftButton) { input_.MouseDown(button, 0, 10, 10); }
  void Release(std::int16_t button = kLeftButton, float x = 10, float y = 10) {
    input_.MouseUp(button, 0, x, y);
  }
  void LeftClick() {
    Press();
    Release();
  }

  // Declaration order matters: host_ and input_ are both initialised from look_, and input_ from
  // host_, so each must be constructed after the ones it uses.
  ButtonLook look_;
  testing::FakeInputHost host_{look_};
  ButtonInput input_{look_, host_};
};

TEST_F(ButtonInputTest, DoubleClickRaisesItsEventsInOrder) {
  LeftClick();
  // DoubleClick takes the place of the second press: it accounts for the second MouseDown and
  // DblClick, and the release after it adds the second Click and MouseUp.
  input_.DoubleClick();
  Release();
  EXPECT_EQ(host_.Events(),
            (Events{"MouseDown", "Click", "MouseUp", "MouseDown", "DblClick", "Click", "MouseUp"}));
}

TEST_F(ButtonInputTest, ReleaseMustBeStrictlyInsideToClick) {
  struct Case {
    float x, y;
    bool clicks;
  };
  // The button is 80 wide and 24 high. Points on the left or top edge (0) do not click, and
  // neither do 80 and 24, so the rule is 0 < x < 80 and 0 < y < 24. MouseUp is raised either way.
  const Case cases[] = {{1, 1, true},    {79, 23, true},  {0, 10, false}, {10, 0, false},
                        {80, 10, false}, {10, 24, false}, {-5, 10, false}};
  for (const Case& c : cases) {
    host_.log.clear();
    Press();
    Release(kLeftButton, c.x, c.y);
    EXPECT_EQ(host_.Events(), c.clicks ? (Events{"MouseDown", "Click", "MouseUp"})
                                       : (Events{"MouseDown", "MouseUp"}))
        << c.x << "," << c.y;
  }
}

// No MouseDown is logged and the state stays normal, so a right press must never start a click.
TEST_F(ButtonInputTest, RightButtonRaisesOnlyMouseUp) {
  Press(kRight);
  Release(kRight);
  EXPECT_EQ(host_.Events(), (Events{"MouseUp"}));
  EXPECT_EQ(look_.button_state, kStateNormal);
}

TEST_F(ButtonInputTest, EnterClicksAtKeyDownAndSpaceAtKeyUp) {
  input_.KeyDown(kEnter, 0);
  // For Enter the Click comes before the KeyDown event, whereas Space logs KeyDown first and
  // clicks later.
  EXPECT_EQ(host_.Events(), (Events{"Click", "KeyDown 13"}));
  host_.log.clear();
  // With the pointer off the button, releasing Space has to end in the normal state instead of the
  // hot one.
  host_.pointer_over = false;
  look_.is_over = false;
  input_.KeyDown(kSpace, 0);
  EXPECT_EQ(look_.button_state, kStatePressed);
  // Holding Space captures the mouse just as a press would, so the key-up has to give the capture
  // back.
  EXPECT_TRUE(host_.has_capture);
  input_.KeyUp(kSpace, 0);
  EXPECT_EQ(host_.Events(), (Events{"KeyDown 32", "Click", "KeyUp 32"}));
  EXPECT_FALSE(host_.has_capture);
  EXPECT_EQ(look_.button_state, kStateNormal);
}

// The second key drops the pressed state at once, and the later Space release then raises KeyUp
// without a Click.
TEST_F(ButtonInputTest, AnotherKeyCancelsASpacePress) {
  input_.KeyDown(kSpace, 0);
  input_.KeyDown(kKeyA, 0);
  EXPECT_EQ(look_.button_state, kStateNormal);
  input_.KeyUp(kSpace, 0);
  EXPECT_EQ(host_.Events(), (Events{"KeyDown 32", "KeyDown 65", "KeyUp 32"}));
}

TEST_F(ButtonInputTest, SpaceReleasedWhileTheMouseHoldsTheButtonDoesNotClick) {
  input_.MouseMove();
  Press();
  input_.KeyDown(kSpace, 0);
  input_.KeyUp(kSpace, 0);
  EXPECT_EQ(host_.Events(), (Events{"MouseEnter", "MouseDown", "KeyDown 32", "KeyUp 32"}));
  // The mouse press outlives the Space press and release, so letting go of the button still
  // clicks, with Click logged just before MouseUp.
  Release();
  EXPECT_EQ(host_.Events().back(), "MouseUp");
  EXPECT_EQ(host_.Events()[host_.Events().size() - 2], "Click");
}

TEST_F(ButtonInputTest, AltSpaceChangesNothing) {
  input_.KeyDown(kSpace, kAltShift);
  // Checks the raw log, so hidden entries such as a focus move would fail the test too.
  EXPECT_TRUE(host_.log.empty());
  EXPECT_FALSE(input_.IsSpaceDown());
  EXPECT_EQ(look_.button_state, kStateNormal);
}

TEST_F(ButtonInputTest, ArrowKeysMoveTheFocus) {
  input_.KeyDown(win::VK_LEFT, 0);
  input_.KeyDown(win::VK_DOWN, 0);
  // Compares the raw log because the focus moves are plus entries. Left goes backwards and Down
  // forwards, each before its KeyDown event.
  EXPECT_EQ(host_.log, (Events{"+shift-tab", "KeyDown 37", "+tab", "KeyDown 40"}));
}

TEST_F(ButtonInputTest, CharactersPassOnUnchanged) {
  input_.Character(97);
  EXPECT_EQ(host_.Events(), (Events{"KeyPress 97"}));
}

TEST_F(ButtonInputTest, ToggleFlipsOnReleaseSpaceRepeatsAndAccessKey) {
  look_.mode = kModeToggle;
  LeftClick();
  EXPECT_TRUE(look_.value);
  LeftClick();
  EXPECT_FALSE(look_.value);
  // From false, three key-downs leave the value true, and the key-up and access key after them
  // bring it back to false, so each of the two groups flips it an odd number of times.
  input_.KeyDown(kSpace, 0);
  input_.KeyDown(kSpace, 0);  // auto-repeat
  input_.KeyDown(kSpace, 0);
  EXPECT_TRUE(look_.value);
  input_.KeyUp(kSpace, 0);
  input_.AccessKey('t');
  EXPECT_FALSE(look_.value);
  EXPECT_EQ(look_.button_state, kStateNormal);
}

TEST_F(ButtonInputTest, EnterAndEscapeAsAccessKeysClickOnlyPushButtons) {
  struct Case {
    int mode;
    std::int16_t key;
    bool clicks;
  };
  // Enter and Escape click in push mode but not in toggle or option mode, while an ordinary letter
  // clicks an option button as well.
  const Case cases[] = {{kModePush, kEnter, true},    {kModePush, kEscape, true},
                        {kModeToggle, kEnter, false}, {kModeToggle, kEscape, false},
                        {kModeOption, kEnter, false}, {kModeOption, kEscape, false},
                        {kModeOption, 'x', true},     {kModePush, 'x', true}};
  for (const Case& c : cases) {
    host_.log.clear();
    look_.mode = c.mode;
    // An option button's click sets the value, so it is reset to keep one case from affecting the
    // next.
    look_.value = false;
    input_.AccessKey(c.key);
    EXPECT_EQ(host_.Events(), c.clicks ? Events{"Click"} : Events{})
        << "mode " << c.mode << " key " << c.key;
    if (c.clicks) {
      EXPECT_EQ(host_.log[host_.log.size() - 2], "+pump") << "pending messages run first";
    }
  }
  // A disabled button ignores its access key completely: not even the message pump runs.
  look_.mode = kModePush;
  look_.enabled = false;
  host_.log.clear();
  input_.AccessKey('x');
  EXPECT_TRUE(host_.log.empty());
}

TEST_F(ButtonInputTest, OptionButtonChecksItselfAndClearsItsGroupOnEveryClick) {
  look_.mode = kModeOption;
  LeftClick();
  EXPECT_TRUE(look_.value);
  LeftClick();
  EXPECT_TRUE(look_.value) << "an option button is not unchecked by clicking it";
  // The group is cleared on the second click too, although the button was already checked.
  EXPECT_EQ(host_.option_group_clears, 2);
  EXPECT_EQ(host_.Events(),
            (Events{"MouseDown", "Click", "MouseUp", "MouseDown", "Click", "MouseUp"}));
}

TEST_F(ButtonInputTest, HoverEntersOnEveryMoveAndMakesTheToolTipOnce) {
  input_.MouseMove();
  input_.MouseMove();
  input_.MouseMove();
  EXPECT_EQ(host_.Events(), (Events{"MouseEnter", "MouseEnter", "MouseEnter"}));
  EXPECT_EQ(look_.button_state, kStateHot);
  EXPECT_EQ(host_.tool_tips, 1);
  // Three moves cause one redraw, because only the first changes the state from normal to hot;
  // MouseEnter is still raised for each.
  EXPECT_EQ(host_.redraws, 1);

  host_.pointer_over = false;
  input_.MouseMove();
  EXPECT_EQ(look_.button_state, kStateNormal);
  input_.PointerLeft();
  EXPECT_EQ(host_.Events().back(), "MouseLeave");
}

TEST_F(ButtonInputTest, CheckedToggleShowsNoToolTipAndRedrawsOnEveryMove) {
  look_.button_style = 2;
  look_.mode = kModeToggle;
  look_.value = true;
  input_.MouseMove();
  input_.MouseMove();
  EXPECT_EQ(host_.tool_tips, 0);
  // Unlike the unchecked hover above, a checked button in this style redraws on both moves while
  // it stays pressed.
  EXPECT_EQ(host_.redraws, 2);
  EXPECT_EQ(look_.button_state, kStatePressed);
}

TEST_F(ButtonInputTest, DraggingOffAndBackPressesAndReleases) {
  input_.MouseMove();
  Press();
  host_.pointer_over = false;
  input_.MouseMove();
  EXPECT_EQ(look_.button_state, kStateNormal);
  host_.pointer_over = true;
  input_.MouseMove();
  EXPECT_EQ(look_.button_state, kStatePressed);
  // x = 90 is past the right edge, so there is no Click even though the host still reports the
  // pointer over the button: the release coordinates decide.
  Release(kLeftButton, 90, 10);
  EXPECT_EQ(host_.Events(), (Events{"MouseEnter", "MouseDown", "MouseEnter", "MouseUp"}));
}

TEST_F(ButtonInputTest, FocusLossDuringASpacePressReleasesTheMouse) {
  input_.KeyDown(kSpace, 0);
  // Asserted first, so that the missing capture after FocusLost proves a release.
  ASSERT_TRUE(host_.has_capture);
  input_.FocusLost();
  EXPECT_FALSE(host_.has_capture);
  EXPECT_FALSE(input_.IsSpaceDown());
  EXPECT_EQ(look_.button_state, kStateNormal);
  host_.log.clear();
  input_.KeyUp(kSpace, 0);
  EXPECT_EQ(host_.Events(), (Events{"KeyUp 32"})) << "no click after the focus moved";
}

TEST_F(ButtonInputTest, ParentActivationSetsAndClearsTheFlags) {
  input_.ParentActivation(1);
  EXPECT_TRUE(look_.is_parent_active);
  // Set by hand so that the deactivation below has something to clear.
  look_.has_focus = true;
  look_.is_mouse_down = true;
  look_.button_state = kStatePressed;
  input_.ParentActivation(0);
  EXPECT_FALSE(look_.is_parent_active);
  EXPECT_FALSE(look_.has_focus);
  EXPECT_FALSE(look_.is_mouse_down);
  EXPECT_EQ(look_.button_state, kStateNormal);
}

TEST_F(ButtonInputTest, PointerLeavingDuringASpacePressKeepsThePress) {
  input_.KeyDown(kSpace, 0);
  host_.log.clear();
  input_.PointerLeft();
  EXPECT_TRUE(host_.Events().empty());
  EXPECT_EQ(look_.button_state, kStatePressed);
}

TEST_F(ButtonInputTest, DropDownMenuAlignments) {
  struct Case {
    int alignment;
    win::POINT at;
    std::uint32_t flags;
  };
  // 0x100 shares no bit with 8 or 32, so the table shows whether the given flags survive:
  // alignments 1, 4 and 6 replace them, 2 and 5 add 8, and 0, 3 and 7 pass them on.
  const std::uint32_t given = 0x100;
  const Case cases[] = {
      {0, {0, 24}, given}, {1, {0, 0}, 32},         {2, {0, 0}, given | 8}, {3, {80, 0}, given},
      {4, {0, 0}, 40},     {5, {0, 24}, given | 8}, {6, {80, 0}, 32},       {7, {80, 24}, given},
  };
  for (const Case& c : cases) {
    host_.menus.clear();
    host_.log.clear();
    input_.SetPopupMenu(c.alignment, given);
    host_.pointer_over_after_menu = false;
    Press();
    // Stops the test here when no menu was shown, since the next lines index the first entry.
    ASSERT_EQ(host_.menus.size(), 1u) << c.alignment;
    EXPECT_EQ(host_.menus[0].at.x, c.at.x) << c.alignment;
    EXPECT_EQ(host_.menus[0].at.y, c.at.y) << c.alignment;
    EXPECT_EQ(host_.menus[0].flags, c.flags) << c.alignment;
    EXPECT_TRUE(host_.Events().empty()) << "no MouseDown with a menu";
    EXPECT_EQ(look_.button_state, kStateNormal) << "the pointer left while the menu was open";
    Release();
    // Puts the pointer back over the button for the next alignment.
    host_.pointer_over = true;
  }
}

TEST_F(ButtonInputTest, MenuClosedOverTheButtonBlocksTheNextPress) {
  input_.SetPopupMenu(0, 0);
  host_.pointer_over_after_menu = true;
  Press();
  EXPECT_EQ(host_.menus.size(), 1u);
  EXPECT_TRUE(input_.MenuJustClosed());
  Release();
  EXPECT_FALSE(input_.MenuJustClosed());
  Press();
  EXPECT_EQ(host_.menus.size(), 2u) << "the release cleared the block";
  Release();
  // Closed by a click on the button itself: that click's press opens nothing.
  Press();
  EXPECT_EQ(host_.menus.size(), 3u);
  // Menu 3 closed without a release in between, so the block is still set and the double click,
  // which acts as a press, leaves the count at 3.
  input_.DoubleClick();
  EXPECT_EQ(host_.menus.size(), 3u);
  EXPECT_TRUE(host_.Events().empty());
}

// The table covers alignments 0 to 7. With 9 the button still goes down and up, but no menu opens
// and the mouse events stay suppressed.
TEST_F(ButtonInputTest, AlignmentOutsideTheTableShowsNothing) {
  input_.SetPopupMenu(9, 0);
  Press();
  EXPECT_EQ(look_.button_state, kStatePressed);
  Release();
  EXPECT_TRUE(host_.menus.empty());
  EXPECT_TRUE(host_.Events().empty());
  EXPECT_EQ(look_.button_state, kStateNormal);
}

TEST_F(ButtonInputTest, AccessKeysFromCaptions) {
  struct Case {
    const char16_t* caption;
    char16_t key;
  };
  // A doubled ampersand is literal text, so in "&&&x" the first two are a pair and the third marks
  // x. Keys come back in lower case, also outside ASCII (U+0411 gives U+0431), and 0 means no key.
  const Case cases[] = {
      {u"&Translate", u't'},
      {u"Save &As", u'a'},
      {u"Ends&", 0},
      {u"a&&b", 0},
      {u"&&&x", u'x'},
      {u"&&a&&b&c", 0},
      {u"&", 0},
      {u"", 0},
      {u"Plain", 0},
      {u"&&x&Y", u'y'},
      {u"\u0416&\u0411", u'\u0431'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccessKeyFromCaption(c.caption), c.key)
        << std::string(c.caption, c.caption + std::char_traits<char16_t>::length(c.caption));
  }
}

}  // namespace
}  // namespace button
