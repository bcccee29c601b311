// The translator on a real desktop (openbox, and trayer as the XEmbed tray) along the road a new
// user takes: start; each of the six interface languages; a start again in the last one, whose
// command bar wraps as the window first shows; F11 to hide and to show; minimised
// through the window manager, then F11; a start in the tray ("mini") and a click on the tray
// icon; Exit. After each step the desktop comes to rest (counted in round trips, not time) with
// the window withdrawn, or mapped at the size of the same step drawn headless and showing that
// drawing's pixels in its pane area; and no event storm follows.
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/window/geometry.h"
#include "platform/window/window_api.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/screenshot_file.h"
#include "tests/support/x11/window_pixels.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;
using win::detail::Surface;

enum class Act {
  kStart,
  kLanguage,
  kRestart,
  kF11,
  kMinimiseThroughTheManager,
  kStartInTheTray,
  kClickTheTrayIcon,
  kExit,
};

struct Step {
  const char* name;
  Act act;
  bool shown;                      // the main window is on the screen afterwards
  std::u16string_view item = u"";  // the menu item of a language
  // The screen is saved as this picture after the step (screenshot_file.h), for a look by eye.
  const char* picture = nullptr;
};

const std::vector<Step> kJourney = {
    {"Start", Act::kStart, true},
    {"English", Act::kLanguage, true, u"menuS201", "desktop_journey_english.png"},
    {"ChineseSimplified", Act::kLanguage, true, u"menuS202"},
    {"ChineseTraditional", Act::kLanguage, true, u"menuS203"},
    {"Thai", Act::kLanguage, true, u"menuS204"},
    {"Spanish", Act::kLanguage, true, u"menuS212"},
    {"Slovak", Act::kLanguage, true, u"menuS213"},
    {"StartAgainInSlovak", Act::kRestart, true},
    {"F11Hides", Act::kF11, false},
    {"F11Shows", Act::kF11, true},
    {"MinimisedThroughTheManager", Act::kMinimiseThroughTheManager, false},
    {"F11ShowsAgain", Act::kF11, true, u"", "desktop_journey_minimised_then_f11.png"},
    {"StartInTheTray", Act::kStartInTheTray, false},
    {"TrayIconClicked", Act::kClickTheTrayIcon, true, u"", "desktop_journey_tray_click.png"},
    {"Exit", Act::kExit, false},
};

// What a shown step looks like: the client area's size and the pane area's pixels.
struct Drawing {
  win::SIZE client{};
  win::RECT panes{};  // in client coordinates
  Surface pixels;     // of the pane area
};

win::RECT ClientRectOf(win::HWND child, win::HWND top) {
  win::RECT r{};
  win::GetWindowRect(child, &r);
  win::MapWindowPoints(nullptr, top, reinterpret_cast<win::POINT*>(&r), 2);
  return r;
}

class X11DesktopJourneyTest : public X11TranslatorTest {
 protected:
  Desktop desktop() const override { return Desktop::kOpenbox; }

  // The journey is first drawn headless, on the layer's memory screen; then the layer starts
  // again on the desktop.
  void SetUp() override {
    MainWindowTest::SetUp();
    for (const Step& step : kJourney) {
      Take(step, false);
      headless_.push_back(step.shown ? Draw() : Drawing{});
    }
    Exit();
    X11TranslatorTest::SetUp();
  }
  bool WithTray() const override { return true; }

  // The user takes the step: on the memory screen through the layer's test input, on the
  // desktop through another X client, the window manager and the tray.
  void Take(const Step& step, bool on_the_desktop) {
    switch (step.act) {
      case Act::kStart:
        Start();
        break;
      case Act::kLanguage:
        Choose(step.item);
        break;
      case Act::kRestart:
        Exit();
        Start();
        break;
      case Act::kF11:
        if (on_the_desktop)
          peer_->PressKey(XK_F11);
        else
          win::testing::PressKey(win::VK_F11);
        break;
      case Act::kMinimiseThroughTheManager:
        if (on_the_desktop)
          peer_->Iconify(backend_->XWindowOf(form_->hWnd()), true);
        else
          win::SendMessageW(form_->hWnd(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
        break;
      case Act::kStartInTheTray:
        Exit();
        Start(u"mini");
        break;
      case Act::kClickTheTrayIcon:
        if (on_the_desktop)
          ClickTrayIcon(*tray_);
        else
          ASSERT_TRUE(win::testing::ClickTrayIcon(form_->hWnd(), 0, win::WM_LBUTTONDOWN));
        break;
      case Act::kExit:
        Choose(u"menuF3");
        break;
    }
    if (!on_the_desktop)
      win::testing::PumpMessages();
  }

  bool OnTheScreen() {
    return form_->IsLoaded() && win::IsWindowVisible(form_->hWnd()) && Mapped();
  }

  Drawing Draw() {
    Drawing drawing;
    const win::HWND top = form_->hWnd();
    win::RECT client{};
    win::GetClientRect(top, &client);
    drawing.client = {client.right, client.bottom};
    drawing.panes = ClientRectOf(form_->PaneArea(), top);
    drawing.pixels = lingvaro::testing::DrawnPixels(top, drawing.panes);
    return drawing;
  }

  // The pane area as the server shows it, with what the translator's other windows cover of it
  // (the popup notifier, a balloon) taken out of the comparison.
  void ExpectPanesAsDrawnHeadless(const Drawing& headless) {
    const win::HWND top = form_->hWnd();
    const lingvaro::testing::PixelDifference difference =
        lingvaro::testing::Compare(session_->ShownPixels(top, headless.panes), headless.pixels, top,
                                   headless.panes, lingvaro::testing::WindowsAbove(top));
    EXPECT_EQ(difference.count, 0)
        << "pixels of the pane area unlike the headless drawing, the first at "
        << difference.first.x << "," << difference.first.y << " of the area";
  }

  std::vector<Drawing> headless_;
};

TEST_F(X11DesktopJourneyTest, EachStepComesToRestAsDrawnHeadless) {
  for (std::size_t i = 0; i < kJourney.size(); ++i) {
    const Step& step = kJourney[i];
    SCOPED_TRACE(step.name);
    Take(step, true);
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(PumpUntil([&] { return OnTheScreen() == step.shown; }))
        << (step.shown ? "the window does not show" : "the window stays");
    if (form_->IsLoaded() && backend_->XWindowOf(form_->hWnd()))
      events_->Watch(backend_->XWindowOf(form_->hWnd()));
    const lingvaro::testing::Settling settling = Settle();
    EXPECT_TRUE(settling.settled) << settling.events.configures << " ConfigureNotify in "
                                  << settling.rounds << " rounds";
    EXPECT_EQ(OnTheScreen(), step.shown) << "after coming to rest";
    if (!step.shown)
      continue;
    const win::HWND top = form_->hWnd();
    const Drawing& headless = headless_[i];
    EXPECT_EQ(ShownBounds(top), ExpectedBounds(top));
    EXPECT_EQ(ShownBounds(top).width, headless.client.cx);
    EXPECT_EQ(ShownBounds(top).height, headless.client.cy);
    const lingvaro::testing::X11Peer::SizeHints fixed{headless.client.cx, headless.client.cy,
                                                      headless.client.cx, headless.client.cy};
    EXPECT_EQ(peer_->NormalHints(backend_->XWindowOf(top)), fixed);
    ExpectPanesAsDrawnHeadless(headless);
    if (step.picture) {
      const test_support::ScreenshotFile file(step.picture);
      EXPECT_TRUE(win::testing::SavePng(peer_->Screenshot(), file.path()));
    }
  }
}

}  // namespace
}  // namespace app::testing
