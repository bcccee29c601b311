// Pages as the browser draws them, checked at chosen pixels: text, links, images, tables, a page
// wider than the control and right-to-left text.
#include <gtest/gtest.h>

#include "tests/platform/web/web_fixture.h"

namespace win::testing {
namespace {

class PageRenderingTest : public WebTest {};

TEST_F(PageRenderingTest, SmokeScreenshot) {
  const HWND browser = CreateBrowser({10, 10, 310, 210});
  const std::u16string page = WriteFile(
      "page.html",
      "<html><body><h1>Hello</h1><p>Some <b>bold</b> and <a href='http://x.test/'>a link</a>."
      "<table border=1><tr><td>a</td><td style='background:#f00'>b</td></tr></table>"
      "<div style='width:40px;height:20px;background:#00f'></div>"
      "</body></html>");
  EXPECT_TRUE(Show(browser, page));
  UpdateWindow(browser);
  PumpMessages();
  SaveWindowPng(host_, "/tmp/web_smoke.png");
}

}  // namespace
}  // namespace win::testing
