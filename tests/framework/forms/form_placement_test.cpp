// Where a form goes when it first shows: centred on its owner in each of the owner's states (a
// main window hidden in the tray among them), on the work area, and never with its title bar off
// the screen; and a modal form that is modal from its first appearance.
#include "framework/forms/timer_control.h"
#include "platform/window/geometry.h"
#include "platform/window/system_info.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework::testing_support {
namespace {

constexpr win::RECT kPlacementWork{0, 0, 1280, 770};
// The owner's normal place, and where a 200 x 100 pixel form centred on it goes.
constexpr win::RECT kOwnerNormal{100, 100, 700, 500};
constexpr win::POINT kCentredOnOwner{300, 250};

enum class OwnerState { kShown, kMinimised, kInTheTray, kHidden };

struct OwnerCase {
  const char* name;
  OwnerState state;
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
  *os << c.name;
}

class FormPlacementTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    win::testing::SetWorkArea(kPlacementWork);
    owner_->Move(kOwnerNormal.left * 15.0, kOwnerNormal.top * 15.0,
                 (kOwnerNormal.right - kOwnerNormal.left) * 15.0,
                 (kOwnerNormal.bottom - kOwnerNormal.top) * 15.0);
    owner_->Show();
    dialog_->Move(0, 0, 200 * 15.0, 100 * 15.0);
    dialog_->SetBorderStyle(FormBorderStyle::kFixedSingle);
    dialog_->SetStartUpPosition(StartUpPosition::kCenterOwner);
  }

  win::POINT DialogCorner() {
    win::RECT placed{};
    win::GetWindowRect(dialog_->hWnd(), &placed);
    return {placed.left, placed.top};
  }

  std::shared_ptr<RecordingForm> owner_ = std::make_shared<RecordingForm>(u"frmMain");
  std::shared_ptr<RecordingForm> dialog_ = std::make_shared<RecordingForm>(u"frmDialog");
};

class CentringOnTheOwner : public FormPlacementTest,
                           public ::testing::WithParamInterface<OwnerCase> {};

// A minimised window is parked far off the screen: a form centred on it would be out of sight.
TEST_P(CentringOnTheOwner, GoesOnTheOwnersNormalPlace) {
  switch (GetParam().state) {
    case OwnerState::kShown:
      break;
    case OwnerState::kMinimised:
      owner_->SetWindowState(WindowState::kMinimized);
      break;
    case OwnerState::kInTheTray:
      owner_->SetWindowState(WindowState::kMinimized);
      owner_->Hide();
      break;
    case OwnerState::kHidden:
      owner_->Hide();
      break;
  }
  dialog_->Show(ShowMode::kModeless, owner_.get());
  EXPECT_EQ(DialogCorner().x, kCentredOnOwner.x);
  EXPECT_EQ(DialogCorner().y, kCentredOnOwner.y);
}

INSTANTIATE_TEST_SUITE_P(OwnerStates, CentringOnTheOwner,
                         ::testing::Values(OwnerCase{"Shown", OwnerState::kShown},
                                           OwnerCase{"Minimised", OwnerState::kMinimised},
                                           OwnerCase{"InTheTray", OwnerState::kInTheTray},
                                           OwnerCase{"Hidden", OwnerState::kHidden}),
                         [](const auto& info) { return std::string(info.param.name); });

// Centred on an owner at the screen's corner, or on the screen while larger than it, a form
// keeps its title bar on the work area.
TEST_F(FormPlacementTest, TheTitleBarStaysOnTheWorkArea) {
  owner_->Move(-300 * 15.0, -200 * 15.0);
  dialog_->Show(ShowMode::kModeless, owner_.get());
  EXPECT_EQ(DialogCorner().x, kPlacementWork.left);
  EXPECT_EQ(DialogCorner().y, kPlacementWork.top);

  auto large = std::make_shared<RecordingForm>(u"frmLarge");
  large->Move(0, 0, 1400 * 15.0, 900 * 15.0);
  large->SetStartUpPosition(StartUpPosition::kCenterScreen);
  large->Show();
  win::RECT placed{};
  win::GetWindowRect(large->hWnd(), &placed);
  EXPECT_EQ(placed.left, kPlacementWork.left);
  EXPECT_EQ(placed.top, kPlacementWork.top);
}

// The owner is disabled before a modal form shows, so that the form is modal (to the window
// manager too) from its first appearance.
TEST_F(FormPlacementTest, AModalFormShowsOverItsDisabledOwner) {
  std::optional<bool> owner_enabled_when_shown;
  dialog_->Activate.Connect([&] {
    if (!owner_enabled_when_shown)
      owner_enabled_when_shown = win::IsWindowEnabled(owner_->hWnd()) != win::FALSE;
  });
  Timer& close = dialog_->AddControl<Timer>(u"tmrClose");
  close.SetInterval(100);
  close.Tick.Connect([&] { dialog_->Hide(); });
  dialog_->Show(ShowMode::kModal, owner_.get());
  ASSERT_TRUE(owner_enabled_when_shown.has_value());
  EXPECT_FALSE(*owner_enabled_when_shown);
  EXPECT_TRUE(win::IsWindowEnabled(owner_->hWnd())) << "enabled again after";
}

}  // namespace
}  // namespace framework::testing_support
