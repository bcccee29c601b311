// The command bar's buttons and bars, the dispatch of every command, the UI-language and style
// commands, the shortcut keys and the site menu.
#include <algorithm>
#include <set>

#include "app/command_bar/command_bar_build.h"
#include "app/command_bar/command_dispatch.h"
#include "app/styles/apply_style.h"
#include "app/ui_language/apply_ui_language.h"
#include "app/ui_language/ui_text.h"
#include "commandbar/command_bar_colours.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/utf8.h"
#include "platform/gdi/image_list.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/input.h"
#include "platform/window/rect_api.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

std::shared_ptr<commandbar::cButton> Item(FormMian& form, std::u16string_view key) {
  return form.cmdBar().Buttons()->Item(std::u16string(key));
}

std::vector<std::u16string> KeysOfBar(std::u16string_view bar) {
  std::vector<std::u16string> keys;
  for (const auto& button : commandbar::BarItem(std::u16string(bar))->Buttons())
    keys.push_back(button->Key());
  return keys;
}

TEST_F(MainWindowTest, EveryButtonAndBarIsBuiltByKey) {
  FormMian& form = Start();
  std::set<std::u16string> keys;
  for (const ButtonEntry& entry : CommandBarButtons()) {
    const auto button = Item(form, entry.key);
    keys.insert(std::u16string(entry.key));
    EXPECT_EQ(button->IconIndex(), entry.icon) << framework::ToUtf8(entry.key);
    EXPECT_EQ(button->ShortcutKey(), entry.shortcut_key) << framework::ToUtf8(entry.key);
    EXPECT_EQ(button->ToolTip(), u"") << framework::ToUtf8(entry.key);
  }
  EXPECT_EQ(keys.size(), 61u);
  EXPECT_EQ(KeysOfBar(u"MENU"),
            (std::vector<std::u16string>{u"menuF", u"menuS", u"menuH", u"menuSite", u"Url",
                                         u"UrlText", u"UrlCmd"}));
  EXPECT_EQ(KeysOfBar(u"EDITMENU"),
            (std::vector<std::u16string>{u"menuS0", u"SET1:SEPARATOR", u"menuS1", u"SET2:SEPARATOR",
                                         u"menuS2", u"SET4:SEPARATOR", u"menuS4", u"SET3:SEPARATOR",
                                         u"menuS3"}));
  EXPECT_EQ(KeysOfBar(u"LANGUAGEMENU").size(), 13u);
  EXPECT_EQ(KeysOfBar(u"SITEMENU").size(), 11u);
  for (const BarEntry& entry : CommandBars()) {
    if (!entry.opened_by.empty()) {
      EXPECT_EQ(Item(form, entry.opened_by)->Bar()->Key(), entry.key);
    }
  }
  EXPECT_EQ(Item(form, u"menuSYS")->Bar()->Key(), u"SYSMENU");
  EXPECT_FALSE(Item(form, u"menuS205")->Visible());
  EXPECT_TRUE(Item(form, u"menuSite10")->Visible());
  EXPECT_EQ(Item(form, u"Url")->PanelControl().get(), &form.VorlLabel1());
  EXPECT_EQ(Item(form, u"UrlText")->PanelControl().get(), &form.ucComText());
  EXPECT_EQ(Item(form, u"UrlCmd")->PanelControl().get(), &form.zelButton1());
  EXPECT_EQ(win::ImageList_GetImageCount(form.MenuImageList()), 12);
  EXPECT_TRUE(Bar().MainMenu());
  EXPECT_EQ(Bar().BoundBarKey(), u"MENU");
}

// Language and style captions, their widths, the panels placed over their buttons.
TEST_F(MainWindowTest, AddressPanelWidthsFollowTheUiLanguage) {
  FormMian& form = Start();
  const std::pair<std::u16string_view, int> widths[] = {
      {u"menuS201", 235}, {u"menuS204", 170}, {u"menuS213", 166}};
  for (const auto& [command, url_width] : widths) {
    DispatchCommand(form, command);
    EXPECT_EQ(Item(form, u"Url")->PanelWidth(), url_width);
    EXPECT_EQ(Item(form, u"UrlText")->PanelWidth(), 210);
    EXPECT_EQ(Item(form, u"UrlCmd")->PanelWidth(), 60);
    // The bar places the panel control over its button, at least as wide as the panel.
    EXPECT_GE(form.ucComText().PixelBounds().right - form.ucComText().PixelBounds().left, 210);
  }
}

// However the bar wraps its items in a UI language, the advertisement panel stays right under the
// bar, the Go button is not covered, the pane area and the ticker keep their designed distances
// from the bar inside the window, and the window is back to its designed size when the bar is
// one row again.
TEST_F(MainWindowTest, WindowFollowsTheHeightOfTheWrappedBar) {
  constexpr int kOneRowBarHeight = 23;  // pixels
  constexpr int kDesignedClientHeight = 534;
  constexpr int kPaneAreaBelowBar = 59;
  constexpr int kTickerInView = 24;
  FormMian& form = Start();
  bool wrapped = false;
  for (std::u16string_view command :
       {u"menuS201", u"menuS202", u"menuS204", u"menuS213", u"menuS212", u"menuS203"}) {
    SCOPED_TRACE(framework::ToUtf8(command));
    DispatchCommand(form, command);
    const win::RECT bar = form.cmdBar().Extender().PixelBounds();
    const win::RECT panel = form.PicAD().PixelBounds();
    const win::RECT panes = form.Pic1().PixelBounds();
    const win::RECT ticker = form.zelbutton2().PixelBounds();
    win::RECT client{};
    win::GetClientRect(form.hWnd(), &client);
    win::RECT go{};
    win::RECT panel_on_screen{};
    win::RECT overlap{};
    win::GetWindowRect(form.zelButton1().hWnd(), &go);
    win::GetWindowRect(form.PicAD().hWnd(), &panel_on_screen);
    const int extra_rows = bar.bottom - kOneRowBarHeight;
    wrapped = wrapped || extra_rows > 0;
    EXPECT_EQ(panel.top, bar.bottom);
    EXPECT_FALSE(win::IntersectRect(&overlap, &go, &panel_on_screen));
    EXPECT_EQ(panes.top, bar.bottom + kPaneAreaBelowBar);
    EXPECT_EQ(client.bottom, kDesignedClientHeight + extra_rows);
    EXPECT_EQ(client.bottom - ticker.top, kTickerInView);
  }
  EXPECT_TRUE(wrapped) << "no UI language wraps the bar; the test shows nothing";
}

class UiLanguageCommandTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

// Every caption, tool tip, list item and the window title in the chosen language; both list
// selections kept; the choice stored and ticked.
TEST_P(UiLanguageCommandTest, SwitchesEveryCaptionAndKeepsBothSelections) {
  constexpr std::u16string_view kKeys[] = {u"menuS201", u"menuS202", u"menuS203",
                                           u"menuS204", u"menuS212", u"menuS213"};
  const int language = GetParam();
  FormMian& form = Start();
  form.combo2().SetListIndex(27);
  form.combo2_Click();
  form.combo1().SetListIndex(5);
  form.combo1_Click();
  Choose(kKeys[language - 1]);
  EXPECT_EQ(State().sUiLang, std::u16string(1, static_cast<char16_t>(u'0' + language)));
  EXPECT_EQ(Setting(core::kSetupSection, core::kLanguageKey), State().sUiLang);
  for (int other = 1; other <= 6; ++other)
    EXPECT_EQ(Item(form, kKeys[other - 1])->Checked(), other == language);
  for (const CaptionOfKey& caption : CommandBarCaptions())
    EXPECT_EQ(Item(form, caption.key)->Caption(), UiText(caption.text));
  EXPECT_EQ(form.Label2().Caption(), UiText(21));
  EXPECT_EQ(form.Label1().Caption(), UiText(22));
  EXPECT_EQ(form.Check1().Caption(), UiText(23));
  EXPECT_EQ(form.Check2().Caption(), UiText(24));
  EXPECT_EQ(form.VorlLabel1().Caption(), UiText(120));
  EXPECT_EQ(form.zelButton1().Caption(), UiText(121));
  const int captions[] = {25, 109, 26, 27, 28, 29};
  const int tips[] = {2, 113, 110, 111, 112, 29};
  for (int i = 0; i < kCommandButtonCount; ++i) {
    EXPECT_EQ(form.zelbutton(i).Caption(), UiText(captions[i]));
    EXPECT_EQ(form.zelbutton(i).ToolTip(), UiText(tips[i]));
  }
  char16_t title[64] = {};
  win::GetWindowTextW(form.hWnd(), title, 64);
  EXPECT_EQ(std::u16string(title), UiText(17));
  EXPECT_EQ(form.combo2().ListCount(), 61);
  EXPECT_EQ(form.combo2().ItemText(0), UiText(99));
  EXPECT_EQ(form.combo2().ItemText(1), u"-------------");
  EXPECT_EQ(form.combo2().ItemText(27), UiText(63));
  EXPECT_EQ(form.combo1().ItemText(5), UiText(43));
  EXPECT_EQ(form.combo2().ListIndex(), 27);
  EXPECT_EQ(form.combo1().ListIndex(), 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, UiLanguageCommandTest, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "Language" + std::to_string(info.param); });

// Each tool tip has a font object of its own at 14 points; the window keeps its own font.
TEST_F(MainWindowTest, ToolTipFontsAreCopiesOfTheWindowsFont) {
  FormMian& form = Start();
  DispatchCommand(form, u"menuS201");
  EXPECT_EQ(form.Font()->Size(), 12);
  EXPECT_EQ(form.Font()->Name(), u"Tahoma");
  std::set<const framework::StdFont*> fonts;
  for (int i = 0; i < kCommandButtonCount; ++i) {
    const auto& font = form.zelbutton(i).ToolTipFont();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font.get(), form.Font().get());
    EXPECT_EQ(font->Size(), 14);
    EXPECT_EQ(font->Name(), u"Tahoma");
    fonts.insert(font.get());
  }
  EXPECT_EQ(fonts.size(), 6u);
}

struct StyleCase {
  int style;
  win::DWORD back_colour;
  int button_style;
  std::uint32_t button_back;
  int ticker_scheme;
};

void PrintTo(const StyleCase& style_case, std::ostream* out) {
  *out << "Style" << style_case.style;
}

class StyleCommandTest : public MainWindowTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleCommandTest, StoresTicksAndRestyles) {
  FormMian& form = Start();
  Choose(u"STYLE:1");  // from a style whose buttons have a back colour
  const StyleCase& expected = GetParam();
  Choose(u"STYLE:" + std::u16string(1, static_cast<char16_t>(u'0' + expected.style)));
  EXPECT_EQ(Setting(core::kSetupSection, core::kStyleKey),
            std::u16string(1, static_cast<char16_t>(u'0' + expected.style)));
  EXPECT_EQ(State().iStyle, expected.style);
  for (int style = 0; style < 4; ++style) {
    EXPECT_EQ(
        Item(form, u"STYLE:" + std::u16string(1, static_cast<char16_t>(u'0' + style)))->Checked(),
        style == expected.style);
  }
  EXPECT_EQ(commandbar::ColorStyle(), expected.style);
  EXPECT_EQ(form.BackColor(), expected.back_colour);
  EXPECT_EQ(form.Pic1().BackColor(), expected.back_colour);
  EXPECT_EQ(form.Check1().BackColor(), expected.back_colour);
  EXPECT_EQ(form.Check2().BackColor(), expected.back_colour);
  for (int i = 0; i < kCommandButtonCount; ++i) {
    EXPECT_EQ(form.zelbutton(i).ButtonStyle(), expected.button_style);
    if (expected.button_back != 0) {
      EXPECT_EQ(form.zelbutton(i).BackColor(), expected.button_back);
    }
  }
  EXPECT_EQ(form.zelbutton2().ColorScheme(), expected.ticker_scheme);
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StyleCommandTest,
    ::testing::Values(StyleCase{0, 0x8000000F, 4, 0, 2}, StyleCase{1, 0xFFD1AD, 5, 0xFFD1AD, 0},
                      StyleCase{2, 0xF9DEB7, 10, 0xF9DEB7, 0}, StyleCase{3, 0x80000014, 13, 0, 2}),
    [](const auto& info) { return "Style" + std::to_string(info.param.style); });

TEST_F(MainWindowTest, StyleOutsideTheTableChangesNothingButRepaints) {
  FormMian& form = Start();
  const win::DWORD before = form.BackColor();
  ApplyStyle(form, 7);
  EXPECT_EQ(form.BackColor(), before);
  EXPECT_EQ(commandbar::ColorStyle(), 2);
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
}

TEST_F(MainWindowTest, CommandsOpenTheirAddresses) {
  FormMian& form = Start();
  const std::u16string base = Wide(service_.BaseUrl());
  DispatchCommand(form, u"menuH1");
  DispatchCommand(form, u"menuH2");
  DispatchCommand(form, u"menuH4");
  DispatchCommand(form, u"menuH5");
  DispatchCommand(form, u"menuSite10");
  EXPECT_EQ(Opened(), (std::vector<std::u16string>{
                          base + u"/help/help.html", base + u"/lingvaro-pc.html",
                          base + u"/?hl=zh-CN", std::u16string(core::kDefaultWebTranslator),
                          std::u16string(core::kDefaultWorldSite)}));
  for (const auto& open : win::testing::ShellOpens())
    EXPECT_EQ(open.show, win::SW_SHOWNORMAL);
}

TEST_F(MainWindowTest, KeysOfNoEntryDoNothing) {
  FormMian& form = Start();
  for (std::u16string_view key : {u"menuS205", u"menuF", u"Url", u"menuSYS", u"menuSite3", u"x"})
    DispatchCommand(form, key);
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(form.IsLoaded());
}

// The site menu shows the list of the UI language once the window is up; an entry opens its
// address. The loopback maker's server serves lists for every language.
TEST_F(MainWindowTest, SiteMenuShowsTheListOfTheUiLanguage) {
  FormMian& form = Start();
  const auto& sites = form.Promo().SiteTable();
  ASSERT_FALSE(sites.empty());
  ASSERT_LE(sites.size(), 10u);
  for (std::size_t j = 0; j < 10; ++j) {
    const auto item = Item(form, u"menuSite" + framework::FromUtf8(std::to_string(j)));
    EXPECT_EQ(item->Visible(), j < sites.size());
    if (j < sites.size()) {
      EXPECT_EQ(item->Caption(), sites[j].caption);
    }
  }
  DispatchCommand(form, u"menuSite0");
  EXPECT_EQ(Opened(), std::vector<std::u16string>{sites[0].address});
  EXPECT_FALSE(form.Promo().TickerDefault());
}

// The start does not wait for the maker's server: the lists are asked for after the window is
// shown, so a server that does not answer leaves the window up with the default ticker.
TEST_F(MainWindowTest, ListsAreFetchedAfterTheWindowIsShown) {
  framework::App::SetCommand(u"");
  form_ = app::Main(TranslatorServices::Platform());
  // The popup's page comes in the background; only the lists count here.
  const auto list_requests = [this] {
    const auto requests = service_.Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const auto& request) { return request.path.starts_with("/LVADC2/"); });
  };
  EXPECT_TRUE(win::IsWindowVisible(form_->hWnd()));
  EXPECT_EQ(list_requests(), 0);
  EXPECT_TRUE(form_->Promo().TickerDefault());
  win::testing::PumpMessages();  // the window is painted first
  EXPECT_EQ(list_requests(), 0);
  win::testing::AdvanceClock(kFetchListsDelayMs);
  EXPECT_EQ(list_requests(), 2);
  EXPECT_FALSE(form_->Promo().TickerDefault());
}

TEST_F(MainWindowTest, ShortcutKeysRunTheirCommandsInTheForeground) {
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|1");
  FormMian& form = Start();
  core::SetTextBoxText(State().hEditSource, u"press f five");
  win::SetForegroundWindow(form.hWnd());
  win::testing::PressKey(win::VK_F5);
  EXPECT_EQ(Translation(), u"PRESS F FIVE");
  win::testing::PressKey(win::VK_F1);
  EXPECT_EQ(Opened(), std::vector<std::u16string>{Wide(service_.BaseUrl()) + u"/help/help.html"});
  // Another program in the foreground: the keys are not the translator's.
  win::testing::ActivateOtherProgram();
  win::testing::PressKey(win::VK_F1);
  EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(MainWindowTest, MenuTitleOpensItsMenuAndAnItemRunsItsCommand) {
  FormMian& form = Start();
  const win::RECT title = MenuBarItemRect(u"menuS");
  ASSERT_GT(title.right, title.left);
  win::POINT point{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
  win::ClientToScreen(form.cmdBar().Extender().hWnd(), &point);
  win::SetForegroundWindow(form.hWnd());
  win::testing::Click(point);
  ASSERT_NE(OpenMenu(), nullptr);
  // Up to "Style" (the last item), into its menu (its first style is chosen).
  for (int key : {win::VK_UP, win::VK_RIGHT, win::VK_RETURN})
    win::testing::PressKey(key);
  EXPECT_EQ(State().iStyle, 0);
  EXPECT_TRUE(Item(form, u"STYLE:0")->Checked());
  EXPECT_FALSE(Item(form, u"STYLE:2")->Checked());
}

TEST_F(MainWindowTest, RequestedInstancesAreUndockedElementsOfTheArray) {
  FormMian& form = Start();
  const auto instance = form.cmdBar_RequestNewInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(form.cmdBarCount(), 2);
  EXPECT_EQ(form.cmdBar(1).Extender().Index(), 1);
  EXPECT_EQ(form.cmdBar(1).Extender().Align(), framework::Align::kNone);
  EXPECT_TRUE(commandbar::IsRegisteredControl(instance->hWnd()));
}

}  // namespace
}  // namespace app::testing
