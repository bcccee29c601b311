// The mouse events of forms and picture boxes, from input injected through the layer: both raise
// them the same way (a picture box has no DblClick).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/forms/picture_box.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework {
namespace {

using testing_support::FormsTest;
using win::testing::MouseButton;

// Builds entries such as "MouseDown 1 0 150,300": name, button, shift state, then position. The
// casts cut the coordinates to whole numbers, since to_string would print a double as 150.000000.
std::string Describe(const char* name, int button, int shift, double x, double y) {
  return std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

// Connects a recorder to the mouse events of a form or a picture box.
template <class Window>
void Record(Window& window, std::vector<std::string>& log) {
  // The handlers keep a reference to the log, so it must exist for as long as mouse events can
  // arrive. DblClick is not connected here, because the template would then no longer compile for
  // a picture box.
  window.MouseDown.Connect([&log](int b, int s, double x, double y) {
    log.push_back(Describe("MouseDown", b, s, x, y));
  });
  // Here the button argument tells which buttons are held, 0 for none, while MouseDown and MouseUp
  // name the one that changed.
  window.MouseMove.Connect([&log](int b, int s, double x, double y) {
    log.push_back(Describe("MouseMove", b, s, x, y));
  });
  window.MouseUp.Connect(
      [&log](int b, int s, double x, double y) { log.push_back(Describe("MouseUp", b, s, x, y)); });
  window.Click.Connect([&log] { log.push_back("Click"); });
}

// One input sequence and the log it should leave, run once against a form and once against a
// picture box.
struct MouseCase {
  const char* name;
  // Input at a screen point of the window under test.
  std::function<void(win::POINT)> input;
  std::vector<std::string> form_events;
  // Because empty stands for the form's list, a case cannot state that the box raises nothing.
  std::vector<std::string> box_events = {};  // empty: the same as the form's
};

void PrintTo(const MouseCase& c, std::ostream* os) {
  *os << c.name;
}

// Client point (10, 20) is (150, 300) in twips, the default scale of both. A click of the test
// API moves the mouse to its point first.
const MouseCase kMouseCases[] = {
    {"LeftClick",
     [](win::POINT at) { win::testing::Click(at); },
     {"MouseMove 0 0 150,300", "MouseDown 1 0 150,300", "MouseUp 1 0 150,300", "Click"}},
    {"RightClickIsNoClick",
     [](win::POINT at) { win::testing::Click(at, MouseButton::kRight); },
     {"MouseMove 0 0 150,300", "MouseDown 2 0 150,300", "MouseUp 2 0 150,300"}},
    {"MiddleClickIsNoClick",
     [](win::POINT at) { win::testing::Click(at, MouseButton::kMiddle); },
     {"MouseMove 0 0 150,300", "MouseDown 4 0 150,300", "MouseUp 4 0 150,300"}},
    {"MoveReportsTheButtonsHeld",
     [](win::POINT at) {
       // Unlike Click, this presses without moving the mouse first, so the expected log starts
       // with MouseDown.
       win::testing::InjectMouseDown(at, MouseButton::kRight);
       // Two pixels right and one down is client point (12, 21), or (180, 315) in twips.
       win::testing::InjectMouseMove({at.x + 2, at.y + 1});
       win::testing::InjectMouseUp({at.x + 2, at.y + 1}, MouseButton::kRight);
       win::testing::PumpMessages();
     },
     {"MouseDown 2 0 150,300", "MouseMove 2 0 180,315", "MouseUp 2 0 180,315"}},
    {"ShiftIsReported",
     [](win::POINT at) {
       // Shift goes down before the click's own move, so even that MouseMove reports it.
       win::testing::InjectKeyDown(win::VK_SHIFT);
       win::testing::Click(at);
       win::testing::InjectKeyUp(win::VK_SHIFT);
       win::testing::PumpMessages();
     },
     {"MouseMove 0 1 150,300", "MouseDown 1 1 150,300", "MouseUp 1 1 150,300", "Click"}},
    {"RightPressDuringALeftPressKeepsTheClick",
     [](win::POINT at) {
       win::testing::InjectMouseDown(at);
       // With the left button still down this press is logged as 2, the right button alone, and
       // not as a sum of both. The Click follows only when the left button is released.
       win::testing::InjectMouseDown(at, MouseButton::kRight);
       win::testing::InjectMouseUp(at, MouseButton::kRight);
       win::testing::InjectMouseUp(at);
       win::testing::PumpMessages();
     },
     {"MouseDown 1 0 150,300", "MouseDown 2 0 150,300", "MouseUp 2 0 150,300",
      "MouseUp 1 0 150,300", "Click"}},
    {"DoubleClickRaisesDblClickOnFormsOnly",
     [](win::POINT at) { win::testing::DoubleClick(at); },
     {"MouseMove 0 0 150,300", "MouseDown 1 0 150,300", "MouseUp 1 0 150,300", "Click", "DblClick",
      "MouseUp 1 0 150,300"},
     {"MouseMove 0 0 150,300", "MouseDown 1 0 150,300", "MouseUp 1 0 150,300", "Click",
      "MouseUp 1 0 150,300"}},
};

// Holds a form of 300 by 200 pixels that is not shown yet, so each test can add controls and
// connect its recorders before a window receives input.
class MouseEventsTest : public FormsTest, public ::testing::WithParamInterface<MouseCase> {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form_ = std::make_shared<Form>(u"frmMouse");
    form_->SetBorderStyle(FormBorderStyle::kNone);
    form_->Move(0, 0, 300 * 15, 200 * 15);
  }

  // Runs the case's input at client point (10, 20) of `window`.
  void RunInput(win::HWND window) { GetParam().input(ScreenPoint(window, 10, 20)); }

  std::shared_ptr<Form> form_;
  std::vector<std::string> log_;
};

TEST_P(MouseEventsTest, FormRaisesItsEvents) {
  Record(*form_, log_);
  // Connected here because Record leaves it out.
  form_->DblClick.Connect([this] { log_.push_back("DblClick"); });
  form_->Show();
  RunInput(form_->hWnd());
  EXPECT_EQ(log_, GetParam().form_events);
}

TEST_P(MouseEventsTest, PictureBoxRaisesItsEvents) {
  auto& box = form_->AddControl<PictureBox>(u"picMouse");
  // The box lies at (50, 40) pixels, so its client point (10, 20) is (60, 60) on the form. The
  // expected 150,300 therefore also proves that positions are relative to the box; the form would
  // have reported 900,900.
  box.Move(50 * 15, 40 * 15, 100 * 15, 80 * 15);
  box.SetBorderStyle(0);
  Record(box, log_);
  // A separate log, so that an event reaching the form as well is not mistaken for one of the
  // box's.
  std::vector<std::string> form_log;
  Record(*form_, form_log);
  form_->Show();
  RunInput(box.hWnd());
  const auto& expected =
      GetParam().box_events.empty() ? GetParam().form_events : GetParam().box_events;
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(form_log.empty()) << "the form behind the box raises nothing";
}

INSTANTIATE_TEST_SUITE_P(Input, MouseEventsTest, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses the form and log for tests without a parameter. GetParam, and RunInput which calls it,
// must not be used in them.
class MouseClickTest : public MouseEventsTest {};

TEST_F(MouseClickTest, NoClickAfterMouseUpUnloadedTheForm) {
  // The fixture's reference keeps the form object alive after the unload, so it can still be asked
  // whether it is loaded. Click would come after MouseUp and must be dropped once the form has
  // gone.
  form_->MouseUp.Connect([this](int, int, double, double) { form_->UnloadForm(); });
  form_->Click.Connect([this] { log_.push_back("Click"); });
  form_->Show();
  win::testing::Click(ScreenPoint(form_->hWnd(), 10, 20));
  EXPECT_FALSE(form_->IsLoaded());
  EXPECT_TRUE(log_.empty());
}

TEST_F(MouseClickTest, NoClickAfterMouseUpRemovedThePictureBox) {
  auto& box = form_->AddControl<PictureBox>(u"picGone");
  box.Move(50 * 15, 40 * 15, 100 * 15, 80 * 15);
  // The control is removed while its own event is being raised. The checks afterwards ask the form
  // and the log, not the box, whose reference must not be relied on any more.
  box.MouseUp.Connect([this, &box](int, int, double, double) { form_->RemoveControl(box); });
  box.Click.Connect([this] { log_.push_back("Click"); });
  form_->Show();
  win::testing::Click(ScreenPoint(box.hWnd(), 10, 20));
  EXPECT_TRUE(form_->Controls().empty());
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace framework
