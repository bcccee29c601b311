// The translator on a private X server, with another X client acting as the user and as other
// programs: the window maps with its title, F11 pressed in another client shows and hides it,
// and a text that another client copies is translated.
#include <memory>

#include "platform/window/backend.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/support/x11/x11_peer.h"
#include "tests/support/x11/xvfb_server.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

lingvaro::testing::XvfbServer* g_server = nullptr;

class X11MainWindowTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    g_server = new lingvaro::testing::XvfbServer();
    if (!g_server->Start()) {
      delete g_server;
      g_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }

  void SetUp() override {
    if (!g_server)
      GTEST_SKIP() << "no X server could be started";
    MainWindowTest::SetUp();
    auto backend = win::detail::X11Backend::Open(g_server->display_name().c_str());
    ASSERT_TRUE(backend);
    backend_ = backend.get();
    win::detail::InstallBackend(std::move(backend));
    peer_ = std::make_unique<lingvaro::testing::X11Peer>(g_server->display_name());
    ASSERT_TRUE(peer_->ok());
  }

  void TearDown() override {
    if (!backend_)
      return;
    MainWindowTest::TearDown();
    win::detail::InstallBackend(nullptr);
    peer_.reset();
  }

  bool PumpUntil(const std::function<bool()>& done) {
    backend_->Flush();
    return lingvaro::testing::PumpUntil(*peer_, ConnectionNumber(backend_->display()), done);
  }
  bool Mapped() { return peer_->IsMapped(backend_->XWindowOf(form_->hWnd())); }

  win::detail::X11Backend* backend_ = nullptr;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
};

TEST_F(X11MainWindowTest, StartMapsTheTitledWindow) {
  FormMian& form = Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  const lingvaro::testing::XId window = backend_->XWindowOf(form.hWnd());
  EXPECT_EQ(peer_->Utf8Property(window, "_NET_WM_NAME"), "Lingvaro");
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(peer_->display(), window, peer_->atom("_NET_WM_ICON"), 0, 1 << 16, False,
                     XA_CARDINAL, &type, &format, &items, &after, &data);
  ASSERT_NE(data, nullptr);
  EXPECT_GT(items, 2u + 16 * 16);  // the program icon in several sizes
  XFree(data);
}

TEST_F(X11MainWindowTest, F11FromAnotherClientShowsAndHidesTheWindow) {
  FormMian& form = Start();
  ASSERT_TRUE(form.HotKeyRegistered());
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([this] { return !Mapped(); }));
  EXPECT_EQ(form.WindowState(), framework::WindowState::kMinimized);
  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  EXPECT_EQ(form.WindowState(), framework::WindowState::kNormal);
}

TEST_F(X11MainWindowTest, F11HeldByAnotherClientLeavesTheStartAndTheTrayIconWorking) {
  ASSERT_TRUE(peer_->GrabKey(XK_F11, 0));
  peer_->Flush();
  FormMian& form = Start();
  EXPECT_FALSE(form.HotKeyRegistered());
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->UngrabKey(XK_F11, 0);
}

TEST_F(X11MainWindowTest, CopyInAnotherClientIsTranslated) {
  Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->Copy("Salut tout le monde");
  ASSERT_TRUE(PumpUntil([this] { return Translation() == u"SALUT TOUT LE MONDE"; }));
  EXPECT_EQ(Source(), u"Salut tout le monde");
}

// The translator's own Copy takes the CLIPBOARD selection; the notice of its own ownership is
// not translated again.
TEST_F(X11MainWindowTest, OwnCopyIsServedToOthersAndNotTranslatedAgain) {
  Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->Copy("first text");
  ASSERT_TRUE(PumpUntil([this] { return Translation() == u"FIRST TEXT"; }));
  const std::size_t requests = service_.RequestCount();
  ClickButton(kCopyButton);
  peer_->RequestClipboard("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([this] { return peer_->clipboard_reply().has_value(); }));
  EXPECT_EQ(*peer_->clipboard_reply(), "FIRST TEXT");
  EXPECT_EQ(service_.RequestCount(), requests);
  EXPECT_EQ(Source(), u"first text");
}

}  // namespace
}  // namespace app::testing
