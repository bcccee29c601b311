// Starting the translator: fresh and stored settings, "mini" and "UP".
#include <filesystem>
#include <fstream>

#include "app/ui_language/ui_text.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

TEST_F(MainWindowTest, FreshStartShowsTheWindowInChineseWithTheDefaultOptions) {
  FormMian& form = Start();
  EXPECT_TRUE(win::IsWindowVisible(form.hWnd()));
  EXPECT_EQ(State().sUiLang, u"2");
  EXPECT_EQ(State().iStyle, 2);
  EXPECT_TRUE(form.cmdBar().Buttons()->Item(std::u16string(u"STYLE:2"))->Checked());
  EXPECT_TRUE(form.cmdBar().Buttons()->Item(std::u16string(u"menuS202"))->Checked());
  EXPECT_EQ(form.combo2().ListIndex(), 11);
  EXPECT_EQ(form.combo1().ListIndex(), 15);
  EXPECT_EQ(State().sLangFrom, u"zh-CN");
  EXPECT_EQ(State().sLangInto, u"en");
  EXPECT_EQ(State().sLangHl, u"zh-CN");
  EXPECT_TRUE(State().bCacheOn);
  EXPECT_TRUE(form.ClipboardMonitor().Joined());
  EXPECT_TRUE(form.Check1().Checked());
  EXPECT_TRUE(form.Check2().Checked());
}

}  // namespace
}  // namespace app::testing
