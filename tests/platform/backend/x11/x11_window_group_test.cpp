// The program's top-level windows as one group to the window manager, and the time of the user's
// last input on them: every kind of top-level window names one leader window of the program as
// its client leader and its group; a window carries the server time of the user's last key or
// button press in it, and a window shown later carries the time of the input before it.
#include <optional>
#include <tuple>

#include "platform/window/input.h"
#include "tests/platform/backend/x11/x11_fixture.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace win::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::XId;

// Reads the group and time properties back through the peer, as a window manager would see them.
// An absent property comes back as nullopt, so a comparison with a real value fails instead of
// matching by chance.
class X11WindowGroupFixture : public X11DesktopFixture {
 protected:
  // The property must hold exactly one window id; a missing or longer one counts as no leader.
  std::optional<XId> ClientLeader(XId window) const {
    const std::vector<long> leader = peer_->Longs(window, "WM_CLIENT_LEADER");
    if (leader.size() != 1)
      return std::nullopt;
    return static_cast<XId>(leader[0]);
  }
  std::optional<XId> Group(XId window) const {
    XWMHints* hints = XGetWMHints(peer_->display(), window);
    std::optional<XId> group;
    // window_group has a meaning only when its flag is set. The value is copied out before the
    // hints, which Xlib allocated, are freed.
    if (hints && (hints->flags & WindowGroupHint))
      group = hints->window_group;
    if (hints)
      XFree(hints);
    return group;
  }
  std::optional<unsigned long> UserTime(HWND hwnd) const {
    return peer_->UserTime(XWindowOf(hwnd));
  }
};

class X11WindowGroupTest : public X11WindowGroupFixture,
                           public ::testing::WithParamInterface<Desktop> {
 protected:
  Desktop desktop() const override { return GetParam(); }
};

TEST_P(X11WindowGroupTest, EveryTopLevelWindowNamesTheProgramsLeaderAsItsClientLeaderAndGroup) {
  // Made first because the dialog and the menu below name it as their owner.
  const HWND main = CreateSettled(u"Main", {100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const struct {
    const char* name;
    HWND hwnd;
  } windows[] = {
      {"Main", main},
      {"OwnedDialog", CreateSettled(u"Dialog", {150, 150, 350, 250},
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, main)},
      {"OwnerlessBox",
       CreateSettled(u"Box", {200, 200, 400, 300}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                     WS_EX_DLGMODALFRAME)},
      {"Popup", CreateSettled(u"Popup", {600, 100, 700, 200}, WS_POPUP | WS_VISIBLE)},
      {"Menu", CreateSettled(u"Menu", {600, 300, 700, 400}, WS_POPUP | WS_VISIBLE, 0, main)},
  };
  // The main window's leader is the reference for all the others. If it were absent, two missing
  // properties would compare equal below, hence the assertion.
  const std::optional<XId> leader = ClientLeader(XWindowOf(main));
  ASSERT_TRUE(leader.has_value());
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    const XId x = XWindowOf(window.hwnd);
    ASSERT_NE(x, 0u);
    // The leader is a window of its own, not one of the windows the user sees.
    EXPECT_NE(x, *leader);
    EXPECT_EQ(ClientLeader(x), leader);
    EXPECT_EQ(Group(x), leader);
  }
  // The leader only carries properties and is never to appear on the screen.
  EXPECT_FALSE(peer_->IsMapped(*leader));
  EXPECT_EQ(ClientLeader(*leader), leader) << "the leader names itself";
  // The leader must pass for the same program as the main window, so class and process id have to
  // match.
  EXPECT_EQ(peer_->ClassHint(*leader), peer_->ClassHint(XWindowOf(main)));
  EXPECT_EQ(peer_->Longs(*leader, "_NET_WM_PID"), peer_->Longs(XWindowOf(main), "_NET_WM_PID"));
}

enum class Input { kClick, kKey, kHotKey };

struct InputCase {
  const char* name;
  Input input;
  bool in_the_window;  // the input happens in the window (a hot key happens anywhere)
};

// Runs every kind of input on every desktop; desktop() takes the first half of the parameter and
// Case() the second.
class X11UserTimeTest : public X11WindowGroupFixture,
                        public ::testing::WithParamInterface<std::tuple<Desktop, InputCase>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
  const InputCase& Case() const { return std::get<1>(GetParam()); }

  // Sends the case's input through the peer and waits until the program has received it. A failed
  // ASSERT here leaves only this function, so the caller has to check HasFatalFailure.
  void Give(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    switch (Case().input) {
      case Input::kClick:
        // Near the lower left corner, clear of the title bar: (150, 270) for a window at {100,
        // 100, 400, 300}.
        peer_->Click(r.left + 50, r.bottom - 30);
        ASSERT_TRUE(PumpUntil([&] { return !seen_.clicks.empty(); }));
        break;
      case Input::kKey:
        peer_->TypeAscii("k");
        ASSERT_TRUE(PumpUntil([&] { return !seen_.typed.empty(); }));
        break;
      case Input::kHotKey:
        peer_->PressKey(XK_F7);
        ASSERT_TRUE(PumpUntil([&] { return !seen_.hot_keys.empty(); }));
        break;
    }
  }
};

TEST_P(X11UserTimeTest, AWindowShownAfterTheUsersInputCarriesTheInputsTime) {
  const HWND window =
      CreateSettled(u"Worked in", {100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Registered in every case, though only the hot key case presses F7.
  ASSERT_TRUE(RegisterHotKey(window, 1, 0, VK_F7));
  // The typed key goes to whichever window has the keyboard, so the window must be active first.
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window; }));
  EXPECT_EQ(UserTime(window), std::nullopt) << "no time before the user's first input";

  // The times before and after the input bracket the expected value. Both come from the X server,
  // since the property holds server time and not the local clock.
  const unsigned long before = peer_->ServerTime();
  Give(window);
  if (HasFatalFailure())
    return;
  const unsigned long after = peer_->ServerTime();
  // Sends the backend's pending property changes to the server before the peer reads them.
  FlushBackend();
  if (Case().in_the_window) {
    ASSERT_TRUE(UserTime(window).has_value());
    EXPECT_GE(*UserTime(window), before);
    EXPECT_LE(*UserTime(window), after);
  } else {
    // The hot key is registered for this window but not pressed in it, so the window itself gets
    // no time.
    EXPECT_EQ(UserTime(window), std::nullopt);
  }

  // Even after a hot key, which left no time on the first window, the new window must carry one:
  // the program remembers its last input apart from any window.
  const HWND box = CreateShown(u"Following the input", {150, 150, 350, 250},
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindowOf(box)); }));
  const std::optional<unsigned long> shown_with = UserTime(box);
  ASSERT_TRUE(shown_with.has_value());
  EXPECT_GE(*shown_with, before);
  EXPECT_LE(*shown_with, after);
  UnregisterHotKey(window, 1);
}

// Two desktops by three inputs make six tests, each named after its desktop followed by its input.
INSTANTIATE_TEST_SUITE_P(
    DesktopsAndInputs, X11UserTimeTest,
    ::testing::Combine(::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                       ::testing::Values(InputCase{"Click", Input::kClick, true},
                                         InputCase{"Key", Input::kKey, true},
                                         InputCase{"HotKey", Input::kHotKey, false})),
    [](const auto& info) {
      return std::string(lingvaro::testing::DesktopName(std::get<0>(info.param))) +
             std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(Desktops, X11WindowGroupTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace win::testing
