/*
 * Docks notification icons in a tray that the test itself runs through the fixture's X peer, and
 * checks what the program, the tray and the screen show of them. Icons go in, change and leave
 * through Shell_NotifyIconW, while a TrayManager plays the desktop's side. Docking and undocking
 * take effect only as events are handled, so the tests wait with PumpUntil before they look at a
 * result. The last two tests need no tray: they check how an icon becomes ARGB pixels and how a
 * window publishes its icon.
 */
#include <gmock/gmock.h>

#include <memory>
#include <ostream>

#include "platform/gdi/gdi.h"
#include "platform/shell/notify_icon.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/tray_manager.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backend/x11/x11_errors.h"
#include "platform/backend/x11/x11_icon_image.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Lies in the WM_APP range, which Windows leaves to programs, so a recorded message with this
// number is the icon's callback and no system message.
constexpr UINT kTrayMessage = WM_APP + 5;

// Gives each test an icon image and an owner window but starts no tray, so that a test can add
// icons before or after a tray manager appears.
class X11TrayTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
    // checked here before windows are made.
    if (IsSkipped() || HasFatalFailure())
      return;
    icon_ = MakeRedIcon();
    owner_ = CreateShown(u"Tray owner", {0, 0, 80, 60});
  }
  void TearDown() override {
    // The manager works on *peer_, so it is destroyed before the base class tears the fixture
    // down.
    manager_.reset();
    X11BackendTest::TearDown();
  }

  // Icons differ only in their id: window plus id names an icon in later NIM_MODIFY and NIM_DELETE
  // calls. The result is true even when no tray is running.
  bool AddIcon(UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = id;
    // The flags say which fields count; without them the callback message and the icon would be
    // ignored.
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon_;
    return Shell_NotifyIconW(NIM_ADD, &data);
  }
  void StartManager() {
    manager_ = std::make_unique<lingvaro::testing::TrayManager>(*peer_);
    manager_->Start();
  }

  HICON icon_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<lingvaro::testing::TrayManager> manager_;
};

TEST_F(X11TrayTest, TheIconIsDockedAndAClickArrivesAsItsCallbackMessage) {
  StartManager();
  ASSERT_TRUE(AddIcon(3));
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  const lingvaro::testing::XId icon_window = manager_->docked()[0];
  std::vector<lingvaro::testing::XId> info;
  {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Offset and length count 32-bit units, so this reads the two items of _XEMBED_INFO: the
    // protocol version, then the flags.
    XGetWindowProperty(peer_->display(), icon_window, peer_->atom("_XEMBED_INFO"), 0, 2, False,
                       AnyPropertyType, &type, &format, &items, &after, &data);
    ASSERT_EQ(items, 2u);
    // Xlib returns 32-bit items as an array of long, whatever the size of long, hence the cast.
    // Bit 0 of the flags asks the tray to map the icon.
    EXPECT_EQ(reinterpret_cast<long*>(data)[1], 1) << "mapped flag";
    XFree(data);
  }
  // The icon is drawn: red inside, the tray's own grey where the icon is see-through.
  ASSERT_TRUE(PumpUntil([&] {
    return peer_->ScreenPixel(manager_->IconCenterX(0), manager_->IconCenterY()) == 0xFF0000;
  }));
  // The icon's top rows are transparent, so the topmost row of the tray shows its background in
  // the icon's centre column.
  EXPECT_EQ(peer_->ScreenPixel(manager_->IconCenterX(0), lingvaro::testing::TrayManager::kTop),
            0x404040u);

  peer_->Click(manager_->IconCenterX(0), manager_->IconCenterY());
  ASSERT_TRUE(PumpUntil([&] { return seen_.app_messages.size() >= 2; }));
  EXPECT_THAT(seen_.app_messages,
              ElementsAre(Pair(kTrayMessage, WM_LBUTTONDOWN), Pair(kTrayMessage, WM_LBUTTONUP)));
  // The next wait counts messages from zero; left in place, the two from the left click would end
  // it at once.
  seen_.app_messages.clear();
  // X numbers the right button 3.
  peer_->Click(manager_->IconCenterX(0), manager_->IconCenterY(), 3);
  ASSERT_TRUE(PumpUntil([&] { return seen_.app_messages.size() >= 2; }));
  EXPECT_THAT(seen_.app_messages,
              ElementsAre(Pair(kTrayMessage, WM_RBUTTONDOWN), Pair(kTrayMessage, WM_RBUTTONUP)));
}

TEST_F(X11TrayTest, IconsWaitForATrayManagerAndTheProgramHearsOfIt) {
  ASSERT_TRUE(AddIcon(1));
  ASSERT_TRUE(AddIcon(2));
  PumpMessages();
  // Adding succeeds without a tray, but the program must not be told of a taskbar that is not
  // there.
  EXPECT_EQ(seen_.taskbar_created, 0);
  StartManager();
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 2 && seen_.taskbar_created; }));
  // One announcement for the new tray, not one for each of the two waiting icons.
  EXPECT_EQ(seen_.taskbar_created, 1);
}

TEST_F(X11TrayTest, ARemovedIconLeavesTheTray) {
  StartManager();
  ASSERT_TRUE(AddIcon(1));
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  // The tray's list keeps its entry after the delete, so the window id can still be read here.
  const lingvaro::testing::XId gone = manager_->docked()[0];
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes attributes{};
    // Discards any error left from earlier requests, so that the check below reports only on
    // XGetWindowAttributes, which fails once the window is destroyed.
    detail::SyncAndTakeError(peer_->display());
    XGetWindowAttributes(peer_->display(), gone, &attributes);
    return detail::SyncAndTakeError(peer_->display()) != Success;
  }));
}

TEST_F(X11TrayTest, AHiddenIconLeavesTheTrayUntilItIsShownAgain) {
  StartManager();
  ASSERT_TRUE(AddIcon(1));
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = 1;
  data.uFlags = NIF_STATE;
  // The mask picks the state bits to change and dwState gives their values. The mask stays set for
  // the second call, where dwState 0 therefore clears NIS_HIDDEN.
  data.dwStateMask = NIS_HIDDEN;
  data.dwState = NIS_HIDDEN;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  const lingvaro::testing::XId hidden = manager_->docked()[0];
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes attributes{};
    detail::SyncAndTakeError(peer_->display());
    XGetWindowAttributes(peer_->display(), hidden, &attributes);
    return detail::SyncAndTakeError(peer_->display()) != Success;
  }));
  data.dwState = 0;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  // The list still holds the first docking, so 2 means one new docking after the icon was shown
  // again.
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 2; })) << "docked anew";
}

// A tray lets the icon go: the tray that holds the selection then gets it again, at the icon's
// own size (the tray that let it go left it one pixel wide, and this tray takes icons at the
// size they have). An old tray that lost the selection to a new one may take back the icon late,
// from the new tray that has taken it in already; a tray may also let it go and keep the
// selection.
struct LetGoCase {
  const char* name;
  bool new_tray_first;  // a new tray takes the selection and the icon before the old lets go
};

void PrintTo(const LetGoCase& let_go, std::ostream* out) {
  *out << let_go.name;
}

class X11TrayLetGoTest : public X11TrayTest, public ::testing::WithParamInterface<LetGoCase> {};

// Lets the first tray drop the icon in both cases; holder points to the tray that owns the
// selection by then, the new one or still the first.
TEST_P(X11TrayLetGoTest, TheIconIsDockedAgainInTheTrayThatHoldsTheSelection) {
  StartManager();
  ASSERT_TRUE(AddIcon(1));
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  const lingvaro::testing::XId icon = manager_->docked()[0];
  ASSERT_TRUE(PumpUntil([&] { return manager_->Holds(icon); }));

  // Declared before new_tray, which uses it, so that it is destroyed after it.
  lingvaro::testing::X11Peer new_peer(DisplayName());
  std::unique_ptr<lingvaro::testing::TrayManager> new_tray;
  lingvaro::testing::TrayManager* holder = manager_.get();
  if (GetParam().new_tray_first) {
    new_tray = std::make_unique<lingvaro::testing::TrayManager>(new_peer, 800, 740);
    new_tray->Start();
    holder = new_tray.get();
    ASSERT_TRUE(PumpUntil([&] {
      // PumpUntil knows nothing of this extra connection, so each wait handles its events itself.
      new_peer.HandleEvents();
      return new_tray->Holds(icon);
    }));
  }
  // Has to come before the icon is let go: a tray that resized the icon on docking would hide a
  // wrong size from the checks below.
  holder->TakeIconsAtTheirSize();
  manager_->LetIconsGo();
  EXPECT_TRUE(PumpUntil([&] {
    new_peer.HandleEvents();
    return holder->Holds(icon);
  })) << "the icon is not in the tray that holds the selection";
  // Two in both cases: the new tray docked the icon when it took over and again after the old one
  // let go; a tray that keeps the selection docked it at the start and again now.
  EXPECT_EQ(holder->docked().size(), 2u) << "asked once more";
  const lingvaro::testing::X11Peer::Bounds shown = peer_->RootBounds(icon);
  EXPECT_EQ(shown.width, lingvaro::testing::TrayManager::kIconSize);
  EXPECT_EQ(shown.height, lingvaro::testing::TrayManager::kIconSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, X11TrayLetGoTest,
                         ::testing::Values(LetGoCase{"TheOldTrayAfterTheNewOneTookIt", true},
                                           LetGoCase{"TheTrayThatKeepsTheSelection", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(X11BackendTest, IconsBecomeStraightAlphaPixels) {
  HICON icon = MakeRedIcon();
  std::vector<std::uint32_t> argb = detail::IconArgb(icon, 16);
  ASSERT_EQ(argb.size(), 256u);
  EXPECT_EQ(argb[0], 0x00000000u) << "see-through top rows";
  // Index 16 + 5 is row 1, column 5, and 2 * 16 + 5 is row 2, column 5: the first two rows are
  // transparent and red starts at the third.
  EXPECT_EQ(argb[16 + 5], 0x00000000u);
  EXPECT_EQ(argb[2 * 16 + 5], 0xFFFF0000u);
  EXPECT_EQ(detail::IconArgb(icon, 32).size(), 1024u) << "any size";
  EXPECT_TRUE(detail::IconArgb(nullptr, 16).empty());
  DestroyIcon(icon);
}

TEST_F(X11BackendTest, TheWindowIconIsPublishedInSeveralSizes) {
  HWND w = CreateShown(u"Icon", {10, 10, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HICON icon = MakeRedIcon();
  SendMessageW(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  // The peer reads over its own connection, so the backend's requests must have reached the server
  // first.
  FlushBackend();
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(peer_->display(), XWindowOf(w), peer_->atom("_NET_WM_ICON"), 0, 1 << 16, False,
                     XA_CARDINAL, &type, &format, &items, &after, &data);
  ASSERT_NE(data, nullptr);
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  // Each image is its width, its height and then its pixels: 258 + 1026 + 2306 = 3590 items, well
  // within the 65536 asked for.
  EXPECT_EQ(items, (2 + 16 * 16) + (2 + 32 * 32) + (2 + 48 * 48));
  EXPECT_EQ(values[0], 16u);
  EXPECT_EQ(values[1], 16u);
  // Skips width and height, then takes row 3, column 3 of the 16-pixel image. The mask drops the
  // upper half of a 64-bit long, which may be filled with the sign.
  EXPECT_EQ(values[2 + 3 * 16 + 3] & 0xFFFFFFFFu, 0xFFFF0000u);  // Xlib widens to long
  XFree(data);
  DestroyWindow(w);
  DestroyIcon(icon);
}

}  // namespace
}  // namespace win::testing
