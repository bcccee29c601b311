// Navigation: local files and pages from the network with their style sheets and images, the
// addresses the browser refuses, and bad input of every kind, after which the browser still
// shows what it can and its window goes on answering.
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/shell_testing.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/sample_pages.h"
#include "tests/platform/web/web_fixture.h"
#include "tests/support/colours.h"

namespace win::testing {
namespace {

using Result = BrowserNavigation::Result;
using test_support::CannedReply;

using test_support::kBlue;
using test_support::kGreen;
using test_support::kRed;
using test_support::kWhite;

// A page filled with one colour.
std::string ColourPage(const std::string& colour) {
  // The colour goes into the style as written, so any CSS colour will do; with no margin, every
  // pixel of the window shows it.
  return "<body style='margin:0;background:" + colour + "'></body>";
}

// Gives each test a fresh 100 x 80 browser at the origin, so the pixels the tests read lie within
// x 0 to 99 and y 0 to 79.
class NavigationTest : public WebTest {
 protected:
  // Needs at least one recorded navigation, as back() on an empty list is undefined.
  Result LastResult() const { return BrowserNavigations().back().result; }

  HWND browser_ = nullptr;
  void SetUp() override {
    WebTest::SetUp();
    browser_ = CreateBrowser({0, 0, 100, 80});
  }
};

TEST_F(NavigationTest, LocalPageIsShownAtOnceFromAPathOrAFileAddress) {
  // The space and the "#" belong to the file name: a plain path must not be cut at "#" as an
  // address with a fragment would be.
  const std::u16string path = WriteFile("a b#1.html", ColourPage("#f00"));
  EXPECT_TRUE(WebBrowser_Navigate(browser_, path.c_str()));
  EXPECT_EQ(LastResult(), Result::kShown);
  // A local page is complete when the call returns, so nothing is waited for before this check.
  EXPECT_FALSE(BrowserBusy(browser_));
  // Carries out the pending paint, so that the pixel read next is of the new page.
  UpdateWindow(browser_);
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kRed);

  WriteFile("second.html", ColourPage("#0f0"));
  EXPECT_TRUE(Show(browser_, u"file://" + Path("second.html")));
  EXPECT_EQ(LastResult(), Result::kShown);
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kGreen);
}

TEST_F(NavigationTest, RemotePageComesWithItsStyleSheetAndImages) {
  // The style sheet's address is relative to the page and the image's starts at the root, so both
  // ways of resolving are used.
  server_.SetReply("/page.html",
                   CannedReply::Text(200,
                                     "<link rel=stylesheet href='style/site.css'>"
                                     "<body><img src='/pic.png' width=10 height=10></body>",
                                     "text/html"));
  server_.SetReply("/style/site.css",
                   CannedReply::Text(200, "body { margin: 0; background: #00f }", "text/css"));
  server_.SetReply(
      "/pic.png",
      CannedReply::Text(200, web_test::EncodePng(2, 2, web_test::Fill(2, 2, {255, 0, 0, 255})),
                        "image/png"));
  EXPECT_TRUE(WebBrowser_Navigate(browser_, Url("/page.html").c_str()));
  // Unlike a local page, a remote one is still loading when the call returns, and the same record
  // turns to shown later.
  EXPECT_EQ(LastResult(), Result::kLoading);
  EXPECT_TRUE(BrowserBusy(browser_));
  RunWhileBusy(browser_);
  EXPECT_EQ(LastResult(), Result::kShown);
  // This point is clear of the 10 x 10 image, so its blue can come only from the style sheet.
  EXPECT_EQ(WindowPixel(browser_, 80, 60), kBlue);
  // The image stands on the baseline of the first line.
  EXPECT_EQ(WindowPixel(browser_, 5, 12), kRed);
}

TEST_F(NavigationTest, RefusedAddressesLeaveThePageAsItWas) {
  Show(browser_, WriteFile("red.html", ColourPage("#f00")));
  // Empty and blank text, schemes that are not supported, a relative path with no page to resolve
  // it against, and a file address that names a host.
  for (const char16_t* address : {u"", u"   ", u"javascript:alert(1)", u"ftp://host/a.html",
                                  u"about:blank", u"relative/page.html", u"file://host/a.html"}) {
    EXPECT_FALSE(WebBrowser_Navigate(browser_, address)) << WideToMultiByte(address, CP_UTF8);
    // A refusal is recorded as a navigation too, with its own result.
    EXPECT_EQ(LastResult(), Result::kRefused);
  }
  EXPECT_FALSE(WebBrowser_Navigate(browser_, nullptr));
  // Lets any work the refused calls might have queued run before the old page is looked for.
  PumpMessages();
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kRed);
}

struct FailingPage {
  const char* name;
  CannedReply reply;
};

void PrintTo(const FailingPage& page, std::ostream* out) {
  *out << page.name;
}

// The body is 3 MiB (3 << 20 = 3145728 bytes), generated by the server instead of being held in
// the reply.
CannedReply Huge() {
  CannedReply reply = CannedReply::Text(200, "");
  reply.generated_body_bytes = 3u << 20;
  return reply;
}

// The connection closes after 100 of the 1000 bytes of the body, so the page must not pass for a
// complete one.
CannedReply CutShort() {
  CannedReply reply = CannedReply::Text(200, std::string(1000, 'x'), "text/html");
  reply.close_after_body_bytes = 100;
  return reply;
}

class FailingRemotePageTest : public NavigationTest,
                              public ::testing::WithParamInterface<FailingPage> {};

TEST_P(FailingRemotePageTest, LeavesTheOldPage) {
  Show(browser_, WriteFile("red.html", ColourPage("#f00")));
  server_.SetReply("/page", GetParam().reply);
  // Set in every case, though only the redirecting one comes here: /page leads to /loop, which
  // leads to itself.
  server_.SetReply("/loop", CannedReply::Redirect(302, "/loop"));
  // True means only that the navigation was accepted; the failure shows in the recorded result.
  EXPECT_TRUE(Show(browser_, Url("/page")));
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kRed);
}

INSTANTIATE_TEST_SUITE_P(Replies, FailingRemotePageTest,
                         ::testing::Values(FailingPage{"NotFound", CannedReply::NotFound()},
                                           FailingPage{"EndlessRedirects",
                                                       CannedReply::Redirect(302, "/loop")},
                                           FailingPage{"LargerThanAPageMayBe", Huge()},
                                           FailingPage{"ConnectionClosedEarly", CutShort()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, MissingLocalFileFailsAndLeavesTheOldPage) {
  Show(browser_, WriteFile("red.html", ColourPage("#f00")));
  // A missing file counts as a failed navigation, not a refused address, so the call still returns
  // true.
  EXPECT_TRUE(Show(browser_, Path("missing.html")));
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_TRUE(Show(browser_, Path("")));  // the folder itself
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kRed);
}

TEST_F(NavigationTest, ANewNavigationReplacesOneStillLoading) {
  CannedReply stalled = CannedReply::Text(200, ColourPage("#f00"), "text/html");
  // Holds the first page's reply back, so it is certain to be loading when the second navigation
  // starts.
  stalled.stall_before_reply = true;
  server_.SetReply("/slow", stalled);
  server_.SetReply("/fast", CannedReply::Text(200, ColourPage("#0f0"), "text/html"));
  EXPECT_TRUE(WebBrowser_Navigate(browser_, Url("/slow").c_str()));
  EXPECT_TRUE(Show(browser_, Url("/fast")));
  // Released only once the green page has been asked for and shown, so the red one cannot win by
  // coming first.
  server_.ReleaseStalls();
  const auto navigations = BrowserNavigations();
  ASSERT_EQ(navigations.size(), 2u);
  // The replaced navigation keeps its place in the list and ends as failed, so results are checked
  // by index and not through LastResult().
  EXPECT_EQ(navigations[0].result, Result::kFailed);
  EXPECT_EQ(navigations[1].result, Result::kShown);
  EXPECT_EQ(WindowPixel(browser_, 50, 40), kGreen);
}

TEST_F(NavigationTest, BrowserDestroyedWhileLoadingLeavesNothingBehind) {
  CannedReply stalled = CannedReply::Text(200, ColourPage("#f00"), "text/html");
  stalled.stall_before_reply = true;
  server_.SetReply("/slow", stalled);
  WebBrowser_Navigate(browser_, Url("/slow").c_str());
  DestroyWindow(browser_);
  // The order matters: the window is gone before the reply may come, the workers then finish, and
  // the messages are pumped last, so that anything still meant for the dead window is met within
  // this test.
  server_.ReleaseStalls();
  WaitForAsyncDownloadWorkers();
  PumpMessages();
  EXPECT_FALSE(IsWindow(browser_));
}

TEST_F(NavigationTest, PageFromTheNetworkSeesNoLocalFile) {
  // The file is a real red image, so if the page could read it, the pixel checked below would be
  // red and not white.
  WriteFile("secret.png", web_test::EncodePng(2, 2, web_test::Fill(2, 2, {255, 0, 0, 255})));
  server_.SetReply(
      "/page", CannedReply::Text(200,
                                 "<body style='margin:0'><img src='file://" +
                                     folder_.File("secret.png") + "' width=10 height=10></body>",
                                 "text/html"));
  Show(browser_, Url("/page"));
  // An image that is kept out does not make the page itself fail.
  EXPECT_EQ(LastResult(), Result::kShown);
  EXPECT_EQ(WindowPixel(browser_, 5, 5), kWhite);
}

// The page tiles a small image in tiles of 20000 x 20000 pixels, larger than an image may be:
// the tiles are not drawn, and the control neither takes the memory of a tile nor stops.
TEST_F(NavigationTest, PageFromTheNetworkWithHugeBackgroundTilesShowsNoneOfThem) {
  // One length in background-size sets the width, and the square image makes the height follow. At
  // four bytes a pixel, one such tile would take 20000 x 20000 x 4 bytes, or 1.6 GB.
  server_.SetReply("/ad.html",
                   CannedReply::Text(200,
                                     "<html><body style=margin:0><div style=\"height:80px;"
                                     "background:url(t.png) repeat;background-size:20000px\">"
                                     "</div></html>",
                                     "text/html"));
  server_.SetReply(
      "/t.png",
      CannedReply::Text(200, web_test::EncodePng(2, 2, web_test::Fill(2, 2, {255, 0, 0, 255})),
                        "image/png"));
  EXPECT_TRUE(Show(browser_, Url("/ad.html")));
  EXPECT_EQ(LastResult(), Result::kShown);
  // The page and its image were both fetched, so the white pixels below mean that the tile was
  // left out, not that the image never came.
  ASSERT_EQ(server_.RequestCount(), 2u);
  EXPECT_EQ(server_.LastRequest()->path, "/t.png");
  // Opposite corners of the window: one drawn tile would cover both with red.
  EXPECT_EQ(WindowPixel(browser_, 0, 0), kWhite);
  EXPECT_EQ(WindowPixel(browser_, 99, 79), kWhite);
}

struct BadPage {
  const char* name;
  std::string bytes;
};

void PrintTo(const BadPage& page, std::ostream* out) {
  *out << page.name;
}

using web_test::Repeat;

class BadPageTest : public NavigationTest, public ::testing::WithParamInterface<BadPage> {};

// Every page starts with a visible mark that must survive whatever follows it.
TEST_P(BadPageTest, ShowsWhatItCanAndTheWindowGoesOn) {
  // The mark comes before the bad bytes and fills the top left 20 x 20 pixels, so (10, 10) is blue
  // whatever layout the rest gets.
  const std::string mark = "<div style='width:20px;height:20px;background:#00f'></div>";
  EXPECT_TRUE(
      Show(browser_, WriteFile("bad.html", "<body style='margin:0'>" + mark + GetParam().bytes)));
  EXPECT_EQ(LastResult(), Result::kShown);
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kBlue);
  // The window still answers: it scrolls, takes the mouse and paints.
  Click(ScreenPoint(browser_, 50, 50));
  // Keys go to the window with the focus, so it is set before Page Down is pressed.
  SetFocus(browser_);
  PressKey(VK_NEXT);
  // Marks the whole window as needing paint, so that the update draws the bad page once more after
  // the input.
  InvalidateRect(browser_, nullptr, TRUE);
  UpdateWindow(browser_);
  EXPECT_TRUE(IsWindow(browser_));
}

// The cases strain different parts. Repeated tags nest up to 200000 deep, which would exhaust the
// stack of careless recursion. 2147483647 is the largest 32-bit int, so adding a border to such a
// size, or counting one list item further, overflows. BinaryGarbage passes its length because its
// first byte is zero, which would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Pages, BadPageTest,
    ::testing::Values(
        BadPage{"UnclosedTags", "<div><span><table><tr><td><p><b><i>text"},
        BadPage{"StrayEndTags", "</div></body></html></table></td>text</p></p>"},
        BadPage{"BrokenAttributes", "<img src=\"x width=\"\"\"\"><a href='>'b<p style='}{:;'>"},
        BadPage{"BinaryGarbage", std::string("\x00\xFF\xFE<\x01\x80\xC3\x28<<>>&#xFFFFFFF;", 20)},
        BadPage{"DeepNesting", Repeat("<div>", 200000)},
        BadPage{"DeepInlineNesting", Repeat("<span><b><i>", 50000)},
        BadPage{"DeepTables", Repeat("<table><tr><td>", 20000)},
        BadPage{"HugeWordAndManyWords", std::string(200000, 'w') + Repeat(" word", 50000)},
        BadPage{"MalformedStyles",
                "<style>@media {{{ div { color: rgb(999,-1,x); width: 1e308px; "
                "border: 99999999px solid; } } @import url(</style><p style='font-size:"
                "-5px;margin:-1e9px;width:calc(1/0)'>x</p>"},
        BadPage{"HugeSizes",
                "<div style='width:2147483647px;height:2147483647px;border-radius:"
                "2147483647px;background:#f00'></div><img width=999999999 height=999999999>"},
        BadPage{"HugeBoxesWithDotsAndRoundCorners",
                "<div style='width:2000000000px;height:50px;border:2px dotted red'></div>"
                "<div style='width:1000000px;height:1000000px;border-radius:40px;"
                "background:#0f0;border:3px solid blue'></div><div style='height:90000000px;"
                "border-left:5px dashed #00f;background:url(bad.png)'></div>"
                "<object width=999999999 height=999999999><param name=movie "
                "value='http://x.test/translate/sound_player2.swf'></object>"},
        BadPage{"ListNumbers",
                "<ol start=-2147483648><li>a<li>b</ol><ol start=2147483647 "
                "type=I><li>c<li>d</ol><ul style='list-style-type:lower-greek'>"
                "<li>e</ul>"},
        BadPage{"UndecodableImage", "<img src='bad.png' width=10 height=10>"},
        BadPage{"PluginsWithoutParameters",
                "<object></object><embed><object data='x.swf' width=-5 height=1e9></object>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, HugeLocalFileIsShownAsFarAsAPageMayGo) {
  std::string page = "<body style='margin:0;background:#0f0'>";
  // The same 3 MiB that make a remote page fail: a local file of that size is shown in part
  // instead.
  page += std::string(3u << 20, 'x');
  EXPECT_TRUE(Show(browser_, WriteFile("huge.html", page)));
  EXPECT_EQ(LastResult(), Result::kShown);
  // The text is one unbroken word on the first line, so this low in the window only the background
  // shows.
  EXPECT_EQ(WindowPixel(browser_, 50, 70), kGreen);
}

TEST_F(NavigationTest, SilentIsKeptAndReadBack) {
  EXPECT_FALSE(WebBrowser_GetSilent(browser_));
  // The setter returns the earlier value, not success: false here, then true when the setting is
  // turned off again.
  EXPECT_FALSE(WebBrowser_SetSilent(browser_, TRUE));
  EXPECT_TRUE(WebBrowser_GetSilent(browser_));
  EXPECT_TRUE(WebBrowser_SetSilent(browser_, FALSE));
  EXPECT_FALSE(WebBrowser_GetSilent(browser_));
}

}  // namespace
}  // namespace win::testing
