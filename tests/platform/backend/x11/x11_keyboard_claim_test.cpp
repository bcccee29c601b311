// A window that the program shows or activates while the user works in another program leaves
// the keyboard there: the user's keys go on reaching that program, the window is mapped as one
// not to be focused and stands in front of it, and it takes the keyboard once the user clicks in
// it. A window shown after the user acted for the program (its hot key) takes the keyboard; a
// copy made in the other program afterwards tells that the user is there again.
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/other_program.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/keysym.h>

namespace win::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::OtherProgram;
using lingvaro::testing::XId;

// What the user does after leaving the program for the other one.
enum class UserAct { kNothing, kHotKey, kHotKeyThenCopyThere };
// What the program does then on its own.
enum class OnItsOwn { kShowsABox, kActivatesItsWindow };

struct ClaimCase {
  const char* name;
  UserAct act;
  OnItsOwn doing;
  bool takes_the_keyboard;
};

void PrintTo(const ClaimCase& claim_case, std::ostream* out) {
  *out << claim_case.name;
}

constexpr char kTyped[] = "abc def ghi";
constexpr int kTypedKeys = 11;

class X11KeyboardClaimTest : public X11DesktopFixture,
                             public ::testing::WithParamInterface<std::tuple<Desktop, ClaimCase>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
  const ClaimCase& Case() const { return std::get<1>(GetParam()); }
  void TearDown() override {
    other_.reset();
    X11DesktopFixture::TearDown();
  }

  // The user works in the program's window, then goes to another program, which takes the
  // keyboard (the manager focuses it as it maps it; on a bare server it takes it itself).
  void WorkInTheWindowThenLeave() {
    main_ = CreateSettled(u"Worked in", {100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(RegisterHotKey(main_, 1, 0, VK_F7));
    ASSERT_TRUE(PumpUntil([&] { return peer_->FocusedWindow() == XWindowOf(main_); }));
    peer_->TypeAscii("k");
    ASSERT_TRUE(PumpUntil([&] { return seen_.typed == u"k"; }));
    seen_.typed.clear();
    other_ = std::make_unique<OtherProgram>(DisplayName());
    if (!Managed())
      other_->TakeKeyboard();
    ASSERT_TRUE(PumpUntil([&] {
      return peer_->FocusedWindow() == other_->window() && GetActiveWindow() == nullptr;
    }));
  }

  void ActAsTheUser(UserAct act) {
    if (act == UserAct::kNothing)
      return;
    peer_->PressKey(XK_F7);
    ASSERT_TRUE(PumpUntil([&] { return !seen_.hot_keys.empty(); }));
    if (act != UserAct::kHotKeyThenCopyThere)
      return;
    other_->Copy("word");
    ASSERT_TRUE(PumpUntil([&] {
      other_->HandleEvents();
      return PastedText() == u"word";
    }));
  }

  // The window the program shows or activates on its own.
  HWND DoOnItsOwn(OnItsOwn doing) {
    if (doing == OnItsOwn::kActivatesItsWindow) {
      SetForegroundWindow(main_);
      return main_;
    }
    const HWND box = CreateShown(u"On its own", {550, 250, 750, 350},
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME);
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    return box;
  }

  HWND main_ = nullptr;
  std::unique_ptr<OtherProgram> other_;
};

TEST_P(X11KeyboardClaimTest, AWindowTheUserDidNotAskForLeavesTheKeyboardWhereTheUserIs) {
  ASSERT_NO_FATAL_FAILURE(WorkInTheWindowThenLeave());
  ASSERT_NO_FATAL_FAILURE(ActAsTheUser(Case().act));
  const HWND window = DoOnItsOwn(Case().doing);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindowOf(window)); }));
  ASSERT_TRUE(Settle().settled);
  const XId x = XWindowOf(window);

  if (Case().takes_the_keyboard) {
    EXPECT_TRUE(PumpUntil([&] { return peer_->FocusedWindow() == x; }));
    peer_->TypeAscii(kTyped);
    EXPECT_TRUE(PumpUntil([&] { return seen_.typed.size() == kTypedKeys; }));
    EXPECT_EQ(other_->keys(), 0);
    return;
  }
  EXPECT_EQ(peer_->FocusedWindow(), other_->window());
  if (Case().doing == OnItsOwn::kShowsABox) {
    EXPECT_EQ(peer_->UserTime(x), 0u) << "mapped as a window not to be focused";
    EXPECT_TRUE(peer_->StackedAbove(x, other_->window(), Managed())) << "in front";
  }
  peer_->TypeAscii(kTyped);
  EXPECT_TRUE(PumpUntil([&] { return other_->keys() == kTypedKeys; }))
      << "the other program got " << other_->keys() << " keys";
  EXPECT_EQ(seen_.typed, u"");

  // The user comes to the window: a click in it gives it the keyboard.
  RECT r{};
  GetWindowRect(window, &r);
  peer_->Click(r.left + 40, r.bottom - 20);
  ASSERT_TRUE(PumpUntil([&] { return peer_->FocusedWindow() == x; }));
  peer_->TypeAscii("k");
  EXPECT_TRUE(PumpUntil([&] { return seen_.typed == u"k"; }));
  EXPECT_EQ(other_->keys(), kTypedKeys);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopsAndCases, X11KeyboardClaimTest,
    ::testing::Combine(::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                       ::testing::Values(ClaimCase{"ShowsABoxOnItsOwn", UserAct::kNothing,
                                                   OnItsOwn::kShowsABox, false},
                                         ClaimCase{"ActivatesItsWindowOnItsOwn", UserAct::kNothing,
                                                   OnItsOwn::kActivatesItsWindow, false},
                                         ClaimCase{"ShowsABoxAfterTheHotKey", UserAct::kHotKey,
                                                   OnItsOwn::kShowsABox, true},
                                         ClaimCase{"ShowsABoxAfterACopyThere",
                                                   UserAct::kHotKeyThenCopyThere,
                                                   OnItsOwn::kShowsABox, false})),
    [](const auto& info) {
      return std::string(lingvaro::testing::DesktopName(std::get<0>(info.param))) +
             std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace win::testing
