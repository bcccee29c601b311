#include <gmock/gmock.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/shell/notify_icon.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/tray_manager.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

constexpr UINT kBalloonIconMessage = WM_APP + 7;

class X11BalloonTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    icon_ = MakeRedIcon();
    owner_ = CreateShown(u"Tray owner", {0, 0, 80, 60});
    manager_ = std::make_unique<lingvaro::testing::TrayManager>(*peer_);
    manager_->Start();
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON);
    data.uCallbackMessage = kBalloonIconMessage;
    data.hIcon = icon_;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
  }
  void TearDown() override {
    manager_.reset();
    X11BackendTest::TearDown();
  }

  NOTIFYICONDATAW Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = 1;
    data.uFlags = flags;
    return data;
  }
  // A balloon with a time-out in milliseconds.
  bool ShowBalloon(const char16_t* text, UINT timeout_ms) {
    NOTIFYICONDATAW data = Data(NIF_INFO);
    std::memcpy(data.szInfo, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
    std::memcpy(data.szInfoTitle, u"Lingvaro", 8 * sizeof(char16_t));
    data.dwInfoFlags = NIIF_INFO;
    data.uTimeout = timeout_ms;
    return Shell_NotifyIconW(NIM_MODIFY, &data);
  }
  // The balloon once it is on the screen.
  HWND WaitForBalloon() {
    HWND balloon = nullptr;
    PumpUntil([&] {
      balloon = FindWindowW(kBalloonClass, nullptr);
      return balloon && XWindowOf(balloon) && peer_->IsMapped(XWindowOf(balloon));
    });
    return balloon;
  }

  HICON icon_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<lingvaro::testing::TrayManager> manager_;
};

TEST_F(X11BalloonTest, ABalloonAppearsNearTheIconAndAClickOnItIsReported) {
  ASSERT_TRUE(ShowBalloon(u"The dictionary was updated.", 30000));
  HWND balloon = WaitForBalloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(peer_->IsOverrideRedirect(XWindowOf(balloon)));
  RECT r{};
  GetWindowRect(balloon, &r);
  const int icon_x = manager_->IconCenterX(0);
  const int icon_y = manager_->IconCenterY();
  EXPECT_LE(r.left, icon_x);
  EXPECT_GE(r.right, icon_x - 12) << "it reaches over the icon";
  EXPECT_TRUE(r.bottom <= icon_y - 12 || r.top >= icon_y + 12) << "beside the icon, not over it";
  EXPECT_LE(std::min(std::abs(r.bottom - (icon_y - 12)), std::abs(r.top - (icon_y + 12))), 8);

  peer_->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.app_messages.empty(); }));
  EXPECT_THAT(seen_.app_messages, ElementsAre(Pair(kBalloonIconMessage, NIN_BALLOONUSERCLICK)));
  EXPECT_FALSE(IsWindow(balloon)) << "a click closes it";
}

TEST_F(X11BalloonTest, ABalloonClosesAfterItsTimeOut) {
  ASSERT_TRUE(ShowBalloon(u"Short", 50));
  // Looked for at every turn: on a busy machine its short life may end before it is mapped.
  HWND balloon = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    if (!balloon)
      balloon = FindWindowW(kBalloonClass, nullptr);
    return !seen_.app_messages.empty();
  }));
  ASSERT_NE(balloon, nullptr);
  EXPECT_THAT(seen_.app_messages, ElementsAre(Pair(kBalloonIconMessage, NIN_BALLOONTIMEOUT)));
  EXPECT_FALSE(IsWindow(balloon));
}

TEST_F(X11BalloonTest, ANewTextReplacesTheBalloonAndAnEmptyOneRemovesIt) {
  ASSERT_TRUE(ShowBalloon(u"First", 30000));
  HWND first = WaitForBalloon();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ShowBalloon(u"Second", 30000));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }));
  HWND second = WaitForBalloon();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);

  NOTIFYICONDATAW data = Data(NIF_INFO);  // an empty text
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(second); }));
  EXPECT_TRUE(seen_.app_messages.empty()) << "taken away, neither clicked nor timed out";
}

TEST_F(X11BalloonTest, RemovingTheIconTakesItsBalloonAway) {
  ASSERT_TRUE(ShowBalloon(u"Going", 30000));
  HWND balloon = WaitForBalloon();
  ASSERT_NE(balloon, nullptr);
  NOTIFYICONDATAW data = Data(0);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(balloon); }));
}

}  // namespace
}  // namespace win::testing
