/*
 * Checks how a tray icon's balloon travels over D-Bus: it becomes a desktop notification, and the
 * user's click or its expiry comes back to the icon's owner as a callback message in seen_. SetUp
 * adds the icon without starting a notification service; a test that wants one calls StartServer
 * before its first balloon, and otherwise the balloon is drawn as a window.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "platform/shell/notify_icon.h"
#include "tests/platform/backend/x11/x11_bus_fixture.h"
#include "tests/support/dbus/notification_server_stand_in.h"

namespace win::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr UINT kNotificationIconMessage = WM_APP + 11;

class X11NotificationsTest : public X11BusTest {
 protected:
  void SetUp() override {
    X11BusTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    icon_ = MakeRedIcon();
    owner_ = CreateShown(u"Tray owner", {0, 0, 80, 60});
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  }
  void TearDown() override {
    server_.reset();
    X11BusTest::TearDown();
  }

  void StartServer() {
    server_ = std::make_unique<lingvaro::testing::NotificationServerStandIn>(BusAddress());
    ASSERT_TRUE(server_->Start());
  }
  // The fields are filled in whatever the flags; uFlags tells which of them count. The rest is
  // zero, so szInfo is empty unless ShowBalloon fills it.
  NOTIFYICONDATAW Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = 1;
    data.uFlags = flags;
    data.uCallbackMessage = kNotificationIconMessage;
    data.hIcon = icon_;
    return data;
  }
  bool ShowBalloon(const char16_t* text, DWORD kind = NIIF_INFO, UINT timeout_ms = 30000) {
    NOTIFYICONDATAW data = Data(NIF_INFO);
    // Copies without the terminator, which the zeroed structure supplies; the text has to be
    // shorter than szInfo.
    std::memcpy(data.szInfo, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
    std::memcpy(data.szInfoTitle, u"Lingvaro", 8 * sizeof(char16_t));
    data.dwInfoFlags = kind;
    data.uTimeout = timeout_ms;
    return Shell_NotifyIconW(NIM_MODIFY, &data);
  }
  // Returns what there is even after a time-out, so callers check the size before indexing.
  std::vector<lingvaro::testing::Notified> WaitForNotified(std::size_t count) {
    PumpUntil([&] { return server_->notified().size() >= count; });
    return server_->notified();
  }

  HICON icon_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<lingvaro::testing::NotificationServerStandIn> server_;
};

TEST_F(X11NotificationsTest, ABalloonIsADesktopNotificationAndItsClickIsReportedOnce) {
  StartServer();
  ASSERT_TRUE(ShowBalloon(u"Welcome to use Lingvaro 1.0.0"));
  auto notified = WaitForNotified(1);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].summary, "Lingvaro");
  EXPECT_EQ(notified[0].body, "Welcome to use Lingvaro 1.0.0");
  EXPECT_EQ(notified[0].app_icon, "dialog-information");
  EXPECT_EQ(notified[0].replaces_id, 0u);
  EXPECT_EQ(notified[0].expire_timeout, 30000);
  EXPECT_THAT(notified[0].actions, Contains("default"));
  EXPECT_EQ(FindWindowW(kBalloonClass, nullptr), nullptr) << "nothing drawn besides it";

  server_->Click(notified[0].id);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.app_messages.empty(); }));
  // The service closes a clicked notification too: that is not a time-out.
  ASSERT_TRUE(ShowBalloon(u"Next"));
  // Waiting for the second notification gives a wrong time-out message for the first the chance to
  // arrive before the exact comparison.
  WaitForNotified(2);
  EXPECT_THAT(seen_.app_messages,
              ElementsAre(Pair(kNotificationIconMessage, NIN_BALLOONUSERCLICK)));
}

TEST_F(X11NotificationsTest, AnExpiredNotificationIsATimeOut) {
  StartServer();
  ASSERT_TRUE(ShowBalloon(u"Short", NIIF_WARNING, 0));
  auto notified = WaitForNotified(1);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].app_icon, "dialog-warning");
  EXPECT_EQ(notified[0].expire_timeout, 10000) << "no time-out means ten seconds";
  server_->Expire(notified[0].id);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.app_messages.empty(); }));
  EXPECT_THAT(seen_.app_messages, ElementsAre(Pair(kNotificationIconMessage, NIN_BALLOONTIMEOUT)));
}

TEST_F(X11NotificationsTest, ANewTextReplacesTheNotificationAndAnEmptyOneClosesIt) {
  StartServer();
  ASSERT_TRUE(ShowBalloon(u"First"));
  auto first = WaitForNotified(1);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(ShowBalloon(u"Second", NIIF_USER));
  auto both = WaitForNotified(2);
  ASSERT_EQ(both.size(), 2u);
  // The second balloon names the first one's id, where a first balloon has 0.
  EXPECT_EQ(both[1].replaces_id, first[0].id);
  EXPECT_EQ(both[1].app_icon, "") << "the icon's own picture instead";
  EXPECT_EQ(both[1].image_width, 16);

  // NIF_INFO with an empty szInfo asks for the balloon to be taken away.
  NOTIFYICONDATAW empty = Data(NIF_INFO);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &empty));
  ASSERT_TRUE(PumpUntil([&] { return !server_->closed_by_program().empty(); }));
  // The notification that replaced the first kept its id, so that is the one closed.
  EXPECT_THAT(server_->closed_by_program(), ElementsAre(first[0].id));
  // Handles what is still queued, so that a late message would be seen by the check.
  PumpMessages();
  EXPECT_TRUE(seen_.app_messages.empty()) << "taken away, neither clicked nor timed out";
}

TEST_F(X11NotificationsTest, WithoutANotificationServiceTheBalloonIsDrawn) {
  ASSERT_TRUE(ShowBalloon(u"Drawn"));
  ASSERT_TRUE(PumpUntil([&] { return FindWindowW(kBalloonClass, nullptr) != nullptr; }));
}

}  // namespace
}  // namespace win::testing
