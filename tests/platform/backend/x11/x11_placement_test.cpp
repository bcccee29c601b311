// A top-level window's place and size on a bare server and under a real window manager: the
// program sizes a fixed-border window, hides it to the tray and brings it back, is minimised
// through the manager, and moves it quickly; after each step the desktop comes to rest with the
// window where the layer has it, and no event storm follows.
#include <gmock/gmock.h>

#include "platform/window/geometry.h"
#include "tests/platform/backend/x11/x11_fixture.h"

namespace win::testing {
namespace {

using lingvaro::testing::Desktop;

// A main window without a sizing border, as the translator's.
constexpr DWORD kFixedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

class X11PlacementTest : public X11DesktopTest {
 protected:
  HWND ShowFixed() {
    HWND w = CreateShown(u"Fixed", {200, 150, 620, 470}, kFixedStyle);
    events_->Watch(XWindowOf(w));
    EXPECT_TRUE(Settle().settled);
    return w;
  }
  SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return {r.right, r.bottom};
  }
  // Settles, then the server shows the window where the layer has it, mapped and at rest.
  void ExpectAtRestWhereTheLayerHasIt(HWND w) {
    const lingvaro::testing::Settling settling = Settle();
    EXPECT_TRUE(settling.settled) << "events in every round: " << settling.events.configures
                                  << " ConfigureNotify in " << settling.rounds << " rounds";
    EXPECT_TRUE(peer_->IsMapped(XWindowOf(w)));
    EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
  }
  // The client area shows the window's background: painted whole, not left blank.
  void ExpectPainted(HWND w) {
    RECT client{};
    GetClientRect(w, &client);
    for (POINT p :
         {POINT{2, 2}, POINT{client.right - 3, 2}, POINT{client.right / 2, client.bottom / 2},
          POINT{2, client.bottom - 3}, POINT{client.right - 3, client.bottom - 3}}) {
      ClientToScreen(w, &p);
      EXPECT_EQ(peer_->ScreenPixel(p.x, p.y), 0x2080C0u) << "at " << p.x << "," << p.y;
    }
  }
  // Hidden as the translator hides to the tray (minimised, then hidden) and brought back (restored,
  // shown, made foreground).
  void HideToTrayAndBack(HWND w) {
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_HIDE);
    EXPECT_TRUE(Settle().settled);
    ShowWindow(w, SW_RESTORE);
    ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
  }
};

// The window grows and shrinks as a layout does when its bar wraps: each size is kept, and the
// manager is told the fixed size before it is asked for it.
TEST_P(X11PlacementTest, AFixedBorderWindowKeepsEverySizeTheProgramGivesIt) {
  HWND w = ShowFixed();
  RECT window{};
  GetWindowRect(w, &window);
  const SIZE client = ClientSize(w);
  for (int extra : {23, 0, 23}) {
    seen_.kept_client_height = client.cy + extra;
    SetWindowPos(w, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectAtRestWhereTheLayerHasIt(w);
    EXPECT_EQ(ClientSize(w).cy, client.cy + extra) << "the program's size stays";
    const lingvaro::testing::X11Peer::Bounds shown = ShownBounds(w);
    const lingvaro::testing::X11Peer::SizeHints fixed{shown.width, shown.height, shown.width,
                                                      shown.height};
    EXPECT_EQ(peer_->NormalHints(XWindowOf(w)), fixed);
  }
}

// Hidden to the tray and brought back three times: the same place and size each time (the
// manager's frame counted once), mapped, active and painted whole.
TEST_P(X11PlacementTest, HidingAndShowingAgainKeepsPlaceAndSize) {
  HWND w = ShowFixed();
  RECT first{};
  GetWindowRect(w, &first);
  const SIZE client = ClientSize(w);
  for (int i = 0; i < 3; ++i) {
    HideToTrayAndBack(w);
    ExpectAtRestWhereTheLayerHasIt(w);
    RECT now{};
    GetWindowRect(w, &now);
    EXPECT_EQ(now, first) << "after showing it " << i + 1 << " times";
    EXPECT_EQ(ClientSize(w), client);
    if (Managed()) {
      const std::vector<long> frame = peer_->Longs(XWindowOf(w), "_NET_FRAME_EXTENTS");
      ASSERT_EQ(frame.size(), 4u);
      EXPECT_EQ(now.right - now.left, client.cx + frame[0] + frame[1]);
      EXPECT_EQ(now.bottom - now.top, client.cy + frame[2] + frame[3]);
      EXPECT_THAT(peer_->Longs(peer_->root(), "_NET_ACTIVE_WINDOW"),
                  ::testing::ElementsAre(static_cast<long>(XWindowOf(w))));
    }
    EXPECT_EQ(GetActiveWindow(), w);
    ExpectPainted(w);
  }
}

// Minimised from outside (a task bar asks the manager), then brought back by the program (F11):
// mapped where it was, active, painted whole.
TEST_P(X11PlacementTest, AWindowMinimisedFromOutsideComesBackWhole) {
  HWND w = ShowFixed();
  RECT first{};
  GetWindowRect(w, &first);
  peer_->Iconify(XWindowOf(w), Managed());
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(w) != FALSE; }));
  EXPECT_TRUE(Settle().settled);
  ShowWindow(w, SW_RESTORE);
  SetForegroundWindow(w);
  ExpectAtRestWhereTheLayerHasIt(w);
  RECT now{};
  GetWindowRect(w, &now);
  EXPECT_EQ(now, first);
  EXPECT_EQ(GetActiveWindow(), w);
  if (Managed()) {
    EXPECT_THAT(peer_->Longs(peer_->root(), "_NET_ACTIVE_WINDOW"),
                ::testing::ElementsAre(static_cast<long>(XWindowOf(w))));
  }
  ExpectPainted(w);
}

// Two sizes in quick succession: the answer to the first, arriving after the second was asked
// for, never takes the layer back.
TEST_P(X11PlacementTest, AnAnswerToAnOlderRequestDoesNotTakeTheWindowBack) {
  HWND w = CreateShown(u"Sizable", {200, 150, 620, 470}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  events_->Watch(XWindowOf(w));
  ASSERT_TRUE(Settle().settled);
  seen_.sizes.clear();
  SetWindowPos(w, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FlushBackend();
  SetWindowPos(w, nullptr, 0, 0, 460, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectAtRestWhereTheLayerHasIt(w);
  RECT now{};
  GetWindowRect(w, &now);
  EXPECT_EQ(now.right - now.left, 460);
  EXPECT_EQ(now.bottom - now.top, 360);
  ASSERT_EQ(seen_.sizes.size(), 2u) << "the layer saw only the program's own two sizes";
  EXPECT_EQ(seen_.sizes.back(), ClientSize(w));
}

// A layout that wraps its bar, unwraps it and wraps it again in one go (sizes A, B, A before
// any answer): the manager's second notice of the first A is not taken for the answer to the
// last A, so the answer to B, arriving after it, never takes the window back; nor does the
// manager, reading the hints late, fit the window to one of the sizes on its way.
TEST_P(X11PlacementTest, SizesThatComeBackToAnEarlierOneAreAllAnswered) {
  HWND w = ShowFixed();
  RECT window{};
  GetWindowRect(w, &window);
  const SIZE client = ClientSize(w);
  seen_.sizes.clear();
  for (int extra : {23, 0, 23}) {
    SetWindowPos(w, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FlushBackend();
  }
  ExpectAtRestWhereTheLayerHasIt(w);
  EXPECT_EQ(ClientSize(w).cy, client.cy + 23);
  EXPECT_EQ(seen_.sizes.size(), 3u) << "the layer saw only the program's own three sizes";
  const lingvaro::testing::X11Peer::Bounds shown = ShownBounds(w);
  const lingvaro::testing::X11Peer::SizeHints fixed{shown.width, shown.height, shown.width,
                                                    shown.height};
  EXPECT_EQ(peer_->NormalHints(XWindowOf(w)), fixed) << "the hints narrowed to the last size";
}

// The program sizes its window again just after showing it, before the manager has taken it in
// (the translator's bar wraps in its first layout when it starts in some languages): the
// manager's notice of the window as it took it in is no answer to that size, and the window
// comes to rest at the program's size with hints that say so.
TEST_P(X11PlacementTest, ASizeGivenBeforeTheManagerTakesTheWindowInIsKept) {
  session_->PauseManager();
  HWND w = CreateShown(u"Fixed", {200, 150, 620, 470}, kFixedStyle);
  events_->Watch(XWindowOf(w));
  RECT window{};
  GetWindowRect(w, &window);
  const SIZE client = ClientSize(w);
  SetWindowPos(w, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + 23,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FlushBackend();
  session_->ResumeManager();
  ExpectAtRestWhereTheLayerHasIt(w);
  EXPECT_EQ(ClientSize(w).cy, client.cy + 23);
  const lingvaro::testing::X11Peer::Bounds shown = ShownBounds(w);
  const lingvaro::testing::X11Peer::SizeHints fixed{shown.width, shown.height, shown.width,
                                                    shown.height};
  EXPECT_EQ(peer_->NormalHints(XWindowOf(w)), fixed);
}

// Many sizes in one turn, more than any fixed count of requests kept on the way: the layer hears
// only the program's own sizes, however the answers arrive, and the window rests at the last.
TEST_P(X11PlacementTest, EverySizeOfOneTurnIsAnsweredWhateverTheirNumber) {
  for (int count : {20, 100}) {
    SCOPED_TRACE(count);
    HWND w = CreateShown(u"Sizable", {200, 150, 620, 470}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    events_->Watch(XWindowOf(w));
    ASSERT_TRUE(Settle().settled);
    seen_.sizes.clear();
    for (int i = 1; i <= count; ++i) {
      SetWindowPos(w, nullptr, 0, 0, 420 + i % 7 * 3, 320 + i % 5 * 4,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ExpectAtRestWhereTheLayerHasIt(w);
    RECT now{};
    GetWindowRect(w, &now);
    EXPECT_EQ(now.right - now.left, 420 + count % 7 * 3);
    EXPECT_EQ(now.bottom - now.top, 320 + count % 5 * 4);
    EXPECT_EQ(seen_.sizes.size(), static_cast<std::size_t>(count))
        << "the layer saw only the program's own sizes";
    DestroyWindow(w);
  }
}

// A layout that insists on its height while the manager is busy: the program's sizes pile up
// unanswered, and once the manager gets to them none of its answers is taken for news, so the
// layout is never asked again.
TEST_P(X11PlacementTest, AnswersAfterABusySpellAreNotTakenForNews) {
  HWND w = ShowFixed();
  RECT window{};
  GetWindowRect(w, &window);
  const SIZE client = ClientSize(w);
  session_->PauseManager();
  seen_.kept_client_height = client.cy + 9;
  for (int i = 0; i < 20; ++i) {
    SetWindowPos(w, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + (i % 2 ? 9 : 0),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FlushBackend();
  seen_.sizes.clear();
  session_->ResumeManager();
  ExpectAtRestWhereTheLayerHasIt(w);
  EXPECT_EQ(ClientSize(w).cy, client.cy + 9);
  EXPECT_THAT(seen_.sizes, ::testing::IsEmpty()) << "an answer was taken for the manager's size";
}

// Maximised and restored again and again: the window comes back to the same place and size
// each time.
TEST_P(X11PlacementTest, MaximisingAndRestoringKeepsTheNormalPlacement) {
  HWND w = CreateShown(u"Sizable", {200, 150, 620, 470}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  events_->Watch(XWindowOf(w));
  ASSERT_TRUE(Settle().settled);
  RECT first{};
  GetWindowRect(w, &first);
  const SIZE client = ClientSize(w);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ShowWindow(w, SW_MAXIMIZE);
    ASSERT_TRUE(Settle().settled);
    ShowWindow(w, SW_RESTORE);
    ExpectAtRestWhereTheLayerHasIt(w);
    RECT now{};
    GetWindowRect(w, &now);
    ASSERT_EQ(now, first);
    ASSERT_EQ(ClientSize(w), client);
  }
}

// The program moves its window (the manager confirms a move with one notice alone), then the
// user maximises and restores it through the manager: the window follows each time, back to
// where the program had put it.
TEST_P(X11PlacementTest, TheManagersMaximiseAndRestoreAfterAMoveAreFollowed) {
  if (!Managed())
    GTEST_SKIP() << "only a window manager maximises from outside";
  HWND w = CreateShown(u"Sizable", {200, 150, 620, 470}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  events_->Watch(XWindowOf(w));
  ASSERT_TRUE(Settle().settled);
  SetWindowPos(w, nullptr, 240, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ExpectAtRestWhereTheLayerHasIt(w);
  RECT moved{};
  GetWindowRect(w, &moved);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    peer_->AskMaximized(XWindowOf(w), true);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(w) != FALSE; }));
    ExpectAtRestWhereTheLayerHasIt(w);
    peer_->AskMaximized(XWindowOf(w), false);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(w) == FALSE; }));
    ExpectAtRestWhereTheLayerHasIt(w);
    RECT now{};
    GetWindowRect(w, &now);
    EXPECT_EQ(now, moved);
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11PlacementTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace win::testing
