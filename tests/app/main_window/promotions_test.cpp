// The promotions of the main window on the virtual clock: the advertisement panel, the ticker
// and the built-in advertisement, against the loopback maker's server.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/periphery/form_msg.h"
#include "core/temp_folder.h"
#include "framework/forms/forms_collection.h"
#include "platform/web/web_testing.h"
#include "platform/window/system_info.h"
#include "tests/app/main_window/main_window_test.h"
#include "tools/translation_service/makers_files.h"

namespace app::testing {
namespace {

constexpr std::uint32_t kTickMs = 6000;

class PromotionsTest : public MainWindowTest {
 protected:
  // Starts the translator and closes the daily sentence's popup, whose animation would
  // otherwise tick along with the promotions.
  FormMian& StartQuietly() {
    FormMian& form = Start();
    for (const auto& other : framework::Forms::All()) {
      if (dynamic_cast<FormMsg*>(other.get()))
        other->UnloadForm();
    }
    return form;
  }

  void ServeAdList(std::size_t entries) {
    std::vector<std::string> addresses;
    for (std::size_t i = 0; i < entries; ++i)
      addresses.push_back(AdAddress(i));
    ServeText("/LVADC2/ADlist21.txt", translation_service::AdListText(addresses));
  }
  void ServeText(const std::string& path, const std::string& text) {
    service_.SetReply(path,
                      test_support::CannedReply::Text(200, text, "text/plain; charset=UTF-8"));
  }
  std::string AdAddress(std::size_t i) { return service_.BaseUrl() + "/ad/" + std::to_string(i); }

  // The promotion timer's ticks, 6 s apart.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i)
      win::testing::AdvanceClock(kTickMs);
  }

  // What the advertisement panel was asked to show, in order.
  std::vector<std::u16string> Panel() {
    std::vector<std::u16string> shown;
    for (const auto& navigation : win::testing::BrowserNavigations()) {
      if (navigation.window == form_->WebBrowser3().hWnd())
        shown.push_back(navigation.address);
    }
    return shown;
  }
  std::u16string OfflinePage() {
    return core::JoinFolderAndName(core::GetTempFolder(form_->System()), kOfflineAdPage);
  }
  std::size_t AdListRequests() {
    std::size_t count = 0;
    for (const auto& request : service_.Requests())
      count += request.path == "/LVADC2/ADlist21.txt";
    return count;
  }
  std::u16string Ticker() { return form_->zelbutton2().Caption(); }
};

// --- The advertisement list
// -----------------------------------------------------------------------

// The list is fetched on the first tick and every 180 ticks after; the entry shown moves on by
// one every 15 ticks, so the k-th fetch shows entry 12 k modulo the list's length.
class AdRotationTest : public PromotionsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(AdRotationTest, EachFetchShowsTheEntryTwelveRotationsOn) {
  const std::size_t length = GetParam();
  ServeAdList(length);
  StartQuietly();
  std::vector<std::u16string> expected{OfflinePage()};
  EXPECT_EQ(Panel(), expected);
  for (std::size_t fetch = 0; fetch < 4; ++fetch) {
    Ticks(fetch == 0 ? 1 : 180);
    expected.push_back(Wide(AdAddress(12 * fetch % length)));
    EXPECT_EQ(Panel(), expected) << "fetch " << fetch;
    EXPECT_EQ(AdListRequests(), fetch + 1);
  }
  Ticks(179);
  EXPECT_EQ(Panel().size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(ListLengths, AdRotationTest, ::testing::Values(1, 4, 5, 11, 12),
                         [](const auto& info) { return "Entries" + std::to_string(info.param); });

TEST_F(PromotionsTest, OfflineTicksShowTheBuiltInPageAndStopTheCount) {
  ServeAdList(5);
  FormMian& form = StartQuietly();
  win::testing::SetOnlineState(false);
  Ticks(3);
  EXPECT_EQ(Panel(), std::vector<std::u16string>(4, OfflinePage()));
  EXPECT_EQ(Ticker(), kTickerDesignCaption);
  EXPECT_EQ(form.Promo().AdTicks(), kAdFetchTicks);
  EXPECT_EQ(AdListRequests(), 0u);
  // Back online, the timeline goes on where it stopped: the list now, entry 0.
  win::testing::SetOnlineState(true);
  Ticks(1);
  EXPECT_EQ(Panel().back(), Wide(AdAddress(0)));
  EXPECT_NE(Ticker(), kTickerDesignCaption);
}

// A reply without the list's marker counts as no list: the built-in page and no rotation on
// that tick; the count to the next fetch starts again on the tick after.
TEST_F(PromotionsTest, AListWithoutItsMarkerShowsTheBuiltInPage) {
  ServeText("/LVADC2/ADlist21.txt", "no list here");
  StartQuietly();
  Ticks(1);
  EXPECT_EQ(Panel(), std::vector<std::u16string>(2, OfflinePage()));
  EXPECT_EQ(Ticker(), kTickerDesignCaption);
  Ticks(1);
  EXPECT_NE(Ticker(), kTickerDesignCaption);
  ServeAdList(2);
  Ticks(179);
  EXPECT_EQ(AdListRequests(), 1u);
  Ticks(1);
  EXPECT_EQ(AdListRequests(), 2u);
  EXPECT_EQ(Panel().back(), Wide(AdAddress(0)));
}

// Only http and https addresses of the list are shown; another entry leaves the panel as it was.
TEST_F(PromotionsTest, AnEntryThatIsNoWebAddressIsNotShown) {
  ServeText("/LVADC2/ADlist21.txt", "=LVC_AD=/etc/passwd<|" + AdAddress(1));
  FormMian& form = StartQuietly();
  Ticks(1);
  EXPECT_EQ(form.Promo().AdUrl(), u"/etc/passwd");
  EXPECT_EQ(Panel(), std::vector<std::u16string>{OfflinePage()});
}

// --- The ticker
// ------------------------------------------------------------------------------------

TEST_F(PromotionsTest, TheTickerRunsThroughItsRowsAndOpensTheOneShown) {
  const std::string base = service_.BaseUrl();
  ServeText("/LVADC2/ZTlist22.txt",
            translation_service::LinkListText(
                {{base + "/t/0", "zero"}, {base + "/t/1", "one"}, {"file:///etc/passwd", "two"}}));
  FormMian& form = StartQuietly();
  EXPECT_EQ(Ticker(), kTickerDesignCaption);
  const std::vector<std::u16string> captions{u"zero", u"one", u"two", u"zero", u"one"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    Ticks(1);
    EXPECT_EQ(Ticker(), captions[i]) << "rotation " << i;
    Ticks(14);
    EXPECT_EQ(Ticker(), captions[i]);
  }
  form.Promo().zelbutton2_Click(form);
  EXPECT_EQ(Opened(), std::vector<std::u16string>{Wide(base + "/t/1")});
  // The row that is no web address is not opened.
  Ticks(1);
  EXPECT_EQ(Ticker(), u"two");
  win::testing::Click(CentreOf(form.zelbutton2()));
  Ticks(15);
  win::testing::Click(CentreOf(form.zelbutton2()));
  EXPECT_EQ(Opened(), (std::vector<std::u16string>{Wide(base + "/t/1"), Wide(base + "/t/0")}));
}

// An address from the maker's list reaches the desktop's opener encoded: its spaces and line
// breaks never reach it bare.
TEST_F(PromotionsTest, ATickerAddressReachesTheOpenerEncoded) {
  const std::string base = service_.BaseUrl();
  ServeText("/LVADC2/ZTlist22.txt",
            translation_service::LinkListText({{base + "/t/a b\r\nc d", "spaced"}}));
  FormMian& form = StartQuietly();
  Ticks(1);
  ASSERT_EQ(Ticker(), u"spaced");
  win::testing::Click(CentreOf(form.zelbutton2()));
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].argv, (std::vector<std::string>{"xdg-open", base + "/t/a%20b%0D%0Ac%20d"}));
}

// A language whose ticker list cannot be had: the default entry shows at the next tick and
// opens the web translator site.
TEST_F(PromotionsTest, ALanguageWithoutATickerListShowsTheDefaultEntry) {
  service_.SetReply("/LVADC2/ZTlist21.txt", test_support::CannedReply::NotFound());
  FormMian& form = StartQuietly();
  Ticks(1);
  EXPECT_NE(Ticker(), kDefaultTickerText);
  Choose(u"menuS201");  // English
  win::testing::PumpMessages();
  EXPECT_TRUE(form.Promo().TickerDefault());
  Ticks(1);
  EXPECT_EQ(Ticker(), kDefaultTickerText);
  win::testing::Click(CentreOf(form.zelbutton2()));
  EXPECT_EQ(Opened(), std::vector<std::u16string>{form.Addresses().web_translator});
}

// The site menu opens only the http and https rows of the site list.
TEST_F(PromotionsTest, SiteRowsThatAreNoWebAddressesAreNotOpened) {
  const std::string base = service_.BaseUrl();
  ServeText("/LVADC2/CDlist22.txt",
            translation_service::LinkListText({{"/usr/bin/xterm", "local"}, {base + "/s", "web"}}));
  FormMian& form = StartQuietly();
  ASSERT_EQ(form.Promo().SiteTable().size(), 2u);
  Choose(u"menuSite0");
  Choose(u"menuSite1");
  EXPECT_EQ(Opened(), std::vector<std::u16string>{Wide(base + "/s")});
}

// A newly chosen language whose site list cannot be had: the eleventh item opens the fixed site
// alone, not the previous language's eleventh address, and no item of that language shows.
TEST_F(PromotionsTest, ALanguageWithoutASiteListOpensOnlyTheFixedSite) {
  const std::string base = service_.BaseUrl();
  std::vector<std::pair<std::string, std::string>> sites;
  for (int i = 0; i < 12; ++i)
    sites.emplace_back(base + "/zh/" + std::to_string(i), "site " + std::to_string(i));
  ServeText("/LVADC2/CDlist22.txt", translation_service::LinkListText(sites));
  service_.SetReply("/LVADC2/CDlist21.txt", test_support::CannedReply::NotFound());
  FormMian& form = StartQuietly();
  Choose(u"menuSite10");
  EXPECT_EQ(Opened(),
            (std::vector<std::u16string>{form.Addresses().world_site, Wide(base + "/zh/10")}))
      << "the list of the language holds an eleventh row";
  Choose(u"menuS201");  // English
  win::testing::PumpMessages();
  const std::size_t before = Opened().size();
  Choose(u"menuSite10");
  const std::vector<std::u16string> opened = Opened();
  EXPECT_EQ(std::vector<std::u16string>(opened.begin() + static_cast<std::ptrdiff_t>(before),
                                        opened.end()),
            std::vector<std::u16string>{form.Addresses().world_site});
  for (int i = 0; i < 10; ++i) {
    const std::u16string key = u"menuSite" + framework::FromUtf8(std::to_string(i));
    EXPECT_FALSE(form.cmdBar().Buttons()->Item(key)->Visible()) << i;
  }
}

// A site list whose caption is as long as the list's bytes allow: the site menu is no wider than
// the screen's work area, whatever the caption's characters.
struct SiteCaptionCase {
  const char* name;
  std::u16string caption;
};

void PrintTo(const SiteCaptionCase& caption_case, std::ostream* out) {
  *out << caption_case.name;
}

class LongSiteCaptionTest : public PromotionsTest,
                            public ::testing::WithParamInterface<SiteCaptionCase> {};

TEST_P(LongSiteCaptionTest, TheSiteMenuIsNoWiderThanTheWorkArea) {
  const std::string base = service_.BaseUrl();
  ServeText("/LVADC2/CDlist22.txt",
            translation_service::LinkListText(
                {{base + "/long", win::WideToMultiByte(GetParam().caption, win::CP_UTF8)},
                 {base + "/short", "short"}}));
  FormMian& form = StartQuietly();
  form.cmdBar().ShowPopupMenu(100, 100, form.cmdBar().CommandBars()->Item(u"SITEMENU"));
  const win::HWND menu = OpenMenu(u"SITEMENU");
  ASSERT_NE(menu, nullptr);
  win::RECT rect{};
  win::GetWindowRect(menu, &rect);
  win::RECT work{};
  win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(rect.left, work.left);
  EXPECT_EQ(rect.right, work.right);
}

INSTANTIATE_TEST_SUITE_P(Captions, LongSiteCaptionTest,
                         ::testing::Values(SiteCaptionCase{"SixtyThousandW",
                                                           std::u16string(60000, u'W')},
                                           SiteCaptionCase{"TwentyOneThousandLigatures",
                                                           std::u16string(21000, u'\uFDFD')}),
                         [](const auto& info) { return info.param.name; });

// --- The built-in advertisement
// --------------------------------------------------------------------

std::string ReadFile(const std::u16string& path) {
  std::ifstream in(win::WideToMultiByte(path, win::CP_UTF8), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(PromotionsTest, TheBuiltInPageIsWrittenWithTheProductPageLink) {
  SaveSetting(core::kServicesSection, core::kMakerServerKey, u"https://maker.test/a&b");
  StartQuietly();
  const std::string page = ReadFile(OfflinePage());
  EXPECT_NE(page.find("href=\"https://maker.test/a&amp;b/lingvaro-pc.html\""), std::string::npos);
  EXPECT_EQ(page.find("@PRODUCT_PAGE@"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  const std::string picture =
      ReadFile(core::JoinFolderAndName(core::GetTempFolder(form_->System()), kOfflineAdPicture));
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  for (const auto& navigation : win::testing::BrowserNavigations()) {
    if (navigation.window == form_->WebBrowser3().hWnd()) {
      EXPECT_EQ(navigation.result, win::testing::BrowserNavigation::Result::kShown);
    }
  }
}

TEST_F(PromotionsTest, BuiltInFilesThatExistAreNotRewritten) {
  StartQuietly();
  const std::u16string page = OfflinePage();
  Exit();
  { std::ofstream(win::WideToMultiByte(page, win::CP_UTF8), std::ios::binary) << "mine"; }
  StartQuietly();
  EXPECT_EQ(ReadFile(page), "mine");
  EXPECT_EQ(Panel(), std::vector<std::u16string>{page});
}

}  // namespace
}  // namespace app::testing
