// Every top-level window of the translator has its title when it first shows: a display backend
// maps a window with the title it has at that moment, and the window manager and task bars name
// the window by it from then on.
#include <map>
#include <memory>

#include "app/periphery/form_msg.h"
#include "framework/forms/forms_collection.h"
#include "platform/backend/headless/headless_backend.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/app/modal_dialog_test.h"

namespace app::testing {
namespace {

// The memory screen, noting each top-level window's title when the window first shows.
class FirstTitles : public win::detail::HeadlessBackend {
 public:
  explicit FirstTitles(std::map<win::HWND, std::u16string>* titles) : titles_(titles) {}
  void TopLevelPlaced(win::HWND hwnd) override {
    if (win::IsWindowVisible(hwnd) && !titles_->contains(hwnd))
      (*titles_)[hwnd] = TitleOf(hwnd);
  }

 private:
  std::map<win::HWND, std::u16string>* titles_;
};

struct StartCase {
  const char* name;
  const char16_t* ui_language;  // the stored setting; empty: none stored
  const char16_t* command;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class FirstTitleTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    win::detail::InstallBackend(std::make_unique<FirstTitles>(&first_titles_));
  }
  void TearDown() override {
    Exit();
    win::detail::InstallBackend(nullptr);
    MainWindowTest::TearDown();
  }

  std::map<win::HWND, std::u16string> first_titles_;
};

TEST_P(FirstTitleTest, EveryWindowShowsWithItsTitle) {
  const StartCase& c = GetParam();
  if (*c.ui_language)
    SaveSetting(core::kSetupSection, core::kLanguageKey, c.ui_language);
  FormMian& form = Start(c.command);
  ASSERT_TRUE(first_titles_.contains(form.hWnd())) << "the window showed while it started";
  EXPECT_EQ(first_titles_[form.hWnd()], TitleOf(form.hWnd()));
  EXPECT_NE(TitleOf(form.hWnd()), u"");
  std::shared_ptr<FormMsg> popup;
  for (const auto& open : framework::Forms::All()) {
    if (auto found = std::dynamic_pointer_cast<FormMsg>(open))
      popup = found;
  }
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(first_titles_.contains(popup->hWnd()));
  EXPECT_EQ(first_titles_[popup->hWnd()], framework::App::Title()) << "not its form's name";
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstTitleTest,
                         ::testing::Values(StartCase{"ChineseByDefault", u"", u""},
                                           StartCase{"English", u"1", u""},
                                           StartCase{"ThaiInTheTray", u"4", u"mini"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::testing
