// The web browser control on forms: hosted like the other windowed controls, navigated before
// or after its form is loaded, placed by its extender (also partly outside its container, as
// panels that show a window of a larger page do), hidden and shown, and copied in arrays.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "framework/forms/control_array.h"
#include "framework/forms/picture_box.h"
#include "framework/forms/web_browser.h"
#include "platform/system/code_pages.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_testing.h"
#include "tests/framework/forms/forms_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace framework {
namespace {

using testing_support::FormsTest;
using testing_support::RecordingForm;

constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);

class WebBrowserTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form_ = std::make_shared<RecordingForm>();
    form_->SetBorderStyle(FormBorderStyle::kNone);
    form_->Move(0, 0, 300 * 15, 200 * 15);
  }

  // A page with a red 10 x 10 block at (20, 40) of the page.
  std::u16string BlockPage() {
    const std::string path = folder_.File("block.html");
    std::ofstream(path) << "<body style='margin:0'><div style='position:absolute;left:20px;"
                           "top:40px;width:10px;height:10px;background:#f00'></div></body>";
    return win::MultiByteToWide(path, win::CP_UTF8);
  }

  static void PlaceAt(Control& control, int x, int y, int width, int height) {
    control.Move(x * 15.0, y * 15.0, width * 15.0, height * 15.0);
  }

  std::shared_ptr<RecordingForm> form_;
  test_support::ScopedTempDir folder_;
};

TEST_F(WebBrowserTest, AddressGivenBeforeTheFormLoadsIsShownWhenItLoads) {
  auto& browser = form_->AddControl<WebBrowser>(u"WebBrowser3");
  PlaceAt(browser, 0, 0, 100, 100);
  browser.SetSilent(true);
  const std::u16string page = BlockPage();
  browser.Navigate(page);
  EXPECT_TRUE(win::testing::BrowserNavigations().empty());
  form_->Show();
  win::testing::PumpMessages();

  ASSERT_NE(browser.hWnd(), nullptr);
  const auto navigations = win::testing::BrowserNavigations();
  ASSERT_EQ(navigations.size(), 1u);
  EXPECT_EQ(navigations[0].window, browser.hWnd());
  EXPECT_EQ(navigations[0].address, page);
  EXPECT_EQ(navigations[0].result, win::testing::BrowserNavigation::Result::kShown);
  EXPECT_TRUE(win::WebBrowser_GetSilent(browser.hWnd()));
  EXPECT_EQ(win::testing::WindowPixel(browser.hWnd(), 25, 45), kRed);
  EXPECT_EQ(win::testing::WindowPixel(browser.hWnd(), 5, 5), kWhite);

  browser.SetSilent(false);
  EXPECT_FALSE(win::WebBrowser_GetSilent(browser.hWnd()));
}

TEST_F(WebBrowserTest, PlacedPartlyOutsideItsContainerShowsOnlyTheWindowOfThePage) {
  auto& panel = form_->AddControl<PictureBox>(u"PicAD");
  PlaceAt(panel, 50, 50, 40, 40);
  panel.SetBorderStyle(0);
  auto& browser = form_->AddControl<WebBrowser>(u"WebBrowser3");
  browser.SetContainer(panel);
  PlaceAt(browser, -10, -30, 200, 200);
  form_->Show();
  browser.Navigate(BlockPage());
  win::testing::PumpMessages();

  // The page's block at (20, 40) is at (10, 10) of the panel.
  EXPECT_EQ(win::testing::WindowPixel(panel.hWnd(), 12, 12), kRed);
  EXPECT_EQ(win::testing::WindowPixel(panel.hWnd(), 8, 8), kWhite);
  // Nothing of the page leaks onto the form around the panel.
  EXPECT_NE(win::testing::WindowPixel(form_->hWnd(), 40, 40), kWhite);
}

TEST_F(WebBrowserTest, VisibleHidesAndShowsTheSpeaker) {
  auto& speaker = form_->AddControl<WebBrowser>(u"WebBrowser2");
  PlaceAt(speaker, 10, 10, 18, 18);
  form_->Show();
  ASSERT_TRUE(win::IsWindowVisible(speaker.hWnd()));
  speaker.SetVisible(false);
  EXPECT_FALSE(win::IsWindowVisible(speaker.hWnd()));
  speaker.Navigate(BlockPage());
  speaker.SetVisible(true);
  EXPECT_TRUE(win::IsWindowVisible(speaker.hWnd()));
}

TEST_F(WebBrowserTest, ArrayElementsTakeTheFirstOnesSilenceAndGetAWindowOfTheirOwn) {
  ControlArray<WebBrowser> speakers(*form_, u"WebBrowser2");
  speakers(0).SetSilent(true);
  form_->Show();
  WebBrowser& source = speakers.Load(1);
  ASSERT_NE(source.hWnd(), nullptr);
  EXPECT_NE(source.hWnd(), speakers(0).hWnd());
  EXPECT_TRUE(source.Silent());
  EXPECT_TRUE(win::WebBrowser_GetSilent(source.hWnd()));
  EXPECT_FALSE(source.Visible());
}

}  // namespace
}  // namespace framework
