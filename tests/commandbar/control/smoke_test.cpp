/*
 * Walks one full trip through the menus: a click on a title opens its popup, a click on an item
 * ends menu mode, and the log shows the events in order.
 */
#include "tests/commandbar/control/control_fixture.h"

#include "platform/testing/testing.h"

namespace commandbar::testing {
namespace {

class SmokeTest : public CommandBarTest {};

TEST_F(SmokeTest, MenuTitleThenItem) {
  BuildMenus();
  Run({"click MENU/menuF"});
  EXPECT_NE(PopupShowing(u"FILEMENU"), nullptr);
  win::testing::SaveScreenPng("/tmp/cbc_smoke.png");
  Run({"click FILEMENU/menuF0"});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU",
                                                 "click:menuF0"}));
  EXPECT_FALSE(InMenuMode());
}

}  // namespace
}  // namespace commandbar::testing
