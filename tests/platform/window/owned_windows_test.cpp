// Windows that belong to an owner: where a window centred on its owner goes in each of the
// owner's states, activation of a disabled owner going to the window that keeps it disabled, and
// an owner that comes back on the screen bringing its minimised windows back.
#include "platform/window/owner_placement.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

constexpr RECT kWork{0, 0, 1280, 770};
constexpr RECT kOwnerPlace{200, 150, 800, 550};  // centred on it, a 300 x 200 window is at 350,250
constexpr SIZE kDialogSize{300, 200};
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

class OwnedWindowsTest : public RecordingWindowTest {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    SetWorkArea(kWork);
    owner_ = CreateTopLevel(kOwnerPlace, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  }
  HWND CreateOwned(HWND owner, DWORD style = kDialogStyle | WS_VISIBLE) {
    return Create(style, {350, 250, 350 + kDialogSize.cx, 250 + kDialogSize.cy}, owner);
  }
  // The owner in the tray: minimised, then hidden.
  void SendOwnerToTray() {
    ShowWindow(owner_, SW_MINIMIZE);
    ShowWindow(owner_, SW_HIDE);
  }

  HWND owner_ = nullptr;
};

// --- Placement on the owner ----------------------------------------------------------------------

enum class OwnerState { kShown, kMinimised, kHidden, kInTheTray, kHiddenOffEveryScreen, kNone };

struct PlacementCase {
  const char* name;
  OwnerState state;
  POINT expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class PlacementOnTheOwner : public OwnedWindowsTest,
                            public ::testing::WithParamInterface<PlacementCase> {
 protected:
  void PutOwnerInto(OwnerState state) {
    switch (state) {
      case OwnerState::kShown:
        break;
      case OwnerState::kMinimised:
        ShowWindow(owner_, SW_MINIMIZE);
        break;
      case OwnerState::kHidden:
        ShowWindow(owner_, SW_HIDE);
        break;
      case OwnerState::kInTheTray:
        SendOwnerToTray();
        break;
      case OwnerState::kHiddenOffEveryScreen:
        SetWindowPos(owner_, nullptr, -3000, -2000, 600, 400, SWP_NOZORDER | SWP_HIDEWINDOW);
        break;
      case OwnerState::kNone:
        DestroyWindow(owner_);
        owner_ = nullptr;
        break;
    }
  }
};

TEST_P(PlacementOnTheOwner, TheWindowGoesWhereItCanBeSeen) {
  const PlacementCase& c = GetParam();
  PutOwnerInto(c.state);
  const POINT at = CentreOnOwner(owner_, kDialogSize);
  EXPECT_EQ(at.x, c.expected.x);
  EXPECT_EQ(at.y, c.expected.y);
}

// The work area's centre puts a 300 x 200 window at 490,285.
INSTANTIATE_TEST_SUITE_P(
    OwnerStates, PlacementOnTheOwner,
    ::testing::Values(PlacementCase{"Shown", OwnerState::kShown, {350, 250}},
                      PlacementCase{"Minimised", OwnerState::kMinimised, {350, 250}},
                      PlacementCase{"Hidden", OwnerState::kHidden, {350, 250}},
                      PlacementCase{"InTheTray", OwnerState::kInTheTray, {350, 250}},
                      PlacementCase{
                          "HiddenOffEveryScreen", OwnerState::kHiddenOffEveryScreen, {490, 285}},
                      PlacementCase{"NoOwner", OwnerState::kNone, {490, 285}}),
    [](const auto& info) { return std::string(info.param.name); });

// Centred on an owner at the screen's edge, or larger than the work area, a window is moved into
// the work area; its left and top edges (the title bar) go there first.
TEST_F(OwnedWindowsTest, APlacedWindowStaysInsideTheWorkArea) {
  SetWindowPos(owner_, nullptr, 1100, 700, 400, 300, SWP_NOZORDER);
  EXPECT_EQ(CentreOnOwner(owner_, kDialogSize).x, kWork.right - kDialogSize.cx);
  EXPECT_EQ(CentreOnOwner(owner_, kDialogSize).y, kWork.bottom - kDialogSize.cy);
  const POINT larger = CentreOnArea(kOwnerPlace, {1500, 900});
  EXPECT_EQ(larger.x, kWork.left);
  EXPECT_EQ(larger.y, kWork.top);
}

// --- Activation of a disabled owner --------------------------------------------------------------

// The owner, disabled by a dialog (and the dialog by a box of its own), is activated: the window
// that keeps it disabled takes the activation instead, restored when it was minimised.
TEST_F(OwnedWindowsTest, ActivatingADisabledOwnerActivatesTheWindowThatDisablesIt) {
  HWND dialog = CreateOwned(owner_);
  EnableWindow(owner_, FALSE);
  ActivateOtherProgram();
  SetForegroundWindow(owner_);
  EXPECT_EQ(GetActiveWindow(), dialog);

  HWND box = CreateOwned(dialog);
  EnableWindow(dialog, FALSE);
  ActivateOtherProgram();
  SetActiveWindow(owner_);
  EXPECT_EQ(GetActiveWindow(), box) << "through the disabled dialog to its box";

  DestroyWindow(box);
  EnableWindow(dialog, TRUE);
  ShowWindow(dialog, SW_MINIMIZE);
  ActivateOtherProgram();
  SetForegroundWindow(owner_);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_FALSE(IsIconic(dialog)) << "a minimised dialog comes back";
}

TEST_F(OwnedWindowsTest, ADisabledOwnerWithoutADialogIsNotActivated) {
  HWND other = CreateTopLevel({900, 0, 1000, 100});
  HWND tip = CreateOwned(owner_, WS_POPUP | WS_VISIBLE);  // owned, but no dialog
  SetActiveWindow(other);
  EnableWindow(owner_, FALSE);
  SetForegroundWindow(owner_);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_NE(GetActiveWindow(), tip);
}

// --- The owner coming back -----------------------------------------------------------------------

// The window manager minimised the dialog with its owner, and the program brought back only the
// owner (from the tray): the dialog comes back too. A dialog the program hid stays hidden.
TEST_F(OwnedWindowsTest, AnOwnerComingBackBringsItsMinimisedWindows) {
  HWND dialog = CreateOwned(owner_);
  HWND box = CreateOwned(dialog);
  HWND hidden = CreateOwned(owner_, kDialogStyle);
  EnableWindow(owner_, FALSE);
  EnableWindow(dialog, FALSE);
  ShowWindow(box, SW_MINIMIZE);
  ShowWindow(dialog, SW_MINIMIZE);
  SendOwnerToTray();
  ActivateOtherProgram();

  ShowWindow(owner_, SW_RESTORE);
  EXPECT_FALSE(IsIconic(dialog));
  EXPECT_FALSE(IsIconic(box)) << "the dialog's own box too";
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_FALSE(IsWindowVisible(hidden));
  RECT place{};
  GetWindowRect(dialog, &place);
  EXPECT_EQ(place.left, 350) << "in its normal place";
  EXPECT_EQ(GetActiveWindow(), box) << "the window that disables the others is active";
}

}  // namespace
}  // namespace win::testing
