// A click on a link opens an http or https address in the user's browser and leaves the
// control on its page; other addresses open nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/shell_testing.h"
#include "tests/platform/web/web_fixture.h"

namespace win::testing {
namespace {

// A page whose only content is a 100 x 20 link block at the top left.
std::string LinkPage(const std::string& href, const std::string& head = "") {
  // The address goes between double quotes as it is, so it must hold none itself; `head` takes a
  // base element for the case that needs one. With no body margin the link covers x 0 to 99 and y
  // 0 to 19.
  return "<html><head>" + head + "</head><body style='margin:0'><a href=\"" + href +
         "\" style='display:block;width:100px;height:20px'>link</a></body></html>";
}

struct LinkCase {
  const char* name;
  std::string page;
  std::u16string opened;  // empty: nothing is opened
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << c.name;
}

class LinkClickTest : public WebTest, public ::testing::WithParamInterface<LinkCase> {};

// Each case loads its page, clicks inside the link and compares the recorded shell opens with the
// address expected.
TEST_P(LinkClickTest, OpensOnlyWebAddressesOutsideTheControl) {
  const HWND browser = CreateBrowser({10, 10, 210, 110});
  Show(browser, WriteFile("links.html", GetParam().page));
  // Counted after the page has loaded, so that the comparison at the end sees only navigations
  // caused by the click.
  const std::size_t navigations = BrowserNavigations().size();
  Click(ScreenPoint(browser, 20, 10));
  PumpMessages();
  const auto opens = ShellOpens();
  if (GetParam().opened.empty()) {
    EXPECT_TRUE(opens.empty());
  } else {
    // A failed count must end the test here, since the next lines read the first element.
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].file, GetParam().opened);
    EXPECT_EQ(opens[0].show, SW_SHOWNORMAL);
  }
  // Holds for both kinds of case: neither an opened nor an ignored link may make the control
  // navigate.
  EXPECT_EQ(BrowserNavigations().size(), navigations);
}

// The expected addresses are in resolved form: the scheme becomes lower case, outer spaces go and
// an inner one becomes %20. Against the base /a/b/, "../more/page.html" climbs one folder to
// /a/more/page.html. A relative link on a local page resolves to a local file, so it opens
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkClickTest,
    ::testing::Values(LinkCase{"Http", LinkPage("http://example.test/page?a=1&b=2"),
                               u"http://example.test/page?a=1&b=2"},
                      LinkCase{"HttpsInAnyCase", LinkPage("HTTPS://example.test/"),
                               u"https://example.test/"},
                      LinkCase{"RelativeToTheBase",
                               LinkPage("../more/page.html",
                                        "<base target='_blank' href='http://service.test/a/b/'>"),
                               u"http://service.test/a/more/page.html"},
                      LinkCase{"WithItsFragment", LinkPage("http://example.test/p#part"),
                               u"http://example.test/p#part"},
                      LinkCase{"SpacesEscaped", LinkPage(" http://example.test/a b "),
                               u"http://example.test/a%20b"},
                      LinkCase{"RelativeOnALocalPage", LinkPage("other.html"), u""},
                      LinkCase{"Script", LinkPage("javascript:alert(1)"), u""},
                      LinkCase{"LocalFile", LinkPage("file:///etc/passwd"), u""},
                      LinkCase{"OtherScheme", LinkPage("mailto:someone@example.test"), u""},
                      LinkCase{"WithinThePage", LinkPage("#top"), u""}),
    [](const auto& info) { return std::string(info.param.name); });

class LinkPointerTest : public WebTest {};

TEST_F(LinkPointerTest, PressAndReleaseMustBothBeOnTheLink) {
  const HWND browser = CreateBrowser({0, 0, 200, 100});
  Show(browser, WriteFile("links.html", LinkPage("http://example.test/")));
  InjectMouseDown(ScreenPoint(browser, 20, 10));
  // The link ends at y = 20, so a release at y = 60 is well below it, though still inside the
  // window.
  InjectMouseMove(ScreenPoint(browser, 20, 60));
  InjectMouseUp(ScreenPoint(browser, 20, 60));
  PumpMessages();
  EXPECT_TRUE(ShellOpens().empty());
}

}  // namespace
}  // namespace win::testing
