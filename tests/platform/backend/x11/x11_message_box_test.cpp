/*
 * Shows message boxes on a real X display, bare and under Openbox, and answers them as a user
 * would. MessageBoxW does not return until the box is answered, so Show registers an idle callback
 * first; run from the box's own loop, it calls Observe until the buttons can be seen in the
 * server's pixels, then lets the test press keys or click. What Observe saw stays in box_ for
 * checks after the box is gone. Two tests call MessageBoxW directly, since no box may appear in
 * them.
 */
#include <gmock/gmock.h>

#include <functional>
#include <thread>
#include <tuple>

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/testing/testing.h"
#include "tests/platform/backend/x11/x11_fixture.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace win::testing {
namespace {

// What was seen of the box while it was open.
struct OpenBox {
  HWND hwnd = nullptr;
  // Starts as true so that a box never seen fails the check that its owner was disabled.
  bool owner_enabled = true;
  std::string title;
  int painted_buttons = 0;
  bool text_drawn = false;
};

using lingvaro::testing::Desktop;

// The box on each desktop of the table; the desktop comes from the test's parameter.
class X11MessageBoxFixture : public X11DesktopFixture {
 protected:
  void SetUp() override {
    X11DesktopFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    owner_ = CreateShown(u"Owner", {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  }

  // Shows a box and, once it is on the screen and painted, lets `act` play the user. A timer
  // on the owner keeps the box's loop turning so that the check runs again; if the box never
  // shows, the program is told to quit and the box gives its dismiss answer.
  int Show(const char16_t* text, UINT type, const std::function<void(const OpenBox&)>& act) {
    // Once set, later calls do nothing: the test acts once, and ticks stands still.
    bool acted = false;
    int ticks = 0;
    const int idle = AddIdleCallback([&] {
      if (acted)
        return false;
      // Giving up leaves ticks at kMaxTicks + 1, which the check after the loop reports.
      if (++ticks > kMaxTicks) {
        acted = true;
        PostQuitMessage(0);
        return true;
      }
      if (!Observe())
        return false;
      // Set before the call, so that a callback run from within act cannot act a second time.
      acted = true;
      act(box_);
      return true;
    });
    SetTimer(owner_, kTickTimer, kTickMs, nullptr);
    const int answer = MessageBoxW(owner_, text, u"Lingvaro 提示", type);
    KillTimer(owner_, kTickTimer);
    // The callback refers to locals of this call, so it must not outlive it.
    RemoveIdleCallback(idle);
    EXPECT_LE(ticks, kMaxTicks) << "the box never appeared";
    return answer;
  }

  // True once the box is mapped and drawn; fills box_.
  bool Observe() {
    HWND hwnd = FindWindowW(kBoxClass, nullptr);
    if (!hwnd || !XWindowOf(hwnd) || !peer_->IsMapped(XWindowOf(hwnd)))
      return false;
    box_.hwnd = hwnd;
    box_.owner_enabled = IsWindowEnabled(owner_);
    box_.title = peer_->Utf8Property(XWindowOf(hwnd), "_NET_WM_NAME");
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    box_.painted_buttons = CountButtons(origin, client);
    box_.text_drawn = HasDarkPixel(origin, client);
    // A mapped box may still be unpainted; without a button in sight the next idle call looks
    // again and refills box_.
    return box_.painted_buttons > 0;
  }

  // Buttons are light grey boxes in a row along the bottom of the box.
  int CountButtons(POINT origin, const RECT& client) const {
    // Buttons are 26 high and end 12 above the bottom, and the row read is 4 below their top: with
    // a client height of 150 that is 116.
    const int y = origin.y + client.bottom - 12 - 26 + 4;
    int buttons = 0;
    int run = 0;
    for (int x = origin.x; x < origin.x + client.right; ++x) {
      run = peer_->ScreenPixel(x, y) == 0xE1E1E1u ? run + 1 : 0;
      // Equality counts a button once, however wide: a run of 80 passes 20 a single time, and a
      // run under 20 is not counted.
      if (run == 20)
        ++buttons;
    }
    return buttons;
  }

  bool HasDarkPixel(POINT origin, const RECT& client) const {
    // Only the area above the buttons is searched, from 56 pixels in, so that their labels are not
    // taken for the text.
    for (int y = origin.y + 12; y < origin.y + client.bottom - 12 - 26 - 4; ++y) {
      for (int x = origin.x + 56; x < origin.x + client.right - 12; ++x) {
        if (peer_->ScreenPixel(x, y) < 0x404040u)
          return true;
      }
    }
    return false;
  }

  void PressKeys(const std::vector<KeySym>& keys) {
    RECT r{};
    GetWindowRect(box_.hwnd, &r);
    // Where the X focus follows the pointer, keys go to the window under it, so the pointer is put
    // on the box first.
    peer_->MoveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (KeySym key : keys)
      peer_->PressKey(key);
    peer_->Flush();
  }

  HWND owner_ = nullptr;
  OpenBox box_;
};

class X11MessageBoxTest : public X11MessageBoxFixture,
                          public ::testing::WithParamInterface<Desktop> {
 protected:
  Desktop desktop() const override { return GetParam(); }
};

TEST_P(X11MessageBoxTest, TheBoxShowsItsTextAndButtonsWhileItsOwnerIsDisabled) {
  const int answer =
      Show(u"The translation could not be saved. Try again?", MB_YESNOCANCEL | MB_ICONQUESTION,
           [&](const OpenBox&) { PressKeys({XK_Return}); });
  EXPECT_EQ(answer, IDYES);
  EXPECT_FALSE(box_.owner_enabled);
  EXPECT_EQ(box_.title, "Lingvaro 提示");
  EXPECT_EQ(box_.painted_buttons, 3);
  EXPECT_TRUE(box_.text_drawn);
  EXPECT_TRUE(IsWindowEnabled(owner_)) << "enabled again after the answer";
  EXPECT_FALSE(IsWindow(box_.hwnd)) << "the box is gone";
  EXPECT_EQ(GetActiveWindow(), owner_) << "the owner is active again";
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].answer, IDYES);
}

struct KeyCase {
  const char* name;
  UINT type;
  std::vector<KeySym> keys;
  int answer;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class X11MessageBoxKeyTest : public X11MessageBoxFixture,
                             public ::testing::WithParamInterface<std::tuple<Desktop, KeyCase>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
};

TEST_P(X11MessageBoxKeyTest, AKeyPressAnswersTheBox) {
  const KeyCase& c = std::get<1>(GetParam());
  EXPECT_EQ(Show(u"Question", c.type, [&](const OpenBox&) { PressKeys(c.keys); }), c.answer);
}

// Two desktops by nine cases make 18 tests. Where Escape should do nothing, Return follows it: the
// box must still be open to answer IDYES. With MB_DEFBUTTON3 and two buttons, Return gives the
// first.
INSTANTIATE_TEST_SUITE_P(
    Keys, X11MessageBoxKeyTest,
    ::testing::Combine(
        ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
        ::testing::Values(
            KeyCase{"EnterPressesTheFirstButton", MB_OKCANCEL, {XK_Return}, IDOK},
            KeyCase{
                "EnterPressesTheDefaultButton", MB_OKCANCEL | MB_DEFBUTTON2, {XK_Return}, IDCANCEL},
            KeyCase{"EscapeCancels", MB_YESNOCANCEL | MB_DEFBUTTON2, {XK_Escape}, IDCANCEL},
            KeyCase{"EscapeTakesTheOnlyButton", MB_OK | MB_ICONERROR, {XK_Escape}, IDOK},
            KeyCase{"EscapeDoesNothingWithoutCancel", MB_YESNO, {XK_Escape, XK_Return}, IDYES},
            KeyCase{"AccessKeyOfNo", MB_YESNO, {XK_n}, IDNO},
            KeyCase{"AccessKeyOfRetry", MB_ABORTRETRYIGNORE | MB_ICONWARNING, {XK_r}, IDRETRY},
            KeyCase{"TabMovesToTheNextButton", MB_RETRYCANCEL, {XK_Tab, XK_Return}, IDCANCEL},
            KeyCase{"DefaultBeyondTheButtonsIsTheFirst",
                    MB_YESNO | MB_DEFBUTTON3,
                    {XK_Return},
                    IDYES})),
    [](const auto& info) {
      return std::string(lingvaro::testing::DesktopName(std::get<0>(info.param))) + "_" +
             std::get<1>(info.param).name;
    });

TEST_P(X11MessageBoxTest, AClickOnAButtonAnswersTheBox) {
  const int answer = Show(u"Replace the file?", MB_YESNO, [&](const OpenBox& box) {
    RECT client{};
    GetClientRect(box.hwnd, &client);
    // Half a button, 84 by 26, in from the 12 pixel margins: a 300 by 150 client area gives
    // 246,125.
    POINT no{client.right - 12 - 84 / 2, client.bottom - 12 - 26 / 2};  // the right-hand button
    ClientToScreen(box.hwnd, &no);
    peer_->Click(no.x, no.y);
    peer_->Flush();
  });
  EXPECT_EQ(answer, IDNO);
}

TEST_P(X11MessageBoxTest, ClosingTheBoxFromItsFrameIsEscape) {
  const int answer = Show(u"Closing", MB_OKCANCEL,
                          [&](const OpenBox& box) { PostMessageW(box.hwnd, WM_CLOSE, 0, 0); });
  EXPECT_EQ(answer, IDCANCEL);
}

TEST_P(X11MessageBoxTest, ABoxFromAThreadWithoutTheDisplayTakesItsDefaultButton) {
  int answer = 0;
  std::thread other(
      [&] { answer = MessageBoxW(nullptr, u"From a worker", nullptr, MB_YESNO | MB_DEFBUTTON2); });
  // This thread pumps no messages while it waits, so the call has to return without help from the
  // display's loop.
  other.join();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(FindWindowW(kBoxClass, nullptr), nullptr);
}

TEST_P(X11MessageBoxTest, ATestResponderStillTakesPrecedence) {
  // IDCANCEL is not what the default button would give, so the answer shows that the responder was
  // asked.
  SetMessageBoxResponder([](const MessageBoxRequest&) { return std::optional<int>(IDCANCEL); });
  EXPECT_EQ(MessageBoxW(owner_, u"Headless answer", nullptr, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(FindWindowW(kBoxClass, nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11MessageBoxTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace win::testing
