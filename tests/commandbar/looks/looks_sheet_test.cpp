// Pictures of the command bar in each colour style, saved as PNGs for people to look at: a
// window with its menu bar (the File menu open, its drop shadow) and its tool bar, the same menu
// right to left, a tool bar too short for its buttons showing the chevron, and a right-to-left
// tool bar with its split button hot and open. The program's menu
// images and a sans-serif face stand in for the real window; the checks only make sure that
// something was drawn where each piece belongs.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "framework/forms/form.h"
#include "framework/forms/text_box.h"
#include "platform/base/surface.h"
#include "tests/commandbar/looks/looks_test.h"
#include "tests/commandbar/looks/sample_bars.h"
#include "tests/support/screenshot_file.h"

namespace commandbar::testing {
namespace {

constexpr int kFormWidth = 460;
constexpr int kFormHeight = 330;
constexpr win::COLORREF kDesktop = win::RGB(58, 110, 165);

class LooksSheetTest : public LooksTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LooksTest::SetUp();
    window_ = std::make_shared<framework::Form>(u"frmSheet");
    window_->Move(0, 0, kFormWidth * 15.0, kFormHeight * 15.0);
    window_->SetBackColor(win::RGB(255, 255, 255));
    window_->Show();
    // The model's first control sits on the fixture's own form, hidden from the picture.
    win::ShowWindow(form_, win::SW_HIDE);
    form_ = window_->hWnd();
    language_ = &window_->AddControl<framework::TextBox>(u"txtLanguage");
    language_->SetText(u"English");
    language_->SetHeight(20 * 15.0);
    strip_ = LoadMenuImageStrip();
    AddSampleMenuBar();
    AddSampleToolbar();
    ButtonItem(u"toolLanguage")
        ->SetPanelControl(std::shared_ptr<framework::Control>(window_, language_));
  }
  void TearDown() override {
    for (auto& control : looks_)
      control->End();
    looks_.clear();
    window_->UnloadForm();
    window_.reset();
    strip_.reset();
    LooksTest::TearDown();
  }

  std::shared_ptr<LooksControl> StartStyled(const win::RECT& bounds) {
    auto control = StartBar(bounds);
    control->SetFont(u"Tahoma", 8.25);
    control->ToolbarImages().InitialiseFromVariant(ImageListNumber(strip_->himl()));
    control->MenuImages().InitialiseFromVariant(ImageListNumber(strip_->himl()));
    return control;
  }

  // The menu bar with File open, the tool bar with Open hot, and the File menu with Open hot.
  void ShowWindowWithMenu(bool right_to_left) {
    const win::RECT client = ClientOf(form_);
    auto menu_bar = StartStyled({0, 0, client.right, 22});
    menu_bar->main_menu = true;
    menu_bar->right_to_left = right_to_left;
    menu_bar->Bind(u"MENU");
    auto tool_bar = StartStyled({0, menu_bar->Client().bottom, client.right, 60});
    tool_bar->right_to_left = right_to_left;
    tool_bar->AdoptPanelControl(*language_);
    tool_bar->Bind(u"TOOLS");
    tool_bar->Entry(2).mouseOver = true;
    tool_bar->Paint();

    const win::RECT title = menu_bar->Cell(1);
    const int d = ColorStyle() == eStyleSystem ? 0 : 1;
    win::POINT anchor{right_to_left ? title.right - d : title.left + d, title.bottom - 2 * d};
    win::POINT end{right_to_left ? title.left + 1 : title.right - 1, 0};
    win::ClientToScreen(menu_bar->hWnd(), &anchor);
    win::ClientToScreen(menu_bar->hWnd(), &end);
    auto popup = StartPopup(anchor);
    popup->SetFont(u"Tahoma", 8.25);
    popup->MenuImages().InitialiseFromVariant(ImageListNumber(strip_->himl()));
    popup->right_to_left = right_to_left;
    popup->Bind(u"FILEMENU");
    if (right_to_left) {
      win::RECT r{};
      win::GetWindowRect(popup->hWnd(), &r);
      win::SetWindowPos(popup->hWnd(), nullptr, anchor.x - (r.right - r.left), anchor.y, 0, 0,
                        win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    if (ColorStyle() != eStyleSystem) {
      popup->anchor.Side = 0;
      popup->anchor.Start = std::min(anchor.x, end.x);
      popup->anchor.Length = std::abs(end.x - anchor.x);
    }
    popup->Entry(2).mouseOver = true;
    popup->Paint();
    popup->ShowPopup();

    menu_bar->Entry(1).mouseOver = true;
    menu_bar->Entry(1).ShowingMenu = true;
    menu_bar->Paint();
    popup_ = popup;
    tool_bar_ = tool_bar;
  }

  static win::RECT ClientOf(win::HWND window) {
    win::RECT r{};
    win::GetClientRect(window, &r);
    return r;
  }

  // The screen around the form (the menu and its shadow may hang below it) as a PNG, kept
  // as tests/support/screenshot_file.h says while the test runs.
  std::string Save(const std::string& name) {
    win::testing::PumpMessages();
    const win::detail::Surface screen = win::testing::CaptureScreen();
    win::RECT area{};
    win::GetWindowRect(form_, &area);
    win::RECT popup{};
    win::GetWindowRect(popup_ ? popup_->hWnd() : form_, &popup);
    area.right = std::max(area.right, popup.right + 8);
    area.bottom = std::max(area.bottom, popup.bottom + 8);
    win::detail::Surface picture(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (screen.Contains(area.left + x, area.top + y))
          picture.Set(x, y, screen.At(area.left + x, area.top + y));
      }
    }
    const std::string& path = pictures_.emplace_back(name).path();
    EXPECT_TRUE(win::testing::SavePng(picture, path));
    return path;
  }

  std::shared_ptr<framework::Form> window_;
  framework::TextBox* language_ = nullptr;
  std::unique_ptr<cImageList> strip_;
  std::shared_ptr<LooksControl> popup_;
  std::shared_ptr<LooksControl> tool_bar_;
  std::list<test_support::ScreenshotFile> pictures_;
};

std::string StyleFile(int style, const char* what) {
  return std::string("commandbar_") + StyleName(style) + "_" + what + ".png";
}

TEST_P(LooksSheetTest, WindowWithMenuBarToolBarAndOpenMenu) {
  SetColorStyle(GetParam());
  ShowWindowWithMenu(false);
  const std::string path = Save(StyleFile(GetParam(), "menu"));
  EXPECT_GT(std::filesystem::file_size(path), 2000u);
  // The menu shows the Open image in its gutter and the shadow darkens what lies beside it.
  win::RECT popup{};
  win::GetWindowRect(popup_->hWnd(), &popup);
  EXPECT_NE(win::testing::ScreenPixel(popup.left + 1, popup.top + 1), kDesktop);
  EXPECT_NE(popup_->Shadows().Bottom, nullptr);
}

TEST_P(LooksSheetTest, RightToLeftMenu) {
  SetColorStyle(GetParam());
  ShowWindowWithMenu(true);
  const std::string path = Save(StyleFile(GetParam(), "menu_rtl"));
  EXPECT_GT(std::filesystem::file_size(path), 2000u);
}

TEST_P(LooksSheetTest, ShortToolBarWithChevron) {
  SetColorStyle(GetParam());
  // Too short for its last group: the chevron takes its place. The split button is hot on its
  // drop part.
  auto tool_bar = StartStyled({0, 0, 330, 40});
  tool_bar->AdoptPanelControl(*language_);
  tool_bar->Bind(u"TOOLS");
  ASSERT_TRUE(tool_bar->layout.Chevron.Shown);
  EXPECT_TRUE(tool_bar->Entry(11).Hidden);
  EXPECT_FALSE(tool_bar->Entry(6).Hidden);  // the panel
  tool_bar->Entry(3).mouseOver = true;
  tool_bar->Entry(3).MouseOverSplit = true;
  tool_bar->Paint();
  // The whole bar with the split button pressed on its main part and the chevron gone.
  auto full = StartStyled({0, 60, 440, 100});
  full->Bind(u"TOOLS");
  EXPECT_FALSE(full->layout.Chevron.Shown);
  full->Entry(3).mouseOver = true;
  full->Entry(3).MouseDown = true;
  full->Entry(5).mouseOver = true;
  full->Paint();
  // Six buttons without groups one pixel and 44 pixels too long: one and two buttons go, and
  // the chevron takes what room they leave.
  const auto row = CreateBar(u"ROW");
  for (int i = 0; i < 6; ++i)
    AddSampleButton(*row, u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i)), u"", i);
  for (const int width : {143, 100}) {
    const std::int32_t top = width == 143 ? 120 : 160;
    auto short_row = StartStyled({0, top, width, top + 40});
    short_row->Bind(u"ROW");
    EXPECT_TRUE(short_row->layout.Chevron.Shown);
  }
  // The panel control follows the bar that painted it last: give it back to the short bar.
  tool_bar->Paint();
  const std::string path = Save(StyleFile(GetParam(), "toolbar"));
  EXPECT_GT(std::filesystem::file_size(path), 2000u);
}

TEST_P(LooksSheetTest, RightToLeftToolBarWithSplitButton) {
  SetColorStyle(GetParam());
  // The split button hot on its main part, then pressed on its drop part with its menu open.
  auto hot = StartStyled({0, 0, 440, 40});
  hot->right_to_left = true;
  hot->AdoptPanelControl(*language_);
  hot->Bind(u"TOOLS");
  hot->Entry(3).mouseOver = true;
  hot->Paint();
  auto open = StartStyled({0, 60, 440, 100});
  open->right_to_left = true;
  open->Bind(u"TOOLS");
  open->Entry(3).MouseOverSplit = true;
  open->Entry(3).MouseDownSplit = true;
  open->Entry(3).ShowingMenu = true;
  open->Paint();
  hot->Paint();
  const std::string path = Save(StyleFile(GetParam(), "toolbar_rtl"));
  EXPECT_GT(std::filesystem::file_size(path), 2000u);
}

INSTANTIATE_TEST_SUITE_P(Styles, LooksSheetTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(StyleName(info.param)); });

}  // namespace
}  // namespace commandbar::testing
