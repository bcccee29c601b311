// The check box hosted on a form: its state from real mouse and key input, its pixels in each
// state, its events and its stored settings.
#include "controls/checkbox/checkbox_qev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/checkbox/gradient.h"
#include "framework/runtime_error.h"
#include "platform/testing/testing.h"
#include "tests/support/controls/control_form_test.h"

namespace checkbox {
namespace {

using win::RGB;
using win::testing::MouseButton;

// The fixture puts one or more check boxes on a shown form and drives them with injected mouse and
// key input. A test shows the form first, adds a box, acts, pumps the messages and then compares
// the box's state, its pixels or the recorded events. The handlers connected on adding a box feed
// one click counter and one log, and both run on through a whole test. Expected counts are
// therefore totals since the box was added, not counts per step.
class CheckBoxQevTest : public test_support::ControlFormTest {
 protected:
  // A check box 100 x 20 pixels at (10, 10): its box at (0, 3) of the control.
  CheckBox_Qev& AddCheckBox(std::u16string name = u"CheckBox_Qev1") {
    CheckBox_Qev& box = form_->CreateControl<CheckBox_Qev>(std::move(name));
    PlaceAt(box, 10, 10, 100, 20);
    form_->RealizeControl(box);
    // The handlers are connected after the control is realized, so events raised while it is being
    // created are not counted.
    box.Click.Connect([this] { ++clicks_; });
    box.MouseDown.Connect([this](int& button, int&, float&, float&) {
      log_.push_back("down " + std::to_string(button));
    });
    box.MouseLeave.Connect([this](int&, int&, float&, float&) { log_.push_back("leave"); });
    win::testing::PumpMessages();
    return box;
  }
  // A point of the control in screen pixels.
  win::POINT At(int x, int y) { return ScreenPoint(10 + x, 10 + y); }
  // The control covers x 10 to 110 and y 10 to 30 of the form, so (200, 150) is well clear of it.
  win::POINT Outside() { return ScreenPoint(200, 150); }
  // A pixel of the box (box coordinates).
  win::COLORREF BoxPixel(CheckBox_Qev& box, int x, int y) {
    // The box starts 3 pixels down in the control: box pixel (5, 8) is read at (5, 11) of the
    // window.
    return win::testing::WindowPixel(box.hWnd(), x, 3 + y);
  }
  // Later presses are not double clicks.
  void Pause() { win::testing::AdvanceClock(1000); }

  // Shared by all check boxes of a test, as each one connects to the same counter.
  int clicks_ = 0;
  std::vector<std::string> log_;
};

TEST_F(CheckBoxQevTest, NewCheckBoxDefaults) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  EXPECT_EQ(box.Caption(), u"CheckBox_Qev1");
  EXPECT_EQ(box.Font()->Name(), u"Tahoma");
  EXPECT_EQ(box.BackColor(), 0x8000000Fu);
  EXPECT_EQ(box.Forecolor(), 0u);
  EXPECT_EQ(box.ShadowColor(), 0xFFFFFFu);
  EXPECT_TRUE(box.TiengViet());
  EXPECT_TRUE(box.Shadow());
  EXPECT_TRUE(box.Enabled());
  EXPECT_FALSE(box.Checked());
  EXPECT_NE(box.hWnd(), nullptr);
}

// A fore colour that is no colour makes the caption's paint raise Invalid property value halfway;
// the paint leaves no GDI object or DC behind, and the next paint works.
TEST_F(CheckBoxQevTest, APaintThatRaisesLeavesNoHandlesBehind) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  // Counted after the box has been added and its messages pumped, so the handles it keeps for good
  // are in both counts.
  const win::testing::HandleCounts before = win::testing::CountHandles();
  // The error comes out of the setter itself, so the paint runs inside SetForecolor and not with a
  // later message.
  EXPECT_THROW(box.SetForecolor(0x12345678), framework::RuntimeError);
  EXPECT_EQ(win::testing::CountHandles(), before);
  box.SetForecolor(RGB(0, 0, 128));
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::CountHandles(), before);
}

// The cases are steps of one session on one box: each starts from the state, tick and click total
// that the one before left. Moving, adding or dropping a step changes what the later ones must
// expect.
TEST_F(CheckBoxQevTest, MouseAndKeysMoveTheStateAndToggle) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  struct Case {
    std::string name;
    std::function<void()> act;
    int state;
    bool checked;
    int clicks;
  };
  const Case cases[] = {
      {"hover", [&] { win::testing::MoveMouse(At(5, 5)); }, kStateHot, false, 0},
      {"leave", [&] { win::testing::MoveMouse(Outside()); }, kStateNormal, false, 0},
      {"press",
       [&] {
         win::testing::MoveMouse(At(5, 5));
         win::testing::InjectMouseDown(At(5, 5));
         win::testing::PumpMessages();
       },
       kStatePressed, false, 0},
      {"release inside",
       [&] {
         // The pointer is still over the box after the release, so the state falls back to hot and
         // not to normal.
         win::testing::InjectMouseUp(At(5, 5));
         win::testing::PumpMessages();
       },
       kStateHot, true, 1},
      {"press and drag out",
       [&] {
         // This press hits the same point as the last one. Without the pause the two would count
         // as a double click.
         Pause();
         win::testing::InjectMouseDown(At(5, 5));
         win::testing::InjectMouseMove(Outside());
         win::testing::PumpMessages();
       },
       kStatePressedOutside, true, 1},
      {"back in", [&] { win::testing::MoveMouse(At(6, 6)); }, kStatePressed, true, 1},
      {"out and release outside",
       [&] {
         // Letting go outside gives up the press: the tick stays on and the total stays at 1.
         win::testing::MoveMouse(Outside());
         win::testing::InjectMouseUp(Outside());
         win::testing::PumpMessages();
       },
       kStateNormal, true, 1},
      {"right click",
       [&] {
         Pause();
         win::testing::MoveMouse(At(7, 7));  // a new point: the hot look is drawn again
         win::testing::Click(At(7, 7), MouseButton::kRight);
       },
       kStateHot, true, 1},
      {"space after a right press", [&] { win::testing::PressKey(win::VK_SPACE); }, kStateHot, true,
       1},
      {"left click",
       [&] {
         // The left click also gives Space its effect back. Right after the right press Space
         // changed nothing; after this click it toggles the box and brings the total to 3.
         Pause();
         win::testing::Click(At(5, 5));
       },
       kStateHot, false, 2},
      {"space after a left press", [&] { win::testing::PressKey(win::VK_SPACE); }, kStateHot, true,
       3},
      {"double click toggles once",
       [&] {
         // Two presses make one toggle here: the tick goes from on to off and the total from 3 to
         // 4.
         Pause();
         win::testing::DoubleClick(At(5, 5));
       },
       kStateHot, false, 4},
      {"setting Checked", [&] { box.SetChecked(true); }, kStateHot, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(box.MouseState(), c.state);
    EXPECT_EQ(box.Checked(), c.checked);
    EXPECT_EQ(clicks_, c.clicks);
  }
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "down 2"), 1);
  // Five left presses, the double click's second one repeated by the control itself.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "down 1"), 5);
  // The pointer leaves in three of the steps: the plain leave, the drag out, and the move out
  // before the release outside. Only a lower bound is checked.
  EXPECT_GE(std::count(log_.begin(), log_.end(), "leave"), 3);
}

TEST_F(CheckBoxQevTest, SpaceTicksAFocusedBoxBeforeAnyPress) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  // No mouse button has been pressed yet, and Space must work all the same; only a right press as
  // the latest one turns it off.
  box.SetFocus();
  win::testing::PumpMessages();
  EXPECT_TRUE(box.ShowsFocus());
  win::testing::PressKey(win::VK_SPACE);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(clicks_, 1);
}

TEST_F(CheckBoxQevTest, ArrowKeysMoveTheFocusAlongTheTabOrder) {
  ShowAndPaint();
  CheckBox_Qev& first = AddCheckBox(u"chk1");
  CheckBox_Qev& second = AddCheckBox(u"chk2");
  // Both boxes are created at the same place, so the second is moved below the first.
  PlaceAt(second, 10, 40, 100, 20);
  first.SetFocus();
  win::testing::PressKey(win::VK_RIGHT);
  framework::DoEvents();
  EXPECT_EQ(win::GetFocus(), second.hWnd());
  win::testing::PressKey(win::VK_LEFT);
  framework::DoEvents();
  EXPECT_EQ(win::GetFocus(), first.hWnd());
}

TEST_F(CheckBoxQevTest, BoxPixelsByState) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  std::vector<win::COLORREF> normal, hot, pressed;
  // The expected colours come from the gradient function itself. The normal ramp is read up to
  // index 16, the hot and pressed ones have 21 steps, up to index 20.
  GradientColor2(RGB(226, 226, 221), RGB(255, 255, 255), 17, normal);
  GradientColor2(RGB(255, 240, 207), RGB(248, 179, 48), 21, hot);
  GradientColor2(RGB(176, 176, 167), RGB(241, 239, 223), 21, pressed);

  EXPECT_EQ(BoxPixel(box, 1, 1), normal[0]);
  EXPECT_EQ(BoxPixel(box, 11, 11), normal[16]);
  EXPECT_EQ(BoxPixel(box, 0, 0), RGB(28, 81, 128));

  win::testing::MoveMouse(At(5, 5));
  EXPECT_EQ(BoxPixel(box, 1, 1), hot[0]);
  // The hot gradient is only a frame: the middle of the box has a flat colour of its own.
  EXPECT_EQ(BoxPixel(box, 5, 5), RGB(247, 247, 245));
  EXPECT_EQ(BoxPixel(box, 11, 11), hot[20]);

  win::testing::InjectMouseDown(At(5, 5));
  win::testing::PumpMessages();
  EXPECT_EQ(BoxPixel(box, 1, 1), pressed[0]);
  // The step grows along the diagonal from pixel (1, 1): (5 - 1) + (5 - 1) = 8.
  EXPECT_EQ(BoxPixel(box, 5, 5), pressed[8]);
  win::testing::InjectMouseUp(At(5, 5));
  win::testing::PumpMessages();
  EXPECT_EQ(BoxPixel(box, 5, 8), RGB(33, 161, 33)) << "the tick of the click";

  box.SetEnabled(false);
  win::testing::PumpMessages();
  // The qualified call reads the base class's flag, which the control's own Enabled() would
  // otherwise hide.
  EXPECT_FALSE(box.framework::Control::Enabled()) << "the host's enabled state follows";
  EXPECT_EQ(BoxPixel(box, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(BoxPixel(box, 0, 0), RGB(160, 160, 160));
  // The box is still ticked from the click above, so the same pixel now shows the tick in grey.
  EXPECT_EQ(BoxPixel(box, 5, 8), RGB(198, 197, 201));
}

TEST_F(CheckBoxQevTest, TransparentBackgroundLetsTheFormShowThrough) {
  form_->SetBackColor(RGB(0, 128, 0));
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  box.SetCaption(u"");
  box.SetBackColor(RGB(200, 0, 0));
  win::testing::PumpMessages();
  // Form pixel (60, 15) is (50, 5) in the control, to the right of the box, where only the
  // background is drawn.
  EXPECT_EQ(Pixel(60, 15), RGB(200, 0, 0));
  box.SetTransparent(true);
  win::testing::PumpMessages();
  EXPECT_EQ(Pixel(60, 15), RGB(0, 128, 0));
  // Form pixel (10, 13) is the box's own corner (0, 0).
  EXPECT_EQ(Pixel(10, 13), RGB(28, 81, 128)) << "the box's outline stays";
}

TEST_F(CheckBoxQevTest, SettersMarkTheSettingsChangedExceptTheyRaiseNoClick) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  EXPECT_FALSE(box.SettingsChanged());
  box.SetChecked(true);
  EXPECT_TRUE(box.SettingsChanged());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(CheckBoxQevTest, StoredSettingsComeBack) {
  ShowAndPaint();
  CheckBox_Qev& box = AddCheckBox();
  box.SetCaption(u"Caption1");
  box.SetChecked(true);
  box.SetAlignment(2);
  box.SetForecolor(RGB(1, 2, 3));
  box.SetTooltipTiengViet(false);
  box.SetTiengViet(false);
  // Unloading writes the settings into the bag, and the second ShowAndPaint below reads them back
  // into the same control object.
  form_->UnloadForm();
  const framework::PropertyBag& bag = *box.StoredSettings();
  EXPECT_FALSE(bag.Contains(u"Caption")) << "\"Caption1\" is the stored default";
  EXPECT_TRUE(bag.Contains(u"ToolTipTiengViet"));
  // The fallback of 0 makes a missing key fail the check. The cast keeps the bits, as the bag
  // holds signed values: 0x8000000F is stored as -2147483633.
  EXPECT_EQ(bag.ReadLong(u"backcolor", 0), static_cast<std::int32_t>(0x8000000F))
      << "the stored default is the form's white";
  ShowAndPaint();
  EXPECT_EQ(box.Caption(), u"Caption1");
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(box.Alignment(), 2);
  EXPECT_EQ(box.Forecolor(), RGB(1, 2, 3));
  EXPECT_FALSE(box.TooltipTiengViet());
  EXPECT_FALSE(box.TiengViet());
  EXPECT_EQ(box.Font()->Name(), u"Tahoma");
}

}  // namespace
}  // namespace checkbox
