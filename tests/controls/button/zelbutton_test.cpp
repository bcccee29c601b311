// The push button on a real form: properties and their side effects, stored settings, events
// from simulated input, option groups, window hooks and the button's lifetime.
#include "controls/button/zelbutton.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/button/color_math.h"
#include "framework/error_reporting.h"
#include "framework/forms/control_array.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "framework/forms/picture_box.h"
#include "picture_fixtures.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/shell/shell_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/theme/theme_testing.h"

namespace button {
namespace {

using win::RGB;
using Events = std::vector<std::string>;

class TestForm : public framework::Form {
 public:
  TestForm() : Form(u"frmButtons") {
    SetBorderStyle(framework::FormBorderStyle::kNone);
    Move(0, 0, 400 * 15, 300 * 15);
  }
};

class ZelButtonTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    framework::SetErrorReporter(
        [this](const framework::RuntimeError& error) { errors_.push_back(error.Description()); });
    form_ = std::make_shared<TestForm>();
  }
  void TearDown() override {
    if (form_ && form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    framework::SetErrorReporter(nullptr);
    LayerTest::TearDown();
  }

  // A button at pixel bounds of its container that logs its events.
  ZelButton& AddButton(const std::u16string& name, int x, int y, int w = 80, int h = 24,
                       framework::ControlContainer* container = nullptr) {
    ZelButton& b = form_->CreateControl<ZelButton>(name);
    if (container)
      b.SetContainer(*container);
    b.Move(x * 15.0, y * 15.0, w * 15.0, h * 15.0);
    const std::string tag(name.begin(), name.end());
    b.Click.Connect([this, tag] { log_.push_back(tag + ":Click"); });
    b.DblClick.Connect([this, tag] { log_.push_back(tag + ":DblClick"); });
    b.MouseDown.Connect([this, tag](std::int16_t&, std::int16_t&, float&, float&) {
      log_.push_back(tag + ":MouseDown");
    });
    b.MouseUp.Connect([this, tag](std::int16_t&, std::int16_t&, float&, float&) {
      log_.push_back(tag + ":MouseUp");
    });
    b.MouseLeave.Connect([this, tag] { log_.push_back(tag + ":MouseLeave"); });
    return b;
  }

  // Stored settings make the button read them (and hook its windows) when the form loads.
  static void GiveStoredSettings(ZelButton& b, framework::PropertyBag bag = {}) {
    b.SetStoredSettings(std::move(bag));
  }

  void ShowForm() {
    for (const auto& control : form_->Controls())
      form_->RealizeControl(*control);
    form_->Show();
    win::testing::PumpMessages();
  }

  static win::POINT Center(const ZelButton& b) {
    win::RECT r{};
    win::GetWindowRect(b.hWnd(), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::shared_ptr<TestForm> form_;
  Events log_;
  std::vector<std::u16string> errors_;
};

TEST_F(ZelButtonTest, NewInstanceTakesItsInitialSettings) {
  ZelButton& b = AddButton(u"zbNew", 10, 10);
  ShowForm();
  EXPECT_EQ(b.ButtonStyle(), 13);
  EXPECT_EQ(b.Caption(), u"zbNew");
  EXPECT_EQ(b.PictureEffectOnOver(), 0);
  EXPECT_EQ(b.PictureEffectOnDown(), 0);
  EXPECT_EQ(b.ForeColorHover(), 0u);
  EXPECT_EQ(b.Forecolor(), win::GetSysColor(win::COLOR_BTNTEXT));
  EXPECT_FALSE(b.ShowFocusRect()) << "style 13's default colours turn it off";
  ASSERT_NE(b.Font(), nullptr);
  EXPECT_EQ(b.Font()->Name(), u"Tahoma");
  EXPECT_EQ(b.PictureOpacity(), 255);
  EXPECT_EQ(b.MaskColor(), 0xE0E0E0u);
  EXPECT_EQ(b.HookCount(), 0) << "a button made at run time watches no windows";
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ZelButtonTest, StyleAndColourSettersSetOffTheirDefaults) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  ShowForm();
  b.SetButtonStyle(3);
  EXPECT_EQ(b.ColorScheme(), 2);
  EXPECT_EQ(b.BackColor(), RGB(227, 227, 227));
  b.SetButtonStyle(9);
  EXPECT_EQ(b.BackColor(), RGB(213, 214, 225));
  b.SetButtonStyle(5);
  EXPECT_EQ(b.ColorScheme(), 2) << "style 5 keeps the scheme";
  EXPECT_EQ(b.BackColor(), RGB(198, 196, 224));
  b.SetBackColor(RGB(10, 20, 30));
  EXPECT_EQ(b.ColorScheme(), 3);
  b.SetButtonStyle(13);
  EXPECT_EQ(b.ColorScheme(), 3);
  EXPECT_EQ(b.BackColor(), RGB(10, 20, 30));
  EXPECT_FALSE(b.ShowFocusRect());
  b.SetButtonStyle(4);
  EXPECT_TRUE(b.PicturePushOnHover());
  b.SetColorScheme(1);
  b.SetBackColor(RGB(1, 1, 1));
  EXPECT_EQ(b.ColorScheme(), 1) << "style 4 keeps its scheme when BackColor is set";
  b.SetButtonStyle(8);
  EXPECT_TRUE(b.PicturePushOnHover()) << "once on, it stays on";
  b.SetColorScheme(3);
  EXPECT_EQ(b.BackColor(), RGB(173, 209, 255)) << "scheme 3 keeps the back colour";
}

TEST_F(ZelButtonTest, PictureValueModeAndPointerSetters) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  ShowForm();
  auto picture = framework::StdPicture::FromBitmap(win::CreateBitmap(4, 4, 1, 32, nullptr));
  b.SetPictureHot(picture);
  EXPECT_EQ(b.PictureNormal(), picture);
  EXPECT_EQ(b.PictureHot(), nullptr);
  b.SetPictureHot(picture);
  b.SetPictureDown(picture);
  b.SetPictureNormal(nullptr);
  EXPECT_EQ(b.PictureHot(), nullptr);
  EXPECT_EQ(b.PictureDown(), nullptr);

  b.SetValue(true);
  EXPECT_FALSE(b.Value()) << "a push button has no value";
  b.SetMode(kModeOption);
  b.SetValue(true);
  EXPECT_TRUE(b.Value());
  b.SetMode(kModePush);
  EXPECT_TRUE(b.Value()) << "the value is kept";

  b.SetHandPointer(true);
  b.SetMousePointer(0);
  EXPECT_TRUE(b.HandPointer()) << "the pointer kind leaves the hand pointer alone";
}

TEST_F(ZelButtonTest, MouseIconPictureTurnsTheHandPointerOff) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  ShowForm();
  b.SetHandPointer(true);
  auto fixture = testing::PictureFixture::Icon({{RGB(1, 2, 3)}}, {{false}});
  win::HICON copy = win::CopyIcon(static_cast<win::HICON>(fixture->picture().handle));
  b.SetMouseIcon(framework::StdPicture::FromIcon(copy));
  EXPECT_FALSE(b.HandPointer());
  EXPECT_EQ(b.MousePointer(), 99);
  b.SetMouseIcon(nullptr);
  EXPECT_EQ(b.MousePointer(), 0);
}

TEST_F(ZelButtonTest, StoredSettingsComeBack) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  EXPECT_EQ(b.ButtonStyle(), 1) << "a stored form without the key gives style 1";
  EXPECT_EQ(b.PictureEffectOnOver(), 1);
  EXPECT_EQ(b.PictureEffectOnDown(), 2);
  EXPECT_EQ(b.ForeColorHover(), win::GetSysColor(win::COLOR_BTNTEXT));

  b.SetButtonStyle(10);
  b.SetCaption(u"zelbutton1");
  b.SetCaptionAlign(2);
  b.SetMode(kModeToggle);
  b.SetValue(true);
  b.SetPictureOpacity(128);
  b.SetToolTip(u"Tip");
  b.SetTooltipTitle(u"Title");
  b.SetRightToLeft(true);
  b.SetDropDownSymbol(6);
  b.SetColorScheme(1);
  b.SetEnabled(false);
  form_->UnloadForm();

  ASSERT_TRUE(b.StoredSettings().has_value());
  const framework::PropertyBag& bag = *b.StoredSettings();
  EXPECT_TRUE(bag.Contains(u"captioneffects")) << "written even when 0";
  EXPECT_FALSE(bag.Contains(u"PictureOpacityOnOver"));
  EXPECT_EQ(bag.ReadLong(u"PictureOpacity", 0), 128);

  form_->Show();
  win::testing::PumpMessages();
  EXPECT_EQ(b.ButtonStyle(), 10);
  EXPECT_EQ(b.Caption(), u"zelbutton1");
  EXPECT_EQ(b.CaptionAlign(), 2);
  EXPECT_EQ(b.Mode(), kModeToggle);
  EXPECT_TRUE(b.Value());
  EXPECT_EQ(b.PictureOpacity(), 128);
  EXPECT_EQ(b.ToolTip(), u"Tip");
  EXPECT_EQ(b.TooltipTitle(), u"Title");
  EXPECT_TRUE(b.RightToLeft());
  EXPECT_EQ(b.DropDownSymbol(), 6);
  EXPECT_EQ(b.ColorScheme(), 1);
  EXPECT_EQ(b.BackColor(), RGB(212, 214, 186));
  EXPECT_FALSE(b.Enabled());
}

TEST_F(ZelButtonTest, CaptionsRoundTripIncludingTheDefaults) {
  for (const char16_t* caption : {u"zelbutton", u"zelbutton1", u"", u"&Translate"}) {
    ZelButton& b = AddButton(u"zb", 10, 10);
    GiveStoredSettings(b);
    ShowForm();
    b.SetCaption(caption);
    form_->UnloadForm();
    form_->Show();
    EXPECT_EQ(b.Caption(), caption);
    form_->UnloadForm();
    form_->RemoveControl(b);
  }
}

TEST_F(ZelButtonTest, SmallSizesGrowToTheMinimum) {
  ZelButton& b = AddButton(u"zb", 10, 10, 1, 1);
  GiveStoredSettings(b);
  ShowForm();
  EXPECT_EQ(b.Width(), 220);
  EXPECT_EQ(b.Height(), 220);
}

TEST_F(ZelButtonTest, MouseClicksAndDoubleClicksRaiseTheirEventsInOrder) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  win::testing::MoveMouse(Center(b));
  win::testing::Click(Center(b));
  EXPECT_EQ(log_, (Events{"zb:MouseDown", "zb:Click", "zb:MouseUp"}));
  log_.clear();
  win::testing::AdvanceClock(1000);  // the next press is no double click with the first
  win::testing::DoubleClick(Center(b));
  EXPECT_EQ(log_, (Events{"zb:MouseDown", "zb:Click", "zb:MouseUp", "zb:MouseDown", "zb:DblClick",
                          "zb:Click", "zb:MouseUp"}));
}

TEST_F(ZelButtonTest, DraggingOffBeforeReleaseGivesNoClick) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  win::testing::MoveMouse(Center(b));
  win::testing::InjectMouseDown(Center(b));
  win::testing::PumpMessages();
  win::testing::MoveMouse({300, 200});
  EXPECT_EQ(b.Look().button_state, kStateNormal);
  win::testing::InjectMouseUp({300, 200});
  win::testing::PumpMessages();
  EXPECT_EQ(log_.front(), "zb:MouseDown");
  EXPECT_EQ(log_.back(), "zb:MouseUp");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "zb:Click"), 0);
}

// A button changed while its form is hidden draws nothing then and shows the same look, once the
// form shows, as a button changed while on the screen.
TEST_F(ZelButtonTest, ChangesWhileHiddenShowWhenTheFormShows) {
  ZelButton& hidden = AddButton(u"zb1", 10, 10);
  ZelButton& shown = AddButton(u"zb2", 10, 50);
  for (ZelButton* b : {&hidden, &shown})
    GiveStoredSettings(*b);
  for (const auto& control : form_->Controls())
    form_->RealizeControl(*control);
  form_->LoadForm();
  ASSERT_FALSE(win::IsWindowVisible(hidden.hWnd()));
  const auto change = [](ZelButton& b) {
    b.SetButtonStyle(10);
    b.SetBackColor(RGB(173, 209, 255));
    b.SetCaption(u"Translate");
  };
  change(hidden);
  form_->Show();
  win::testing::PumpMessages();
  change(shown);
  win::testing::PumpMessages();
  for (const win::POINT at :
       {win::POINT{2, 2}, win::POINT{40, 3}, win::POINT{40, 12}, win::POINT{70, 20}})
    EXPECT_EQ(win::testing::WindowPixel(hidden.hWnd(), at.x, at.y),
              win::testing::WindowPixel(shown.hWnd(), at.x, at.y))
        << at.x << "," << at.y;
}

TEST_F(ZelButtonTest, HoverPaintsTheHotLookAndLeavingRaisesMouseLeave) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  b.SetButtonStyle(4);
  win::testing::MoveMouse(Center(b));
  EXPECT_EQ(b.Look().button_state, kStateHot);
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 40, 3), ShiftColor(RGB(193, 210, 238), 0.03f));
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 0, 0), RGB(49, 106, 197));
  win::testing::MoveMouse({300, 200});
  EXPECT_EQ(b.Look().button_state, kStateNormal);
  EXPECT_EQ(log_, (Events{"zb:MouseLeave"}));
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 40, 3), win::GetSysColor(win::COLOR_BTNFACE));
}

TEST_F(ZelButtonTest, OptionGroupsArePerContainer) {
  framework::PictureBox& box = form_->CreateControl<framework::PictureBox>(u"picBox");
  box.Move(200 * 15.0, 10 * 15.0, 150 * 15.0, 100 * 15.0);
  ZelButton& a = AddButton(u"a", 10, 10);
  ZelButton& b = AddButton(u"b", 10, 40);
  ZelButton& c = AddButton(u"c", 10, 10, 80, 24, &box);
  for (ZelButton* button : {&a, &b, &c})
    GiveStoredSettings(*button);
  ShowForm();
  for (ZelButton* button : {&a, &b, &c}) {
    button->SetMode(kModeOption);
    button->SetValue(true);
  }
  win::testing::Click(Center(a));
  EXPECT_TRUE(a.Value());
  EXPECT_FALSE(b.Value());
  EXPECT_TRUE(c.Value()) << "another container is another group";
  win::testing::Click(Center(a));
  EXPECT_TRUE(a.Value());
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "a:Click"), 2);
}

TEST_F(ZelButtonTest, EveryButtonWatchesItsFormsActivation) {
  ZelButton& a = AddButton(u"a", 10, 10);
  ZelButton& b = AddButton(u"b", 10, 40);
  GiveStoredSettings(a);
  GiveStoredSettings(b);
  ShowForm();
  EXPECT_EQ(a.HookCount(), 2);
  EXPECT_EQ(b.HookCount(), 2);
  win::SendMessageW(form_->hWnd(), win::WM_ACTIVATE, 1, 0);
  EXPECT_TRUE(a.Look().is_parent_active);
  EXPECT_TRUE(b.Look().is_parent_active);
  win::testing::ActivateOtherProgram();
  EXPECT_FALSE(a.Look().is_parent_active);
  EXPECT_FALSE(b.Look().is_parent_active);
}

// Buttons leave the form in every order; the others keep watching and the form keeps working.
TEST_F(ZelButtonTest, ButtonsRemovedInEveryOrderLeaveTheOthersHooked) {
  std::vector<int> order = {0, 1, 2};
  do {
    SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
    form_ = std::make_shared<TestForm>();
    std::vector<ZelButton*> buttons;
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(&AddButton(u"b" + std::u16string(1, u'0' + i), 10, 10 + 30 * i));
      GiveStoredSettings(*buttons.back());
    }
    ShowForm();
    std::vector<ZelButton*> remaining = buttons;
    for (int index : order) {
      form_->RemoveControl(*buttons[static_cast<std::size_t>(index)]);
      std::erase(remaining, buttons[static_cast<std::size_t>(index)]);
      win::SendMessageW(form_->hWnd(), win::WM_ACTIVATE, 0, 0);
      for (ZelButton* left : remaining)
        EXPECT_FALSE(left->Look().is_parent_active);
      win::SendMessageW(form_->hWnd(), win::WM_ACTIVATE, 1, 0);
      for (ZelButton* left : remaining)
        EXPECT_TRUE(left->Look().is_parent_active);
    }
    form_->UnloadForm();
  } while (std::next_permutation(order.begin(), order.end()));
}

// Elements of a control array come and go while the form runs (each hooks the form's window):
// one element's hooks coming off must not take a later element's hook with them, and the form's
// own procedure keeps running after all of them left.
TEST_F(ZelButtonTest, ArrayElementsComingAndGoingKeepEachOthersHooksAndTheForm) {
  framework::ControlArray<ZelButton> buttons(*form_, u"zb");  // element 0 is not hooked
  int resizes = 0;
  form_->Resize.Connect([&resizes] { ++resizes; });
  form_->Show();
  win::testing::PumpMessages();
  ASSERT_EQ(buttons(0).HookCount(), 0);

  buttons.Load(1);
  ZelButton& b = buttons.Load(2);
  buttons.Unload(1);
  ZelButton& c = buttons.Load(3);
  ASSERT_EQ(b.HookCount(), 2);
  ASSERT_EQ(c.HookCount(), 2);
  for (const bool active : {true, false, true}) {
    win::SendMessageW(form_->hWnd(), win::WM_ACTIVATE, active ? 1 : 0, 0);
    EXPECT_EQ(b.Look().is_parent_active, active);
    EXPECT_EQ(c.Look().is_parent_active, active);
  }

  buttons.Unload(2);
  buttons.Unload(3);
  resizes = 0;
  form_->Move(0, 0, 300 * 15, 200 * 15);
  EXPECT_EQ(resizes, 1) << "the form's own procedure handles its WM_SIZE";
}

TEST_F(ZelButtonTest, AClickHandlerMayUnloadTheForm) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  b.Click.Connect([this] { form_->UnloadForm(); });
  const win::POINT at = Center(b);
  win::testing::Click(at);
  EXPECT_FALSE(form_->IsLoaded());
  EXPECT_EQ(log_, (Events{"zb:MouseDown", "zb:Click", "zb:MouseUp"}))
      << "the release step goes on after the handler unloaded the form";
  EXPECT_EQ(b.HookCount(), 0);
  form_.reset();
}

TEST_F(ZelButtonTest, OpenWebsiteOpensOnlyWebAddresses) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  ShowForm();
  win::testing::RecordShell(true);
  b.OpenWebsite(u"https://example.org/a");
  b.OpenWebsite(u"HTTP://example.org/b");
  b.OpenWebsite(u"/usr/bin/true");
  b.OpenWebsite(u"file:///etc/passwd");
  b.OpenWebsite(u"javascript:alert(1)");
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].file, u"https://example.org/a");
  EXPECT_EQ(opens[1].file, u"HTTP://example.org/b");
}

}  // namespace
}  // namespace button

namespace button {
namespace {

// Keys go through the framework's own loop, which offers them to the form first (Tab, Enter
// and Esc for the default and cancel buttons, access keys).
void PressInLoop(int vk, bool alt = false) {
  if (alt)
    win::testing::InjectKeyDown(win::VK_MENU);
  win::testing::InjectKeyDown(vk);
  win::testing::InjectKeyUp(vk);
  if (alt)
    win::testing::InjectKeyUp(win::VK_MENU);
  framework::DoEvents();
}

class ZelButtonKeysTest : public ZelButtonTest {
 protected:
  void SetUp() override {
    ZelButtonTest::SetUp();
    first_ = &AddButton(u"first", 10, 10);
    second_ = &AddButton(u"second", 10, 40);
    first_->KeyDown.Connect([this](std::int16_t& key, std::int16_t&) {
      log_.push_back("first:KeyDown " + std::to_string(key));
    });
    first_->KeyUp.Connect([this](std::int16_t& key, std::int16_t&) {
      log_.push_back("first:KeyUp " + std::to_string(key));
    });
    GiveStoredSettings(*first_);
    GiveStoredSettings(*second_);
    ShowForm();
    first_->SetFocus();
    framework::DoEvents();
    log_.clear();
  }
  ZelButton* first_ = nullptr;
  ZelButton* second_ = nullptr;
};

TEST_F(ZelButtonKeysTest, SpaceClicksOnReleaseAndEnterOnPress) {
  PressInLoop(win::VK_SPACE);
  EXPECT_EQ(log_, (Events{"first:KeyDown 32", "first:Click", "first:KeyUp 32"}));
  log_.clear();
  PressInLoop(win::VK_RETURN);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "first:Click");
}

TEST_F(ZelButtonKeysTest, AccessKeyClicksAndTogglesWithoutFocus) {
  second_->SetCaption(u"&Translate");
  second_->SetMode(kModeToggle);
  PressInLoop('T', /*alt=*/true);
  EXPECT_EQ(log_, (Events{"second:Click"}));
  EXPECT_TRUE(second_->Value());
}

TEST_F(ZelButtonKeysTest, DefaultAndCancelButtonsAnswerEnterAndEsc) {
  ZelButton& other = AddButton(u"other", 10, 70);
  GiveStoredSettings(other);
  form_->RealizeControl(other);
  second_->SetDefault(true);
  other.SetCancel(true);
  first_->SetFocus();
  framework::DoEvents();
  log_.clear();
  PressInLoop(win::VK_ESCAPE);
  EXPECT_EQ(log_, (Events{"other:Click"}));
  other.SetMode(kModeToggle);
  log_.clear();
  PressInLoop(win::VK_ESCAPE);
  EXPECT_TRUE(log_.empty()) << "Esc does not toggle a toggle button";
  EXPECT_FALSE(other.Value());
}

TEST_F(ZelButtonKeysTest, ArrowKeysMoveTheFocusAlongTheTabOrder) {
  PressInLoop(win::VK_DOWN);
  EXPECT_EQ(win::GetFocus(), second_->hWnd());
  PressInLoop(win::VK_UP);
  EXPECT_EQ(win::GetFocus(), first_->hWnd());
}

}  // namespace
}  // namespace button

namespace button {
namespace {

TEST_F(ZelButtonTest, HoverMakesAToolTipWithTheSettingsOfThatMoment) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  b.SetButtonStyle(4);
  b.SetToolTip(u"Translate the text");
  b.SetTooltipTitle(u"Translate");
  b.SetTooltipBackColor(RGB(255, 255, 200));
  auto font = framework::StdFont::Create(u"Tahoma", 8);
  b.SetToolTipFont(font);
  b.ToolTipFont()->SetSize(14);
  EXPECT_EQ(font->Size(), 14) << "the button holds the caller's own font object";

  win::testing::MoveMouse(Center(b));
  const win::HWND tip = b.ToolTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(win::GetWindow(tip, win::GW_OWNER), form_->hWnd()) << "owned by the top-level window";
  EXPECT_EQ(win::SendMessageW(tip, win::TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(win::SendMessageW(tip, win::TTM_GETMAXTIPWIDTH, 0, 0), 240);
  EXPECT_EQ(static_cast<win::COLORREF>(win::SendMessageW(tip, win::TTM_GETTIPBKCOLOR, 0, 0)),
            RGB(255, 255, 200));
  EXPECT_NE(win::GetClassLongPtrW(tip, win::GCL_STYLE) & win::CS_DROPSHADOW, 0u);

  win::testing::MoveMouse({300, 200});
  b.SetToolTip(u"Other");
  win::testing::MoveMouse(Center(b));
  EXPECT_NE(b.ToolTipWindow(), nullptr);
  EXPECT_FALSE(win::IsWindow(tip)) << "the previous tip window is replaced";
}

TEST_F(ZelButtonTest, CheckedToggleAndDisabledButtonsMakeNoToolTip) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  b.SetButtonStyle(2);
  b.SetToolTip(u"Tip");
  b.SetMode(kModeToggle);
  b.SetValue(true);
  win::testing::MoveMouse(Center(b));
  EXPECT_EQ(b.ToolTipWindow(), nullptr);
}

TEST_F(ZelButtonTest, DropDownMenuOpensBelowTheButtonInsteadOfMouseDown) {
  ZelButton& b = AddButton(u"zb", 10, 10);
  GiveStoredSettings(b);
  ShowForm();
  std::vector<framework::PopupMenuRequest> requests;
  framework::SetPopupMenuPresenter([&](const framework::PopupMenuRequest& request) {
    requests.push_back(request);
    return 0u;
  });
  auto menu = framework::Menu::Create();
  menu->Add(u"One");
  b.SetPopupMenu(menu, 0);
  win::testing::MoveMouse({300, 200});
  win::testing::Click(Center(b));
  ASSERT_EQ(requests.size(), 1u);
  win::RECT r{};
  win::GetWindowRect(b.hWnd(), &r);
  EXPECT_EQ(requests[0].screen.x, r.left);
  EXPECT_EQ(requests[0].screen.y, r.bottom);
  EXPECT_EQ(log_, Events{}) << "no mouse events while a menu is attached";
  b.UnsetPopupMenu();
  win::testing::AdvanceClock(1000);
  win::testing::Click(Center(b));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(log_, (Events{"zb:MouseDown", "zb:Click", "zb:MouseUp"}));
}

}  // namespace
}  // namespace button

namespace button {
namespace {

// Pixels of the real control, drawn into its window by its own paints: a few styles in states
// reached through the mouse, with the body and frame read back through the test API.
TEST_F(ZelButtonTest, RealControlPixelsByStyleStateAndCheck) {
  struct Row {
    const char* name;
    int style;
    int scheme;  // -1 keeps the style's default
    bool enabled;
    bool checked;
    enum { kAway, kOver, kHeld } pointer;
    win::COLORREF body;   // at (40, 12)
    win::COLORREF frame;  // at (0, 12)
  };
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  const Row rows[] = {
      {"4 normal", 4, -1, true, false, Row::kAway, face, face},
      {"4 hot", 4, 0, true, false, Row::kOver, ShiftColor(RGB(193, 210, 238), 0.03f),
       RGB(49, 106, 197)},
      {"4 pressed", 4, 0, true, false, Row::kHeld, ShiftColor(RGB(193, 210, 238), -0.08f),
       RGB(49, 106, 197)},
      {"4 checked", 4, 2, true, true, Row::kAway, ShiftColor(RGB(224, 223, 227), -0.05f),
       RGB(178, 180, 191)},
      {"2 pressed", 2, 0, true, false, Row::kHeld, ShiftColor(RGB(236, 235, 231), -0.05f),
       RGB(0, 60, 116)},
      {"2 checked is pressed", 2, 0, true, true, Row::kAway, ShiftColor(RGB(236, 235, 231), -0.05f),
       RGB(0, 60, 116)},
      {"2 disabled", 2, 0, false, false, Row::kOver,
       MixColors(face, ShiftColor(RGB(236, 235, 231), 0.1f)),
       ShiftColor(RGB(236, 235, 231), -0.1f)},
      {"6 pressed", 6, -1, true, false, Row::kHeld, RGB(229, 228, 221), RGB(157, 157, 146)},
      {"0 checked", 0, -1, true, true, Row::kOver, ShiftColor(face, 0.02f),
       win::GetSysColor(win::COLOR_3DSHADOW)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form_ = std::make_shared<TestForm>();
    ZelButton& b = AddButton(u"zb", 10, 10);
    GiveStoredSettings(b);
    ShowForm();
    b.SetCaption(u"");
    b.SetButtonStyle(row.style);
    if (row.scheme >= 0)
      b.SetColorScheme(row.scheme);
    if (row.checked) {
      b.SetMode(kModeToggle);
      b.SetValue(true);
    }
    b.SetEnabled(row.enabled);
    win::testing::MoveMouse(row.pointer == Row::kAway ? win::POINT{300, 200} : Center(b));
    if (row.pointer == Row::kHeld) {
      win::testing::InjectMouseDown(Center(b));
      win::testing::PumpMessages();
    }
    EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 40, 12), row.body);
    EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 0, 12), row.frame);
    if (row.pointer == Row::kHeld) {
      win::testing::InjectMouseUp(Center(b));
      win::testing::PumpMessages();
    }
    form_->UnloadForm();
  }
}

TEST_F(ZelButtonTest, Style13WithoutVisualStylesBecomesStyle2AtItsFirstPaint) {
  win::detail::SetThemingEnabled(false);
  ZelButton& b = AddButton(u"zb", 10, 10);
  framework::PropertyBag bag;
  bag.WriteLong(u"ButtonStyle", 13, 1);
  bag.WriteLong(u"ColorScheme", 2, 0);
  GiveStoredSettings(b, bag);
  ShowForm();
  EXPECT_EQ(b.ButtonStyle(), 2);
  EXPECT_EQ(b.ColorScheme(), 0);
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 0, 12), RGB(0, 60, 116));
}

}  // namespace
}  // namespace button

namespace button {
namespace {

// A disabled style-2 body mixes in the system button face, read at each paint.
class ZelButtonColourChangeTest : public ZelButtonTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(ZelButtonColourChangeTest, SystemColourChangesRepaintOnlyWithVisualStyles) {
  const bool themed = GetParam();
  win::detail::SetThemingEnabled(themed);
  ZelButton& b = AddButton(u"zb", 10, 10);
  framework::PropertyBag bag;
  bag.WriteLong(u"ButtonStyle", 2, 1);
  bag.WriteLong(u"BackColor", static_cast<std::int32_t>(RGB(236, 235, 231)), 0);
  bag.WriteBoolean(u"Enabled", false, true);
  bag.WriteText(u"Caption", u"", u"zelbutton");
  GiveStoredSettings(b, bag);
  ShowForm();
  const win::COLORREF before = win::testing::WindowPixel(b.hWnd(), 40, 12);

  const int index = win::COLOR_BTNFACE;
  const win::COLORREF pink = RGB(250, 100, 200);
  win::SetSysColorsInternal(1, &index, &pink);
  const win::COLORREF after = MixColors(pink, ShiftColor(RGB(236, 235, 231), 0.1f));
  win::SendMessageW(b.hWnd(), win::WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 40, 12), themed ? after : before);

  win::SendMessageW(b.hWnd(), win::WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(win::testing::WindowPixel(b.hWnd(), 40, 12), after);
}

INSTANTIATE_TEST_SUITE_P(Theming, ZelButtonColourChangeTest, ::testing::Bool());

}  // namespace
}  // namespace button
