// The translator under a window manager whose key bindings take the release of the modifiers
// the user pressed in the translator (the manager holds the keyboard until they are up): once
// the binding is done and the translator has the keyboard again, its key state has no modifier
// held, what the user types reaches the source pane, and no menu opens. Keys typed as a dialog
// ends reach the pane however late the manager moves the focus.
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "app/about_box/form_about.h"
#include "app/command_bar/command_dispatch.h"
#include "commandbar/control/menu_mode.h"
#include "framework/forms/forms_collection.h"
#include "platform/window/input.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/utf8_text.h"
#include "tests/support/x11/x11_peer.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;

class X11KeysUnderAManagerTest : public X11TranslatorTest {
 public:
  Desktop desktop() const override { return Desktop::kOpenbox; }

  void TearDown() override {
    if (other_)
      XDestroyWindow(peer_->display(), other_);
    X11TranslatorTest::TearDown();
  }

  // Another program's window, which the manager focuses as it maps it.
  void MapOtherWindow() {
    Display* d = peer_->display();
    other_ = XCreateSimpleWindow(d, peer_->root(), 600, 400, 200, 150, 0, 0, 0xFFFFFF);
    XMapWindow(d, other_);
    peer_->Flush();
    ASSERT_TRUE(PumpUntil([this] { return win::GetActiveWindow() == nullptr; }));
  }

  static constexpr win::UINT_PTR kTickTimer = 77;
  static constexpr int kTickMs = 20;
  static constexpr int kMaxTicks = 500;

  bool TranslatorActive() { return win::GetActiveWindow() == form_->hWnd(); }

  // Starts the translator beside another program's window; the user clicks the source pane and
  // types `text` there. Returns the pane.
  win::HWND TypeInTheSourcePane(const char* text) {
    Start();
    EXPECT_TRUE(PumpUntil([this] { return Mapped(); }));
    MapOtherWindow();
    const win::HWND pane = State().hEditSource;
    win::RECT bounds{};
    win::GetWindowRect(pane, &bounds);
    peer_->Click((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    EXPECT_TRUE(PumpUntil([&] { return TranslatorActive() && win::GetFocus() == pane; }));
    peer_->TypeAscii(text);
    EXPECT_TRUE(PumpUntil([&] { return Source() == test_support::Utf16(text); }));
    return pane;
  }

  static void AltTabAwayAndBack(X11KeysUnderAManagerTest& test) {
    test.UseBinding({XK_Alt_L, XK_Tab});
    ASSERT_TRUE(test.PumpUntil([&] { return !test.TranslatorActive(); }));
    test.UseBinding({XK_Alt_L, XK_Tab});
    ASSERT_TRUE(test.PumpUntil([&] { return test.TranslatorActive(); }));
  }

  // The About box, shown from the Help menu, closed with Alt+F4 once the manager has given it
  // the focus; `press` presses the keys. A timer keeps the box's loop turning, and the user gives
  // up (closing the box) after kMaxTicks of it.
  void CloseTheAboutBox(const std::function<void()>& press) {
    bool pressed = false;
    int ticks = 0;
    const int idle = win::testing::AddIdleCallback([&] {
      for (const auto& open : framework::Forms::All()) {
        auto* box = dynamic_cast<FormAbout*>(open.get());
        if (pressed || !box)
          continue;
        if (++ticks > kMaxTicks)
          return win::PostMessageW(box->hWnd(), win::WM_CLOSE, 0, 0) != win::FALSE;
        const std::vector<long> active = peer_->Longs(peer_->root(), "_NET_ACTIVE_WINDOW");
        if (win::GetActiveWindow() != box->hWnd() || active.size() != 1 ||
            static_cast<lingvaro::testing::XId>(active[0]) != backend_->XWindowOf(box->hWnd()))
          return false;
        press();
        pressed = true;
        return true;
      }
      return false;
    });
    win::SetTimer(form_->hWnd(), kTickTimer, kTickMs,
                  [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {});
    DispatchCommand(*form_, u"menuH3");
    win::KillTimer(form_->hWnd(), kTickTimer);
    win::testing::RemoveIdleCallback(idle);
    ASSERT_TRUE(pressed) << "the box never had the focus";
    ASSERT_TRUE(PumpUntil([&] { return TranslatorActive(); }));
  }

  static void AltF4OnADialog(X11KeysUnderAManagerTest& test) {
    test.CloseTheAboutBox([&] { test.UseBinding({XK_Alt_L, XK_F4}); });
  }

  // F4 is let go first, and the manager lets the keyboard go with it: Alt's release comes to the
  // About box, which saw Alt pressed but never F4.
  static void AltF4OnADialogF4LetGoFirst(X11KeysUnderAManagerTest& test) {
    test.CloseTheAboutBox([&] {
      test.peer_->KeyDown(XK_Alt_L);
      test.peer_->KeyDown(XK_F4);
      ASSERT_TRUE(test.session_->ManagerRoundTrip());
      test.peer_->KeyUp(XK_F4);
      ASSERT_TRUE(test.session_->ManagerRoundTrip());
      test.peer_->KeyUp(XK_Alt_L);
    });
    ASSERT_TRUE(test.Settle().settled);
  }

  // Alt is let go only once the main window has the keyboard again: its release comes to the
  // main window, which never saw it pressed.
  static void AltF4OnADialogAltLetGoLast(X11KeysUnderAManagerTest& test) {
    test.CloseTheAboutBox([&] {
      test.peer_->KeyDown(XK_Alt_L);
      test.peer_->KeyDown(XK_F4);
      ASSERT_TRUE(test.session_->ManagerRoundTrip());
      test.peer_->KeyUp(XK_F4);
    });
    test.peer_->KeyUp(XK_Alt_L);
    ASSERT_TRUE(test.Settle().settled);
  }

  static void CtrlAltArrow(X11KeysUnderAManagerTest& test) {
    test.UseBinding({XK_Control_L, XK_Alt_L, XK_Left});
    ASSERT_TRUE(test.Settle().settled);
  }

  static void WindowsKeyWithF1(X11KeysUnderAManagerTest& test) {
    test.UseBinding({XK_Super_L, XK_F1});
    ASSERT_TRUE(test.Settle().settled);
  }

 private:
  lingvaro::testing::XId other_ = 0;
};

struct ManagerBinding {
  const char* name;
  // Uses the binding from the translator's window and returns once the translator has the
  // keyboard again.
  void (*use)(X11KeysUnderAManagerTest& test);
};

class X11ManagerKeysTest : public X11KeysUnderAManagerTest,
                           public ::testing::WithParamInterface<ManagerBinding> {};

TEST_P(X11ManagerKeysTest, TypingReachesTheSourcePaneAfterTheManagersBinding) {
  const win::HWND pane = TypeInTheSourcePane("one ");
  if (HasFailure())
    return;

  GetParam().use(*this);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(win::GetFocus(), pane) << "the pane has the focus again";
  for (int vk : {win::VK_SHIFT, win::VK_CONTROL, win::VK_MENU, win::VK_LWIN, win::VK_RWIN})
    EXPECT_EQ(win::GetAsyncKeyState(vk), 0) << "virtual key " << vk << " held";

  const std::size_t translations = TranslateRequests();
  peer_->TypeAscii("two");
  EXPECT_TRUE(PumpUntil([this] { return Source() == u"one two"; }))
      << "the pane has \"" << test_support::Utf8(Source()) << '"';
  EXPECT_FALSE(commandbar::InMenuMode());
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(TranslateRequests(), translations) << "nothing was translated";
  EXPECT_TRUE(TranslatorActive());
  EXPECT_TRUE(form_->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Bindings, X11ManagerKeysTest,
    ::testing::Values(ManagerBinding{"AltTab", &X11ManagerKeysTest::AltTabAwayAndBack},
                      ManagerBinding{"AltF4OnADialog", &X11ManagerKeysTest::AltF4OnADialog},
                      ManagerBinding{"AltF4OnADialogF4LetGoFirst",
                                     &X11ManagerKeysTest::AltF4OnADialogF4LetGoFirst},
                      ManagerBinding{"AltF4OnADialogAltLetGoLast",
                                     &X11ManagerKeysTest::AltF4OnADialogAltLetGoLast},
                      ManagerBinding{"CtrlAltArrow", &X11ManagerKeysTest::CtrlAltArrow},
                      ManagerBinding{"WindowsKey", &X11ManagerKeysTest::WindowsKeyWithF1}),
    [](const ::testing::TestParamInfo<ManagerBinding>& info) { return info.param.name; });

// The manager keeps the user waiting for its part while the keys come: once it has sent the
// About box the close that Alt+F4 asks for, it stops (a busy desktop), and the translator is
// left to hand the keyboard from the closing box to its main window by itself.
class BusyManager {
 public:
  explicit BusyManager(lingvaro::testing::DesktopSession& session) : session_(session) {}
  ~BusyManager() { session_.ResumeManager(); }
  BusyManager(const BusyManager&) = delete;
  BusyManager& operator=(const BusyManager&) = delete;
  void Pause() { session_.PauseManager(); }

 private:
  lingvaro::testing::DesktopSession& session_;
};

TEST_F(X11KeysUnderAManagerTest, KeysTypedAsTheAboutBoxEndsReachThePaneBeforeTheManagerActs) {
  const win::HWND pane = TypeInTheSourcePane("one ");
  if (HasFailure())
    return;
  BusyManager manager(*session_);
  CloseTheAboutBox([&] {
    UseBinding({XK_Alt_L, XK_F4});
    manager.Pause();
  });
  if (HasFatalFailure())
    return;

  peer_->TypeAscii("two");
  EXPECT_TRUE(PumpUntil([this] { return Source() == u"one two"; }))
      << "the pane has \"" << test_support::Utf8(Source()) << '"';
  EXPECT_EQ(win::GetFocus(), pane);
}

}  // namespace
}  // namespace app::testing
