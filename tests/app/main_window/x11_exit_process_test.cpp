// The translator as a user starts it: the program itself, on a private X server, pointed at a
// loopback service, with another X client acting as the user and the desktop. It is ended at the
// moments of its start when work is under way (the tray balloon showing, the daily-sentence
// popup rising, its page being fetched, the popup leaving) by the keyboard's File › Exit, the
// tray menu, the session's end and a termination signal; every time the process must end by
// itself with exit code 0.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "app/periphery/form_msg.h"
#include "framework/utf8.h"
#include "tests/app/main_window/x11_translator_process.h"
#include "tests/support/x11/compositor_stand_in.h"
#include "tests/support/x11/session_manager_stand_in.h"
#include "tests/support/x11/tray_manager.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace app::testing {
namespace {

using lingvaro::testing::XId;

// The daily-sentence popup: its size, and where its close picture is inside it.
constexpr int kPopupHeight = 257;
constexpr int kCloseX = 331;
constexpr int kCloseY = 11;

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

class ExitProcessTest : public TranslatorProcessTest,
                        public ::testing::WithParamInterface<ExitCase> {
 protected:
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
    ASSERT_TRUE(OpenMainMenu(XK_f)) << "no File menu";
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

  std::unique_ptr<lingvaro::testing::TrayManager> tray_;
  std::unique_ptr<lingvaro::testing::CompositorStandIn> compositor_;
  std::unique_ptr<lingvaro::testing::SessionManagerStandIn> session_;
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
