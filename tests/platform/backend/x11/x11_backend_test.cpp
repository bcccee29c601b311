/*
 * Runs the X11 backend against a live X server and checks both ends of it. Tests make and change
 * windows through the Win32-style calls, while peer_, a second X client, reads what the server
 * holds and plays the user, the window manager or another program. What reaches the program is
 * collected in seen_. X works asynchronously, so output is flushed or settled before the server is
 * read, and input is awaited with PumpUntil. X11WindowTest cases run once per desktop in its
 * table; the keymap and text tests call the conversion functions directly, without a window.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/backend/x11/display_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/window/backend.h"
#include "tests/platform/backend/x11/x11_fixture.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include "platform/backend/x11/x11_errors.h"
#include "platform/backend/x11/x11_keymap.h"
#include "platform/backend/x11/x11_text.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;

// --- Windows -------------------------------------------------------------------------------------

// Top-level windows on each desktop of the table: a bare server, and one with a window manager
// that frames the windows with a caption (their X window is then the client area).
class X11WindowTest : public X11DesktopTest {
 protected:
  // The window that has X's keyboard focus.
  Window XFocus() const {
    Window focus = 0;
    int revert = 0;
    // The server may also answer None (0) or PointerRoot (1). XWindowOf gives 0 for a window
    // without an X window, so comparing the two means something once the window has been shown.
    XGetInputFocus(peer_->display(), &focus, &revert);
    return focus;
  }
};

TEST_P(X11WindowTest, ShownWindowAppearsWithItsTitleClassAndPlace) {
  HWND w = CreateSettled(u"翻译 — 中文标题", {100, 80, 420, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  lingvaro::testing::XId x = XWindowOf(w);
  // The checks below ask the server about this id, so a missing X window has to end the test here.
  ASSERT_NE(x, 0u);
  EXPECT_TRUE(peer_->IsMapped(x));
  EXPECT_EQ(peer_->Utf8Property(x, "_NET_WM_NAME"), "翻译 — 中文标题");
  EXPECT_EQ(peer_->ClassHint(x), "platform_backend_x11_tests/Platform_backend_x11_tests");
  RECT window{};
  GetWindowRect(w, &window);
  EXPECT_EQ(window.left, 100) << "where the program put it (a manager's frame is as wide as it is)";
  EXPECT_EQ(window.top, 80);
  EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
  EXPECT_FALSE(peer_->IsOverrideRedirect(x));

  SetWindowTextW(w, u"ภาษาไทย");
  FlushBackend();
  EXPECT_EQ(peer_->Utf8Property(x, "_NET_WM_NAME"), "ภาษาไทย");

  SetWindowPos(w, nullptr, 200, 150, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(Settle().settled);
  GetWindowRect(w, &window);
  // SetWindowPos takes a place and a size, the RECT holds edges: 200 + 300 = 500 and 150 + 200 =
  // 350.
  EXPECT_EQ(window, (RECT{200, 150, 500, 350}));
  EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
}

// Another client (a window manager, the user through it) moves and sizes the window: the layer's
// window follows so that clicks land where the window is seen.
TEST_P(X11WindowTest, MovesFromOutsideAreFollowed) {
  HWND w = CreateSettled(u"Moved", {100, 100, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  XMoveResizeWindow(peer_->display(), XWindowOf(w), 500, 400, 250, 150);
  peer_->Flush();
  RECT r{};
  // The wait watches the position alone; the new size is checked after everything has settled.
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(w, &r);
    return r.left == 500 && r.top == 400;
  }));
  ASSERT_TRUE(Settle().settled);
  EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
  EXPECT_EQ(ShownBounds(w).width, 250);
  EXPECT_EQ(ShownBounds(w).height, 150);
  // Drops clicks recorded so far, so that clicks[0] below is the one made after the move.
  seen_.clicks.clear();
  POINT client{0, 0};
  // The click is aimed from the client origin the layer believes in. If the layer had kept the old
  // place, the click would miss the moved window or arrive with other coordinates than 7, 9.
  ClientToScreen(w, &client);
  peer_->Click(client.x + 7, client.y + 9);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.clicks.empty(); }));
  EXPECT_EQ(seen_.clicks[0].x, 7);
  EXPECT_EQ(seen_.clicks[0].y, 9);
}

// The window manager minimises the window (WM_STATE iconic, unmapped) and brings it back.
TEST_F(X11BackendTest, MinimisingByTheWindowManagerIsFollowed) {
  HWND w = CreateShown(u"Minimised", {100, 100, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Display* d = peer_->display();
  // Xlib takes format 32 property data as an array of long, even where a long has 64 bits. The
  // second element is the icon window, 0 for none.
  long state[2] = {IconicState, 0};
  XChangeProperty(d, XWindowOf(w), peer_->atom("WM_STATE"), peer_->atom("WM_STATE"), 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
  // The state is written before the unmap on the same connection, so it already reads iconic when
  // the unmap is reported. That is what tells minimising from plain hiding.
  XUnmapWindow(d, XWindowOf(w));
  peer_->Flush();
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(w) != FALSE; }));
  // The test leaves WM_STATE as it is, so mapping the window has to be enough to end the minimised
  // state.
  XMapWindow(d, XWindowOf(w));
  peer_->Flush();
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(w) == FALSE; }));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(peer_->IsMapped(XWindowOf(w)));
}

TEST_P(X11WindowTest, HiddenAndDestroyedWindowsLeaveTheScreen) {
  HWND w = CreateSettled(u"Hide me", {10, 10, 200, 100});
  // The id is kept because XWindowOf gives 0 once the window is destroyed, and the last check
  // still has to ask the server about it. The same id must also serve after hiding and showing
  // again.
  lingvaro::testing::XId x = XWindowOf(w);
  ASSERT_TRUE(peer_->IsMapped(x));
  ShowWindow(w, SW_HIDE);
  ASSERT_TRUE(Settle().settled);
  EXPECT_FALSE(peer_->IsMapped(x));
  ShowWindow(w, SW_SHOWNA);
  ASSERT_TRUE(Settle().settled);
  EXPECT_TRUE(peer_->IsMapped(x));
  EXPECT_EQ(ShownBounds(w), ExpectedBounds(w));
  DestroyWindow(w);
  FlushBackend();
  EXPECT_EQ(XWindowOf(w), 0u);
  XWindowAttributes attributes{};
  // Takes any error left from earlier requests, so that the one read below can come from
  // XGetWindowAttributes alone.
  detail::SyncAndTakeError(peer_->display());
  XGetWindowAttributes(peer_->display(), x, &attributes);
  EXPECT_NE(detail::SyncAndTakeError(peer_->display()), Success) << "the X window is gone";
}

TEST_F(X11BackendTest, WindowsThatAreNeverShownGetNoXWindow) {
  // The style has no WS_VISIBLE and ShowWindow is not called, so the window exists in the layer
  // but the server never hears of it.
  HWND w = CreateShown(u"Never shown", {10, 10, 200, 100}, WS_POPUP);
  EXPECT_EQ(XWindowOf(w), 0u);
}

// One row of the table: the styles and ownership a window is made with, then what the server must
// show for it. The states are atom names in the order the property must list them; an empty list
// means no state is announced.
struct KindCase {
  const char* name;
  DWORD style;
  DWORD ex_style;
  bool owned;
  bool override_redirect;
  std::vector<const char*> states;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowKindTest : public X11BackendTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WindowKindTest, PopupsBypassTheWindowManagerAndStatesAreAnnounced) {
  const KindCase& c = GetParam();
  HWND owner = c.owned ? CreateShown(u"Owner", {0, 0, 300, 200}) : nullptr;
  HWND w = CreateWindowExW(c.ex_style, u"X11Recorder", u"Kind", c.style, 40, 40, 120, 60, owner,
                           nullptr, nullptr, nullptr);
  // The styles in the table have no WS_VISIBLE, so the window is first shown here, without being
  // activated, and its X window is made with the styles already in place.
  ShowWindow(w, SW_SHOWNA);
  PumpMessages();
  FlushBackend();
  lingvaro::testing::XId x = XWindowOf(w);
  ASSERT_NE(x, 0u);
  EXPECT_TRUE(peer_->IsMapped(x));
  EXPECT_EQ(peer_->IsOverrideRedirect(x), c.override_redirect);
  // Atom numbers are given out by the server, so the names are looked up at run time. The vectors
  // are compared element by element, which makes the order count.
  std::vector<lingvaro::testing::XId> expected;
  for (const char* state : c.states)
    expected.push_back(peer_->atom(state));
  EXPECT_EQ(peer_->AtomList(x, "_NET_WM_STATE"), expected);
}

// A popup without a caption bypasses the manager, owned or not; adding WS_CAPTION brings it back
// under the manager, as ToolWindowWithCaption shows. WS_BORDER alone is no caption. The names
// become part of the test names, so they may hold letters, digits and underscores, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowKindTest,
    ::testing::Values(
        KindCase{"Main", WS_OVERLAPPEDWINDOW, 0, false, false, {}},
        KindCase{"OwnedPopup", WS_POPUP | WS_BORDER, 0, true, true, {}},
        KindCase{"ToolTip",
                 WS_POPUP,
                 WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                 false,
                 true,
                 {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"}},
        KindCase{"ToolWindowWithCaption",
                 WS_POPUP | WS_CAPTION,
                 WS_EX_TOOLWINDOW,
                 false,
                 false,
                 {"_NET_WM_STATE_SKIP_TASKBAR"}},
        KindCase{
            "Topmost", WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST, false, false, {"_NET_WM_STATE_ABOVE"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(X11WindowTest, PaintedPixelsReachTheScreen) {
  HWND w = CreateShown(u"Paint", {300, 200, 400, 260});
  // The flush is repeated inside the wait because painting happens while messages are pumped and
  // its output has to be sent afterwards. The probe is the middle of the window: (300 + 400) / 2 =
  // 350 and (200 + 260) / 2 = 230.
  ASSERT_TRUE(PumpUntil([&] {
    FlushBackend();
    return peer_->ScreenPixel(350, 230) == 0x2080C0;
  })) << std::hex
      << peer_->ScreenPixel(350, 230);
  (void)w;
}

TEST_P(X11WindowTest, CloseFromTheWindowManagerBecomesWmClose) {
  HWND w = CreateShown(u"Close me", {10, 10, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  peer_->AskToClose(XWindowOf(w));
  // Waits for the window to be gone, not just for the message, so the count below covers the whole
  // closing; a second WM_CLOSE on the way would make it 2.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(w); }));
  EXPECT_EQ(seen_.closes, 1);
}

// The window region cuts the X window; a see-through window lets clicks pass to what is below.
TEST_F(X11BackendTest, RegionsShapeTheWindowAndSeeThroughWindowsTakeNoClicks) {
  HWND w = CreateShown(u"Shaped", {100, 100, 300, 200});
  // The region belongs to the window after a successful call, so the test does not delete it.
  ASSERT_TRUE(SetWindowRgn(w, CreateRectRgn(10, 20, 60, 50), TRUE));
  FlushBackend();
  int count = 0;
  int ordering = 0;
  XRectangle* rects =
      XShapeGetRectangles(peer_->display(), XWindowOf(w), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].x, 10);
  EXPECT_EQ(rects[0].y, 20);
  // The region was given by its edges, X answers with a size: 60 - 10 = 50 wide and 50 - 20 = 30
  // high.
  EXPECT_EQ(rects[0].width, 50);
  EXPECT_EQ(rects[0].height, 30);
  XFree(rects);

  SetWindowLongPtrW(w, GWL_EXSTYLE, WS_EX_TRANSPARENT | WS_EX_LAYERED);
  FlushBackend();
  // The input shape is separate from the bounding shape: with no rectangles in it the window stays
  // visible but the pointer falls through. The list may then come back null, hence the check
  // before XFree.
  rects = XShapeGetRectangles(peer_->display(), XWindowOf(w), ShapeInput, &count, &ordering);
  EXPECT_EQ(count, 0);
  if (rects)
    XFree(rects);
}

// Layered windows: the colour key cuts the keyed pixels away, a constant alpha becomes the
// opacity a compositing manager applies.
TEST_F(X11BackendTest, LayeredWindowsCutTheirKeyAndAnnounceTheirOpacity) {
  HWND w = CreateShown(u"Layered", {100, 100, 200, 150}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  // The key is the colour the window paints its own background with, so without the child made
  // below nothing of the window would remain.
  ASSERT_TRUE(SetLayeredWindowAttributes(w, kBackground, 0, LWA_COLORKEY));
  WNDCLASSW white{};
  white.lpfnWndProc = &DefWindowProcW;
  white.lpszClassName = u"WhiteBlock";
  white.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
  ASSERT_TRUE(RegisterClassW(&white));
  CreateWindowExW(0, u"WhiteBlock", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, w, nullptr, nullptr,
                  nullptr);
  PumpMessages();
  FlushBackend();
  int count = 0;
  int ordering = 0;
  // The popup has no border or caption, so the child's place at 10, 10 and its size of 20 by 10
  // are also the coordinates of the one rectangle left in the X window's shape.
  XRectangle* rects =
      XShapeGetRectangles(peer_->display(), XWindowOf(w), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1) << "only the white block is left of the keyed background ";
  EXPECT_EQ(rects[0].x, 10);
  EXPECT_EQ(rects[0].y, 10);
  EXPECT_EQ(rects[0].width, 20);
  EXPECT_EQ(rects[0].height, 10);
  XFree(rects);

  ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 128, LWA_ALPHA));
  FlushBackend();
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length of 1 counts 32-bit units, so this asks for a single value. On success Xlib
  // allocates the data, which is freed below.
  XGetWindowProperty(peer_->display(), XWindowOf(w), peer_->atom("_NET_WM_WINDOW_OPACITY"), 0, 1,
                     False, XA_CARDINAL, &type, &format, &items, &after, &data);
  ASSERT_EQ(items, 1u);
  // A format 32 value arrives in an unsigned long, so the mask drops the upper half where a long
  // has 64 bits. Alpha 0..255 is stretched over the full 32-bit range: 128 * 0xFFFFFFFF / 255 =
  // 0x80808080.
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFu, 128ul * 0xFFFFFFFFul / 255);
  XFree(data);
}

TEST_F(X11BackendTest, TheWorkAreaFollowsTheDesktop) {
  RECT work{};
  // With no _NET_WORKAREA on the root window the work area is the whole 1280 by 800 screen.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.right, 1280);
  EXPECT_EQ(work.bottom, 800);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);

  // The property holds x, y, width and height, while the RECT holds edges: the bottom is 24 + 746
  // = 770, which leaves 30 rows for the lower panel.
  long area[4] = {0, 24, 1280, 746};  // a panel at the top and one at the bottom
  Display* d = peer_->display();
  XChangeProperty(d, peer_->root(), peer_->atom("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(area), 4);
  peer_->Flush();
  EXPECT_TRUE(PumpUntil([&] {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work.top == 24;
  }));
  EXPECT_EQ(work.bottom, 770);
  // The root window outlives the windows of this test, so the property is taken away again, or
  // whoever reads the work area later would find the panels.
  XDeleteProperty(d, peer_->root(), peer_->atom("_NET_WORKAREA"));
  peer_->Flush();
}

// --- Input ---------------------------------------------------------------------------------------

TEST_P(X11WindowTest, AClickAndATypedWordReachTheWindow) {
  HWND w = CreateSettled(u"Input", {100, 100, 400, 300});
  // The window's corner is at 100, 100 and it has no caption here, so screen point 130, 145 is
  // client point 30, 45.
  peer_->Click(130, 145);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.clicks.empty(); }));
  EXPECT_EQ(seen_.clicks[0].x, 30);
  EXPECT_EQ(seen_.clicks[0].y, 45);
  peer_->TypeAscii("hello");
  ASSERT_TRUE(PumpUntil([&] { return seen_.typed.size() >= 5; })) << seen_.typed.size();
  EXPECT_EQ(seen_.typed, u"hello");
  (void)w;
}

TEST_F(X11BackendTest, ShiftedKeysMakeCapitals) {
  CreateShown(u"Input", {100, 100, 400, 300});
  peer_->MoveTo(150, 150);
  Display* d = peer_->display();
  KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  // Shift is held down around "ab" and let go before "c", so the result also shows that the
  // release is noticed: a Shift stuck down would give "ABC".
  XTestFakeKeyEvent(d, shift, True, CurrentTime);
  peer_->TypeAscii("ab");
  XTestFakeKeyEvent(d, shift, False, CurrentTime);
  peer_->TypeAscii("c");
  ASSERT_TRUE(PumpUntil([&] { return seen_.typed.size() >= 3; }));
  EXPECT_EQ(seen_.typed, u"ABc");
}

// Characters without a key of their own (accented, Chinese, Thai) come as text from the input
// method after a key-symbol change; the key events that the keymap does know still arrive.
TEST_F(X11BackendTest, TextWithoutKeysArrivesThroughTheInputMethod) {
  CreateShown(u"Input", {100, 100, 400, 300});
  peer_->MoveTo(150, 150);
  // Plain keys stand before and after the others to show that text from both routes stays in the
  // order it was typed.
  peer_->TypeAscii("a");
  peer_->TypeKeySym(XK_eacute);
  // Unicode key symbols are 0x1000000 plus the code point, here U+4F60. Such characters below
  // U+10000 take one UTF-16 unit, so five characters make the size of 5 awaited below.
  peer_->TypeKeySym(0x1000000 + 0x4F60);  // 你 as a Unicode key symbol
  peer_->TypeKeySym(0x1000000 + 0x0E01);  // ก
  peer_->TypeAscii("b");
  ASSERT_TRUE(PumpUntil([&] { return seen_.typed.size() >= 5; })) << seen_.typed.size();
  EXPECT_EQ(seen_.typed, u"aé你กb");
}

TEST_P(X11WindowTest, TheActiveWindowGetsTheKeyboardFocus) {
  HWND first = CreateShown(u"First", {100, 100, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetActiveWindow(), first);
  // The first window must really have the focus before the second one comes, so that the next wait
  // sees the focus move.
  ASSERT_TRUE(PumpUntil([&] { return XFocus() == XWindowOf(first); }));
  HWND second = CreateShown(u"Second", {400, 100, 600, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return XFocus() == XWindowOf(second); }));
  peer_->TypeAscii("z");
  ASSERT_TRUE(PumpUntil([&] { return !seen_.typed.empty(); }));
  EXPECT_EQ(seen_.typed, u"z") << "keys reach the active window without a click";
}

// A dialog the user ends goes while it has the keyboard, and the manager is too busy to move the
// focus for a while: the program hands the keyboard to the dialog's owner itself, so that keys
// typed at once reach the owner and are not lost on the frame that X leaves the focus on.
TEST_P(X11WindowTest, KeysTypedAsAnOwnedWindowGoesReachItsOwnerBeforeTheManagerActs) {
  const HWND owner =
      CreateSettled(u"Owner", {100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND dialog = CreateSettled(u"Dialog", {150, 150, 350, 250},
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, owner);
  ASSERT_TRUE(
      PumpUntil([&] { return GetActiveWindow() == dialog && XFocus() == XWindowOf(dialog); }));
  // From here until ResumeManager the checks are EXPECTs: a failing ASSERT would leave the
  // function at once and the manager would stay paused.
  session_->PauseManager();
  DestroyWindow(dialog);
  FlushBackend();
  // Cleared after the dialog is gone, so that the text awaited can come from the two keys typed
  // next and from nothing earlier.
  seen_.typed.clear();
  peer_->TypeAscii("ok");
  EXPECT_TRUE(PumpUntil([&] { return seen_.typed == u"ok"; }))
      << "typed: " << seen_.typed.size() << " characters";
  // Both views have to agree: the X focus is what the server says, GetFocus is what the layer
  // believes.
  EXPECT_EQ(XFocus(), XWindowOf(owner));
  EXPECT_EQ(GetFocus(), owner);
  session_->ResumeManager();
}

// Another program took the keyboard from the dialog before the dialog goes: the keyboard stays
// with that program.
TEST_P(X11WindowTest, AWindowThatGoesLeavesTheKeyboardWithTheProgramThatHasIt) {
  const HWND owner =
      CreateSettled(u"Owner", {100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND dialog = CreateSettled(u"Dialog", {150, 150, 350, 250},
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, owner);
  ASSERT_TRUE(PumpUntil([&] { return XFocus() == XWindowOf(dialog); }));
  Display* d = peer_->display();
  // Made on the peer's connection, so to the program under test this is a window of a foreign
  // client.
  const Window other = XCreateSimpleWindow(d, peer_->root(), 500, 350, 100, 80, 0, 0, 0xFFFFFF);
  XMapWindow(d, other);
  peer_->Flush();
  // X refuses the input focus to a window that is not viewable, with a BadMatch error, and under a
  // manager the mapping takes a while.
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, other, &attributes) && attributes.map_state == IsViewable;
  }));
  peer_->Focus(other);
  // The program must have learned of the loss before the dialog goes. While it still took the
  // dialog for active, it would have reason to pass the keyboard on to the owner.
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
  DestroyWindow(dialog);
  FlushBackend();
  PumpMessages();
  EXPECT_EQ(XFocus(), other);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  (void)owner;
  XDestroyWindow(d, other);
  peer_->Flush();
}

// The server tells that the keyboard went to `first` (as a manager gives it on a click) only after
// the program has activated a new box: the box keeps the keyboard, and `first`, which had it
// before the box came, is not asked for it again.
TEST_P(X11WindowTest, AFocusChangeReportedAfterTheProgramActivatedABoxLeavesTheBoxTheKeyboard) {
  const HWND first =
      CreateSettled(u"First", {100, 100, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND second =
      CreateSettled(u"Second", {400, 100, 600, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(
      PumpUntil([&] { return GetActiveWindow() == second && XFocus() == XWindowOf(second); }));
  RedrawWindow(first, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // a ticker, a timer
  // Without WS_VISIBLE the box stays hidden until ShowWindow, which leaves room to move the X
  // focus in between.
  const HWND box = CreateShown(u"Box", {250, 250, 450, 350}, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               WS_EX_DLGMODALFRAME);
  // No messages are pumped between this and ShowWindow, so the program activates the box without
  // having handled the report that the first window got the focus.
  peer_->Focus(XWindowOf(first));
  ShowWindow(box, SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), box);
  FlushBackend();
  // The box gets its X window when it is shown, so this is the earliest point to watch it, and it
  // has to come before Settle.
  events_->Watch(XWindowOf(box));
  ASSERT_TRUE(Settle().settled);
  EXPECT_EQ(XFocus(), XWindowOf(box));
  EXPECT_EQ(GetActiveWindow(), box);
  EXPECT_TRUE(peer_->StackedAbove(XWindowOf(box), XWindowOf(first), Managed()));
}

// Runs the TEST_P cases of X11WindowTest on both desktops. A new case there must hold with and
// without a manager's frame; what suits one desktop belongs in a TEST_F.
INSTANTIATE_TEST_SUITE_P(Desktops, X11WindowTest,
                         ::testing::Values(lingvaro::testing::Desktop::kBare,
                                           lingvaro::testing::Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

TEST_F(X11BackendTest, KeyboardFocusActivatesTheWindow) {
  HWND first = CreateShown(u"First", {100, 100, 300, 200});
  HWND second = CreateShown(u"Second", {400, 100, 600, 200});
  peer_->Focus(XWindowOf(second));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
  peer_->Focus(XWindowOf(first));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));
  // With the focus on the root window none of the program's windows has the keyboard, so the
  // active window has to become null and not stay at the last one.
  peer_->Focus(peer_->root());  // another program's window, or the desktop
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
}

// The pointer over the program's windows takes the shape the program sets.
TEST_F(X11BackendTest, ThePointerShapeFollowsSetCursor) {
  HWND w = CreateShown(u"Cursor", {100, 100, 300, 200});
  peer_->MoveTo(150, 150);
  // The shape depends on where the pointer is, so the layer must first know that it has come over
  // the window.
  ASSERT_TRUE(PumpUntil([&] {
    POINT at{};
    GetCursorPos(&at);
    return at.x == 150 && at.y == 150;
  }));
  // Sets a stock cursor and returns the serial the server gives the image on display. If no image
  // can be had it returns 0, and the first comparison of two shapes then fails, as both would be
  // 0.
  auto shown = [&](int id) {
    // A stock cursor is named by its number carried in the pointer value, not by a string.
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id))));
    FlushBackend();
    XFixesCursorImage* image = XFixesGetCursorImage(peer_->display());
    unsigned long serial = image ? image->cursor_serial : 0;
    if (image)
      XFree(image);
    return serial;
  };
  const unsigned long beam = shown(IDC_IBEAM);
  const unsigned long arrow = shown(IDC_ARROW);
  EXPECT_NE(beam, arrow);
  // The same serial as before means that the cursor made the first time is used again and not
  // built anew for each SetCursor.
  EXPECT_EQ(shown(IDC_IBEAM), beam);
  EXPECT_NE(shown(IDC_HAND), beam);
  (void)w;
}

TEST(X11KeymapTest, KeySymbolsAndVirtualKeysMapBothWays) {
  struct Case {
    KeySym sym;
    int vk;
  };
  // The pairs here must convert in both directions, so each virtual key is listed with the one
  // symbol it maps back to: lower case for letters and the left key for Shift.
  const Case cases[] = {{XK_a, 'A'},
                        {XK_z, 'Z'},
                        {XK_0, '0'},
                        {XK_F1, VK_F1},
                        {XK_F11, VK_F11},
                        {XK_Return, VK_RETURN},
                        {XK_Escape, VK_ESCAPE},
                        {XK_Left, VK_LEFT},
                        {XK_Delete, VK_DELETE},
                        {XK_space, VK_SPACE},
                        {XK_Shift_L, VK_SHIFT},
                        {XK_comma, 0xBC}};
  for (const Case& c : cases) {
    EXPECT_EQ(detail::VirtualKeyFromKeySym(c.sym), c.vk) << c.sym;
    EXPECT_EQ(detail::KeySymFromVirtualKey(c.vk), c.sym) << c.vk;
  }
  // This holds one way only: 'A' maps back to XK_a, so the pair cannot stand in the table.
  EXPECT_EQ(detail::VirtualKeyFromKeySym(XK_A), 'A');  // either case
  // Unknown input gives 0 in this direction and NoSymbol in the other.
  EXPECT_EQ(detail::VirtualKeyFromKeySym(XK_Cyrillic_a), 0);
  EXPECT_EQ(detail::KeySymFromVirtualKey(0xFF), static_cast<KeySym>(NoSymbol));
}

TEST(X11TextTest, Utf8AndUtf16RoundTripAndBadBytesAreReplaced) {
  const std::u16string text = u"Grüße 你好 ไทย 😀";
  EXPECT_EQ(detail::Utf16FromUtf8(detail::Utf8FromUtf16(text)), text);
  // The literal is split because 'b' is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(detail::Utf16FromUtf8("a\xFF"
                                  "b"),
            u"a\uFFFDb");
  // These are the first two of the three bytes of 你. Each stray byte gets a replacement character
  // of its own, not one for the whole sequence.
  EXPECT_EQ(detail::Utf16FromUtf8("\xE4\xBD"), u"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(detail::Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong '/'
  // Half a surrogate pair has no UTF-8 form; the result is U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(detail::Utf8FromUtf16(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

// --- Clipboard -----------------------------------------------------------------------------------

TEST_F(X11BackendTest, TheProgramsCopyIsReadByAnotherClient) {
  ASSERT_TRUE(CopyText(u"Grüße 你好"));
  peer_->RequestClipboard("UTF8_STRING");
  // The program answers the request from its own event handling, so the test has to keep pumping
  // messages while the peer waits.
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(*peer_->clipboard_reply(), "Grüße 你好");
  EXPECT_EQ(peer_->clipboard_reply_type(), "UTF8_STRING");

  peer_->RequestClipboard("TARGETS");
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(*peer_->clipboard_reply(), "TARGETS UTF8_STRING TEXT STRING ");

  // ü and ß are the single bytes FC and DF, and the two Chinese characters give one '?' each.
  peer_->RequestClipboard("STRING");  // Latin-1: what it cannot hold becomes '?'
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(*peer_->clipboard_reply(),
            "Gr\xFC\xDF"
            "e ??");

  peer_->RequestClipboard("image/png");  // refused
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  // A refusal is an answer too: the reply is present but empty and has no type, so the wait above
  // ends.
  EXPECT_EQ(*peer_->clipboard_reply(), "");
  EXPECT_EQ(peer_->clipboard_reply_type(), "");
}

TEST_F(X11BackendTest, ACopyByAnotherClientArrivesAsAClipboardChange) {
  HWND viewer = CreateShown(u"Viewer", {0, 0, 50, 50});
  SetClipboardViewer(viewer);
  // Read after the viewer has joined, so that a notice sent on joining is not taken for the peer's
  // copy.
  const int before = seen_.clipboard_changes;
  peer_->Copy("from another program: ภาษาไทย");
  ASSERT_TRUE(PumpUntil([&] { return seen_.clipboard_changes > before; }));
  EXPECT_EQ(PastedText(), u"from another program: ภาษาไทย");

  // The program copies again: the selection comes back to it and others read the new text.
  ASSERT_TRUE(CopyText(u"ours again"));
  peer_->RequestClipboard("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(*peer_->clipboard_reply(), "ours again");
}

// Texts larger than one request go in parts, both ways.
TEST_F(X11BackendTest, LargeTextsCrossTheClipboardInParts) {
  std::u16string big;
  // Each line is 10 UTF-16 units, so 40,000 lines are made, 14 bytes each in UTF-8 or 560,000 in
  // all. The letter changes from line to line so that a lost or swapped part can show.
  for (int i = 0; big.size() < 400'000; ++i)
    big += u"翻译 line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\n";
  ASSERT_TRUE(CopyText(big));
  peer_->RequestClipboard("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(peer_->clipboard_reply()->size(), detail::Utf8FromUtf16(big).size());
  // Compared through EXPECT_TRUE so that a failure does not print half a megabyte of text twice.
  EXPECT_TRUE(*peer_->clipboard_reply() == detail::Utf8FromUtf16(big));

  HWND viewer = CreateShown(u"Viewer", {0, 0, 50, 50});
  SetClipboardViewer(viewer);
  const int before = seen_.clipboard_changes;
  std::string theirs(300'000, 'x');
  // A tail of three-byte characters differs from the filler, so a cut or damaged end is noticed.
  theirs += "ภาษาไทย end";
  peer_->Copy(theirs);
  ASSERT_TRUE(PumpUntil([&] { return seen_.clipboard_changes > before; }));
  EXPECT_TRUE(PastedText() == detail::Utf16FromUtf8(theirs));
}

// Texts cross with each side's line ends: the program's CR LF goes out as LF, and another
// program's lone LF comes in as CR LF (also when the text comes in parts).
TEST_F(X11BackendTest, LineEndsAreConvertedBothWays) {
  ASSERT_TRUE(CopyText(u"line one\r\nline two\r\n"));
  for (const char* target : {"UTF8_STRING", "STRING"}) {
    SCOPED_TRACE(target);
    peer_->RequestClipboard(target);
    ASSERT_TRUE(PumpUntil([&] { return peer_->clipboard_reply().has_value(); }));
    EXPECT_EQ(*peer_->clipboard_reply(), "line one\nline two\n");
  }

  // With exactly one part of filler in front, the line feed in the last case is the first byte
  // after a part boundary, where a conversion done part by part could go wrong.
  const std::string long_lines(lingvaro::testing::X11Peer::kPartSize, 'x');
  struct Case {
    const char* name;
    std::string theirs;
    std::u16string pasted;
  };
  // A line feed that already follows a carriage return must not get a second one. The other rows
  // put line feeds first, last and side by side, and mix them with a four-byte character and a
  // byte that is not UTF-8.
  const Case cases[] = {
      {"LF", "line one\nline two", u"line one\r\nline two"},
      {"empty lines", "\n\nthree\n", u"\r\n\r\nthree\r\n"},
      {"CR LF kept", "kept\r\nas it was\n", u"kept\r\nas it was\r\n"},
      {"beyond the first plane, and a bad byte",
       "a\xF0\x9F\x98\x80\xFF"
       "b\n",
       u"a\U0001F600\uFFFDb\r\n"},
      {"in parts", long_lines + "\n" + long_lines,
       detail::Utf16FromUtf8(long_lines) + u"\r\n" + detail::Utf16FromUtf8(long_lines)},
  };
  HWND viewer = CreateShown(u"Viewer", {0, 0, 50, 50});
  SetClipboardViewer(viewer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = seen_.clipboard_changes;
    peer_->Copy(c.theirs);
    ASSERT_TRUE(PumpUntil([&] { return seen_.clipboard_changes > before; }));
    EXPECT_TRUE(PastedText() == c.pasted);
  }
}

// --- Hot keys ------------------------------------------------------------------------------------

TEST_F(X11BackendTest, AGrabbedHotKeyArrivesAndIsRefusedToOthers) {
  HWND w = CreateShown(u"Hot key", {0, 0, 100, 100});
  ASSERT_TRUE(RegisterHotKey(w, 7, 0, VK_F11));
  EXPECT_FALSE(peer_->GrabKey(XK_F11, 0)) << "the program holds F11";
  // X matches a grab's modifiers exactly and counts Caps Lock among them, so a hot key needs a
  // grab for this combination as well to work with the lock on.
  EXPECT_FALSE(peer_->GrabKey(XK_F11, LockMask)) << "with Caps Lock on too";

  peer_->MoveTo(600, 600);  // away from the program's windows
  // The pointer is elsewhere, yet the key still has to arrive, through the grab. The record pairs
  // the id given at registration with the virtual key.
  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.hot_keys.empty(); }));
  EXPECT_THAT(seen_.hot_keys, ElementsAre(std::make_pair(7, VK_F11)));

  ASSERT_TRUE(UnregisterHotKey(w, 7));
  EXPECT_TRUE(peer_->GrabKey(XK_F11, 0)) << "released for others";
  // The successful check above left the peer holding F11, so it is given back here.
  peer_->UngrabKey(XK_F11, 0);
}

TEST_F(X11BackendTest, AKeyAnotherClientHoldsCannotBeRegistered) {
  HWND w = CreateShown(u"Hot key", {0, 0, 100, 100});
  ASSERT_TRUE(peer_->GrabKey(XK_F10, ControlMask));
  // X lets one client at a time grab a given key with given modifiers, so the refusal by the
  // server has to come back as a failed registration.
  EXPECT_FALSE(RegisterHotKey(w, 1, MOD_CONTROL, VK_F10));
  EXPECT_TRUE(RegisterHotKey(w, 2, MOD_SHIFT, VK_F10)) << "another combination is free";
  peer_->UngrabKey(XK_F10, ControlMask);
  // The same id and key work once the peer lets go, which also shows that the failed attempt left
  // no entry behind.
  EXPECT_TRUE(RegisterHotKey(w, 1, MOD_CONTROL, VK_F10));
}

// --- Choosing the backend ------------------------------------------------------------------------

class EnvironmentVariable {
 public:
  // Sets a variable for the lifetime of the object; a null value removes it. The old value is
  // copied because the pointer from getenv may not survive the setenv or unsetenv that follows.
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back what was there before. A variable that was unset is removed again and not left
  // empty, since the two are different states.
  ~EnvironmentVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // The name is not copied, so the string must outlive the object; the uses below pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(X11BackendTest, TheDisplayBackendIsChosenOnlyWithADisplayAndNotForcedHeadless) {
  struct Case {
    const char* display;
    const char* headless;
    bool installed;
  };
  // Copied before the loop changes DISPLAY, and kept in a variable because the rows hold pointers
  // into it.
  const std::string name = DisplayName();
  // Headless "0" counts as not forced. The last rows have no usable display: unset, empty, and a
  // number where no server is expected to answer.
  const Case cases[] = {{name.c_str(), nullptr, true}, {name.c_str(), "0", true},
                        {name.c_str(), "1", false},    {nullptr, nullptr, false},
                        {"", nullptr, false},          {":999", nullptr, false}};
  for (const Case& c : cases) {
    // Both objects go at the end of each round, so one row's settings do not leak into the next.
    EnvironmentVariable display("DISPLAY", c.display);
    EnvironmentVariable headless("LINGVARO_HEADLESS", c.headless);
    // Removes the backend of the previous round, or the fixture's own in the first one, so that
    // the result below belongs to this row.
    detail::InstallBackend(nullptr);
    EXPECT_EQ(InstallDisplayBackend(), c.installed)
        << (c.display ? c.display : "(unset)") << " " << (c.headless ? c.headless : "(unset)");
    // When no display backend is installed, the one in force runs on a virtual clock; the display
    // backend does not.
    EXPECT_EQ(detail::CurrentBackend().HasVirtualClock(), !c.installed);
  }
  detail::InstallBackend(nullptr);
  // The loop has replaced the backend the fixture set up, so its pointer and flag are cleared to
  // keep the fixture from using or removing it later.
  backend_ = nullptr;
  installed_ = false;
  ResetLayer();
}

}  // namespace
}  // namespace win::testing
