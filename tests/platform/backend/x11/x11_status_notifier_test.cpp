#include <gmock/gmock.h>

#include "platform/gdi/gdi.h"
#include "platform/shell/notify_icon.h"
#include "platform/window/input.h"
#include "tests/platform/backend/x11/x11_bus_fixture.h"
#include "tests/support/dbus/status_notifier_watcher_stand_in.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/x11/tray_manager.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/dbus/dbus_testing.h"

// The X headers come after the test framework's: their macros clash with its names.
#include <X11/Xlib.h>

#include "platform/backend/x11/x11_errors.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Lies in the range from WM_APP that is left to applications, so it cannot be taken for a system
// message.
constexpr UINT kNotifierIconMessage = WM_APP + 9;

class X11StatusNotifierTest : public X11BusTest {
 protected:
  void SetUp() override {
    X11BusTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // looked for here before peer_ is used.
    if (IsSkipped() || HasFatalFailure())
      return;
    icon_ = MakeRedIcon();
    owner_ = CreateShown(u"Tray owner", {0, 0, 80, 60});
    manager_ = std::make_unique<lingvaro::testing::TrayManager>(*peer_);
    manager_->Start();  // an XEmbed tray as well: a watcher, when one runs, is preferred
  }
  void TearDown() override {
    watcher_.reset();
    manager_.reset();
    X11BusTest::TearDown();
  }

  void StartWatcher() {
    watcher_ = std::make_unique<lingvaro::testing::StatusNotifierWatcherStandIn>(BusAddress());
    ASSERT_TRUE(watcher_->Start());
  }
  // Every call names the same icon, owner_ with uID 1, so adding, changing and deleting meet. The
  // picture and callback are filled in whatever the flags say; the flags decide which fields
  // count. The copy leaves out the terminator, which the zeroed struct supplies, so a tip must be
  // shorter than szTip.
  NOTIFYICONDATAW Data(UINT flags, const char16_t* tip = u"") const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = 1;
    data.uFlags = flags;
    data.uCallbackMessage = kNotifierIconMessage;
    data.hIcon = icon_;
    std::char_traits<char16_t>::copy(data.szTip, tip, std::char_traits<char16_t>::length(tip));
    return data;
  }
  bool AddIcon(const char16_t* tip = u"Lingvaro is running") {
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, tip);
    return Shell_NotifyIconW(NIM_ADD, &data);
  }
  // The item's bus name once it registered with the watcher.
  std::string WaitForRegistration(std::size_t count = 1) {
    // The count starts at 1: WaitForRegistration(2) waits for a second registration and returns
    // entry 1. A timeout gives an empty string, which callers check for.
    if (!PumpUntil([&] { return watcher_->registrations().size() >= count; }))
      return {};
    return watcher_->registrations()[count - 1];
  }
  // A mask row of 16 one-bit pixels takes 2 bytes, and zero bits mean opaque. CreateIconIndirect
  // copies both bitmaps, so they are deleted here, while the caller destroys the icon.
  static HICON MakeBlueIcon() {
    std::vector<std::uint32_t> color(16 * 16, 0x000000FFu);
    std::vector<BYTE> mask(2 * 16, 0);
    ICONINFO info{};
    info.hbmColor = CreateBitmap(16, 16, 1, 32, color.data());
    info.hbmMask = CreateBitmap(16, 16, 1, 1, mask.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
  }
  bool Gone(lingvaro::testing::XId window) {
    XWindowAttributes attributes{};
    // Takes any error left from earlier requests, so that the one read below can only come from
    // asking for the attributes. Asking about a destroyed window fails with BadWindow.
    detail::SyncAndTakeError(peer_->display());
    XGetWindowAttributes(peer_->display(), window, &attributes);
    return detail::SyncAndTakeError(peer_->display()) != Success;
  }
  std::optional<lingvaro::testing::ItemProperties> FetchProperties(const std::string& service) {
    watcher_->Fetch(service);
    // The answer arrives while messages are pumped; if none comes in time, the result is empty.
    PumpUntil([&] { return watcher_->properties().has_value(); });
    return watcher_->properties();
  }

  HICON icon_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<lingvaro::testing::TrayManager> manager_;
  std::unique_ptr<lingvaro::testing::StatusNotifierWatcherStandIn> watcher_;
};

TEST_F(X11StatusNotifierTest, WithAWatcherTheIconIsAnItemWithItsPictureAndTip) {
  StartWatcher();
  ASSERT_TRUE(AddIcon());
  const std::string service = WaitForRegistration();
  ASSERT_THAT(service, ::testing::StartsWith("org.kde.StatusNotifierItem-"));
  auto properties = FetchProperties(service);
  ASSERT_TRUE(properties);
  EXPECT_EQ(properties->category, "ApplicationStatus");
  EXPECT_EQ(properties->status, "Active");
  EXPECT_FALSE(properties->id.empty());
  EXPECT_EQ(properties->title, "Lingvaro is running");
  EXPECT_EQ(properties->tool_tip_title, "Lingvaro is running");
  ASSERT_EQ(properties->pixmaps.size(), 1u) << "a 16 x 16 icon is given at its own size";
  const auto& pixmap = properties->pixmaps[0];
  ASSERT_EQ(pixmap.width, 16);
  ASSERT_EQ(pixmap.bytes.size(), 16u * 16u * 4u);
  EXPECT_EQ(pixmap.bytes[0], 0x00) << "the see-through top rows have alpha 0";
  // Picks row 2, column 5: (2 * 16 + 5) * 4 = byte 148. The four bytes there are alpha, red, green
  // and blue, so FF FF 00 00 is opaque red.
  const std::size_t red = (2 * 16 + 5) * 4;  // ARGB in network byte order
  EXPECT_THAT(std::vector<int>(pixmap.bytes.begin() + red, pixmap.bytes.begin() + red + 4),
              ElementsAre(0xFF, 0xFF, 0x00, 0x00));
  // Gives a docking that is still on its way the chance to show up before the list is checked to
  // be empty.
  PumpMessages();
  EXPECT_TRUE(manager_->docked().empty()) << "not shown twice";
}

TEST_F(X11StatusNotifierTest, PanelClicksArriveAsTheIconsMouseMessagesAtTheGivenPoint) {
  StartWatcher();
  ASSERT_TRUE(AddIcon());
  const std::string service = WaitForRegistration();
  ASSERT_FALSE(service.empty());
  struct Case {
    const char* method;
    POINT at;
    UINT down;
    UINT up;
  };
  for (const Case& c : {Case{"Activate", {40, 700}, WM_LBUTTONDOWN, WM_LBUTTONUP},
                        Case{"ContextMenu", {1200, 780}, WM_RBUTTONDOWN, WM_RBUTTONUP},
                        Case{"SecondaryActivate", {5, 6}, WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
    SCOPED_TRACE(c.method);
    // The wait below counts messages in total, so those of the previous case would end it too
    // early.
    seen_.app_messages.clear();
    watcher_->Click(service, c.method, c.at.x, c.at.y);
    ASSERT_TRUE(PumpUntil([&] { return seen_.app_messages.size() >= 2; }));
    EXPECT_THAT(seen_.app_messages,
                ElementsAre(Pair(kNotifierIconMessage, c.down), Pair(kNotifierIconMessage, c.up)));
    // No real pointer moved; the cursor position has to come from the point sent with the panel's
    // click.
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, c.at.x) << "the program opens its menu at the cursor";
    EXPECT_EQ(cursor.y, c.at.y);
  }
}

// A click on the panel's item is the user's input, though the panel gives no time with it: a
// window the program shows after it carries a time from after the click was made, not the time
// of the user's input before.
TEST_F(X11StatusNotifierTest, APanelClickIsTheUsersLastInputForTheWindowsShownAfterIt) {
  StartWatcher();
  ASSERT_TRUE(AddIcon());
  const std::string service = WaitForRegistration();
  ASSERT_FALSE(service.empty());
  peer_->Click(40, 30);  // earlier input, in the owner
  ASSERT_TRUE(PumpUntil([&] { return !seen_.clicks.empty(); }));
  // The two server times bracket the panel's click. The owner's click was handled before the
  // first, and the second is read before the new window is created, so a time between them can
  // come from neither the old input nor the window's creation.
  const unsigned long before = peer_->ServerTime();
  watcher_->Click(service, "Activate", 40, 700);
  ASSERT_TRUE(PumpUntil([&] { return seen_.app_messages.size() >= 2; }));
  const unsigned long after = peer_->ServerTime();
  const HWND shown = CreateShown(u"Shown from the tray", {100, 100, 300, 200},
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindowOf(shown)); }));
  const std::optional<unsigned long> time = peer_->UserTime(XWindowOf(shown));
  ASSERT_TRUE(time.has_value());
  EXPECT_GE(*time, before);
  EXPECT_LE(*time, after);
}

TEST_F(X11StatusNotifierTest, ChangesAreSignalledAndARemovedIconLeavesTheBus) {
  StartWatcher();
  ASSERT_TRUE(AddIcon());
  const std::string service = WaitForRegistration();
  ASSERT_FALSE(service.empty());
  // The struct also holds the icon's picture, but only NIF_TIP is set, so no NewIcon signal may
  // follow.
  NOTIFYICONDATAW tip = Data(NIF_TIP, u"Translating");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &tip));
  ASSERT_TRUE(PumpUntil([&] { return watcher_->signals("NewToolTip") == 1; }));
  auto properties = FetchProperties(service);
  ASSERT_TRUE(properties);
  EXPECT_EQ(properties->tool_tip_title, "Translating");
  EXPECT_EQ(watcher_->signals("NewIcon"), 0) << "the picture did not change";

  HICON other = MakeBlueIcon();
  NOTIFYICONDATAW picture = Data(NIF_ICON);
  picture.hIcon = other;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &picture));
  ASSERT_TRUE(PumpUntil([&] { return watcher_->signals("NewIcon") == 1; }));

  // Deleting needs no flags, as the window and uID are enough to find the icon.
  NOTIFYICONDATAW gone = Data(0);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
  ASSERT_TRUE(PumpUntil([&] { return !watcher_->HasOwner(service); })) << "its name is given back";
  DestroyIcon(other);
}

TEST_F(X11StatusNotifierTest, WithoutAWatcherTheIconIsDockedAndMovesWhenOneComesAndGoes) {
  ASSERT_TRUE(AddIcon());
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  // Kept as a baseline, since the tray's start already counted. The watcher's coming must add one
  // and its going another.
  const int announced = seen_.taskbar_created;  // the tray manager's start was announced

  StartWatcher();
  const std::string service = WaitForRegistration();
  ASSERT_FALSE(service.empty()) << "the icon moved to the panel's watcher";
  ASSERT_TRUE(PumpUntil([&] { return seen_.taskbar_created == announced + 1; }));
  const lingvaro::testing::XId docked = manager_->docked()[0];
  ASSERT_TRUE(PumpUntil([&] { return Gone(docked); })) << "its XEmbed window went";

  watcher_->Quit();
  // The list still holds the first window, though it is gone, so docking again makes two entries.
  ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 2; }))
      << "docked again when the watcher went";
  // The bus hears the layer let the name go when it gets to it, after the icon docked.
  EXPECT_TRUE(PumpUntil([&] { return !watcher_->HasOwner(service); })) << "the name was let go";
  ASSERT_TRUE(PumpUntil([&] { return seen_.taskbar_created == announced + 2; }));

  ASSERT_TRUE(watcher_->Start());
  EXPECT_FALSE(WaitForRegistration(2).empty()) << "registered with the watcher that came back";
}

// A bus that takes the connection and never says a word: the icons do not wait for it.
TEST_F(X11StatusNotifierTest, ABusThatNeverAnswersLeavesTheIconToTheXEmbedTray) {
  test_support::ScopedTempDir folder;
  const std::string path = folder.File("silent-bus");
  // The socket listens but never accepts. The kernel still completes the connection from the
  // backlog, so the client connects and then gets no reply.
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Leaves the last byte of the zeroed sun_path as the terminator.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  // Set before the icon is added, so that the layer turns to the silent bus for it.
  SetSessionBusAddress("unix:path=" + path);
  ASSERT_TRUE(AddIcon());
  EXPECT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  NOTIFYICONDATAW balloon = Data(NIF_INFO);
  std::char_traits<char16_t>::copy(balloon.szInfo, u"Hello", 5);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &balloon));
  EXPECT_TRUE(PumpUntil([&] { return FindWindowW(u"LingvaroBalloon", nullptr) != nullptr; }))
      << "drawn by the layer";
  // The listener stays open until here; closing it sooner would turn the silence into a broken
  // connection.
  close(listener);
}

}  // namespace
}  // namespace win::testing
