// The control's surface: properties and their side effects, stored settings, binding a bar,
// pictures, colours, the Resize event and panel controls.
#include "commandbar/command_bar_colours.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/forms/command_button.h"
#include "framework/property_bag_objects.h"
#include "framework/runtime_error.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

// Gives 0 when the call throws nothing, so comparing with an error number also proves that it
// threw. Exceptions of other types pass through to the test framework.
std::int32_t ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const framework::RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

// A 4 x 4 red bitmap picture.
std::shared_ptr<framework::StdPicture> RedPicture() {
  const win::HDC screen = win::GetDC(nullptr);
  // Made from the screen's device context: a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would lose the red.
  const win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 4, 4);
  const win::HDC dc = win::CreateCompatibleDC(screen);
  const win::HGDIOBJ old = win::SelectObject(dc, bitmap);
  const win::RECT all{0, 0, 4, 4};
  const win::HBRUSH red = win::CreateSolidBrush(win::RGB(200, 0, 0));
  win::FillRect(dc, &all, red);
  win::DeleteObject(red);
  // The bitmap must leave this context before it can be selected into another one, as FirstPixel
  // does later.
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  win::ReleaseDC(nullptr, screen);
  return framework::StdPicture::FromBitmap(bitmap);
}

// Reads the pixel at (1, 1), so the picture must be at least 2 x 2.
win::COLORREF FirstPixel(const framework::StdPicture& picture) {
  const win::HDC dc = win::CreateCompatibleDC(nullptr);
  const win::HGDIOBJ old = win::SelectObject(dc, picture.Bitmap());
  const win::COLORREF pixel = win::GetPixel(dc, 1, 1);
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  return pixel;
}

// Each test starts with both controls bound. Bar looks in the menu bar's collection even for
// "TOOLBAR", because BuildMenus put every bar there.
class ControlTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
  std::shared_ptr<cCommandBar> Bar(std::u16string_view key) {
    return menu_bar_->CommandBars()->Item(std::u16string(key));
  }
};

TEST_F(ControlTest, IdealSizeIsAlwaysZero) {
  EXPECT_EQ(menu_bar_->IdealSize(), 0);
  EXPECT_EQ(tool_bar_->IdealSize(), 0);
}

TEST_F(ControlTest, OrientationThreeLaysOutAsZero) {
  // A copy, since the layout is read again after the orientation changes. The sizes are asserted
  // equal before the loop indexes both lists.
  const cDisplayInfo before = tool_bar_->Layout().DisplayInfo;
  tool_bar_->SetOrientation(3);
  ASSERT_EQ(tool_bar_->Layout().DisplayInfo.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(tool_bar_->Layout().DisplayInfo[i].Left, before[i].Left);
    EXPECT_EQ(tool_bar_->Layout().DisplayInfo[i].Bottom, before[i].Bottom);
  }
}

TEST_F(ControlTest, VerticalBarTakesItsThicknessAsWidth) {
  tool_bar_->SetOrientation(1);
  const win::RECT bounds = tool_bar_->PixelBounds();
  EXPECT_EQ(bounds.right - bounds.left, tool_bar_->Layout().Thickness);
  // Items now stack downwards: the second begins where the first ends.
  EXPECT_EQ(tool_bar_->Layout().DisplayInfo[1].Top, tool_bar_->Layout().DisplayInfo[0].Bottom);
}

TEST_F(ControlTest, PopupInstanceStaysHorizontal) {
  Run({"click MENU/menuF"});
  PelkCommandBar* popup = PopupShowing(u"FILEMENU");
  ASSERT_NE(popup, nullptr);
  // The setter is ignored on a popup rather than raising an error, so the orientation still reads
  // 0.
  popup->SetOrientation(1);
  EXPECT_EQ(popup->Orientation(), 0);
}

TEST_F(ControlTest, SettersOfAnEqualValueDoNothing) {
  form_->UnloadForm();  // writes the settings; a reload starts afresh
  form_->Show();
  PelkCommandBar& bar = *Instances().front();
  // The flag has to start clear, or the check after the setters would say nothing about them.
  ASSERT_FALSE(bar.SettingsChanged());
  bar.SetStyle(bar.Style());
  bar.SetMainMenu(bar.MainMenu());
  bar.SetOrientation(bar.Orientation());
  bar.SetButtonTextPosition(bar.ButtonTextPosition());
  bar.SetRedraw(bar.Redraw());
  EXPECT_FALSE(bar.SettingsChanged());
  // Comes last because it sets the flag even for an equal value and would hide the result of the
  // other setters.
  bar.SetEnabled(bar.Enabled());
  EXPECT_TRUE(bar.SettingsChanged()) << "Enabled is always reported";
}

TEST_F(ControlTest, StoredSettingsAreWrittenAndReadBack) {
  menu_bar_->SetOrientation(2);
  menu_bar_->SetStyle(eStyleMoney);
  menu_bar_->SetFont(framework::StdFont::Create(u"Serif", 11));
  form_->UnloadForm();
  const std::optional<framework::PropertyBag>& bag = menu_bar_->StoredSettings();
  ASSERT_TRUE(bag);
  // The fallback of -1 differs from the expected value, so a missing entry fails the check instead
  // of passing by default.
  EXPECT_EQ(bag->ReadLong(u"Orientation", -1), 2);
  EXPECT_TRUE(bag->ReadBoolean(u"MainMenu", false));
  EXPECT_EQ(bag->ReadLong(u"Style", -1), eStyleMoney);
  EXPECT_FALSE(bag->Contains(u"Enabled")) << "a default is not written";
  EXPECT_EQ(framework::ReadFontProperty(*bag, u"Font", nullptr)->Name(), u"Serif");

  framework::PropertyBag stored;
  // The last argument is the default. Here it differs from the value, since a value equal to its
  // default would not be stored.
  stored.WriteBoolean(u"Enabled", false, true);
  stored.WriteLong(u"Style", eStyleOfficeXP, 1);
  stored.WriteBoolean(u"MainMenu", true, false);
  auto form = std::make_shared<MenuForm>(u"frmStored");
  form->Show();
  // Made directly and not through AddBar, which sets a font and would hide the default one checked
  // below.
  PelkCommandBar& bar = form->CreateControl<PelkCommandBar>(u"cmdBar");
  // Has to come before RealizeControl for the control to start with these settings.
  bar.SetStoredSettings(stored);
  form->RealizeControl(bar);
  EXPECT_FALSE(bar.Enabled());
  EXPECT_TRUE(win::IsWindowEnabled(bar.hWnd())) << "the window itself is not touched";
  EXPECT_TRUE(bar.MainMenu());
  EXPECT_EQ(bar.Style(), eStyleOfficeXP);
  EXPECT_EQ(bar.Font()->Name(), u"Tahoma");
  EXPECT_DOUBLE_EQ(bar.Font()->Size(), 8.25);
  // TearDown unloads only form_, so this second form is unloaded here.
  form->UnloadForm();
}

TEST_F(ControlTest, BindingAgainReenablesAndKeysIgnoreCase) {
  tool_bar_->SetEnabled(false);
  tool_bar_->SetToolbar(Bar(u"TOOLBAR"));
  EXPECT_TRUE(tool_bar_->Enabled());
  // The key is given in lower case and reads back in upper case, yet the bar does not count as the
  // add-or-remove list.
  tool_bar_->SetToolbar(std::make_shared<cCommandBar>(tool_bar_->hWnd(), u"chevron:addorremove"));
  EXPECT_EQ(tool_bar_->BoundBarKey(), u"CHEVRON:ADDORREMOVE");
  EXPECT_FALSE(tool_bar_->IsAddRemoveBar()) << "only the exact key marks the list";
  // Null is a valid argument: it unbinds the control and empties its layout.
  tool_bar_->SetToolbar(nullptr);
  EXPECT_EQ(tool_bar_->Toolbar(), nullptr);
  EXPECT_TRUE(tool_bar_->Layout().DisplayInfo.empty());
  // A bar with an unknown key is refused even though the object itself is valid.
  EXPECT_EQ(ErrorOf([&] {
              tool_bar_->SetToolbar(std::make_shared<cCommandBar>(tool_bar_->hWnd(), u"NOBAR"));
            }),
            framework::kErrInvalidProcedureCall);
}

TEST_F(ControlTest, MenuErrorsAndUnboundControls) {
  EXPECT_EQ(ErrorOf([&] { menu_bar_->ShowPopupMenu(10, 10, nullptr); }),
            framework::kErrObjectNotSet);
  tool_bar_->SetToolbar(nullptr);
  tool_bar_->ShowChevronMenu(10, 10);
  EXPECT_FALSE(InMenuMode()) << "an unbound control has no chevron menu";
}

TEST_F(ControlTest, ColoursOfTheStyle) {
  // A custom colour of -1 stands for "use the style's colour"; other values, such as 255 below,
  // replace it.
  menu_bar_->SetCustomColor(13, -1);
  EXPECT_TRUE(menu_bar_->UseStyleColor(13));
  menu_bar_->SetCustomColor(13, 255);
  EXPECT_FALSE(menu_bar_->UseStyleColor(13));
  EXPECT_EQ(menu_bar_->CustomColor(13), 255);
  EXPECT_NE(menu_bar_->StyleColor(13), 255);
  // Going back to the style's colour discards the custom 255, which is why switching the flag off
  // again two lines below has nothing to return to.
  menu_bar_->SetUseStyleColor(13, true);
  EXPECT_EQ(menu_bar_->CustomColor(13), -1);
  menu_bar_->SetUseStyleColor(13, false);
  EXPECT_TRUE(menu_bar_->UseStyleColor(13)) << "no colour to use instead";
  EXPECT_EQ(ErrorOf([&] { menu_bar_->CustomColor(32); }), framework::kErrSubscriptOutOfRange);
}

TEST_F(ControlTest, BackgroundPictureAndItsAdjustment) {
  EXPECT_EQ(menu_bar_->BackgroundImage(), nullptr);
  menu_bar_->AdjustBackgroundImage(100, 200, 0.0f);  // nothing to adjust
  const auto red = RedPicture();
  const auto same = menu_bar_->AdjustImage(red, 100);
  EXPECT_EQ(FirstPixel(*same), win::RGB(200, 0, 0)) << "saturation -1: a plain copy";
  const auto changed = menu_bar_->AdjustImage(red, 85, 255);
  EXPECT_NE(FirstPixel(*changed), win::RGB(200, 0, 0));
  menu_bar_->SetBackgroundImage(red);
  // With -1 for the first two values the picture keeps its colour, even though the third is 0.5.
  menu_bar_->AdjustBackgroundImage(-1, -1, 0.5f);
  EXPECT_EQ(FirstPixel(*menu_bar_->BackgroundImage()), win::RGB(200, 0, 0));
  // The adjusted picture replaces the one that was set, so BackgroundImage returns the changed
  // colour.
  menu_bar_->AdjustBackgroundImage(85);
  EXPECT_NE(FirstPixel(*menu_bar_->BackgroundImage()), win::RGB(200, 0, 0));
  menu_bar_->SetBackgroundImage(nullptr);
  EXPECT_EQ(menu_bar_->BackgroundImage(), nullptr);
}

TEST_F(ControlTest, ResizeFollowsTheLayoutOnceAndSettingChanges) {
  int resizes = 0;
  // The handler moves the bar from inside its own event. If that raised Resize again, the count
  // would pass 1 and the handler would keep calling itself.
  tool_bar_->Resize.Connect([&] {
    ++resizes;
    tool_bar_->Move(0, 60 * 15.0, 300 * 15.0, 40 * 15.0);  // the handler resizes again
  });
  tool_bar_->Move(0, 60 * 15.0, 350 * 15.0, 40 * 15.0);
  EXPECT_EQ(resizes, 1) << "the layout sized the bar and the handler resized it: one Resize";
  // Sent to the form's window, not to the bar's, so this also checks that the change reaches the
  // control. SendMessage returns after handling, so the count can be read at once.
  win::SendMessageW(form_->hWnd(), win::WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(resizes, 2);
}

TEST_F(ControlTest, FontChangesLayTheBarOutAgain) {
  const std::int32_t before = menu_bar_->Layout().DisplayInfo[0].Right;
  // Changes the font object the control already holds instead of setting a new one, so the control
  // has to notice changes made to the object itself.
  menu_bar_->Font()->SetSize(18);
  EXPECT_GT(menu_bar_->Layout().DisplayInfo[0].Right, before);
}

TEST_F(ControlTest, PanelControlMovesIntoTheBar) {
  auto& text = form_->AddControl<framework::CommandButton>(u"cmdPanel");
  const auto buttons = menu_bar_->Buttons();
  buttons->Add(u"tbPanel", -1, u"", ePanel);
  buttons->Item(std::u16string(u"tbPanel"))->SetPanelWidth(60);
  buttons->Item(std::u16string(u"tbPanel"))
      ->SetPanelControl(std::static_pointer_cast<framework::Control>(text.shared_from_this()));
  Bar(u"TOOLBAR")->Buttons()->Add(buttons->Item(std::u16string(u"tbPanel")));
  // Bound again after the panel button joined the bar; the button is last, so back() below is its
  // entry.
  tool_bar_->SetToolbar(Bar(u"TOOLBAR"));
  EXPECT_EQ(win::GetParent(text.hWnd()), tool_bar_->hWnd());
  // The item is wider than its panel: 60 for the panel plus 8 gives 68.
  EXPECT_EQ(
      tool_bar_->Layout().DisplayInfo.back().Right - tool_bar_->Layout().DisplayInfo.back().Left,
      60 + 8);
}

TEST_F(ControlTest, FacadesOfAnEndedControlFail) {
  // Taken before the unload and kept beyond it, so the call below goes through an object whose
  // control has ended and must raise the error.
  const auto buttons = tool_bar_->Buttons();
  form_->UnloadForm();
  EXPECT_EQ(ErrorOf([&] { buttons->count(); }), CommandBarError(eErrOwnerControlMissing).number);
}

}  // namespace
}  // namespace commandbar::testing
