// The popup notifier: where it rises and stands, how long it stays, what closes it, its slots,
// fading with and without a desktop that blends layered windows, and the daily sentence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/periphery/form_msg.h"
#include "app/periphery/popup_notifier.h"
#include "app/periphery/popup_slots.h"
#include "framework/forms/forms_collection.h"
#include "platform/gdi/icon.h"
#include "platform/window/geometry.h"
#include "platform/window/input.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

constexpr win::COLORREF kBlue = win::RGB(30, 178, 239);
constexpr int kTickLimit = 5000;

struct Look {
  bool fade = false;
  bool square = false;
  bool tube = false;
};

class PopupTest : public MainWindowTest {
 protected:
  void TearDown() override {
    framework::Forms::UnloadAll();
    MainWindowTest::TearDown();
  }

  std::shared_ptr<FormMsg> Popup(int seconds, Look look = {}) {
    auto popup = std::make_shared<FormMsg>(Wide(service_.BaseUrl()));
    popup->LoadForm();
    popup->DisplayMessage(u"Hello", seconds, look.fade, false, look.square, kBlue, look.tube);
    return popup;
  }
  static win::RECT WorkArea() {
    win::RECT work{};
    win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  static win::RECT Bounds(FormMsg& popup) {
    win::RECT bounds{};
    win::GetWindowRect(popup.hWnd(), &bounds);
    return bounds;
  }
  // One tick of the popups' timers.
  static void Tick(int count = 1) {
    for (int i = 0; i < count; ++i)
      win::testing::AdvanceClock(10);
  }
  // Ticks until `done` holds; the number of ticks it took, or -1.
  template <typename Done>
  static int TicksUntil(Done done) {
    for (int ticks = 0; ticks < kTickLimit; ++ticks) {
      if (done())
        return ticks;
      Tick();
    }
    return -1;
  }
  static win::BYTE Alpha(FormMsg& popup) {
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    if (!win::GetLayeredWindowAttributes(popup.hWnd(), nullptr, &alpha, &flags))
      return 255;
    return alpha;
  }
  static bool Layered(FormMsg& popup) {
    return win::GetWindowLongPtrW(popup.hWnd(), win::GWL_EXSTYLE) & win::WS_EX_LAYERED;
  }
  static std::shared_ptr<FormMsg> OpenPopup() {
    for (const auto& form : framework::Forms::All()) {
      if (auto popup = std::dynamic_pointer_cast<FormMsg>(form))
        return popup;
    }
    return nullptr;
  }
};

// --- Sliding
// ---------------------------------------------------------------------------------------

// The daily sentence rises at the right end of the work area, 50 twips a tick, and stays on top
// until its close picture is clicked; clicks elsewhere do nothing. It shows once per run.
TEST_F(PopupTest, TheDailySentenceRisesStaysAndLeavesByItsClosePicture) {
  FormMian& form = Start();
  const std::shared_ptr<FormMsg> popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const win::RECT work = WorkArea();
  win::RECT bounds = Bounds(*popup);
  EXPECT_EQ(popup->Slot(), 1);
  EXPECT_EQ(bounds.right, work.right);
  // It stood just below the work area and has made its first step while the lists were fetched.
  EXPECT_LT(bounds.top, work.bottom);
  EXPECT_GE(bounds.top, work.bottom - 4);
  EXPECT_EQ(bounds.right - bounds.left, 348);
  EXPECT_EQ(bounds.bottom - bounds.top, 257);
  EXPECT_TRUE(win::GetWindowLongPtrW(popup->hWnd(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
  EXPECT_TRUE(win::IsWindowVisible(popup->hWnd()));
  EXPECT_EQ(popup->lblMessage().Caption(), u"每日一句学英语");

  Tick();
  EXPECT_NEAR(Bounds(*popup).top, work.bottom - 2 * 50 / 15.0, 1);
  const int rise = TicksUntil([&] { return popup->Arrived(); });
  // 50 twips are 3 1/3 pixels: 77 steps, or 86 where each step moves 3 whole pixels.
  EXPECT_GE(rise, 257 * 15 / 50);
  EXPECT_LE(rise, 257 / 3 + 1);
  EXPECT_EQ(Bounds(*popup).top, work.bottom - 257);
  // Staying, it does not wake the program.
  EXPECT_FALSE(popup->Timer1().Enabled());

  win::POINT on_text{bounds.left + 20, Bounds(*popup).top + 10};
  win::testing::Click(on_text);
  Tick(1000);
  EXPECT_TRUE(popup->IsLoaded());
  EXPECT_EQ(Bounds(*popup).top, work.bottom - 257);
  EXPECT_FALSE(popup->Timer1().Enabled());

  const win::RECT close = popup->Image1().PixelBounds();
  win::testing::Click({Bounds(*popup).left + (close.left + close.right) / 2,
                       Bounds(*popup).top + (close.top + close.bottom) / 2});
  EXPECT_GT(TicksUntil([&] { return !popup->IsLoaded(); }), rise);
  EXPECT_EQ(PopupSlots::Shared().Taken(), 0u);

  ShowDailySentence(form);
  EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(PopupTest, WithNoSecondsAClickAnywhereClosesIt) {
  const auto popup = Popup(0);
  EXPECT_EQ(popup->lblMessage().Caption(), u"(click here to close)\r\nHello");
  ASSERT_GT(TicksUntil([&] { return popup->Arrived(); }), 0);
  EXPECT_FALSE(popup->Timer1().Enabled());
  const win::RECT bounds = Bounds(*popup);
  win::testing::Click({bounds.left + 150, bounds.top + 8});
  EXPECT_GT(TicksUntil([&] { return !popup->IsLoaded(); }), 0);
}

// Three seconds are 300 ticks from the one it arrives on; then it slides down and is gone.
TEST_F(PopupTest, ItStaysItsTicksThenSlidesAway) {
  const auto popup = Popup(3);
  ASSERT_GT(TicksUntil([&] { return popup->Arrived(); }), 0);
  const int place = Bounds(*popup).top;
  Tick(299);
  EXPECT_EQ(Bounds(*popup).top, place);
  EXPECT_EQ(popup->Countdown(), 0);
  Tick();
  EXPECT_GT(Bounds(*popup).top, place);
  EXPECT_FALSE(win::GetWindowLongPtrW(popup->hWnd(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
  EXPECT_GT(TicksUntil([&] { return !popup->IsLoaded(); }), 0);
}

// A popup taller than the room above its slot stops at the top of the screen.
TEST_F(PopupTest, APopupTallerThanTheRoomStopsAtTheTop) {
  win::testing::SetWorkArea({0, 0, 800, 200});
  const auto popup = Popup(1);
  ASSERT_GT(TicksUntil([&] { return popup->Arrived(); }), 0);
  EXPECT_EQ(Bounds(*popup).top, 0);
  EXPECT_EQ(Bounds(*popup).right, 800);
}

// The close picture shows its hover look under the mouse and the hand as the pointer; back on
// the window it shows its normal look.
TEST_F(PopupTest, TheClosePictureLightsUpUnderTheMouse) {
  const auto popup = Popup(-1);
  ASSERT_GT(TicksUntil([&] { return popup->Arrived(); }), 0);
  const auto normal = popup->Image1().Picture();
  ASSERT_NE(normal, nullptr);
  const win::RECT at = Bounds(*popup);
  const win::RECT close = popup->Image1().PixelBounds();
  win::testing::MoveMouse({at.left + (close.left + close.right) / 2, at.top + close.top + 5});
  EXPECT_NE(popup->Image1().Picture(), normal);
  EXPECT_NE(popup->Image1().Picture(), nullptr);
  EXPECT_EQ(win::GetCursor(), win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_HAND)));
  win::testing::MoveMouse({at.left + 2, at.top + 100});  // the frame beside the page
  EXPECT_EQ(popup->Image1().Picture(), normal);
}

// --- Slots
// -----------------------------------------------------------------------------------------

TEST(PopupSlotsTest, TheLowestFreeSlotAndThenTheSharedEighth) {
  PopupSlots slots;
  for (int slot = 1; slot <= 7; ++slot)
    EXPECT_EQ(slots.Take(), slot);
  EXPECT_EQ(slots.Take(), 8);
  EXPECT_EQ(slots.Take(), 8);
  EXPECT_EQ(slots.Taken(), 0xFFu);
  slots.Release(2);
  slots.Release(9);
  EXPECT_EQ(slots.Take(), 2);
  slots.Release(8);
  EXPECT_EQ(slots.Taken(), 0x7Fu);
}

TEST_F(PopupTest, PopupsStackInTheirSlots) {
  win::testing::SetWorkArea({0, 0, 1280, 800});
  const auto first = Popup(5);
  const auto second = Popup(5);
  const auto third = Popup(5);
  EXPECT_EQ(third->Slot(), 3);
  ASSERT_GT(TicksUntil([&] { return third->Arrived() && first->Arrived(); }), 0);
  const win::RECT work = WorkArea();
  EXPECT_EQ(Bounds(*first).top, work.bottom - 257);
  EXPECT_EQ(Bounds(*second).top, work.bottom - 2 * 257);
  EXPECT_EQ(Bounds(*third).top, work.bottom - 3 * 257);
  second->UnloadForm();
  EXPECT_EQ(Popup(5)->Slot(), 2);
}

// --- Fading
// ----------------------------------------------------------------------------------------

// Where layered windows are blended the popup fades in at its place, 2 % a tick, and out again.
TEST_F(PopupTest, ItFadesWhereTheDesktopBlends) {
  const auto popup = Popup(1, {.fade = true});
  EXPECT_EQ(popup->Capability(), PopupCapability::kTransparency);
  EXPECT_EQ(Bounds(*popup).top, WorkArea().bottom - 257);
  EXPECT_TRUE(Layered(*popup));
  EXPECT_EQ(Alpha(*popup), 0);
  Tick(25);
  EXPECT_EQ(Alpha(*popup), 128);  // half of 255 rounds to the even 128
  Tick(25);
  EXPECT_EQ(Alpha(*popup), 255);
  Tick(100);
  EXPECT_EQ(popup->Countdown(), 0);
  Tick(25);
  EXPECT_EQ(Alpha(*popup), 128);
  // 52 % to 100 %, one step past it, then the popup closes.
  EXPECT_EQ(TicksUntil([&] { return !popup->IsLoaded(); }), 25 + 1 + 1);
}

// A popup that stays until closed rests its timer once it has faded in, and fades out when closed.
TEST_F(PopupTest, AStayingPopupRestsItsTimerUntilClosed) {
  const auto popup = Popup(-1, {.fade = true});
  EXPECT_GT(TicksUntil([&] { return !popup->Timer1().Enabled(); }), 50);
  EXPECT_EQ(Alpha(*popup), 255);
  popup->SetCloseActivate(true);
  EXPECT_TRUE(popup->Timer1().Enabled());
  EXPECT_EQ(TicksUntil([&] { return !popup->IsLoaded(); }), 50 + 1 + 1);
}

// Without blending the popup shows at once at its place and goes after as many steps.
TEST_F(PopupTest, WithoutBlendingItShowsAtOnce) {
  win::testing::SetLayeredWindowComposition(false);
  const auto popup = Popup(1, {.fade = true});
  EXPECT_EQ(popup->Capability(), PopupCapability::kGradients);
  EXPECT_FALSE(Layered(*popup));
  EXPECT_EQ(Bounds(*popup).top, WorkArea().bottom - 257);
  EXPECT_EQ(TicksUntil([&] { return !popup->IsLoaded(); }), 50 + 100 + 51 + 1);
}

// --- Looks
// -----------------------------------------------------------------------------------------

bool Near(win::COLORREF a, win::COLORREF b, int tolerance = 6) {
  const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(win::GetRValue(a), win::GetRValue(b)) &&
         close(win::GetGValue(a), win::GetGValue(b)) && close(win::GetBValue(a), win::GetBValue(b));
}

// The square frame: the button face outside, the popup's colour one pixel in; the tube fill has
// the colour at its top edge and white in the middle. Rounded corners cut the window's corners;
// the diagonal fill is white at the top left and the colour towards the bottom right. (The page
// frame covers the middle of the popup.)
TEST_F(PopupTest, FramesAndFills) {
  win::testing::SetLayeredWindowComposition(false);
  const auto square = Popup(-1, {.fade = true, .square = true, .tube = true});
  const win::RECT at = Bounds(*square);
  EXPECT_EQ(win::testing::ScreenPixel(at.left + 5, at.top), win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(win::testing::ScreenPixel(at.left + 5, at.top + 1), kBlue);
  EXPECT_TRUE(Near(win::testing::ScreenPixel(at.left + 200, at.top + 2), kBlue));
  EXPECT_TRUE(Near(win::testing::ScreenPixel(at.left + 2, at.top + 128), win::RGB(255, 255, 255)));
  square->UnloadForm();

  const auto rounded = Popup(-1, {.fade = true});
  const win::RECT round_at = Bounds(*rounded);
  EXPECT_NE(win::testing::ScreenPixel(round_at.left, round_at.top),
            win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(win::testing::ScreenPixel(round_at.left + 100, round_at.top),
            win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_TRUE(Near(win::testing::ScreenPixel(round_at.left + 40, round_at.top + 4),
                   win::RGB(255, 255, 255), 20));
  const win::COLORREF bottom_right =
      win::testing::ScreenPixel(round_at.right - 30, round_at.bottom - 4);
  EXPECT_LE(win::GetRValue(bottom_right), 80);
}

}  // namespace
}  // namespace app::testing
