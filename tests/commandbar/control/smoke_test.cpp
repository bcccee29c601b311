#include "tests/commandbar/control/control_fixture.h"

#include "platform/testing/testing.h"

namespace commandbar::testing {
namespace {

class SmokeTest : public CommandBarTest {};

TEST_F(SmokeTest, MenuTitleThenItem) {
  BuildMenus();
  Run({"click MENU:menuF"});
  EXPECT_NE(PopupShowing(u"FILEMENU"), nullptr);
  win::testing::SaveScreenPng("/tmp/cbc_smoke.png");
  Run({"click FILEMENU:menuF0"});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU",
                                                 "click:menuF0"}));
  EXPECT_FALSE(InMenuMode());
}

}  // namespace
}  // namespace commandbar::testing
namespace commandbar::testing {
namespace {
TEST_F(SmokeTest, Debug) {
  BuildMenus();
  win::RECT r{};
  win::GetWindowRect(menu_bar_->hWnd(), &r);
  printf("menubar %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  for (auto& e : menu_bar_->Layout().DisplayInfo) printf(" item %d %d %d %d\n", e.Left, e.Top, e.Right, e.Bottom);
  win::GetWindowRect(tool_bar_->hWnd(), &r);
  printf("toolbar %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  for (auto& e : tool_bar_->Layout().DisplayInfo) printf(" item %d %d %d %d\n", e.Left, e.Top, e.Right, e.Bottom);
}
}}
