// The translator as a user starts it: the program itself, on a private X server, pointed at a
// loopback service, with another X client acting as the user and the desktop. It is ended at the
// moments of its start when work is under way (the tray balloon showing, the daily-sentence
// popup rising, its page being fetched, the popup leaving) by the keyboard's File › Exit, the
// tray menu, the session's end and a termination signal; every time the process must end by
// itself with exit code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/periphery/form_msg.h"
#include "core/settings.h"
#include "framework/registry_settings_store.h"
#include "framework/settings_store.h"
#include "framework/utf8.h"
#include "platform/registry/registry_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/x11/compositor_stand_in.h"
#include "tests/support/x11/session_manager_stand_in.h"
#include "tests/support/x11/tray_manager.h"
#include "tests/support/x11/x11_peer.h"
#include "tests/support/x11/xvfb_server.h"
#include "tools/translation_service/service_routes.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace app::testing {
namespace {

using lingvaro::testing::XId;

// A bound on each wait for the program (real time): a program that does not get there fails.
constexpr int kGiveUpMs = 30000;
// The daily-sentence popup: its size, and where its close picture is inside it.
constexpr int kPopupHeight = 257;
constexpr int kCloseX = 331;
constexpr int kCloseY = 11;
// A popup no thicker than this one way is a menu's drop shadow.
constexpr int kThickestShadow = 16;

// When the exit comes.
enum class Moment {
  kBalloon,                // the tray icon's balloon shows
  kPopupRising,            // the popup rises
  kPopupRisingComposited,  // the same while a compositing manager runs (a layered window)
  kPopupPageFetch,         // the popup's page is being fetched (the server holds the reply)
  kPopupLeaving,           // the popup was closed and is sliding away
};
// How the user or the desktop ends the program.
enum class Road { kKeyboard, kTrayMenu, kSessionEnd, kSignal };

struct ExitCase {
  const char* name;
  Moment moment;
  Road road;
  int signal = 0;  // for Road::kSignal
};

void PrintTo(const ExitCase& exit_case, std::ostream* out) {
  *out << exit_case.name;
}

// A top-level window of the program as the X server shows it.
struct Shown {
  XId window = 0;
  std::string name;
  bool mapped = false;
  bool override_redirect = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class ExitProcessTest : public win::testing::LayerTest,
                        public ::testing::WithParamInterface<ExitCase> {
 protected:
  static void SetUpTestSuite() { lingvaro::testing::SuiteXvfb::Start(); }
  static void TearDownTestSuite() { lingvaro::testing::SuiteXvfb::Stop(); }

  void SetUp() override {
    if (!lingvaro::testing::SuiteXvfb::Running())
      GTEST_SKIP() << "no X server could be started: " << lingvaro::testing::SuiteXvfb::Error();
    LayerTest::SetUp();
    translation_service::InstallServiceRoutes(service_, "0.0.0");
    PointSettingsAtTheService();
    peer_ = std::make_unique<lingvaro::testing::X11Peer>(DisplayName());
    ASSERT_TRUE(peer_->ok());
  }

  static const std::string& DisplayName() { return lingvaro::testing::SuiteXvfb::DisplayName(); }

  void TearDown() override {
    if (!lingvaro::testing::SuiteXvfb::Running())
      return;
    service_.Stop();
    LayerTest::TearDown();
  }

  // The settings store the program reads (in its own configuration folder) names the loopback
  // service for the translation and the maker's files.
  void PointSettingsAtTheService() {
    win::testing::SetConfigHome(home_.File("config"));
    framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
    const std::u16string address = framework::FromUtf8(service_.BaseUrl());
    for (std::u16string_view key :
         {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey})
      framework::SaveSetting(u"Lingvaro", core::kServicesSection, key, address);
  }

  // Starts the program with no session bus (its tray icon and balloon are the X ones) and the
  // session manager given, if any.
  void StartTranslator(const std::string& session_manager = "") {
    std::vector<std::string> environment = test_support::EnvironmentWithout(
        {"DISPLAY", "XDG_CONFIG_HOME", "HOME", "TMPDIR", "DBUS_SESSION_BUS_ADDRESS",
         "SESSION_MANAGER", "LINGVARO_HEADLESS"});
    environment.push_back("DISPLAY=" + DisplayName());
    environment.push_back("XDG_CONFIG_HOME=" + home_.File("config"));
    environment.push_back("HOME=" + home_.path().string());
    environment.push_back("TMPDIR=" + home_.path().string());
    if (!session_manager.empty())
      environment.push_back("SESSION_MANAGER=" + session_manager);
    ASSERT_TRUE(translator_.Start(LINGVARO_PROGRAM, {}, environment));
    ASSERT_TRUE(WaitFor([&] { return MainWindow().has_value(); }))
        << "the main window never showed";
  }

  // Lets the peer (and the tray manager, when there is one) handle its events until `done`,
  // waking when the X server or the end of the program has something.
  bool WaitFor(const std::function<bool()>& done) {
    const int end_fd = translator_.end_fd();
    return lingvaro::testing::PumpUntil(
        *peer_, [end_fd] { return std::vector<int>{end_fd}; }, done, kGiveUpMs);
  }

  // The program's top-level windows, top first.
  std::vector<Shown> Windows() {
    Display* d = peer_->display();
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<Shown> shown;
    if (!XQueryTree(d, peer_->root(), &root, &parent, &children, &count))
      return shown;
    for (unsigned i = count; i-- > 0;) {
      if (PidOf(children[i]) != translator_.pid())
        continue;
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(d, children[i], &attributes))
        continue;
      shown.push_back({children[i], peer_->Utf8Property(children[i], "_NET_WM_NAME"),
                       attributes.map_state == IsViewable, attributes.override_redirect != 0,
                       attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children)
      XFree(children);
    return shown;
  }
  long PidOf(XId window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(peer_->display(), window, peer_->atom("_NET_WM_PID"), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 1)
      pid = *reinterpret_cast<long*>(data);
    if (data)
      XFree(data);
    return pid;
  }
  std::optional<Shown> Find(const std::function<bool(const Shown&)>& which) {
    for (const Shown& window : Windows()) {
      if (window.mapped && which(window))
        return window;
    }
    return std::nullopt;
  }
  std::optional<Shown> MainWindow() {
    return Find([](const Shown& w) { return w.name == "Lingvaro"; });
  }
  std::optional<Shown> Popup() {
    return Find([](const Shown& w) { return w.name == "FormMsg"; });
  }
  // The balloon: the only popup without a title the program shows at its start.
  std::optional<Shown> Balloon() {
    return Find([](const Shown& w) { return w.override_redirect && w.name.empty(); });
  }
  std::set<XId> ShownPopups() {
    std::set<XId> popups;
    for (const Shown& window : Windows()) {
      if (window.mapped && window.override_redirect)
        popups.insert(window.window);
    }
    return popups;
  }
  // A menu that opened since `before` was taken. A menu's drop shadows are popups of their own, a
  // few pixels thick, that map beside it and above it: they are not the menu.
  std::optional<Shown> NewMenu(const std::set<XId>& before) {
    return Find([&](const Shown& w) {
      return w.override_redirect && !before.contains(w.window) && w.width > kThickestShadow &&
             w.height > kThickestShadow;
    });
  }

  int ScreenBottom() { return DisplayHeight(peer_->display(), 0); }

  void ReachMoment(Moment moment) {
    switch (moment) {
      case Moment::kBalloon:
        ASSERT_TRUE(WaitFor([&] { return Balloon().has_value(); })) << "no balloon";
        break;
      case Moment::kPopupRising:
      case Moment::kPopupRisingComposited:
        // On its way up (the keys that follow may find it further up or arrived).
        ASSERT_TRUE(WaitFor([&] {
          const auto popup = Popup();
          return popup && popup->y < ScreenBottom();
        })) << "the popup did not rise";
        break;
      case Moment::kPopupPageFetch:
        ASSERT_TRUE(WaitFor([&] {
          for (const auto& request : service_.Requests()) {
            if (request.path == framework::ToUtf8(kPopupPagePath))
              return true;
          }
          return false;
        })) << "the popup's page was never asked for";
        break;
      case Moment::kPopupLeaving: {
        const int arrived = ScreenBottom() - kPopupHeight;
        ASSERT_TRUE(WaitFor([&] {
          const auto popup = Popup();
          return popup && popup->y == arrived;
        })) << "the popup did not arrive";
        const Shown popup = *Popup();
        peer_->Click(popup.x + kCloseX, popup.y + kCloseY);
        ASSERT_TRUE(WaitFor([&] {
          const auto leaving = Popup();
          return leaving && leaving->y > arrived;
        })) << "the popup did not leave";
        break;
      }
    }
  }

  void TakeRoad(Road road) {
    switch (road) {
      case Road::kKeyboard:
        ExitWithTheKeyboard();
        break;
      case Road::kTrayMenu:
        ExitThroughTheTrayMenu();
        break;
      case Road::kSessionEnd:
        session_->SaveYourself(true, false);
        ASSERT_TRUE(session_->WaitFor("save-done", [&] { WaitFor([] { return true; }); }));
        session_->Die();
        break;
      case Road::kSignal:
        ASSERT_EQ(kill(translator_.pid(), GetParam().signal), 0);
        break;
    }
  }

  // Alt+F opens the File menu, End goes to its last item (Exit), Enter chooses it.
  void ExitWithTheKeyboard() {
    const auto main = MainWindow();
    ASSERT_TRUE(main);
    peer_->Focus(main->window);
    const std::set<XId> before = ShownPopups();
    peer_->PressKeyWith(XK_Alt_L, XK_f);
    ASSERT_TRUE(WaitFor([&] { return NewMenu(before).has_value(); })) << "no File menu";
    peer_->PressKey(XK_End);
    peer_->PressKey(XK_Return);
  }

  // A right click on the icon opens the tray menu; its last item is Exit.
  void ExitThroughTheTrayMenu() {
    const std::set<XId> before = ShownPopups();
    peer_->Click(tray_->IconCenterX(0), tray_->IconCenterY(), 3);
    std::optional<Shown> menu;
    ASSERT_TRUE(WaitFor([&] { return (menu = NewMenu(before)).has_value(); })) << "no tray menu";
    peer_->Click(menu->x + 20, menu->y + menu->height - 8);
  }

  // The program's end: by itself, and how.
  void ExpectEndsWithZero() {
    ASSERT_TRUE(WaitFor([&] { return translator_.EndStatus().has_value(); }))
        << "the program did not end";
    const int status = *translator_.EndStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  test_support::ScopedTempDir home_;
  test_support::LoopbackHttpServer service_;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
  std::unique_ptr<lingvaro::testing::TrayManager> tray_;
  std::unique_ptr<lingvaro::testing::CompositorStandIn> compositor_;
  std::unique_ptr<lingvaro::testing::SessionManagerStandIn> session_;
  test_support::ChildProcess translator_;
};

TEST_P(ExitProcessTest, TheProgramEndsWithZero) {
  const ExitCase& exit_case = GetParam();
  if (exit_case.moment == Moment::kPopupPageFetch) {
    test_support::CannedReply held;
    held.stall_before_reply = true;
    service_.SetReply(framework::ToUtf8(kPopupPagePath), held);
  }
  if (exit_case.moment == Moment::kPopupRisingComposited) {
    compositor_ = std::make_unique<lingvaro::testing::CompositorStandIn>(DisplayName());
    ASSERT_TRUE(compositor_->owns_selection());
  }
  if (exit_case.road == Road::kTrayMenu) {
    tray_ = std::make_unique<lingvaro::testing::TrayManager>(*peer_);
    tray_->Start();
  }
  std::string session_address;
  if (exit_case.road == Road::kSessionEnd) {
    session_ = std::make_unique<lingvaro::testing::SessionManagerStandIn>();
    ASSERT_FALSE(session_->address().empty()) << session_->error();
    session_address = session_->address();
  }
  ASSERT_NO_FATAL_FAILURE(StartTranslator(session_address));
  if (tray_) {
    ASSERT_TRUE(WaitFor([&] { return tray_->docked().size() == 1; })) << "no icon docked";
  }
  if (session_) {
    ASSERT_TRUE(session_->WaitFor("registered", [&] { WaitFor([] { return true; }); }));
  }
  ASSERT_NO_FATAL_FAILURE(ReachMoment(exit_case.moment));
  ASSERT_NO_FATAL_FAILURE(TakeRoad(exit_case.road));
  ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ExitProcessTest,
    ::testing::Values(
        ExitCase{"BalloonShowingKeyboardExit", Moment::kBalloon, Road::kKeyboard},
        ExitCase{"BalloonShowingTrayMenuExit", Moment::kBalloon, Road::kTrayMenu},
        ExitCase{"BalloonShowingSessionEnd", Moment::kBalloon, Road::kSessionEnd},
        ExitCase{"PopupRisingKeyboardExit", Moment::kPopupRising, Road::kKeyboard},
        ExitCase{"PopupRisingCompositedKeyboardExit", Moment::kPopupRisingComposited,
                 Road::kKeyboard},
        ExitCase{"PopupPageFetchKeyboardExit", Moment::kPopupPageFetch, Road::kKeyboard},
        ExitCase{"PopupLeavingKeyboardExit", Moment::kPopupLeaving, Road::kKeyboard},
        ExitCase{"BalloonShowingTerminateSignal", Moment::kBalloon, Road::kSignal, SIGTERM},
        ExitCase{"PopupRisingInterruptSignal", Moment::kPopupRising, Road::kSignal, SIGINT},
        ExitCase{"PopupPageFetchHangUpSignal", Moment::kPopupPageFetch, Road::kSignal, SIGHUP}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app::testing
