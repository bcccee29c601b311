// The About box, opened from the Help menu: its texts in the UI language, the version line, the
// picture that opens the product page.
#include "app/about_box/form_about.h"

#include "app/ui_language/ui_text.h"
#include "framework/app.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/app/modal_dialog_test.h"

namespace app::testing {
namespace {

struct AboutTexts {
  std::u16string title;
  std::u16string labels[6];
};

class AboutBoxTest : public MainWindowTest {
 protected:
  // Opens the box from the Help menu, reads it, clicks the picture `clicks` times, closes it.
  AboutTexts OpenAndRead(int clicks = 0) {
    AboutTexts texts;
    WhileOpen<FormAbout> user([&](FormAbout& box) {
      texts.title = TitleOf(box.hWnd());
      for (int i = 0; i < 6; ++i)
        texts.labels[i] = box.Label(i + 1).Caption();
      for (int i = 0; i < clicks; ++i) {
        win::testing::Click(CentreOf(box.Image1()));
        win::testing::AdvanceClock(1000);  // two clicks, not a double click
      }
      EXPECT_TRUE(box.Visible());
      win::PostMessageW(box.hWnd(), win::WM_CLOSE, 0, 0);
    });
    Choose(u"menuH3");
    EXPECT_TRUE(user.Ran());
    return texts;
  }
};

class AboutLanguageTest : public AboutBoxTest,
                          public ::testing::WithParamInterface<std::u16string_view> {};

TEST_P(AboutLanguageTest, ShowsTheTextsOfTheUiLanguage) {
  Start();
  Choose(GetParam());
  const AboutTexts texts = OpenAndRead();
  EXPECT_EQ(texts.title, UiText(108));
  for (int n = 1; n <= 5; ++n) {
    const int text[] = {103, 104, 105, 106, 107};
    EXPECT_EQ(texts.labels[n - 1], UiText(text[n - 1])) << n;
  }
  EXPECT_EQ(texts.labels[5], u"Ver:" + Wide(std::to_string(framework::App::Major()) + "." +
                                            std::to_string(framework::App::Minor()) + "." +
                                            std::to_string(framework::App::Revision())));
}

INSTANTIATE_TEST_SUITE_P(UiLanguages, AboutLanguageTest,
                         ::testing::Values(u"menuS201", u"menuS202"), [](const auto& info) {
                           return info.param == u"menuS201" ? std::string("English")
                                                            : std::string("ChineseSimplified");
                         });

TEST_F(AboutBoxTest, EnglishAndChineseTextsDiffer) {
  Start();
  Choose(u"menuS201");
  const AboutTexts english = OpenAndRead();
  EXPECT_EQ(english.title, u"About");
  Choose(u"menuS202");
  const AboutTexts chinese = OpenAndRead();
  EXPECT_EQ(chinese.title, u"关于");
  EXPECT_EQ(chinese.labels[5], english.labels[5]);
}

// Each click opens the page again; the box stays open.
TEST_F(AboutBoxTest, ThePictureOpensTheProductPage) {
  Start();
  OpenAndRead(2);
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 2u);
  for (const auto& open : opens)
    EXPECT_EQ(open.file, Wide(service_.BaseUrl()) + u"/lingvaro-pc.html");
}

// The picture is a link: the pointer over it is the hand, elsewhere it is not.
TEST_F(AboutBoxTest, ThePictureShowsTheHandPointer) {
  Start();
  win::HCURSOR over_picture = nullptr;
  win::HCURSOR over_text = nullptr;
  WhileOpen<FormAbout> user([&](FormAbout& box) {
    win::testing::MoveMouse(CentreOf(box.Image1()));
    over_picture = win::GetCursor();
    win::testing::MoveMouse(CentreOf(box.Label(2)));
    over_text = win::GetCursor();
    win::PostMessageW(box.hWnd(), win::WM_CLOSE, 0, 0);
  });
  Choose(u"menuH3");
  ASSERT_TRUE(user.Ran());
  const win::HCURSOR hand = win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_HAND));
  EXPECT_EQ(over_picture, hand);
  EXPECT_NE(over_text, hand);
  EXPECT_NE(over_text, nullptr);
}

}  // namespace
}  // namespace app::testing
