#include <gmock/gmock.h>

#include "platform/window/input.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/window_manager_stand_in.h"

// The X headers come after the test framework's: their macros clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win::testing {
namespace {

using lingvaro::testing::WindowManagerStandIn;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr int kBorder = WindowManagerStandIn::kBorder;
constexpr int kTitle = WindowManagerStandIn::kTitle;

// _MOTIF_WM_HINTS: functions and decorations.
constexpr long kResize = 2, kMinimize = 8, kMaximize = 16, kClose = 32;
// Decorations number their bits differently from functions: resizing is 4 here but 2 above, so
// each mask goes with its own word of the property.
constexpr long kDecorResize = 4, kDecorMaximize = 64;

class X11FramesTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    wm_ = std::make_unique<WindowManagerStandIn>(DisplayName());
    ASSERT_TRUE(wm_->ok());
  }
  void TearDown() override {
    wm_.reset();
    X11BackendTest::TearDown();
  }

  // A shown window once the manager framed it and the layer heard the frame's widths and its
  // place (the widths alone can arrive before the manager's notice of where the client is).
  HWND CreateFramed(const char16_t* title, RECT rect,
                    DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD ex_style = 0,
                    HWND owner = nullptr) {
    // WS_VISIBLE is held back so that the window's user data points to seen_ before the window is
    // shown.
    HWND hwnd = CreateWindowExW(ex_style, u"X11Recorder", title, style & ~WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                                nullptr, nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
    ShowWindow(hwnd, SW_SHOW);
    // The result of the wait is not checked: after a time-out the window may be returned unframed,
    // and the caller's own assertions have to notice.
    PumpUntil([&] {
      RECT window{}, client{};
      GetWindowRect(hwnd, &window);
      GetClientRect(hwnd, &client);
      const auto managed = wm_->Find(XWindowOf(hwnd));
      return managed && managed->x == window.left && managed->y == window.top &&
             window.top + kTitle + client.bottom + kBorder == window.bottom;
    });
    return hwnd;
  }
  // The property's values, or an empty vector if it is missing or not of format 32; at most 64
  // values are read.
  std::vector<long> Longs(lingvaro::testing::XId window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    XGetWindowProperty(peer_->display(), window, peer_->atom(property), 0, 64, False,
                       AnyPropertyType, &type, &format, &items, &after, &data);
    // Xlib hands over format 32 data as an array of C longs, even where a long has 64 bits, hence
    // the cast to long.
    if (data && format == 32)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data)
      XFree(data);
    return values;
  }
  SIZE ClientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right, client.bottom};
  }

  std::unique_ptr<WindowManagerStandIn> wm_;
};

TEST_F(X11FramesTest, ACaptionedWindowGetsTheManagersFrameAroundItsClientArea) {
  HWND w = CreateFramed(u"Framed \u00e9", {100, 100, 500, 400});
  const auto managed = wm_->Find(XWindowOf(w));
  ASSERT_TRUE(managed);
  EXPECT_EQ(managed->x, 100) << "the frame's corner goes where the window was put";
  EXPECT_EQ(managed->y, 100);
  const SIZE client = ClientSize(w);
  EXPECT_EQ(managed->width, client.cx) << "the X window is the client area";
  EXPECT_EQ(managed->height, client.cy);
  RECT window{};
  GetWindowRect(w, &window);
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 100);
  EXPECT_EQ(window.right, 100 + kBorder + client.cx + kBorder) << "the manager's frame widths";
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.x, 100 + kBorder);
  EXPECT_EQ(origin.y, 100 + kTitle);
  // The client's pixels are in the client area, the manager's frame around them.
  ASSERT_TRUE(
      PumpUntil([&] { return peer_->ScreenPixel(origin.x + 2, origin.y + 2) == 0x2080C0; }));
  EXPECT_EQ(peer_->ScreenPixel(100 + 1, 100 + 10), 0x3050A0u);

  const std::vector<long> motif = Longs(XWindowOf(w), "_MOTIF_WM_HINTS");
  // Five longs: flags, functions, decorations, input mode and status. The size has to hold before
  // the indexing below.
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[1] & (kResize | kMinimize | kMaximize | kClose),
            kResize | kMinimize | kMaximize | kClose);
  EXPECT_NE(motif[2], 0) << "decorated";
  EXPECT_EQ(peer_->Utf8Property(XWindowOf(w), "_NET_WM_NAME"), "Framed \xC3\xA9");
  EXPECT_THAT(managed->protocols, Contains("WM_DELETE_WINDOW"));
  EXPECT_THAT(managed->protocols, Contains("WM_TAKE_FOCUS"));
  EXPECT_TRUE(managed->input_hint);
}

// The dialog's style has neither WS_THICKFRAME nor WS_MAXIMIZEBOX, and that must show in the Motif
// hints as well as in the size hints.
TEST_F(X11FramesTest, AFixedBorderDialogCannotBeSizedOrMaximisedAndStaysWithItsOwner) {
  HWND owner = CreateFramed(u"Owner", {50, 50, 450, 350});
  HWND dialog =
      CreateFramed(u"Options", {100, 100, 400, 300},
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME, owner);
  ASSERT_TRUE(wm_->Find(XWindowOf(dialog)));
  const std::vector<long> motif = Longs(XWindowOf(dialog), "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[1] & (kResize | kMaximize), 0);
  EXPECT_EQ(motif[2] & (kDecorResize | kDecorMaximize), 0);
  EXPECT_EQ(motif[1] & kClose, kClose);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(peer_->display(), XWindowOf(dialog), &hints, &supplied));
  const SIZE client = ClientSize(dialog);
  // Equal least and greatest sizes tell a manager that the window cannot be sized. They count the
  // client area alone, since the frame is the manager's.
  EXPECT_EQ(hints.min_width, client.cx);
  EXPECT_EQ(hints.max_width, client.cx);
  EXPECT_EQ(hints.min_height, hints.max_height);
  EXPECT_THAT(peer_->AtomList(XWindowOf(dialog), "_NET_WM_WINDOW_TYPE"),
              ElementsAre(peer_->atom("_NET_WM_WINDOW_TYPE_DIALOG")));
  ::Window transient_for = 0;
  XGetTransientForHint(peer_->display(), XWindowOf(dialog), &transient_for);
  EXPECT_EQ(transient_for, XWindowOf(owner));
}

TEST_F(X11FramesTest, WindowsWithoutACaptionKeepTheirOwnLook) {
  // CreateShown instead of CreateFramed, whose wait is for a title and borders that this window
  // never gets.
  HWND popup = CreateShown(u"Popup", {10, 10, 110, 60}, WS_POPUP | WS_BORDER | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return wm_->Find(XWindowOf(popup)).has_value(); }));
  // Flags 2 says that only the decorations word counts, and 0 there asks for none.
  EXPECT_THAT(Longs(XWindowOf(popup), "_MOTIF_WM_HINTS"), ElementsAre(2, 0, 0, 0, 0));
  RECT window{};
  GetWindowRect(popup, &window);
  EXPECT_EQ(window.right - window.left, 100) << "no frame of the manager's counted in";
}

TEST_F(X11FramesTest, MovesSizesAndStatesFromTheManagerReachTheProgram) {
  HWND w = CreateFramed(u"Managed", {100, 100, 500, 400});
  const lingvaro::testing::XId x = XWindowOf(w);
  const SIZE normal = ClientSize(w);

  // Drops the moves recorded while the window was shown, so that back() below belongs to
  // MoveFrame.
  seen_.moves.clear();
  wm_->MoveFrame(x, 300, 200);
  ASSERT_TRUE(PumpUntil([&] {
    RECT r{};
    GetWindowRect(w, &r);
    return r.left == 300 && r.top == 200;
  }));
  ASSERT_FALSE(seen_.moves.empty());
  // The recorded move gives the client area's corner, while GetWindowRect gives the frame's.
  EXPECT_EQ(seen_.moves.back().x, 300 + kBorder);
  EXPECT_EQ(seen_.moves.back().y, 200 + kTitle);

  wm_->Maximize(x, true);
  // The state and the size may arrive apart, so the wait is for both. The expected client area is
  // 1280 by 800 less the widths of the frame.
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(w) && ClientSize(w).cx == 1280 - 2 * kBorder; }));
  EXPECT_THAT(seen_.sys_commands, Contains(SC_MAXIMIZE));
  EXPECT_EQ(ClientSize(w).cy, 800 - kTitle - kBorder);
  wm_->Maximize(x, false);
  ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(w) && ClientSize(w).cx == normal.cx; }));
  EXPECT_EQ(ClientSize(w).cy, normal.cy);

  wm_->Iconify(x);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(w) != FALSE; }));
  EXPECT_THAT(seen_.sys_commands, Contains(SC_MINIMIZE));
  wm_->Deiconify(x);
  ASSERT_TRUE(PumpUntil([&] { return !IsIconic(w); }));
  EXPECT_THAT(seen_.sys_commands, Contains(SC_RESTORE));

  wm_->Close(x);
  ASSERT_TRUE(PumpUntil([&] { return seen_.closes == 1; }));
  EXPECT_EQ(seen_.sys_commands.back(), static_cast<WPARAM>(SC_CLOSE)) << "as the close button";
}

TEST_F(X11FramesTest, TheProgramsOwnMovesAndMaximisingGoThroughTheManager) {
  HWND w = CreateFramed(u"Program", {100, 100, 500, 400});
  const lingvaro::testing::XId x = XWindowOf(w);
  SetWindowPos(w, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(PumpUntil([&] {
    auto m = wm_->Find(x);
    return m && m->x == 40 && m->y == 60;
  }));
  ShowWindow(w, SW_MAXIMIZE);
  // The manager's flag alone is not enough: the layer has to have taken in the new client width
  // before its rectangle is read below.
  ASSERT_TRUE(PumpUntil([&] {
    auto m = wm_->Find(x);
    return m && m->maximized && ClientSize(w).cx == 1280 - 2 * kBorder;
  }));
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 0) << "where the manager put it";
  EXPECT_EQ(r.top, 0);
}

TEST_F(X11FramesTest, AClickOnTheFrameFocusesTheWindowAndKeysReachIt) {
  HWND first = CreateFramed(u"First", {100, 100, 400, 300});
  HWND second = CreateFramed(u"Second", {500, 100, 800, 300});
  (void)second;
  seen_.activated = false;
  wm_->ClickFrame(XWindowOf(first));
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));
  EXPECT_GE(wm_->Find(XWindowOf(first))->takes_focus, 1);
  seen_.typed.clear();
  peer_->TypeAscii("ok");
  ASSERT_TRUE(PumpUntil([&] { return seen_.typed == u"ok"; }));
  EXPECT_EQ(GetFocus(), first);
}

TEST_F(X11FramesTest, ADisabledOwnerPassesTheFocusToItsDialogAndIgnoresClosing) {
  HWND owner = CreateFramed(u"Owner", {50, 50, 450, 350});
  HWND dialog =
      CreateFramed(u"Dialog", {100, 100, 300, 250}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                   WS_EX_DLGMODALFRAME, owner);
  EnableWindow(owner, FALSE);
  wm_->ClickFrame(XWindowOf(owner));
  // Asks the X server who has the focus instead of the layer, because the click was on the owner
  // and the focus must end at the dialog.
  ASSERT_TRUE(PumpUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(peer_->display(), &focus, &revert);
    return focus == XWindowOf(dialog);
  }));
  wm_->Close(XWindowOf(owner));
  wm_->ClickFrame(XWindowOf(dialog));  // something to wait for after the close request
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog; }));
  PumpMessages();
  // Both windows record into the same seen_, so zero means that neither the owner nor the dialog
  // heard a close.
  EXPECT_EQ(seen_.closes, 0);
  EXPECT_TRUE(IsWindow(owner));
}

}  // namespace
}  // namespace win::testing
