#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/shell/notify_icon.h"
#include "platform/testing/testing.h"
#include "platform/window/system_info.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/tray_manager.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xlib.h>

namespace win::testing {
namespace {

using lingvaro::testing::TrayManager;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr UINT kTrayMessage = WM_APP + 7;
constexpr char16_t kBalloonClass[] = u"LingvaroBalloon";

// Another connection to the server that hears of every window mapped and destroyed on the
// screen: a window that comes and goes between two looks of a test is still seen.
class ScreenWatcher {
 public:
  explicit ScreenWatcher(const std::string& display_name) : peer_(display_name) {
    XSelectInput(peer_.display(), peer_.root(), SubstructureNotifyMask);
    peer_.SetOtherEventHandler([this](const void* raw) {
      const XEvent& event = *static_cast<const XEvent*>(raw);
      if (event.type == MapNotify && event.xmap.override_redirect)
        popups_mapped_.push_back(event.xmap.window);
      else if (event.type == DestroyNotify)
        destroyed_.push_back(event.xdestroywindow.window);
    });
    XSync(peer_.display(), False);
  }
  // Takes in what the server reported so far.
  void Update() { peer_.HandleEvents(); }
  // Popups (override-redirect windows) mapped since the watcher started, in order.
  const std::vector<lingvaro::testing::XId>& popups_mapped() const { return popups_mapped_; }
  bool Destroyed(lingvaro::testing::XId window) const {
    return std::find(destroyed_.begin(), destroyed_.end(), window) != destroyed_.end();
  }

 private:
  lingvaro::testing::X11Peer peer_;
  std::vector<lingvaro::testing::XId> popups_mapped_;
  std::vector<lingvaro::testing::XId> destroyed_;
};

class X11BalloonTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    icon_ = MakeRedIcon();
    owner_ = CreateShown(u"Tray owner", {0, 0, 80, 60});
  }
  void TearDown() override {
    manager_.reset();
    X11BackendTest::TearDown();
  }

  // A tray whose window stands at `left`, `top`, and the icon, which asks it to dock; with
  // `hold` the tray keeps the icon waiting (until manager_->EmbedHeld()).
  void StartTrayWithIcon(int left = TrayManager::kLeft, int top = TrayManager::kTop,
                         bool hold = false) {
    manager_ = std::make_unique<TrayManager>(*peer_, left, top);
    if (hold)
      manager_->HoldEmbedding();
    manager_->Start();
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON);
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon_;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    ASSERT_TRUE(PumpUntil([&] { return manager_->docked().size() == 1; }));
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
  // The balloon reaches over the docked icon and touches it from above or below.
  bool BesideTheIcon(HWND balloon) const {
    RECT r{};
    GetWindowRect(balloon, &r);
    const int icon_x = manager_->IconCenterX(0);
    const int icon_y = manager_->IconCenterY();
    const int gap = std::min(std::abs(r.bottom - (icon_y - 12)), std::abs(r.top - (icon_y + 12)));
    return r.left <= icon_x && r.right >= icon_x - 12 && gap <= 8;
  }

  HICON icon_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<TrayManager> manager_;
};

TEST_F(X11BalloonTest, ABalloonAppearsNearTheIconAndAClickOnItIsReported) {
  ASSERT_NO_FATAL_FAILURE(StartTrayWithIcon());
  ASSERT_TRUE(ShowBalloon(u"The dictionary was updated.", 30000));
  HWND balloon = WaitForBalloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(peer_->IsOverrideRedirect(XWindowOf(balloon)));
  ASSERT_TRUE(PumpUntil([&] { return BesideTheIcon(balloon); }));

  RECT r{};
  GetWindowRect(balloon, &r);
  peer_->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.app_messages.empty(); }));
  EXPECT_THAT(seen_.app_messages, ElementsAre(Pair(kTrayMessage, NIN_BALLOONUSERCLICK)));
  EXPECT_FALSE(IsWindow(balloon)) << "a click closes it";
}

// The balloon's short life is seen by the X server whatever the machine's speed, and its
// time-out runs on the layer's clock.
TEST_F(X11BalloonTest, ABalloonClosesAfterItsTimeOut) {
  ASSERT_NO_FATAL_FAILURE(StartTrayWithIcon());
  ScreenWatcher watcher(DisplayName());
  const std::uint64_t shown_at = Now();
  ASSERT_TRUE(ShowBalloon(u"Short", 50));
  ASSERT_TRUE(PumpUntil([&] { return !seen_.app_messages.empty(); }));
  EXPECT_THAT(seen_.app_messages, ElementsAre(Pair(kTrayMessage, NIN_BALLOONTIMEOUT)));
  EXPECT_GE(Now() - shown_at, 50u) << "not before its time-out";
  EXPECT_EQ(FindWindowW(kBalloonClass, nullptr), nullptr);
  FlushBackend();
  ASSERT_TRUE(PumpUntil([&] {
    watcher.Update();
    return watcher.popups_mapped().size() == 1 && watcher.Destroyed(watcher.popups_mapped()[0]);
  })) << "the balloon was on the screen, then went";
}

TEST_F(X11BalloonTest, ANewTextReplacesTheBalloonAndAnEmptyOneRemovesIt) {
  ASSERT_NO_FATAL_FAILURE(StartTrayWithIcon());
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
  ASSERT_NO_FATAL_FAILURE(StartTrayWithIcon());
  ASSERT_TRUE(ShowBalloon(u"Going", 30000));
  HWND balloon = WaitForBalloon();
  ASSERT_NE(balloon, nullptr);
  NOTIFYICONDATAW data = Data(0);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(balloon); }));
}

// Where the tray stands, and the corner of the work area nearest it.
struct TrayCase {
  const char* name;
  int left;
  int top;
  bool right;
  bool bottom;
};

void PrintTo(const TrayCase& tray_case, std::ostream* out) {
  *out << tray_case.name;
}

class X11BalloonBeforeEmbeddingTest : public X11BalloonTest,
                                      public ::testing::WithParamInterface<TrayCase> {};

// A tray that has not taken the icon in yet: the icon has no place on the screen, so the
// balloon waits at the work area's corner nearest the tray, and moves beside the icon once the
// tray has it.
TEST_P(X11BalloonBeforeEmbeddingTest, TheBalloonWaitsInTheCornerNearestTheTray) {
  const TrayCase& tray = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartTrayWithIcon(tray.left, tray.top, true));
  ASSERT_TRUE(ShowBalloon(u"Welcome", 30000));
  HWND balloon = WaitForBalloon();
  ASSERT_NE(balloon, nullptr);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT r{};
  GetWindowRect(balloon, &r);
  const int from_side = tray.right ? work.right - r.right : r.left - work.left;
  const int from_edge = tray.bottom ? work.bottom - r.bottom : r.top - work.top;
  EXPECT_TRUE(from_side >= 0 && from_side <= 8 && from_edge >= 0 && from_edge <= 8)
      << "at " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;

  manager_->EmbedHeld();
  EXPECT_TRUE(PumpUntil([&] { return BesideTheIcon(balloon); }));
}

INSTANTIATE_TEST_SUITE_P(Trays, X11BalloonBeforeEmbeddingTest,
                         ::testing::Values(TrayCase{"AtTheBottomRight", 1000, 776, true, true},
                                           TrayCase{"AtTheTopRight", 1000, 0, true, false},
                                           TrayCase{"AtTheTopLeft", 0, 0, false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win::testing
