// A shown window under a real window manager with two workspaces: the manager hides it with a
// workspace that it stops showing, or that the user sends the window to, and shades it; none of
// these is a minimise, and the window is on the screen again as it was once the manager shows
// it. A minimise through the manager still is one.
#include <algorithm>
#include <functional>

#include "tests/platform/backend/x11/x11_fixture.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include "platform/backend/x11/x11_backend.h"

namespace win::testing {
namespace {

using lingvaro::testing::XId;

class X11WorkspacesTest;

struct HidingCase {
  const char* name;
  // The user's act on the window through the manager, and whether the manager has done it.
  std::function<void(X11WorkspacesTest&, XId)> act;
  std::function<bool(X11WorkspacesTest&, XId)> done;
  // The user's act that shows the window again (none after a minimise: the program restores).
  std::function<void(X11WorkspacesTest&, XId)> undo;
  bool minimised;
  // The manager gives the window the keyboard again when it shows it (it focuses the last window
  // used on a workspace it shows, but not a window a pager brings back).
  bool keyboard_back = true;
};

void PrintTo(const HidingCase& c, std::ostream* os) {
  *os << c.name;
}

class X11WorkspacesTest : public X11DesktopFixture,
                          public ::testing::WithParamInterface<HidingCase> {
 public:
  lingvaro::testing::Desktop desktop() const override {
    return lingvaro::testing::Desktop::kOpenbox;
  }
  lingvaro::testing::X11Peer& peer() { return *peer_; }
  bool Minimised() const {
    return std::find(seen_.sys_commands.begin(), seen_.sys_commands.end(), SC_MINIMIZE) !=
           seen_.sys_commands.end();
  }
};

TEST_P(X11WorkspacesTest, OnlyAMinimiseThroughTheManagerMinimisesTheWindow) {
  const HidingCase& c = GetParam();
  const HWND w =
      CreateSettled(u"Worked in", {100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const XId x = XWindowOf(w);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == w && peer_->FocusedWindow() == x; }));
  seen_.sys_commands.clear();

  c.act(*this, x);
  ASSERT_TRUE(PumpUntil([&] { return c.done(*this, x); })) << "the manager did not act";
  ASSERT_TRUE(Settle().settled);
  EXPECT_EQ(Minimised(), c.minimised);
  EXPECT_EQ(IsIconic(w) != FALSE, c.minimised);
  EXPECT_TRUE(IsWindowVisible(w));
  if (!c.undo)
    return;

  c.undo(*this, x);
  ASSERT_TRUE(PumpUntil([&] {
    return peer_->IsMapped(x) && !peer_->HasWmState(x, "_NET_WM_STATE_SHADED");
  })) << "the manager did not show the window again";
  ASSERT_TRUE(Settle().settled);
  EXPECT_FALSE(Minimised());
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
  if (!c.keyboard_back)
    return;
  EXPECT_EQ(peer_->FocusedWindow(), x) << "the window has the keyboard again";
  EXPECT_EQ(GetActiveWindow(), w);
}

const HidingCase kHidingCases[] = {
    {"WorkspaceNoLongerShown", [](X11WorkspacesTest& t, XId) { t.peer().ShowDesktop(1); },
     [](X11WorkspacesTest& t, XId x) { return !t.peer().IsMapped(x); },
     [](X11WorkspacesTest& t, XId) { t.peer().ShowDesktop(0); }, false},
    {"SentToTheOtherWorkspace", [](X11WorkspacesTest& t, XId x) { t.peer().SendToDesktop(x, 1); },
     [](X11WorkspacesTest& t, XId x) { return !t.peer().IsMapped(x); },
     [](X11WorkspacesTest& t, XId x) { t.peer().SendToDesktop(x, 0); }, false, false},
    {"SentToTheOtherWorkspaceAndFollowed",
     [](X11WorkspacesTest& t, XId x) { t.peer().SendToDesktop(x, 1); },
     [](X11WorkspacesTest& t, XId x) { return !t.peer().IsMapped(x); },
     [](X11WorkspacesTest& t, XId) { t.peer().ShowDesktop(1); }, false},
    {"Shaded",
     [](X11WorkspacesTest& t, XId x) { t.peer().AskWmState(x, true, "_NET_WM_STATE_SHADED"); },
     [](X11WorkspacesTest& t, XId x) { return t.peer().HasWmState(x, "_NET_WM_STATE_SHADED"); },
     [](X11WorkspacesTest& t, XId x) { t.peer().AskWmState(x, false, "_NET_WM_STATE_SHADED"); },
     false},
    {"Minimised", [](X11WorkspacesTest& t, XId x) { t.peer().Iconify(x, true); },
     [](X11WorkspacesTest& t, XId x) { return !t.peer().IsMapped(x); }, nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Acts, X11WorkspacesTest, ::testing::ValuesIn(kHidingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::testing
