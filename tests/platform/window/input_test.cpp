// Mouse and keyboard routing: hooks, capture, mouse leave, hit testing, double clicks, keys.
#include <ostream>

#include "platform/window/input_internal.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using InputTest = RecordingWindowTest;

// One row for VkKeyScanW: the low byte of scan is the virtual key, the high byte the modifiers
// needed (0x100 Shift, 0x200 Ctrl), and -1 means that the layout cannot type the character.
struct KeyTableCase {
  char16_t ch;
  SHORT scan;
};

// Hook procedures are plain functions without a context argument, so they share state with the
// tests through globals. These outlive a test, so each test sets what it relies on first. The bool
// is true for a press and false for a release.
std::vector<std::pair<WPARAM, bool>> g_keys_seen;
// Virtual key that the hook swallows; 0 is no key that the tests press, so it swallows nothing.
int g_discard_vk = 0;
HHOOK g_hook = nullptr;
bool g_unhook_inside = false;

// Records each key before anything else, so discarded keys are listed too. Bit 31 of lparam is the
// transition state, which is set on a release.
LRESULT KeyboardHook(int code, WPARAM wparam, LPARAM lparam) {
  g_keys_seen.emplace_back(wparam, (lparam & (1L << 31)) == 0);
  // Runs ahead of CallNextHookEx, which is then called with a handle already removed from the
  // chain.
  if (g_unhook_inside)
    UnhookWindowsHookEx(g_hook);
  // A nonzero result drops the key: the window gets neither the key message nor the character that
  // would have been translated from it.
  if (code == HC_ACTION && static_cast<int>(wparam) == g_discard_vk)
    return 1;
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

std::vector<std::pair<UINT, HWND>> g_mouse_seen;
HHOOK g_mouse_hook = nullptr;

// For WH_MOUSE, wparam is the message and lparam points to a MOUSEHOOKSTRUCT whose hwnd is the
// target window. Moves are not recorded, so the expected lists hold button messages only.
LRESULT MouseHook(int code, WPARAM wparam, LPARAM lparam) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lparam);
  if (wparam != WM_MOUSEMOVE)
    g_mouse_seen.emplace_back(static_cast<UINT>(wparam), info->hwnd);
  return CallNextHookEx(g_mouse_hook, code, wparam, lparam);
}

TEST_F(InputTest, KeyboardHookSeesKeysAndDiscardsOne) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  // Keys go to the window with the focus, and the rest of the test relies on the new window having
  // it.
  ASSERT_EQ(GetFocus(), w);
  g_keys_seen.clear();
  g_discard_vk = 'X';
  g_unhook_inside = false;
  g_hook = SetWindowsHookExW(WH_KEYBOARD, &KeyboardHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(g_hook);
  ClearLog();
  PressKey('X');
  PressKey('Y');
  // Two keys with a press and a release each: the hook also sees both halves of the 'X' it
  // discards.
  EXPECT_EQ(g_keys_seen.size(), 4u);
  std::vector<WPARAM> delivered;
  for (const Recorded& r : Log()) {
    if (r.msg == WM_KEYDOWN)
      delivered.push_back(r.wparam);
  }
  EXPECT_EQ(delivered, (std::vector<WPARAM>{'Y'}));
  EXPECT_EQ(Count(w, WM_CHAR), 1);  // 'y' only
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
  // The handle is used up by the first call, so a second removal has to report failure.
  EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
}

// PressKey sends a press and a release. The hook records the press and removes itself, so the
// release finds no hook and the list stays at one entry.
TEST_F(InputTest, HookUnhookingItselfInsideTheChainIsSafe) {
  CreateTopLevel({0, 0, 100, 100});
  g_keys_seen.clear();
  g_discard_vk = 0;
  g_unhook_inside = true;
  g_hook = SetWindowsHookExW(WH_KEYBOARD, &KeyboardHook, nullptr, GetCurrentThreadId());
  PressKey('Q');
  // Reset right away, because the flag would otherwise affect any later test that installs this
  // hook without setting it.
  g_unhook_inside = false;
  EXPECT_EQ(g_keys_seen.size(), 1u);  // gone after its first call
}

TEST_F(InputTest, MouseHookSeesPressesOfTheTargetWindow) {
  HWND top = CreateTopLevel({0, 0, 200, 200});
  HWND child = CreateChild(top, {50, 50, 150, 150});
  g_mouse_seen.clear();
  g_mouse_hook = SetWindowsHookExW(WH_MOUSE, &MouseHook, nullptr, GetCurrentThreadId());
  // (60, 60) lies inside the child, while (10, 10) lies on top alone, so the hook must name a
  // different window for each click.
  Click({60, 60});
  Click({10, 10}, MouseButton::kRight);
  UnhookWindowsHookEx(g_mouse_hook);
  const std::vector<std::pair<UINT, HWND>> expected = {
      {WM_LBUTTONDOWN, child}, {WM_LBUTTONUP, child}, {WM_RBUTTONDOWN, top}, {WM_RBUTTONUP, top}};
  EXPECT_EQ(g_mouse_seen, expected);
}

TEST_F(InputTest, CaptureGetsMouseOutsideAndLeaveIsPosted) {
  HWND a = CreateTopLevel({0, 0, 100, 100});
  HWND b = CreateTopLevel({200, 0, 300, 100}, WS_POPUP | WS_VISIBLE | 0);
  MoveMouse({50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = a;
  // Asked for while the pointer is over a; a request made from outside is answered at once, as the
  // next test shows.
  ASSERT_TRUE(TrackMouseEvent(&track));
  SetCapture(a);
  ClearLog();
  MoveMouse({250, 50});
  // Captured: the move goes to a in a's client coordinates, and a is told it was left.
  ASSERT_EQ(Count(a, WM_MOUSEMOVE), 1);
  for (const Recorded& r : Log()) {
    if (r.hwnd == a && r.msg == WM_MOUSEMOVE) {
      // a sits at the screen origin, so its client coordinates equal screen pixels; 250 is well
      // beyond its width of 100 and is not clipped.
      EXPECT_EQ(GET_X_LPARAM(r.lparam), 250);
      EXPECT_EQ(GET_Y_LPARAM(r.lparam), 50);
    }
  }
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1);
  ClearLog();
  EXPECT_TRUE(ReleaseCapture());
  // The window that loses the capture is told so, even when it gave the capture up itself.
  EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1);
  MoveMouse({260, 50});
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 1);
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 0);  // tracking ended with the first leave
}

TEST_F(InputTest, TrackingWhileOutsidePostsLeaveAtOnce) {
  HWND a = CreateTopLevel({0, 0, 100, 100});
  // The pointer is already outside when tracking is requested, so no later move could trigger the
  // leave message.
  MoveMouse({500, 500});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&track));
  PumpMessages();
  EXPECT_EQ(Count(a, WM_MOUSELEAVE), 1);
}

// One point and the window that should be hit there. expected is an index into the test's windows
// array; -1 stands for null and must be checked before indexing.
struct HitCase {
  const char* name;
  POINT point;
  int expected;  // 0 top, 1 left child, 2 right child, 3 ring child, -1 nothing
};

TEST_F(InputTest, HitTestingFollowsRegionsAndSkipsDisabledWindows) {
  HWND top = CreateTopLevel({0, 0, 300, 200});
  HWND left = CreateChild(top, {0, 0, 100, 100});
  HWND disabled = CreateChild(top, {100, 0, 200, 100});
  HWND ring = CreateChild(top, {200, 0, 300, 100});
  EnableWindow(disabled, FALSE);
  // The ring child only owns its border: a region with a hole.
  HRGN outer = CreateRectRgn(0, 0, 100, 100);
  HRGN hole = CreateRectRgn(20, 20, 80, 80);
  // Subtracts the hole from the outer square and stores the result in outer, leaving a border 20
  // pixels wide. The hole can be deleted afterwards, as the result does not refer to it.
  CombineRgn(outer, outer, hole, RGN_DIFF);
  DeleteObject(hole);
  // On success the system owns the region, so outer is not deleted here. Region coordinates count
  // from the window's corner: screen x = 205 is 5 in the ring child and on the border, while 250
  // is 50 and in the hole.
  ASSERT_TRUE(SetWindowRgn(ring, outer, TRUE));
  HWND shaped_top = CreateTopLevel({400, 0, 500, 100});
  ASSERT_TRUE(SetWindowRgn(shaped_top, CreateEllipticRgn(0, 0, 100, 100), TRUE));

  const HWND windows[] = {top, left, disabled, ring};
  const std::vector<HitCase> cases = {
      {"enabled child", {50, 50}, 1},
      {"disabled child passes to parent", {150, 50}, 0},
      {"ring border", {205, 50}, 3},
      {"ring hole shows the parent", {250, 50}, 0},
      {"below the children", {150, 150}, 0},
      {"outside every window", {350, 50}, -1},
      {"corner outside the ellipse", {401, 1}, -1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND expected = c.expected < 0 ? nullptr : windows[c.expected];
    EXPECT_EQ(WindowFromPoint(c.point), expected);
    ClearLog();
    Click(c.point);
    // Points that hit nothing have no window to count on; for them only the check on the disabled
    // child remains.
    if (expected) {
      EXPECT_EQ(Count(expected, WM_LBUTTONDOWN), 1);
    }
    EXPECT_EQ(Count(disabled, WM_LBUTTONDOWN), 0);
  }
  // The centre of the ellipse, in contrast to the corner point in the table: (1, 1) is 49 pixels
  // from the centre on both axes, more than the radius of 50 allows.
  EXPECT_EQ(WindowFromPoint({450, 50}), shaped_top);
}

TEST_F(InputTest, DisabledTopLevelWindowGetsNoClicks) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  EnableWindow(w, FALSE);
  ClearLog();
  Click({50, 50});
  EXPECT_EQ(Count(w, WM_LBUTTONDOWN), 0);
  // A disabled child passes the hit to its parent; a top-level window has none, so the answer is
  // null.
  EXPECT_EQ(WindowFromPoint({50, 50}), nullptr);
}

TEST_F(InputTest, TransparentLayeredWindowLetsClicksThrough) {
  HWND below = CreateTopLevel({0, 0, 100, 100});
  // The overlay is in front both by creation order and by WS_EX_TOPMOST, so the click can reach
  // the window below only if hit testing passes over the overlay.
  HWND overlay = CreateTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE,
                                WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
  // Half opaque and not fully transparent, so the click does not go through merely because the
  // overlay cannot be seen.
  ASSERT_TRUE(SetLayeredWindowAttributes(overlay, 0, 128, LWA_ALPHA));
  ClearLog();
  Click({50, 50});
  EXPECT_EQ(Count(below, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(overlay, WM_LBUTTONDOWN), 0);
}

// A window class and the messages expected from two quick clicks. Windows replaces the second
// WM_LBUTTONDOWN by WM_LBUTTONDBLCLK only for classes registered with CS_DBLCLKS.
struct DoubleClickCase {
  const char16_t* cls;
  std::vector<UINT> expected;
};

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  const std::vector<DoubleClickCase> cases = {
      {kClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {kPlainClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const DoubleClickCase& c : cases) {
    // gtest calls SetUp once before the test body; this call repeats the setup for each class.
    SetUp();
    HWND w = Create(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, c.cls);
    ClearLog();
    DoubleClick({10, 10});
    EXPECT_EQ(Describe(Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})),
              Describe(c.expected));
    // Clicks too far apart in time are two single clicks.
    ClearLog();
    Click({10, 10});
    // One past the limit, so the second click falls just outside the double click time.
    AdvanceClock(GetDoubleClickTime() + 1);
    Click({10, 10});
    EXPECT_EQ(Count(w, WM_LBUTTONDBLCLK), 0);
  }
}

TEST_F(InputTest, FrameClicksAreNonClientMessages) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
  RECT client;
  GetClientRect(w, &client);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  // The client origin is the window corner (100, 100) plus the frame, which is how the expected
  // 104 and 123 come about.
  EXPECT_EQ(origin.x, 104);  // 4 pixels of frame
  EXPECT_EQ(origin.y, 123);  // frame and caption
  ClearLog();
  // y = 110 is below the 4 pixel frame, which ends at 104, and above the client area, which starts
  // at 123.
  Click({200, 110});  // on the caption
  EXPECT_EQ(Count(w, WM_NCLBUTTONDOWN), 1);
  EXPECT_EQ(Count(w, WM_LBUTTONDOWN), 0);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_NCLBUTTONDOWN) {
      // For non-client mouse messages wparam holds the hit test code, not the state of keys and
      // buttons.
      EXPECT_EQ(static_cast<LRESULT>(r.wparam), HTCAPTION);
    }
  }
}

TEST_F(InputTest, AltMakesSystemKeysAndTranslateMakesCharacters) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  ClearLog();
  PressKey('A', kShift);
  PressKey('F', kAlt);
  PressKey('C', kCtrl);
  std::vector<std::pair<UINT, WPARAM>> chars;
  for (const Recorded& r : Log()) {
    if (r.msg == WM_CHAR || r.msg == WM_SYSCHAR)
      chars.emplace_back(r.msg, r.wparam);
  }
  // Shift gives the capital; Alt turns the character into WM_SYSCHAR and leaves it in lower case;
  // Ctrl with a letter gives its place in the alphabet, so C becomes 3.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_CHAR, u'A'}, {WM_SYSCHAR, u'f'}, {WM_CHAR, 3}};
  EXPECT_EQ(chars, expected);
  EXPECT_EQ(Count(w, WM_SYSKEYDOWN), 2);  // Alt itself and F
  // PressKey must release the modifiers it pressed; otherwise Shift would still read as down here.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, TheRussianLayoutPutsCyrillicLettersOnTheLetterKeys) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  SelectKeyboardLayout(KeyboardLayout::kRussian);
  ClearLog();
  PressKey('F');
  PressKey(VK_OEM_1, kShift);
  PressKey('3', kShift);
  PressKey(VK_OEM_2);
  // Types characters rather than keys; they have to arrive as WM_CHAR in order behind the four key
  // presses.
  TypeText(u"ёЮ!");
  std::u16string typed;
  for (const Recorded& r : Log()) {
    if (r.hwnd == w && r.msg == WM_CHAR)
      typed += static_cast<char16_t>(r.wparam);
  }
  EXPECT_EQ(typed, u"аЖ№.ёЮ!");

  // Shifted characters carry 0x100, as in the other scan table. The Latin 'f' and '[' are on no
  // key of this layout, so they give -1.
  const std::vector<KeyTableCase> scans = {{u'ф', 'A'},
                                           {u'Ф', 0x100 | 'A'},
                                           {u'ж', VK_OEM_1},
                                           {u'"', 0x100 | '2'},
                                           {u',', 0x100 | VK_OEM_2},
                                           {u'7', '7'},
                                           {u'f', -1},
                                           {u'[', -1}};
  for (const KeyTableCase& c : scans)
    EXPECT_EQ(VkKeyScanW(c.ch), c.scan) << int(c.ch);
  // The result is the Cyrillic capital, not the Latin letter of the key code, although an
  // unshifted press of this key types the small one.
  EXPECT_EQ(MapVirtualKeyW('F', MAPVK_VK_TO_CHAR), static_cast<UINT>(u'А'));

  // Resetting must also drop the chosen layout: the Cyrillic letter becomes untypable and 'f' is
  // back on its key.
  ResetLayer();
  EXPECT_EQ(VkKeyScanW(u'ф'), -1);
  EXPECT_EQ(VkKeyScanW(u'f'), 'F');
}

TEST_F(InputTest, KeyStateFollowsRetrievalAsyncStateFollowsInjection) {
  CreateTopLevel({0, 0, 100, 100});
  InjectKeyDown(VK_SHIFT);
  // The asynchronous state changes with the injection itself, while GetKeyState follows the
  // messages the thread has taken from the queue, so it still reads up until the pump runs.
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  PumpMessages();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // Pressing the generic Shift code also marks the left key as down.
  EXPECT_NE(GetKeyState(VK_LSHIFT) & 0x8000, 0);
  InjectKeyUp(VK_SHIFT);
  PumpMessages();
  // Compares the value with its own low bit, so every other bit, the down bit included, must be
  // zero, while the toggle bit may have either value.
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0 | (GetKeyState(VK_SHIFT) & 1));
  PressKey(VK_CAPITAL);
  // The low bit flips on each press, so after a single press it is set.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);  // toggled on
}

// The keyboard as the system reports it, after presses and releases the layer did not see: the
// key state follows in order with the queued input, and no window hears of it.
TEST_F(InputTest, ReportedHeldKeysChangeTheKeyStateSilently) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  // Leaves three keys down, so that the report below contradicts the state the layer holds.
  InjectKeyDown('A');
  InjectKeyDown(VK_MENU);
  InjectKeyDown(VK_RSHIFT);
  PumpMessages();
  ClearLog();
  detail::HeldKeys held;  // Alt and Shift were let go elsewhere; Ctrl, Q and the Windows key held
  held.ctrl = true;
  held.win = true;
  // others is optional. Once it holds a set, that set speaks for all remaining keys, so 'A', which
  // is not in it, counts as released.
  held.others.emplace();
  held.others->set('Q');
  detail::FollowHeldKeys(held);
  // The asynchronous state changes with the report itself; the next line shows that GetKeyState
  // waits until the queue has been pumped.
  EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0x8000) << "as of the last message retrieved";
  PumpMessages();
  EXPECT_TRUE(Log().empty());
  // Both the generic and the sided codes are checked: the presses used VK_MENU and VK_RSHIFT, and
  // no code of either modifier may be left down.
  for (int up : {VK_MENU, VK_LMENU, VK_SHIFT, VK_RSHIFT, VK_LSHIFT, int{'A'}})
    EXPECT_EQ(GetKeyState(up) & 0x8000, 0) << up;
  for (int down : {VK_CONTROL, VK_LCONTROL, VK_LWIN, int{'Q'}})
    EXPECT_EQ(GetKeyState(down) & 0x8000, 0x8000) << down;
  // A real press would have flipped the low bit; a key merely reported as held must not.
  EXPECT_EQ(GetKeyState('Q') & 1, 0) << "no toggle";
  PressKey('T');
  // Alt no longer counts as down, so the key is an ordinary one; if it did, WM_SYSKEYDOWN would be
  // sent instead.
  EXPECT_EQ(Count(w, WM_SYSKEYDOWN), 0);
  EXPECT_EQ(Count(w, WM_CHAR), 1) << "Ctrl+T";
  detail::FollowHeldKeys({});  // nothing held; only the modifiers reported
  PumpMessages();
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_LWIN) & 0x8000, 0);
  // Here others was left without a value, which says nothing about 'Q', so that key keeps its
  // state.
  EXPECT_EQ(GetKeyState('Q') & 0x8000, 0x8000) << "a report of the modifiers alone";
  ClearLog();
  PressKey('T');
  ASSERT_EQ(Count(w, WM_CHAR), 1);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_CHAR) {
      // With Ctrl released the key types its plain letter again and not a control character.
      EXPECT_EQ(r.wparam, WPARAM{u't'});
    }
  }
}

// Uses TEST without the recording fixture: the lookups need no window. The expected values are
// those of the US layout.
TEST(KeyboardLayoutTest, VkKeyScanMapVirtualKeyAndNames) {
  const std::vector<KeyTableCase> scans = {{u'a', 'A'},
                                           {u'A', 0x100 | 'A'},
                                           {u'7', '7'},
                                           {u'&', 0x100 | '7'},
                                           {u' ', VK_SPACE},
                                           {u'?', 0x100 | VK_OEM_2},
                                           {u'\x03', 0x200 | 'C'},
                                           {u'\u00E9', -1}};
  for (const KeyTableCase& c : scans)
    EXPECT_EQ(VkKeyScanW(c.ch), c.scan) << int(c.ch);
  EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
  EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
  EXPECT_EQ(MapVirtualKeyW(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
  EXPECT_EQ(MapVirtualKeyW(VK_OEM_COMMA, MAPVK_VK_TO_CHAR), static_cast<UINT>(','));
  EXPECT_EQ(MapVirtualKeyW(VK_PRIOR, MAPVK_VK_TO_VSC), 0x49u);
  // MAPVK_VK_TO_VSC drops the 0xE0 prefix of an extended key, while the _EX form keeps it: 0x49
  // against 0xE049. VK_RETURN maps to the main key, which has no prefix, so it stays 0x1C.
  EXPECT_EQ(MapVirtualKeyW(VK_PRIOR, MAPVK_VK_TO_VSC_EX), 0xE049u);
  EXPECT_EQ(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC_EX), 0x1Cu);
  struct NameCase {
    // Laid out like the lparam of a key message: scan code in bits 16 to 23, the extended flag in
    // bit 24, and bit 25 asking not to tell left from right.
    LONG lparam;
    std::u16string name;
  };
  // Scan code 0x1D alone is "Ctrl"; with bit 24 it is "Right Ctrl"; adding bit 25 removes the side
  // and gives "Ctrl" again.
  const std::vector<NameCase> names = {
      {0x1E << 16, u"A"},
      {0x3B << 16, u"F1"},
      {0x57 << 16, u"F11"},
      {0x1D << 16, u"Ctrl"},
      {(0x1D << 16) | (1 << 24), u"Right Ctrl"},
      {(0x1D << 16) | (1 << 24) | (1 << 25), u"Ctrl"},
      {(0x53 << 16) | (1 << 24), u"Delete"},
      {0x39 << 16, u"Space"},
  };
  for (const NameCase& c : names) {
    char16_t buffer[32];
    int n = GetKeyNameTextW(c.lparam, buffer, 32);
    // The returned length leaves out the terminator, so it can bound the string directly.
    EXPECT_EQ(std::u16string(buffer, n), c.name);
  }
  char16_t small[3];
  // Three units hold two characters and the terminator; the result counts the characters copied,
  // not the full length of five.
  EXPECT_EQ(GetKeyNameTextW(0x39 << 16, small, 3), 2);  // "Sp", truncated
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

TEST_F(InputTest, RightClickAndMenuKeyAskForAContextMenuUpTheParentChain) {
  HWND top = CreateTopLevel({100, 100, 300, 300});
  HWND child = CreateChild(top, {10, 10, 60, 60});
  ClearLog();
  // The child covers (110, 110) to (160, 160) on the screen, so this point is inside it.
  Click({120, 130}, MouseButton::kRight);
  std::vector<std::pair<HWND, LPARAM>> requests;
  for (const Recorded& r : Log()) {
    if (r.msg == WM_CONTEXTMENU)
      requests.emplace_back(r.hwnd, r.lparam);
  }
  // The child asks first; its default procedure passes the request to the parent.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].first, child);
  EXPECT_EQ(requests[1].first, top);
  // The request carries screen coordinates, and they are the same at both windows because the
  // request is passed on unchanged.
  EXPECT_EQ(GET_X_LPARAM(requests[0].second), 120);
  EXPECT_EQ(GET_Y_LPARAM(requests[0].second), 130);
  ClearLog();
  // A request from the keyboard has no pointer position to choose a window by; it starts at the
  // window with the focus.
  SetFocus(child);
  PressKey(VK_F10, kShift);
  EXPECT_EQ(Count(child, WM_CONTEXTMENU), 1);
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

TEST_F(InputTest, HoverIsReportedOnceAfterThePointerRests) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  MoveMouse({50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER;
  track.hwndTrack = w;
  track.dwHoverTime = HOVER_DEFAULT;
  ASSERT_TRUE(TrackMouseEvent(&track));
  ClearLog();
  // The default wait is 400 ms here: nothing after 399, and the message arrives with the one that
  // follows.
  AdvanceClock(399);
  EXPECT_EQ(Count(w, WM_MOUSEHOVER), 0);
  MoveMouse({51, 50});  // a small tremble does not restart the wait
  AdvanceClock(1);
  ASSERT_EQ(Count(w, WM_MOUSEHOVER), 1);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_MOUSEHOVER) {
      // The message reports where the pointer is when the wait ends, not the 50 where it began.
      EXPECT_EQ(GET_X_LPARAM(r.lparam), 51);
    }
  }
  AdvanceClock(1000);
  EXPECT_EQ(Count(w, WM_MOUSEHOVER), 1);  // tracking ended with the message

  // Moving on restarts the wait; leaving the window cancels it.
  ASSERT_TRUE(TrackMouseEvent(&track));
  AdvanceClock(300);
  // This move is too large to count as a tremble. When the clock stops, 600 ms have passed since
  // the request but only 300 since the move, so no hover is due.
  MoveMouse({80, 80});
  AdvanceClock(300);
  EXPECT_EQ(Count(w, WM_MOUSEHOVER), 1);
  // Leaving drops the request altogether, so even 1000 ms bring no further hover.
  MoveMouse({500, 500});
  AdvanceClock(1000);
  EXPECT_EQ(Count(w, WM_MOUSEHOVER), 1);
  // TME_QUERY fills the structure with the request in force; zero flags mean that none is left.
  track.dwFlags = TME_QUERY;
  ASSERT_TRUE(TrackMouseEvent(&track));
  EXPECT_EQ(track.dwFlags, 0u);
}

TEST_F(InputTest, GetMessageWaitsForAHoverOnTheVirtualClock) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  MoveMouse({50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER;
  track.hwndTrack = w;
  track.dwHoverTime = 250;
  ASSERT_TRUE(TrackMouseEvent(&track));
  const std::uint64_t start = Now();
  MSG msg;
  // The queue is empty, so the call has to move the virtual clock on to the moment the hover is
  // due. The difference below is exactly the 250 asked for, without real waiting.
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_MOUSEHOVER);
  EXPECT_EQ(Now() - start, 250u);
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

TEST_F(InputTest, LeavingForTheBareDesktopPostsMouseLeave) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  MoveMouse({50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = w;
  ASSERT_TRUE(TrackMouseEvent(&track));
  // Here no other window receives the move, so the leave message cannot depend on a new target
  // being found.
  MoveMouse({700, 700});  // no window there
  EXPECT_EQ(Count(w, WM_MOUSELEAVE), 1);
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

// Where the program's keyboard is when a key comes while a menu window (WS_EX_MENUGRAB) shows.
enum class KeyboardAt { kMainWindow, kAnotherProgram, kNowhereTheMainWindowHidden };

// One starting situation. to_menu is also the expected answer to whether the program lacks an
// active window, which the test asserts before pressing any key.
struct MenuKeysCase {
  const char* name;
  KeyboardAt keyboard;
  bool to_menu;  // the keys go to the menu window (else to the main window)
};

// gtest finds this overload through the argument's namespace and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const MenuKeysCase& keys_case, std::ostream* out) {
  *out << keys_case.name;
}

class MenuKeysTest : public InputTest, public ::testing::WithParamInterface<MenuKeysCase> {};

// A shown menu holds the keyboard whichever window of the desktop is active: without a window of
// its own that has the keyboard, the program's keys go to the menu window through the keyboard
// hooks (which drive menus); with one, to that window as ever. Once the menu is hidden, keys
// that no window of the program has go nowhere again.
TEST_P(MenuKeysTest, KeysGoThroughTheHooksToTheMenuOnlyWhenNoWindowHasTheKeyboard) {
  const HWND main = CreateTopLevel({0, 0, 100, 100});
  // Created without WS_VISIBLE, so the keyboard can first be taken from the main window; the menu
  // is shown after that, without being activated.
  const HWND menu = CreateTopLevel({200, 0, 300, 100}, WS_POPUP,
                                   WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_MENUGRAB);
  if (GetParam().keyboard == KeyboardAt::kAnotherProgram)
    ActivateOtherProgram();
  if (GetParam().keyboard == KeyboardAt::kNowhereTheMainWindowHidden)
    ShowWindow(main, SW_HIDE);
  ShowWindow(menu, SW_SHOWNOACTIVATE);
  // Confirms the starting situation, since the target chosen further down depends on it.
  ASSERT_EQ(GetActiveWindow() == nullptr, GetParam().to_menu);
  g_keys_seen.clear();
  g_discard_vk = VK_DOWN;  // a menu takes its keys in the hook
  g_unhook_inside = false;
  g_hook = SetWindowsHookExW(WH_KEYBOARD, &KeyboardHook, nullptr, GetCurrentThreadId());
  ClearLog();
  PressKey(VK_DOWN);
  PressKey('A');
  // The hook sees the same four events in every case; only the window that gets the undiscarded
  // ones differs.
  EXPECT_EQ(g_keys_seen, (std::vector<std::pair<WPARAM, bool>>{
                             {VK_DOWN, true}, {VK_DOWN, false}, {'A', true}, {'A', false}}));
  const HWND target = GetParam().to_menu ? menu : main;
  EXPECT_EQ(Messages({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}))
      << "'A' only: the hook took Down";
  for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
    EXPECT_EQ(Count(target, message), 1) << MessageName(message);

  ShowWindow(menu, SW_HIDE);
  g_keys_seen.clear();
  ClearLog();
  PressKey('B');
  // With the menu hidden, the keys of the to_menu cases have no target and do not even reach the
  // hook; otherwise the main window takes 'B', and the hook sees its press and release.
  EXPECT_EQ(g_keys_seen.size(), GetParam().to_menu ? 0u : 2u);
  EXPECT_EQ(Count(menu, WM_KEYDOWN), 0);
  UnhookWindowsHookEx(g_hook);
}

// The case names become part of the test names, where gtest accepts only letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuKeysTest,
    ::testing::Values(MenuKeysCase{"TheMainWindowHasIt", KeyboardAt::kMainWindow, false},
                      MenuKeysCase{"AnotherProgramIsActive", KeyboardAt::kAnotherProgram, true},
                      MenuKeysCase{"TheMainWindowIsHidden", KeyboardAt::kNowhereTheMainWindowHidden,
                                   true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win::testing
