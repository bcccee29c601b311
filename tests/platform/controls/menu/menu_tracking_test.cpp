// The modal menu loop: keyboard and mouse navigation, the result, placement and notifications.
// Input is queued from idle callbacks while the loop waits, as a user would type into it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/menu/menu.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/screenshot_file.h"

namespace {

using namespace win;
using win::testing::AddIdleCallback;
using win::testing::InjectKeyDown;
using win::testing::InjectKeyUp;
using win::testing::RemoveIdleCallback;

// Runs the real modal menu loop and plays the user from inside it. Track starts the menu and an
// idle callback runs one step whenever the loop has nothing to do: a key, a click or a check of
// the windows on screen. The call returns once a step has closed the menu, so a list of steps must
// end with one that does. OwnerProc meanwhile records what the owner window is sent in the shared
// log, which SetUp empties before each test.
struct OwnerLog {
  std::vector<UINT> messages;  // WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND
  std::vector<WPARAM> commands;
  std::vector<HMENU> popups;
};

// The window procedure is a plain function without access to the fixture, so both reach the log
// through this one static object.
OwnerLog& Log() {
  static OwnerLog log;
  return log;
}

// Records the messages in the order they arrive, so that tests can compare the whole sequence.
// WM_INITMENUPOPUP brings the menu's handle in wparam, WM_COMMAND the command.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      Log().messages.push_back(msg);
      return 0;
    case WM_INITMENUPOPUP:
      Log().messages.push_back(msg);
      Log().popups.push_back(reinterpret_cast<HMENU>(wparam));
      return 0;
    case WM_COMMAND:
      Log().messages.push_back(msg);
      Log().commands.push_back(wparam);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

class MenuTrackingTest : public win::testing::LayerTest {
 public:
  enum : UINT { kNew = 1, kOpen = 2, kDisabled = 3, kExit = 4, kAlpha = 10, kBeta = 11 };

  void SetUp() override {
    LayerTest::SetUp();
    Log() = OwnerLog{};
    WNDCLASSEXW wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"MenuOwner";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassExW(&wc);
    owner_ = CreateWindowExW(0, u"MenuOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600,
                             400, nullptr, nullptr, nullptr, nullptr);
    SetFocus(owner_);
    sub_ = CreatePopupMenu();
    AppendMenuW(sub_, MF_STRING, kAlpha, u"&Alpha");
    AppendMenuW(sub_, MF_STRING | MF_CHECKED, kBeta, u"&Beta");
    // The rows from the top are New, Open, separator, Disabled, More, Exit. Key sequences and row
    // numbers in the tests depend on this order.
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING | MF_DEFAULT, kNew, u"&New\tCtrl+N");
    AppendMenuW(menu_, MF_STRING, kOpen, u"&Open...\tCtrl+O");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_, MF_STRING | MF_GRAYED, kDisabled, u"&Disabled");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), u"&More");
    AppendMenuW(menu_, MF_STRING, kExit, u"E&xit");
    win::testing::PumpMessages();
    // Emptied again after the pending messages have been handled, so that nothing from creating
    // the window counts as part of a test.
    Log() = OwnerLog{};
  }
  void TearDown() override {
    // The submenu is attached to this menu and is destroyed with it, so sub_ needs no call of its
    // own.
    DestroyMenu(menu_);
    LayerTest::TearDown();
  }

  // Runs the menu; each idle moment of its loop runs the next step.
  UINT Track(std::vector<std::function<void()>> steps, UINT flags = TPM_RETURNCMD,
             POINT at = {200, 150}) {
    std::size_t next = 0;
    // Runs one step per idle moment, so the loop has dealt with the input of one step before the
    // next begins. Returning false tells that there was nothing left to do.
    int id = AddIdleCallback([&] {
      if (next >= steps.size())
        return false;
      steps[next++]();
      return true;
    });
    UINT result = static_cast<UINT>(TrackPopupMenuEx(menu_, flags, at.x, at.y, owner_, nullptr));
    // The callback refers to local variables, so it must be gone before this function returns.
    RemoveIdleCallback(id);
    // A menu that closes too early often gives the same result 0 as a cancelled one; the count of
    // steps run tells the two apart.
    EXPECT_EQ(next, steps.size()) << "the menu closed before every step ran";
    return result;
  }
  // Returns a step and injects nothing yet, since the key has to arrive while the menu loop is
  // waiting.
  static std::function<void()> Key(int vk) {
    return [vk] {
      InjectKeyDown(vk);
      InjectKeyUp(vk);
    };
  }
  static std::vector<std::function<void()>> Keys(std::initializer_list<int> vks) {
    std::vector<std::function<void()>> steps;
    for (int vk : vks)
      steps.push_back(Key(vk));
    return steps;
  }
  // The shown menu windows, first menu first.
  static std::vector<HWND> MenuWindows() {
    std::vector<HWND> windows;
    HWND w = nullptr;
    // The search goes on from the last window found, from the topmost down. A submenu lies above
    // the menu that opened it, so putting each find at the front gives the first menu first.
    while ((w = FindWindowExW(nullptr, w, u"MenuPopup", nullptr)))
      windows.insert(windows.begin(), w);
    return windows;
  }
  // The middle of row `row` of the first menu: five text rows and one separator row of 9.
  static POINT RowCentre(HWND menu, int row) {
    RECT r;
    GetWindowRect(menu, &r);
    // Takes off the two 3-pixel borders and the separator and divides the rest among the five text
    // rows. With a height of 115 a text row is (115 - 6 - 9) / 5 = 20.
    const int text_row = (r.bottom - r.top - 6 - 9) / 5;
    // Rows below the separator lie higher than equal rows would, by the difference in height. With
    // text rows of 20, row 3 is at 3 + 60 + 10 - 11 = 62 from the top.
    int y = r.top + 3 + row * text_row + text_row / 2 + (row > 2 ? 9 - text_row : 0);
    return {r.left + 30, y};
  }
  // The point is worked out when the step runs, because the menu window it is measured from does
  // not exist while the list of steps is built.
  static std::function<void()> ClickAt(std::function<POINT()> where) {
    return [where] {
      POINT pt = where();
      win::testing::InjectMouseMove(pt);
      win::testing::InjectMouseDown(pt);
      win::testing::InjectMouseUp(pt);
    };
  }

  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU sub_ = nullptr;
};

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  UINT expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuKeyTest : public MenuTrackingTest, public ::testing::WithParamInterface<KeyCase> {};

// Besides the result, checks that the loop left no menu window behind and gave up the mouse
// capture.
TEST_P(MenuKeyTest, KeyboardChoosesTheCommand) {
  std::vector<std::function<void()>> steps;
  for (int vk : GetParam().keys)
    steps.push_back(Key(vk));
  EXPECT_EQ(Track(steps), GetParam().expected);
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

// The arrows pass over the separator but do stop on the disabled item: five times Down goes New,
// Open, Disabled, More, Exit, and Enter gives 4. Opening the submenu selects its first item, so
// Right and Down reach Beta, 11, while Enter twice gives Alpha, 10. Enter on the disabled item
// leaves the menu open, so that case still needs Escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(
        KeyCase{"DownEnter", {VK_DOWN, VK_RETURN}, 1},
        KeyCase{"SkipsTheSeparator", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 4},
        KeyCase{"UpWrapsToTheLast", {VK_UP, VK_RETURN}, 4},
        KeyCase{"DownWrapsToTheFirst", {VK_UP, VK_DOWN, VK_RETURN}, 1},
        KeyCase{"DisabledItemIsNotChosen", {VK_UP, VK_UP, VK_UP, VK_RETURN, VK_ESCAPE}, 0},
        KeyCase{"RightOpensTheSubmenu", {VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 11},
        KeyCase{"EnterOpensTheSubmenu", {VK_UP, VK_UP, VK_RETURN, VK_RETURN}, 10},
        KeyCase{"LeftClosesTheSubmenu", {VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, 4},
        KeyCase{"EscapeClosesTheSubmenuFirst", {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, 0},
        KeyCase{"AccessCharacter", {'O'}, 2}, KeyCase{"AccessCharacterInSubmenu", {'M', 'B'}, 11},
        KeyCase{"AccessCharacterAfterTheFirstLetter", {'X'}, 4},
        KeyCase{"AccessCharacterOfADisabledItem", {'D', VK_ESCAPE}, 0},
        KeyCase{"Escape", {VK_ESCAPE}, 0}, KeyCase{"Alt", {VK_MENU}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTrackingTest, WithoutReturnCmdTheCommandIsPostedToTheOwner) {
  // Without TPM_RETURNCMD the result says only that the menu worked; the command itself travels in
  // a posted message.
  EXPECT_EQ(Track(Keys({VK_DOWN, VK_DOWN, VK_RETURN}), 0), static_cast<UINT>(TRUE));
  EXPECT_TRUE(Log().commands.empty());  // posted, not yet handled
  win::testing::PumpMessages();
  ASSERT_EQ(Log().commands.size(), 1u);
  EXPECT_EQ(Log().commands.front(), static_cast<WPARAM>(MAKEWPARAM(kOpen, 0)));
  EXPECT_EQ(Log().messages,
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}));
  EXPECT_EQ(Log().popups, std::vector<HMENU>{menu_});
}

TEST_F(MenuTrackingTest, NoNotifySendsNoInitAndPostsNoCommand) {
  EXPECT_EQ(Track(Keys({VK_DOWN, VK_RETURN}), TPM_NONOTIFY), static_cast<UINT>(TRUE));
  win::testing::PumpMessages();
  // The messages for entering and leaving the loop are still sent; the one for the popup and the
  // command are not.
  EXPECT_EQ(Log().messages, (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
}

TEST_F(MenuTrackingTest, ClickOnAnItemChoosesIt) {
  EXPECT_EQ(Track({ClickAt([] { return RowCentre(MenuWindows().front(), 1); })}), kOpen);
}

TEST_F(MenuTrackingTest, ClickOnADisabledItemOrASeparatorKeepsTheMenuOpen) {
  // Expecting 0 alone would not show that the menu stayed open. Track's count of steps does,
  // because Escape has to be reached.
  EXPECT_EQ(Track({ClickAt([] { return RowCentre(MenuWindows().front(), 3); }),
                   ClickAt([] { return RowCentre(MenuWindows().front(), 2); }), Key(VK_ESCAPE)}),
            0u);
}

TEST_F(MenuTrackingTest, HoverOpensTheSubmenuAndAClickThereChooses) {
  std::vector<HWND> shown;
  EXPECT_EQ(Track({[] { win::testing::InjectMouseMove(RowCentre(MenuWindows().front(), 4)); },
                   [&] {
                     // By this idle moment the loop has handled the hover, so the submenu is
                     // expected as the second window.
                     shown = MenuWindows();
                     ASSERT_EQ(shown.size(), 2u);
                     RECT sub;
                     GetWindowRect(shown[1], &sub);
                     RECT first;
                     GetWindowRect(shown[0], &first);
                     EXPECT_GT(sub.left, first.left);
                     // The submenu has two rows of equal height, so three quarters of the way down
                     // inside the borders is the middle of the second. With 40 pixels inside, that
                     // is 3 + 30 = 33.
                     POINT beta{sub.left + 30, sub.top + 3 + (sub.bottom - sub.top - 6) * 3 / 4};
                     win::testing::InjectMouseMove(beta);
                     win::testing::InjectMouseDown(beta);
                     win::testing::InjectMouseUp(beta);
                   }}),
            kBeta);
  // An ASSERT inside a lambda leaves just the lambda, so the number of windows is checked again
  // here.
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(MenuTrackingTest, PressOutsideCancels) {
  EXPECT_EQ(Track({ClickAt([] { return POINT{1000, 700}; })}), 0u);
  EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenuTrackingTest, ReleaseOutsideAfterThePressThatOpenedTheMenuKeepsItOpen) {
  // The menu opens at (200, 150), so this release is up and to the left of it. No press came
  // before it inside the loop, which is what sets it apart from a click outside.
  EXPECT_EQ(Track({[] {
                     win::testing::InjectMouseUp({190, 140});
                   },
                   Key(VK_DOWN), Key(VK_RETURN)}),
            kNew);
}

TEST_F(MenuTrackingTest, StaleMenuAndSecondMenuAreRefused) {
  HMENU gone = CreatePopupMenu();
  DestroyMenu(gone);
  EXPECT_FALSE(TrackPopupMenuEx(gone, TPM_RETURNCMD, 0, 0, owner_, nullptr));
  EXPECT_FALSE(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
  // Starts as TRUE so that the check fails if the step never ran. The inner call is made while the
  // outer menu is open and must be refused without closing it, as Escape still has to be reached.
  BOOL nested = TRUE;
  Track({[&] { nested = TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, owner_, nullptr); },
         Key(VK_ESCAPE)});
  EXPECT_FALSE(nested);
}

TEST_F(MenuTrackingTest, AnotherProgramTakingTheActivationCancels) {
  // Remembered to check that the owner has the same window procedure after a cancelled loop as
  // before it.
  const LONG_PTR proc = GetWindowLongPtrW(owner_, GWLP_WNDPROC);
  EXPECT_EQ(Track({[] { win::testing::ActivateOtherProgram(); }}), 0u);
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(GetWindowLongPtrW(owner_, GWLP_WNDPROC), proc);
}

TEST_F(MenuTrackingTest, EndMenuCancels) {
  EXPECT_EQ(Track({[] { EndMenu(); }}), 0u);
  // With the loop over there is no menu to end, so a second call reports failure.
  EXPECT_FALSE(EndMenu());
}

struct PlaceCase {
  const char* name;
  UINT flags;
  POINT at;
  // Which corner of the menu lies at the point: 'l'eft/'r'ight/'c'entre, 't'op/'b'ottom/'m'iddle.
  char horizontal;
  char vertical;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuPlaceTest : public MenuTrackingTest, public ::testing::WithParamInterface<PlaceCase> {};

// Reads the window's rectangle while the menu is shown, then closes it and compares the chosen
// edge or centre with the point. One pixel of difference is allowed, since halving an odd width or
// height rounds.
TEST_P(MenuPlaceTest, AlignmentPlacesTheMenuAtThePoint) {
  const PlaceCase& c = GetParam();
  RECT r{};
  Track({[&] { GetWindowRect(MenuWindows().front(), &r); }, Key(VK_ESCAPE)},
        TPM_RETURNCMD | c.flags, c.at);
  const int x = c.horizontal == 'l'   ? r.left
                : c.horizontal == 'r' ? r.right
                                      : (r.left + r.right) / 2;
  const int y = c.vertical == 't' ? r.top : c.vertical == 'b' ? r.bottom : (r.top + r.bottom) / 2;
  EXPECT_NEAR(x, c.at.x, 1);
  EXPECT_NEAR(y, c.at.y, 1);
}

// The last two cases ask for a menu to the right or downwards where there is no room. It must open
// to the other side and touch the point with its opposite edge: the right edge at x = 1275, the
// bottom at y = 760.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPlaceTest,
    ::testing::Values(
        PlaceCase{"LeftTop", TPM_LEFTALIGN | TPM_TOPALIGN, {300, 200}, 'l', 't'},
        PlaceCase{"RightBottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 300}, 'r', 'b'},
        PlaceCase{"CentreMiddle", TPM_CENTERALIGN | TPM_VCENTERALIGN, {300, 300}, 'c', 'm'},
        PlaceCase{"RightEdgeFlipsLeft", TPM_LEFTALIGN, {1275, 200}, 'r', 't'},
        PlaceCase{"WorkAreaBottomFlipsUp", TPM_TOPALIGN, {300, 760}, 'l', 'b'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTrackingTest, Picture) {
  const test_support::ScreenshotFile file("menu.png");
  bool saved = false;
  // The four keys open the submenu and move to Beta before the picture is taken, so both menus are
  // in it. The first Escape then closes the submenu and the second the menu.
  Track({Key(VK_UP), Key(VK_UP), Key(VK_RIGHT), Key(VK_DOWN),
         [&] { saved = win::testing::SaveScreenPng(file.path()); }, Key(VK_ESCAPE),
         Key(VK_ESCAPE)});
  EXPECT_TRUE(saved);
}

}  // namespace
