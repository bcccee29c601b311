// The tray icon (clicks, its menu, its texts, the notification area starting anew), F11, closing
// to the tray and the exit.
#include <array>
#include <ostream>
#include <vector>

#include "app/command_bar/command_dispatch.h"
#include "app/tray/sys_tray.h"
#include "app/ui_language/ui_text.h"
#include "commandbar/control/menu_mode.h"
#include "framework/forms/forms_collection.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/clipboard.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

// Plays the user at the tray icon, its menu and F11, and checks whether the main window ends in
// the tray, shown or gone. ClickIcon passes a mouse message through the tray host and pumps, so
// results can be read at once; ChooseInTrayMenu builds on it. The balloon and texts are read from
// the host's record of icon changes. Two tests work below the window, on SysTray and
// CopyStrToField alone.
class TrayTest : public MainWindowTest {
 protected:
  bool InTray(FormMian& form) {
    // The three signs must agree, so a half-finished switch is neither InTray nor Shown.
    return !win::IsWindowVisible(form.hWnd()) &&
           form.WindowState() == framework::WindowState::kMinimized &&
           !framework::App::TaskVisible();
  }
  bool Shown(FormMian& form) {
    return win::IsWindowVisible(form.hWnd()) &&
           form.WindowState() == framework::WindowState::kNormal && framework::App::TaskVisible();
  }
  void ClickIcon(FormMian& form, win::UINT mouse_message) {
    ASSERT_TRUE(win::testing::ClickTrayIcon(form.hWnd(), 0, mouse_message));
    win::testing::PumpMessages();
  }
  // A right click on the icon opens the tray menu; the user clicks its first or its last item.
  void ChooseInTrayMenu(FormMian& form, bool first_item) {
    ClickIcon(form, win::WM_RBUTTONUP);
    const win::HWND menu = OpenMenu(u"SYSMENU");
    ASSERT_NE(menu, nullptr);
    win::RECT rect{};
    win::GetWindowRect(menu, &rect);
    menu_origin_ = {rect.left, rect.top};
    // The point lies 8 pixels inside the top or bottom edge, which hits the first or last item
    // without knowing its height.
    const win::POINT item{rect.left + 20, first_item ? rect.top + 8 : rect.bottom - 8};
    win::testing::MoveMouse(item);
    win::testing::Click(item);
  }
  win::POINT menu_origin_{};
};

TEST_F(TrayTest, LeftPressOnTheIconTogglesTheWindow) {
  FormMian& form = Start();
  ClickIcon(form, win::WM_LBUTTONDOWN);
  EXPECT_TRUE(InTray(form));
  ClickIcon(form, win::WM_LBUTTONDOWN);
  EXPECT_TRUE(Shown(form));
  EXPECT_EQ(win::GetForegroundWindow(), form.hWnd());
  // Other clicks do nothing.
  ClickIcon(form, win::WM_LBUTTONUP);
  // A real click also sends the button-up message, so reacting to it as well would toggle the
  // window twice.
  ClickIcon(form, win::WM_LBUTTONDBLCLK);
  EXPECT_TRUE(Shown(form));
}

TEST_F(TrayTest, GoingToTheTrayShowsTheBalloonAgainInTheCurrentLanguage) {
  FormMian& form = Start();
  DispatchCommand(form, u"menuS201");
  ClickIcon(form, win::WM_LBUTTONDOWN);
  const auto changes = win::testing::TrayChanges();
  // One change from the start and one from the press: the switch of language in between leaves the
  // icon alone.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].operation, win::NIM_MODIFY);
  EXPECT_EQ(changes[1].icon.tip, u"Lingvaro is running ...");
  EXPECT_EQ(changes[1].icon.info, u"Welcome to use Lingvaro 1.0.0");
  EXPECT_EQ(changes[1].icon.info_title, u"Lingvaro");
}

TEST_F(TrayTest, RightClickOpensTheTrayMenuWhoseItemsWork) {
  FormMian& form = Start();
  // The menu opens up and to the left of the pointer, here at 460, 420. Choosing an item moves the
  // pointer, so the corner is checked before the next choice.
  win::testing::MoveMouse({600, 500});
  ChooseInTrayMenu(form, true);  // the first item: show or hide the window
  EXPECT_TRUE(InTray(form));
  EXPECT_EQ(menu_origin_.x, 600 - 140);
  EXPECT_EQ(menu_origin_.y, 500 - 80);
  ChooseInTrayMenu(form, true);  // works while the window is hidden
  EXPECT_TRUE(Shown(form));
  ChooseInTrayMenu(form, false);  // the last item: exit
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_TRUE(win::testing::TrayIcons().empty());
}

// How the translator came to have no window with the keyboard, the keys the user presses in the
// tray menu then, and what they do.
struct TrayMenuKeysCase {
  const char* name;
  bool hidden_with_f11;  // else the window shows beside the active program
  std::vector<int> keys;
  bool shown_after;  // the main window shows afterwards
  // When this is false there is no window left to ask, and shown_after is not looked at.
  bool loaded_after;
};

void PrintTo(const TrayMenuKeysCase& keys_case, std::ostream* out) {
  *out << keys_case.name;
}

class TrayMenuKeysTest : public TrayTest, public ::testing::WithParamInterface<TrayMenuKeysCase> {};

// The tray menu is driven by the keyboard whichever window of the desktop is active; one Esc
// closes it, and then the keys are nobody's in the program again.
TEST_P(TrayMenuKeysTest, TheTrayMenuTakesItsKeysWithoutAWindowOfTheProgramActive) {
  const TrayMenuKeysCase& keys_case = GetParam();
  FormMian& form = Start();
  if (keys_case.hidden_with_f11) {
    win::testing::PressKey(win::VK_F11);
    ASSERT_TRUE(InTray(form));
  }
  win::testing::ActivateOtherProgram();  // the desktop's keyboard is another program's
  // With a window of the program active, the keys could reach the menu the ordinary way and prove
  // nothing.
  ASSERT_EQ(win::GetActiveWindow(), nullptr);
  ClickIcon(form, win::WM_RBUTTONUP);
  ASSERT_NE(OpenMenu(u"SYSMENU"), nullptr);
  for (int key : keys_case.keys)
    win::testing::PressKey(key);
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_FALSE(commandbar::InMenuMode());
  EXPECT_EQ(form.IsLoaded(), keys_case.loaded_after);
  if (keys_case.loaded_after) {
    EXPECT_EQ(Shown(form), keys_case.shown_after);
    EXPECT_EQ(InTray(form), !keys_case.shown_after);
  }
}

// The menu opens with nothing marked, so Down marks the first item and Return toggles the window,
// whichever state it was in. End marks the last item, the exit.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayMenuKeysTest,
    ::testing::Values(
        TrayMenuKeysCase{
            "DownAndReturnShowTheHiddenWindow", true, {win::VK_DOWN, win::VK_RETURN}, true, true},
        TrayMenuKeysCase{"DownAndReturnBesideAnotherProgramHideTheWindow",
                         false,
                         {win::VK_DOWN, win::VK_RETURN},
                         false,
                         true},
        TrayMenuKeysCase{"EndAndReturnExit", true, {win::VK_END, win::VK_RETURN}, false, false},
        TrayMenuKeysCase{"EscCloses", true, {win::VK_DOWN, win::VK_ESCAPE}, false, true},
        TrayMenuKeysCase{"EscClosesBesideAnotherProgram", false, {win::VK_ESCAPE}, true, true}),
    [](const auto& info) { return info.param.name; });

// The icon is added again with its balloon, in the current language.
TEST_F(TrayTest, IconComesBackWithItsBalloonWhenTheNotificationAreaStartsAnew) {
  FormMian& form = Start();
  DispatchCommand(form, u"menuS201");
  const std::size_t changes_before = win::testing::TrayChanges().size();
  win::testing::RestartTrayHost();
  win::testing::PumpMessages();
  const auto icons = win::testing::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].window, form.hWnd());
  const auto changes = win::testing::TrayChanges();
  ASSERT_EQ(changes.size(), changes_before + 1);
  // A new notification area knows no icon, so there is nothing to modify and the icon must be
  // added afresh; exactly one may result.
  EXPECT_EQ(changes.back().operation, win::NIM_ADD);
  EXPECT_EQ(changes.back().icon.info, u"Welcome to use Lingvaro 1.0.0");
  EXPECT_EQ(changes.back().icon.tip, u"Lingvaro is running ...");
}

// The message number is known as soon as the procedure is in place, so no other message (a
// WM_NULL above all) is taken for it meanwhile.
TEST_F(TrayTest, TaskbarCreatedIsKnownBeforeTheProcedureSeesAMessage) {
  win::WNDCLASSW wc{};
  wc.lpfnWndProc = win::DefWindowProcW;
  wc.lpszClassName = u"TrayHost";
  win::RegisterClassW(&wc);
  const win::HWND window = win::CreateWindowExW(0, u"TrayHost", u"", 0, 0, 0, 10, 10, nullptr,
                                                nullptr, nullptr, nullptr);
  int added = 0;
  // The last callback supplies the texts when the icon is added, so counting its calls counts the
  // additions.
  SysTray tray({nullptr, nullptr, nullptr, [&added] {
                  ++added;
                  return TrayTexts{u"tip", u"title", u"text"};
                }});
  tray.HookTray(window);
  // WM_NULL is 0, so a message number still at zero would match it and add the icon here.
  win::SendMessageW(window, win::WM_NULL, 0, 0);
  EXPECT_EQ(added, 0);
  // The same name gives the same number everywhere in the session, so this is the very message the
  // hook waits for.
  EXPECT_EQ(win::SendMessageW(window, win::RegisterWindowMessageW(u"TaskbarCreated"), 0, 0), -1);
  EXPECT_EQ(added, 1);
  // The window outlives tray, so the hook has to come off before tray is destroyed.
  tray.UnhookTray();
}

struct FieldCase {
  const char* name;
  std::u16string text;
  std::size_t units;
  std::u16string before;
  std::u16string expected;
};

void PrintTo(const FieldCase& field_case, std::ostream* out) {
  *out << field_case.name;
}

class TrayFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TrayFieldTest, CopiesAtMostTheFieldLessOneAndZeroesTheRest) {
  // The filler shows up any place the copy left untouched; before then goes over the front of it.
  std::vector<win::WCHAR> field(GetParam().units, u'#');
  std::copy(GetParam().before.begin(), GetParam().before.end(), field.begin());
  CopyStrToField(GetParam().text, field);
  const std::u16string content(field.data());
  EXPECT_EQ(content, GetParam().expected);
  // An empty text leaves the field as it was, filler included, so there are no zeroes to look for.
  if (!GetParam().text.empty()) {
    for (std::size_t i = content.size(); i < field.size(); ++i)
      EXPECT_EQ(field[i], u'\0') << i;
  }
}

// The last place is kept for the null: 200 letters become 127 in a field of 128, and 70 become 63
// in one of 64. The count 4 keeps the null after old.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayFieldTest,
    ::testing::Values(FieldCase{"ShortText", u"tip", 128, std::u16string(1, u'\0'), u"tip"},
                      FieldCase{"TipCutTo127", std::u16string(200, u't'), 128,
                                std::u16string(1, u'\0'), std::u16string(127, u't')},
                      FieldCase{"TitleCutTo63", std::u16string(70, u'T'), 64,
                                std::u16string(1, u'\0'), std::u16string(63, u'T')},
                      FieldCase{"ExactFit", std::u16string(63, u'x'), 64, std::u16string(1, u'\0'),
                                std::u16string(63, u'x')},
                      FieldCase{"EmptyKeepsTheOldText", u"", 64, std::u16string(u"old\0", 4),
                                u"old"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrayTest, F11ShowsAndHidesTheWindow) {
  FormMian& form = Start();
  win::testing::ActivateOtherProgram();
  win::testing::PressKey(win::VK_F11);
  EXPECT_TRUE(InTray(form));
  win::testing::PressKey(win::VK_F11);
  EXPECT_TRUE(Shown(form));
  EXPECT_EQ(win::GetForegroundWindow(), form.hWnd());
}

TEST_F(TrayTest, F11HeldByAnotherProgramIsSaidOnceAndTheTrayIconStillWorks) {
  // A key can be registered once, so taking F11 before the start makes the form's own registration
  // fail.
  ASSERT_TRUE(win::RegisterHotKey(nullptr, 42, 0, win::VK_F11));
  FormMian& form = Start();
  EXPECT_FALSE(form.HotKeyRegistered());
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
  ASSERT_EQ(win::testing::TrayIcons().size(), 1u);
  EXPECT_EQ(win::testing::TrayIcons()[0].info, UiText(kTextHotKeyTaken));
  ClickIcon(form, win::WM_LBUTTONDOWN);
  EXPECT_TRUE(InTray(form));
  // The next trip to the tray brings the usual welcome, so the notice about F11 is not repeated.
  EXPECT_EQ(win::testing::TrayIcons()[0].info, UiText(20) + u" 1.0.0");
}

TEST_F(TrayTest, ClosingTheWindowSendsItToTheTray) {
  FormMian& form = Start();
  win::SendMessageW(form.hWnd(), win::WM_CLOSE, 0, 0);
  win::testing::PumpMessages();
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_TRUE(InTray(form));
  EXPECT_EQ(win::testing::TrayIcons().size(), 1u);
}

TEST_F(TrayTest, ExitEndsWithEveryWindowGoneAndF11Free) {
  FormMian& form = Start();
  // The handles are taken while the windows exist, for IsWindow to test after the exit.
  const win::HWND window = form.hWnd();
  const win::HWND bar = form.cmdBar().Extender().hWnd();
  const win::HWND source = State().hEditSource;
  form.ExitApp();
  win::testing::PumpMessages();
  EXPECT_FALSE(form.IsLoaded());
  for (win::HWND gone : {window, bar, source})
    EXPECT_FALSE(win::IsWindow(gone));
  EXPECT_EQ(framework::Forms::Count(), 0);
  EXPECT_TRUE(win::testing::TrayIcons().empty());
  EXPECT_EQ(win::GetClipboardViewer(), nullptr);
  // Succeeds only if the exit released the key, as it can be held once.
  EXPECT_TRUE(win::RegisterHotKey(nullptr, 7, 0, win::VK_F11));
}

TEST_F(TrayTest, SessionEndClosesForGood) {
  FormMian& form = Start();
  // Unlike WM_CLOSE, an unload for the end of the session is not turned into a trip to the tray.
  EXPECT_TRUE(form.UnloadWith(framework::kUnloadWindowsSession));
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_TRUE(win::testing::TrayIcons().empty());
}

}  // namespace
}  // namespace app::testing
