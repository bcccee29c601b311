// Web page translation from the tool bar: the address opened in the browser for language pairs
// and page addresses, and the address box's history of ten.
#include "app/web_page/web_page_translation.h"

#include "platform/shell/shell_testing.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

struct PageCase {
  const char* name;
  // The two lists are offset by two: English is 17 here, which is code index 15, while a target
  // takes its code index as it stands, such as 22 for German.
  int source;  // source list index: 0 detect, 2 + code index
  int target;  // code index
  std::u16string_view typed;
  std::u16string_view keys;  // what follows "&ie=UTF-8&layout=2&eotf=1"
  friend void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }
};

class WebPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Saved before the test calls Start(), so the setting is already stored when the translator
    // comes up.
    SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|1");
  }
  // The user types an address into the box and presses Goto.
  void Go(std::u16string_view typed) {
    // Needs a started form. The text replaces whatever the box held, and the click goes through
    // the mouse at the button's centre rather than calling a handler.
    form_->ucComText().SetText(typed);
    win::testing::Click(CentreOf(form_->zelButton1()));
  }
  std::vector<std::u16string> History() {
    std::vector<std::u16string> items;
    for (int i = 0; i < form_->ucComText().ListCount(); ++i)
      items.push_back(form_->ucComText().List(i));
    return items;
  }
};

class PageAddressTest : public WebPageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageAddressTest, OpensTheServicesPageTranslation) {
  const PageCase& c = GetParam();
  FormMian& form = Start();
  // Each index is set before its Click handler is called, so the handler finds the new choice in
  // place.
  form.combo2().SetListIndex(c.source);
  form.combo2_Click();
  form.combo1().SetListIndex(c.target);
  form.combo1_Click();
  Go(c.typed);
  const auto opens = win::testing::ShellOpens();
  // Stops the test here if nothing opened, since the next check reads the first entry.
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file, Wide(service_.BaseUrl()) +
                               u"/translate?js=n&prev=_t&hl=en&ie=UTF-8&layout=2&eotf=1" +
                               std::u16string(c.keys));
  // The history holds the text exactly as typed, outer spaces included, even though the opened
  // address has them trimmed; a blank entry is kept too.
  EXPECT_EQ(History(), std::vector<std::u16string>{std::u16string(c.typed)});
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageAddressTest,
    ::testing::Values(PageCase{"EnglishToGerman", 17, 22, u"http://example.org/",
                               u"&sl=en&tl=de&u=http%3A%2F%2Fexample.org%2F"},
                      PageCase{"DetectToFrench", 0, 19, u"example.org",
                               u"&sl=&tl=fr&u=example.org"},
                      PageCase{"ChineseToJapanese", 11, 32, u"  http://example.org/a b  ",
                               u"&sl=zh-CN&tl=ja&u=http%3A%2F%2Fexample.org%2Fa+b"},
                      PageCase{"AmpersandAndHash", 17, 22, u"http://example.org/?a=1&b=2#top",
                               u"&sl=en&tl=de&u=http%3A%2F%2Fexample.org%2F%3Fa%3D1%26b%3D2%23top"},
                      PageCase{"NonAscii", 17, 22, u"http://例え.jp/ü",
                               u"&sl=en&tl=de&u=http%3A%2F%2F%E4%BE%8B%E3%81%88.jp%2F%C3%BC"},
                      PageCase{"Empty", 17, 22, u"   ", u"&sl=en&tl=de&u="}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// The box keeps the last ten addresses pressed, oldest first, repeats included.
TEST_F(WebPageTest, TheBoxKeepsTheLastTenAddresses) {
  Start();
  EXPECT_TRUE(History().empty());
  Go(u"a.example");
  Go(u"a.example");
  std::vector<std::u16string> expected = {u"a.example", u"a.example"};
  // Nine more after the two equal ones make eleven presses, one over the limit.
  for (int i = 0; i < 9; ++i) {
    const std::u16string address = u"site" + Wide(std::to_string(i)) + u".example";
    Go(address);
    expected.push_back(address);
  }
  // Only the first a.example drops out; its repeat stays, followed by site0 to site8.
  expected.erase(expected.begin());
  EXPECT_EQ(History(), expected);
  // Every press opens a page, the repeated address and the one dropped from the history included.
  EXPECT_EQ(win::testing::ShellOpens().size(), 11u);
}

}  // namespace
}  // namespace app::testing
