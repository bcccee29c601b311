// Activation and focus: Windows order of WM_NCACTIVATE / WM_ACTIVATE / WM_ACTIVATEAPP /
// WM_KILLFOCUS / WM_SETFOCUS, mouse activation, disabling.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

// The tests move activation and focus by showing, clicking, disabling, hiding and destroying
// windows, then check who is active and which messages came in which order. The recording windows
// fill a shared log, which is reduced to pairs of window and message so that whole sequences can
// be compared. Message parameters are not part of the pairs, so tests that care about them walk
// the log itself. Clearing the log just before the step under test keeps set-up messages out of
// the comparison.
class FocusTest : public RecordingWindowTest {
 protected:
  using Step = std::pair<HWND, UINT>;
  std::vector<Step> Steps() const {
    const std::vector<UINT> kinds = {WM_NCACTIVATE, WM_ACTIVATE,      WM_ACTIVATEAPP, WM_KILLFOCUS,
                                     WM_SETFOCUS,   WM_MOUSEACTIVATE, WM_LBUTTONDOWN};
    std::vector<Step> out;
    for (const Recorded& r : Log()) {
      // Other messages, such as those for painting or sizing, are dropped, so they cannot disturb
      // an expected sequence.
      if (std::find(kinds.begin(), kinds.end(), r.msg) != kinds.end())
        out.emplace_back(r.hwnd, r.msg);
    }
    return out;
  }
};

TEST_F(FocusTest, ShowingAWindowMovesActivationThenFocus) {
  HWND a = CreateTopLevel({0, 0, 100, 100});
  ASSERT_EQ(GetActiveWindow(), a);
  ASSERT_EQ(GetFocus(), a);
  // Without WS_VISIBLE in the style b stays hidden, and a keeps the activation until ShowWindow.
  HWND b = CreateTopLevel({200, 0, 300, 100}, WS_POPUP);
  ClearLog();
  ShowWindow(b, SW_SHOW);
  // The old window is deactivated before the new one is activated, and focus moves last.
  // WM_ACTIVATEAPP is absent because both windows belong to this program.
  const std::vector<Step> expected = {{a, WM_NCACTIVATE}, {a, WM_ACTIVATE},  {b, WM_NCACTIVATE},
                                      {b, WM_ACTIVATE},   {a, WM_KILLFOCUS}, {b, WM_SETFOCUS}};
  EXPECT_EQ(Steps(), expected);
  EXPECT_EQ(GetForegroundWindow(), b);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);  // activation raised it
}

TEST_F(FocusTest, ProgramLosesAndRegainsActivationByClick) {
  HWND a = CreateTopLevel({0, 0, 100, 100});
  ClearLog();
  ActivateOtherProgram();
  // Now the activation leaves the program, so WM_ACTIVATEAPP follows WM_ACTIVATE; on the way back
  // it comes before WM_NCACTIVATE.
  std::vector<Step> lost = {
      {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {a, WM_ACTIVATEAPP}, {a, WM_KILLFOCUS}};
  EXPECT_EQ(Steps(), lost);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);

  ClearLog();
  Click({50, 50});
  // The window is first asked whether the click may activate it, and the button press arrives only
  // after it has the focus.
  std::vector<Step> regained = {{a, WM_MOUSEACTIVATE}, {a, WM_ACTIVATEAPP}, {a, WM_NCACTIVATE},
                                {a, WM_ACTIVATE},      {a, WM_SETFOCUS},    {a, WM_LBUTTONDOWN}};
  EXPECT_EQ(Steps(), regained);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_ACTIVATE) {
      EXPECT_EQ(LOWORD(r.wparam), WA_CLICKACTIVE);
    }
  }
}

// The answer refuses the activation and also discards the press.
LRESULT NoActivateOnClick(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_MOUSEACTIVATE)
    return MA_NOACTIVATEANDEAT;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(FocusTest, MouseActivateAnswerCanRefuseAndEatTheClick) {
  HWND a = CreateTopLevel({0, 0, 100, 100});
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &NoActivateOnClick;
  wc.lpszClassName = u"NoActivate";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND palette = CreateWindowExW(0, u"NoActivate", u"", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
  // Showing the palette may have activated it, so a is made active again before the click.
  SetActiveWindow(a);
  ASSERT_EQ(GetActiveWindow(), a);
  // The palette spans x 200 to 300 and y 0 to 100, so this hits it and misses a.
  Click({250, 50});
  EXPECT_EQ(GetActiveWindow(), a);
  (void)palette;
}

TEST_F(FocusTest, FocusMovesBetweenChildrenAndLeavesDisabledOnes) {
  HWND top = CreateTopLevel({0, 0, 200, 200});
  HWND edit1 = CreateChild(top, {0, 0, 100, 20});
  HWND edit2 = CreateChild(top, {0, 30, 100, 50});
  // SetFocus returns the previous focus window, here the top-level window that got it on being
  // shown.
  EXPECT_EQ(SetFocus(edit1), top);
  ClearLog();
  EXPECT_EQ(SetFocus(edit2), edit1);
  // Both children share one active top-level window, so no activation message may appear.
  const std::vector<Step> expected = {{edit1, WM_KILLFOCUS}, {edit2, WM_SETFOCUS}};
  EXPECT_EQ(Steps(), expected);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_KILLFOCUS) {
      // Each message names the other side: the loser learns who gets the focus, the gainer who had
      // it.
      EXPECT_EQ(reinterpret_cast<HWND>(r.wparam), edit2);
    }
    if (r.msg == WM_SETFOCUS) {
      EXPECT_EQ(reinterpret_cast<HWND>(r.wparam), edit1);
    }
  }
  EXPECT_FALSE(EnableWindow(edit2, FALSE));  // was enabled
  // Disabling the focus window leaves no focus at all; it does not pass to the sibling or the
  // parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(edit2, TRUE));  // was disabled
}

TEST_F(FocusTest, HidingOrDestroyingTheActiveWindowActivatesTheNext) {
  HWND owner = CreateTopLevel({0, 0, 100, 100});
  HWND other = CreateTopLevel({300, 0, 400, 100});
  HWND owned = Create(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, owner);
  ASSERT_EQ(GetActiveWindow(), owned);
  DestroyWindow(owned);
  EXPECT_EQ(GetActiveWindow(), owner);  // the owner before anything higher
  ShowWindow(owner, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), other);
  ShowWindow(other, SW_MINIMIZE);
  // The owner is still hidden and the owned window destroyed, so nothing is left to activate.
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

// An ownerless box gives the activation back to the window it took it from, not to a topmost
// window that was shown without activation meanwhile (a notifier sliding in).
TEST_F(FocusTest, AnOwnerlessBoxThatGoesGivesTheActivationBack) {
  HWND main = CreateTopLevel({0, 0, 100, 100});
  HWND notifier = CreateTopLevel({300, 0, 400, 100}, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  // With no owner to fall back on, the box relies on the window that was active before it.
  HWND box = CreateTopLevel({50, 50, 150, 150}, WS_POPUP | WS_CAPTION);
  // Hiding comes first because the same box is shown again in the second round, and a destroyed
  // one could not be.
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
    ShowWindow(main, SW_SHOW);
    SetActiveWindow(main);
    // The topmost notifier now lies above main without being active, so a choice by stacking order
    // alone would pick it.
    ShowWindow(notifier, SW_SHOWNOACTIVATE);
    ShowWindow(box, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), box);
    if (destroyed)
      DestroyWindow(box);
    else
      ShowWindow(box, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), main);
  }
}

}  // namespace
}  // namespace win::testing
