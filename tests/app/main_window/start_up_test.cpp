// Starting the translator: fresh and stored settings, "mini" and "UP", and the stored values the
// start must survive.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <string>

#include "app/ui_language/ui_text.h"
#include "app/update_check/updater_file.h"
#include "core/platform_services.h"
#include "framework/forms/forms_collection.h"
#include "framework/utf8.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/shell_testing.h"
#include "platform/shell/start_report.h"
#include "platform/system/startup_info.h"
#include "platform/system/system_testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/support/scoped_environment.h"

namespace app::testing {
namespace {

bool Checked(FormMian& form, std::u16string_view key) {
  return form.cmdBar().Buttons()->Item(std::u16string(key))->Checked();
}

TEST_F(MainWindowTest, FreshStartShowsTheWindowInChineseWithTheDefaultOptions) {
  FormMian& form = Start();
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
  EXPECT_EQ(State().sUiLang, u"2");
  EXPECT_EQ(State().iStyle, 2);
  EXPECT_TRUE(Checked(form, u"STYLE:2"));
  EXPECT_TRUE(Checked(form, u"menuS202"));
  EXPECT_FALSE(Checked(form, u"menuS0"));
  EXPECT_EQ(form.combo2().ListIndex(), 11);
  EXPECT_EQ(form.combo1().ListIndex(), 15);
  EXPECT_EQ(State().sLangFrom, u"zh-CN");
  EXPECT_EQ(State().sLangInto, u"en");
  EXPECT_EQ(State().sLangHl, u"zh-CN");
  EXPECT_TRUE(State().bCacheOn);
  EXPECT_TRUE(form.ClipboardMonitor().Joined());
  EXPECT_TRUE(form.Check1().Checked());
  EXPECT_TRUE(form.Check2().Checked());
  EXPECT_TRUE(form.HotKeyRegistered());
  EXPECT_EQ(form.ucComText().Text(), std::u16string(core::kDefaultWebTranslator));
  EXPECT_EQ(form.combo1().ListCount(), 59);
  EXPECT_EQ(form.combo2().ListCount(), 61);
  // The window's client area has its designed size (10695 x 8010 twips).
  win::RECT client{};
  win::GetClientRect(form.hWnd(), &client);
  EXPECT_EQ(client.right, 713);
  EXPECT_EQ(client.bottom, 534);
}

TEST_F(MainWindowTest, StoredSettingsAreApplied) {
  SaveSetting(core::kSetupSection, core::kLanguageKey, u"1");
  SaveSetting(core::kSetupSection, core::kStyleKey, u"0");
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|19|0|-1|15|0|0");
  FormMian& form = Start();
  EXPECT_EQ(State().sUiLang, u"1");
  EXPECT_TRUE(Checked(form, u"menuS201"));
  EXPECT_FALSE(Checked(form, u"menuS202"));
  EXPECT_EQ(State().iStyle, 0);
  EXPECT_TRUE(Checked(form, u"STYLE:0"));
  EXPECT_FALSE(Checked(form, u"STYLE:2"));
  EXPECT_EQ(State().sLangFrom, u"en");
  EXPECT_EQ(State().sLangInto, u"fr");
  EXPECT_EQ(State().sLangHl, u"en");
  EXPECT_FALSE(form.Check1().Checked());
  EXPECT_TRUE(form.Check2().Checked());
  EXPECT_FALSE(State().bCacheOn);
  EXPECT_FALSE(form.ClipboardMonitor().Joined());
  EXPECT_EQ(form.cmdBar().Buttons()->Item(std::u16string(u"menuF"))->Caption(), u"&File");
  EXPECT_EQ(form.zelbutton(kTranslateButton).Caption(), u"&Translate");
}

struct StoredLanguageCase {
  const char* name;
  std::u16string stored;
  std::string system_locale;
  std::u16string ui_language;
};

void PrintTo(const StoredLanguageCase& language_case, std::ostream* out) {
  *out << language_case.name;
}

class StoredLanguageTest : public MainWindowTest,
                           public ::testing::WithParamInterface<StoredLanguageCase> {};

// An empty stored language follows the system's locale; one that names no UI language of the
// translator is the default, so the window always shows texts of its table.
TEST_P(StoredLanguageTest, GivesTheUiLanguage) {
  win::testing::SetSystemLocale(GetParam().system_locale);
  SaveSetting(core::kSetupSection, core::kLanguageKey, GetParam().stored);
  FormMian& form = Start();
  EXPECT_EQ(State().sUiLang, GetParam().ui_language);
  EXPECT_EQ(form.zelbutton(kClearButton).Caption(), UiText(29));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredLanguageTest,
    ::testing::Values(StoredLanguageCase{"EmptyFollowsThai", u"", "th_TH.UTF-8", u"4"},
                      StoredLanguageCase{"EmptyFollowsSlovak", u"", "sk_SK.UTF-8", u"6"},
                      StoredLanguageCase{"EmptyElsewhereIsEnglish", u"", "de_DE.UTF-8", u"1"},
                      StoredLanguageCase{"SevenIsTheDefault", u"7", "th_TH.UTF-8", u"2"},
                      StoredLanguageCase{"TextIsTheDefault", u"en", "th_TH.UTF-8", u"2"},
                      StoredLanguageCase{"StoredWins", u"5", "th_TH.UTF-8", u"5"}),
    [](const auto& info) { return info.param.name; });

// Damaged or out-of-range fields take their defaults one by one; the start never stops on them.
TEST_F(MainWindowTest, OptionsOutsideTheirRangesTakeTheirDefaults) {
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"99|-1|x|0|59|0|1");
  FormMian& form = Start();
  EXPECT_EQ(form.combo2().ListIndex(), 11);
  EXPECT_EQ(form.combo1().ListIndex(), 15);
  EXPECT_TRUE(form.Check1().Checked());
  EXPECT_FALSE(form.Check2().Checked());
  EXPECT_EQ(State().sLangHl, u"zh-CN");
  EXPECT_FALSE(form.ClipboardMonitor().Joined());
  EXPECT_TRUE(State().bCacheOn);
}

// A 0 in the caching field switches the history off again when the options are applied anew
// (as the options dialog does after saving).
TEST_F(MainWindowTest, LoadSetupSwitchesCachingAndMonitoringBothWays) {
  FormMian& form = Start();
  ASSERT_TRUE(State().bCacheOn);
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"11|15|1|1|9|0|0");
  form.loadSetup();
  EXPECT_FALSE(State().bCacheOn);
  EXPECT_FALSE(form.ClipboardMonitor().Joined());
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"11|15|1|1|9|-1|-1");
  form.loadSetup();
  EXPECT_TRUE(State().bCacheOn);
  EXPECT_TRUE(form.ClipboardMonitor().Joined());
  EXPECT_EQ(win::GetClipboardViewer(), form.hWnd());
}

TEST_F(MainWindowTest, StyleThatIsNoNumberTicksTheFirstStyle) {
  SaveSetting(core::kSetupSection, core::kStyleKey, u"blue");
  FormMian& form = Start();
  EXPECT_EQ(State().iStyle, 0);
  EXPECT_TRUE(Checked(form, u"STYLE:0"));
}

// The window is in the tray: hidden, minimised, off the task bar, beside its one tray icon, whose
// last change showed the balloon.
void ExpectInTheTrayWithItsBalloon(FormMian& form) {
  EXPECT_FALSE(win::IsWindowVisible(form.hWnd()));
  EXPECT_EQ(form.WindowState(), framework::WindowState::kMinimized);
  EXPECT_FALSE(framework::App::TaskVisible());
  ASSERT_EQ(win::testing::TrayIcons().size(), 1u);
  const auto changes = win::testing::TrayChanges();
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().icon.info, UiText(20) + u" 1.0.0");
}

TEST_F(MainWindowTest, MiniStartsHiddenInTheTray) {
  FormMian& form = Start(u"mini");
  ExpectInTheTrayWithItsBalloon(form);
  // Added with its balloon, then shown again when the window went to the tray.
  const auto changes = win::testing::TrayChanges();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].operation, win::NIM_ADD);
  EXPECT_EQ(changes[1].operation, win::NIM_MODIFY);
}

// The updater restarts the translator in a minimised window: the translator takes that as its
// start-up state, and minimised it goes to the tray with its balloon; the tray brings it back.
TEST_F(MainWindowTest, StartedMinimisedByTheUpdaterItGoesToTheTray) {
  const test_support::ScopedEnvironment started_minimised(win::detail::kShowWindowVariable,
                                                          std::to_string(win::SW_SHOWMINIMIZED));
  FormMian& form = Start(u"UP");

  ExpectInTheTrayWithItsBalloon(form);

  ASSERT_TRUE(win::testing::ClickTrayIcon(form.hWnd(), 0, win::WM_LBUTTONDOWN));
  win::testing::PumpMessages();
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
  EXPECT_EQ(form.WindowState(), framework::WindowState::kNormal);
  EXPECT_TRUE(framework::App::TaskVisible());
}

// Started by the updater, which keeps the old translator until this one shows that it runs, the
// translator reports once its window is up and its tray icon is there: one byte, and then the
// report's descriptor is closed. Without a waiting starter nothing is written anywhere.
TEST_F(MainWindowTest, StartedByTheUpdaterItReportsOnceItsStartHasFinished) {
  for (const char16_t* command : {u"UP", u"mini"}) {
    SCOPED_TRACE(framework::ToUtf8(command));
    win::testing::ResetLayer();
    int report[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, report), 0);
    const test_support::ScopedEnvironment starter(win::detail::kStartReportVariable,
                                                  std::to_string(report[1]));
    char byte = 0;
    EXPECT_EQ(::recv(report[0], &byte, 1, MSG_DONTWAIT), -1) << "nothing before the start";

    FormMian& form = Start(command);

    EXPECT_FALSE(win::testing::TrayIcons().empty());
    EXPECT_EQ(::recv(report[0], &byte, 1, MSG_DONTWAIT), 1);
    EXPECT_EQ(::recv(report[0], &byte, 1, MSG_DONTWAIT), 0) << "the report's end is closed";
    EXPECT_EQ(::fcntl(report[1], F_GETFD), -1) << "and no longer this process's";
    ::close(report[0]);
    EXPECT_TRUE(form.IsLoaded());
    Exit();
  }
}

TEST_F(MainWindowTest, OtherCommandLinesStartShown) {
  for (std::u16string_view command : {u"MINI", u"mini x", u"up"}) {
    FormMian& form = Start(command);
    EXPECT_TRUE(win::IsWindowVisible(form.hWnd())) << framework::ToUtf8(std::u16string(command));
    Exit();
  }
}

// A file system that reports the updater's file and the temporary file of its writing as
// present and records deletions.
class UpdaterFolder : public core::PlatformFileSystem {
 public:
  explicit UpdaterFolder(std::set<std::u16string>* deleted) : deleted_(deleted) {}
  bool Exists(std::u16string_view path) override {
    const std::u16string updater = UpdaterPath(framework::App::Path());
    return path == updater || path == UpdaterTemporaryPath(updater) ||
           PlatformFileSystem::Exists(path);
  }
  bool Delete(std::u16string_view path) override {
    deleted_->insert(std::u16string(path));
    return true;
  }

 private:
  std::set<std::u16string>* deleted_;
};

// Only a start by the updater ("UP", exactly) keeps the updater's file.
TEST_F(MainWindowTest, LeftoverUpdaterIsDeletedUnlessTheUpdaterStartedTheTranslator) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"UP", false}, {u"", true}, {u"up", true}, {u"UP now", true}, {u"mini", true}};
  for (const auto& [command, deleted] : cases) {
    std::set<std::u16string> deletions;
    framework::App::SetCommand(command);
    TranslatorServices services = TranslatorServices::Platform();
    services.files = std::make_unique<UpdaterFolder>(&deletions);
    form_ = app::Main(std::move(services));
    const std::u16string updater = UpdaterPath(framework::App::Path());
    const std::set<std::u16string> expected =
        deleted ? std::set<std::u16string>{updater, UpdaterTemporaryPath(updater)}
                : std::set<std::u16string>{};
    EXPECT_EQ(deletions, expected) << framework::ToUtf8(std::u16string(command));
    Exit();
  }
}

TEST_F(MainWindowTest, StartAddsTheTrayIconWithItsBalloon) {
  FormMian& form = Start();
  const auto icons = win::testing::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].window, form.hWnd());
  EXPECT_EQ(icons[0].callback_message, static_cast<win::UINT>(win::WM_MOUSEMOVE));
  EXPECT_NE(icons[0].icon, nullptr);
  EXPECT_EQ(icons[0].tip, UiText(19));
  EXPECT_EQ(icons[0].info_title, UiText(17));
  EXPECT_EQ(icons[0].info, UiText(20) + u" 1.0.0");
  EXPECT_EQ(icons[0].info_flags, win::NIIF_INFO);
  EXPECT_EQ(icons[0].timeout, 10000u);
}

TEST_F(MainWindowTest, WindowCarriesTheProgramIconInBothSizes) {
  FormMian& form = Start();
  const auto big = reinterpret_cast<win::HICON>(
      win::SendMessageW(form.hWnd(), win::WM_GETICON, win::ICON_BIG, 0));
  const auto small = reinterpret_cast<win::HICON>(
      win::SendMessageW(form.hWnd(), win::WM_GETICON, win::ICON_SMALL, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  const auto width = [](win::HICON icon) {
    win::ICONINFO info{};
    win::GetIconInfo(icon, &info);
    win::BITMAP bitmap{};
    win::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
  };
  EXPECT_EQ(width(big), 32);
  EXPECT_EQ(width(small), 16);
}

}  // namespace
}  // namespace app::testing
