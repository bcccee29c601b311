// The check box's mouse state machine driven step by step.
#include "controls/checkbox/checkbox_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checkbox {
namespace {

// Tests set cursor and ownWindow to steer the input object, then read repaints and captured to see
// what it asked for. The fixed 100 x 20 size decides which moves count as inside.
class FakeSite : public CheckBoxInputSite {
 public:
  void Repaint() override { ++repaints; }
  win::SIZE InnerSize() const override { return {100, 20}; }
  win::POINT CursorPos() const override { return cursor; }
  bool OwnWindowUnderCursor() const override { return ownWindow; }
  // Keeps just the latest request, so a test sees whether capture is held at the end, not how
  // often it changed.
  void SetMouseCapture(bool on) override { captured = on; }

  int repaints = 0;
  win::POINT cursor{0, 0};
  bool ownWindow = true;
  bool captured = false;
};

enum class Op { kDown, kMoveIn, kMoveOut, kUp };
struct Step {
  Op op;
  // For presses and releases the button that changed, for moves the buttons held: 0 none, 1 left,
  // 2 right, 4 middle.
  int button;
  int state;  // expected afterwards
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
  // Stays 0 until a press; moves do not set it, even with a button held.
  int lastButton;
  // In the table a click toggles only after a left press, while space also toggles before any
  // press and stops after a right or middle one.
  bool clickToggles;
  bool spaceToggles;
  bool captured;
};

constexpr int N = kStateNormal, O = kStatePressedOutside, H = kStateHot, P = kStatePressed;

// Each sequence runs on a fresh object, with the state checked after every step and the rest at
// the end. Dragging out turns P into O; coming back restores P, while releasing outside ends at N.
// Leaving with the left button held but never pressed here drops the hot look yet keeps the
// capture.
TEST(CheckBoxInput, StateTransitions) {
  const Sequence sequences[] = {
      {"hover", {{Op::kMoveIn, 0, H}}, 0, false, true, true},
      {"hover and leave", {{Op::kMoveIn, 0, H}, {Op::kMoveOut, 0, N}}, 0, false, true, false},
      {"left click inside", {{Op::kDown, 1, P}, {Op::kUp, 1, H}}, 1, true, true, false},
      {"drag out and back",
       {{Op::kDown, 1, P}, {Op::kMoveOut, 1, O}, {Op::kMoveIn, 1, P}, {Op::kUp, 1, H}},
       1,
       true,
       true,
       true},
      {"release outside",
       {{Op::kDown, 1, P}, {Op::kMoveOut, 1, O}, {Op::kUp, 1, N}},
       1,
       true,
       true,
       false},
      {"left held while leaving the hot look",
       {{Op::kMoveIn, 0, H}, {Op::kMoveOut, 1, N}},
       0,
       false,
       true,
       true},
      {"right click",
       {{Op::kMoveIn, 0, H}, {Op::kDown, 2, H}, {Op::kUp, 2, H}},
       2,
       false,
       false,
       true},
      {"right then left",
       {{Op::kDown, 2, N}, {Op::kDown, 1, P}, {Op::kUp, 1, H}},
       1,
       true,
       true,
       false},
      {"middle press", {{Op::kDown, 4, N}}, 4, false, false, false},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    FakeSite site;
    CheckBoxInput input(site);
    int x = 10;
    for (const Step& step : s.steps) {
      site.cursor = {x++, 5};  // each move at a new screen position
      switch (step.op) {
        case Op::kDown:
          input.Press(step.button);
          break;
        case Op::kMoveIn:
          EXPECT_TRUE(input.Move(step.button, 5, 5));
          break;
        case Op::kMoveOut:
          EXPECT_FALSE(input.Move(step.button, 120, 5));
          break;
        case Op::kUp:
          input.Release(step.button);
          break;
      }
      EXPECT_EQ(input.State(), step.state);
    }
    EXPECT_EQ(input.LastButton(), s.lastButton);
    EXPECT_EQ(input.ClickToggles(), s.clickToggles);
    // Double clicks are expected to follow the same rule as single ones, so both compare with one
    // column.
    EXPECT_EQ(input.DoubleClickPresses(), s.clickToggles);
    EXPECT_EQ(input.SpaceToggles(), s.spaceToggles);
    EXPECT_EQ(site.captured, s.captured);
  }
}

// Both bounds are inclusive and coordinates may be fractional: (100, 20) is inside, but half a
// pixel beyond an edge is not.
TEST(CheckBoxInput, PointerCountsAsOverOnlyInsideAndOverItsOwnWindow) {
  FakeSite site;
  CheckBoxInput input(site);
  EXPECT_TRUE(input.Move(0, 100, 20)) << "the far edges still count";
  EXPECT_FALSE(input.Move(0, -0.5, 5));
  EXPECT_FALSE(input.Move(0, 5, 20.5));
  // The point itself is inside, so only the window check can make this move fail.
  site.ownWindow = false;  // another window covers the control
  EXPECT_FALSE(input.Move(0, 5, 5));
  EXPECT_EQ(input.State(), kStateNormal);
}

TEST(CheckBoxInput, HotLookIsRedrawnOnlyWhenTheCursorMoved) {
  FakeSite site;
  CheckBoxInput input(site);
  site.cursor = {50, 50};
  input.Move(0, 5, 5);
  // Taken as a baseline, so the test does not depend on how many repaints entering the control
  // costs.
  const int after_first = site.repaints;
  input.Move(0, 5, 5);
  EXPECT_EQ(site.repaints, after_first);
  // It is the screen position from CursorPos() that has to change for another repaint; the same
  // position twice added none.
  site.cursor = {51, 50};
  input.Move(0, 6, 5);
  EXPECT_EQ(site.repaints, after_first + 1);
}

TEST(CheckBoxInput, FocusShowsTheRectangleAndALeftPressGivesIt) {
  FakeSite site;
  CheckBoxInput input(site);
  input.FocusGained();
  EXPECT_TRUE(input.HasFocus());
  EXPECT_EQ(site.repaints, 1);
  input.FocusLost();
  EXPECT_FALSE(input.HasFocus());
  // A right press leaves the focus alone; only the left press below brings it.
  input.Press(2);
  EXPECT_FALSE(input.HasFocus());
  input.Press(1);
  EXPECT_TRUE(input.HasFocus());
  // Counted after the left press, while the state is still pressed, so the difference belongs to
  // FocusGained() alone.
  const int repaints = site.repaints;
  input.FocusGained();
  EXPECT_EQ(site.repaints, repaints) << "no repaint while pressed";
}

}  // namespace
}  // namespace checkbox
