// The translator on a private X server, with another X client acting as the user and as other
// programs: the window maps with its title, F11 pressed in another client shows and hides it,
// a text that another client copies is translated, the options dialog and the About box are used
// with another client's mouse, and the popup notifier rises on the real clock (fading only where
// a compositing manager runs).
#include <memory>

#include "app/about_box/form_about.h"
#include "app/command_bar/command_dispatch.h"
#include "app/options_dialog/form2.h"
#include "app/periphery/form_msg.h"
#include "framework/forms/forms_collection.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/backend.h"
#include "platform/window/system_info.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/x11/compositor_stand_in.h"
#include "tests/support/x11/window_pixels.h"
#include "tests/support/x11/x11_peer.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;

class X11MainWindowTest : public X11TranslatorTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  Desktop desktop() const override { return GetParam(); }

  std::shared_ptr<FormMsg> OpenPopup() {
    for (const auto& form : framework::Forms::All()) {
      if (auto popup = std::dynamic_pointer_cast<FormMsg>(form))
        return popup;
    }
    return nullptr;
  }
};

TEST_P(X11MainWindowTest, StartMapsTheTitledWindow) {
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

TEST_P(X11MainWindowTest, F11FromAnotherClientShowsAndHidesTheWindow) {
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

TEST_P(X11MainWindowTest, F11HeldByAnotherClientLeavesTheStartAndTheTrayIconWorking) {
  ASSERT_TRUE(peer_->GrabKey(XK_F11, 0));
  peer_->Flush();
  FormMian& form = Start();
  EXPECT_FALSE(form.HotKeyRegistered());
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->UngrabKey(XK_F11, 0);
}

TEST_P(X11MainWindowTest, CopyInAnotherClientIsTranslated) {
  Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  peer_->Copy("Salut tout le monde");
  ASSERT_TRUE(PumpUntil([this] { return Translation() == u"SALUT TOUT LE MONDE"; }));
  EXPECT_EQ(Source(), u"Salut tout le monde");
}

// The translator's own Copy takes the CLIPBOARD selection; the notice of its own ownership is
// not translated again.
TEST_P(X11MainWindowTest, OwnCopyIsServedToOthersAndNotTranslatedAgain) {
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

// The options dialog used with the mouse of another client: a box unticked, OK clicked; the
// choice is stored and the main window takes it.
TEST_P(X11MainWindowTest, TheOptionsDialogIsUsedWithTheMouse) {
  FormMian& form = Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  int step = 0;
  const int idle = win::testing::AddIdleCallback([&] {
    for (const auto& open : framework::Forms::All()) {
      auto* dialog = dynamic_cast<Form2*>(open.get());
      if (!dialog || !peer_->IsMapped(backend_->XWindowOf(dialog->hWnd())))
        continue;
      if (step == 0) {
        const win::POINT box = CentreOf(dialog->Check4());
        peer_->Click(box.x, box.y);
      } else if (step == 1 && !dialog->Check4().Checked()) {
        const win::POINT ok = CentreOf(dialog->Command1());
        peer_->Click(ok.x, ok.y);
      } else {
        return false;
      }
      ++step;
      backend_->Flush();
      return true;
    }
    return false;
  });
  DispatchCommand(form, u"menuS1");
  win::testing::RemoveIdleCallback(idle);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(Setting(core::kSetupSection, core::kOptionsKey), u"11|15|-1|0|9|-1|-1");
  EXPECT_FALSE(form.Check2().Checked());
}

// A click on the About box's picture opens the product page; the box stays until it is closed.
TEST_P(X11MainWindowTest, TheAboutBoxPictureOpensTheProductPage) {
  FormMian& form = Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  bool clicked = false;
  const int idle = win::testing::AddIdleCallback([&] {
    for (const auto& open : framework::Forms::All()) {
      auto* box = dynamic_cast<FormAbout*>(open.get());
      if (!box || !peer_->IsMapped(backend_->XWindowOf(box->hWnd())))
        continue;
      if (!clicked) {
        const win::POINT picture = CentreOf(box->Image1());
        peer_->Click(picture.x, picture.y);
        backend_->Flush();
        clicked = true;
        return true;
      }
      if (win::testing::ShellOpens().size() == 1u)
        return win::PostMessageW(box->hWnd(), win::WM_CLOSE, 0, 0) != win::FALSE;
      return false;
    }
    return false;
  });
  DispatchCommand(form, u"menuH3");
  win::testing::RemoveIdleCallback(idle);
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file, Wide(service_.BaseUrl()) + u"/lingvaro-pc.html");
}

// The options dialog and the About box, shown over the main window: each comes to rest where
// the layer has it, at its fixed size, and shows what the layer drew (where the translator's
// other windows leave it uncovered).
TEST_P(X11MainWindowTest, TheOptionsDialogAndTheAboutBoxComeToRestWhole) {
  FormMian& form = Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  const std::pair<const char*, std::shared_ptr<framework::Form>> dialogs[] = {
      {"Options", std::make_shared<Form2>(form)}, {"About", std::make_shared<FormAbout>(form)}};
  for (const auto& [name, dialog] : dialogs) {
    SCOPED_TRACE(name);
    dialog->Show(framework::ShowMode::kModeless, &form);
    const win::HWND window = dialog->hWnd();
    ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(backend_->XWindowOf(window)); }));
    events_->Watch(backend_->XWindowOf(window));
    const lingvaro::testing::Settling settling = Settle();
    EXPECT_TRUE(settling.settled) << settling.events.configures << " ConfigureNotify in "
                                  << settling.rounds << " rounds";
    const lingvaro::testing::X11Peer::Bounds shown = ShownBounds(window);
    EXPECT_EQ(shown, ExpectedBounds(window));
    const lingvaro::testing::X11Peer::SizeHints fixed{shown.width, shown.height, shown.width,
                                                      shown.height};
    EXPECT_EQ(peer_->NormalHints(backend_->XWindowOf(window)), fixed);
    win::RECT client{};
    win::GetClientRect(window, &client);
    const lingvaro::testing::PixelDifference difference = lingvaro::testing::Compare(
        session_->ShownPixels(window, client), lingvaro::testing::DrawnPixels(window, client),
        window, client, lingvaro::testing::WindowsAbove(window));
    EXPECT_EQ(difference.count, 0) << "pixels unlike the layer's drawing, the first at "
                                   << difference.first.x << "," << difference.first.y;
    dialog->UnloadForm();
  }
}

// The daily sentence rises on the real clock to its place at the right end of the work area and
// shows its colour there.
TEST_P(X11MainWindowTest, TheDailySentenceRisesToItsPlace) {
  Start();
  const std::shared_ptr<FormMsg> popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return popup->Arrived(); }));
  backend_->Flush();
  win::RECT work{};
  win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
  const lingvaro::testing::X11Peer::Bounds shown = ShownBounds(popup->hWnd());
  EXPECT_EQ(shown.x + shown.width, work.right);
  EXPECT_EQ(shown.y, work.bottom - 257);
  EXPECT_EQ(peer_->ScreenPixel(shown.x + 100, shown.y + 1) & 0xFFFFFFu, 0x1EB2EFu);
  EXPECT_FALSE(Opacity(popup->hWnd()));
}

// A fading popup is offered to the compositing manager with its opacity, from clear to opaque
// and back, as each step of its timer sets it; without a manager it shows opaque at once.
TEST_P(X11MainWindowTest, APopupFadesOnlyWithACompositingManager) {
  auto compositor = std::make_unique<lingvaro::testing::CompositorStandIn>(DisplayName());
  ASSERT_TRUE(compositor->owns_selection());
  auto popup = std::make_shared<FormMsg>(Wide(service_.BaseUrl()));
  popup->LoadForm();
  // Each tick of the popup's timer, after the popup's own handler: its step and the opacity
  // the server holds then, whatever the machine's speed.
  std::vector<std::pair<int, std::optional<unsigned long>>> ticks;
  framework::ScopedConnection watch = popup->Timer1().Tick.Connect([&] {
    if (!popup->IsLoaded())
      return;  // this tick ended the popup
    backend_->Flush();
    ticks.emplace_back(popup->Step(), Opacity(popup->hWnd()));
  });
  popup->DisplayMessage(u"Fading", 1, true, false, false, win::RGB(30, 178, 239), false);
  backend_->Flush();
  EXPECT_EQ(popup->Capability(), PopupCapability::kTransparency);
  EXPECT_EQ(Opacity(popup->hWnd()), 0u);
  ASSERT_TRUE(PumpUntil([&] { return !popup->IsLoaded(); }, 60000)) << ticks.size() << " ticks";
  int lowest = 100;
  for (const auto& [step, opacity] : ticks) {
    lowest = std::min(lowest, step);
    if (step > 0 && step < 100) {
      ASSERT_TRUE(opacity) << "at step " << step;
      EXPECT_NEAR(static_cast<double>(*opacity) / 0xFFFFFFFFul, (100 - step) / 100.0, 0.01)
          << "at step " << step;
    }
  }
  EXPECT_EQ(lowest, 0) << "the popup became opaque";
  ASSERT_FALSE(ticks.empty());
  EXPECT_GT(ticks.back().first, 100) << "and faded out again to its end";
  watch = {};
  popup.reset();

  compositor.reset();
  popup = std::make_shared<FormMsg>(Wide(service_.BaseUrl()));
  popup->LoadForm();
  popup->DisplayMessage(u"Plain", 1, true, false, false, win::RGB(30, 178, 239), false);
  backend_->Flush();
  EXPECT_EQ(popup->Capability(), PopupCapability::kGradients);
  EXPECT_FALSE(Opacity(popup->hWnd()));
  popup->UnloadForm();
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11MainWindowTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace app::testing
