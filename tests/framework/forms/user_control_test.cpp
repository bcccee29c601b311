/*
 * Hosts recording controls on a real form object and checks what the framework passes on to them:
 * lifecycle, ambient values, painting, mouse, focus and keys. A test adds its controls, usually
 * shows the form, then injects input or pumps messages and compares the control's log or the
 * pixels of the window. Painting is checked only after the messages are pumped. Logs are often
 * cleared midway, so that later expectations see only what the next step caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/forms/control_array.h"
#include "framework/forms/label.h"
#include "framework/forms/picture_box.h"
#include "framework/twips.h"
#include "tests/framework/forms/forms_fixture.h"
#include "tests/framework/forms/recording_user_control.h"
#include "tests/support/colours.h"

namespace framework {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;
using testing_support::FormsTest;
using testing_support::RecordingForm;
using testing_support::RecordingUserControl;

using test_support::kBlue;
using test_support::kGreen;
using test_support::kRed;
using test_support::kWhite;

// Keeps the entries that equal one of the names in full, in their order and with repeats, so a
// test can check a sequence without naming every unrelated hook. An entry with a number must be
// given whole, such as "MouseDown 1".
std::vector<std::string> Only(const std::vector<std::string>& log,
                              std::initializer_list<const char*> names) {
  std::vector<std::string> kept;
  for (const auto& entry : log)
    if (std::any_of(names.begin(), names.end(), [&](const char* n) { return entry == n; }))
      kept.push_back(entry);
  return kept;
}

class HostingTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form_ = std::make_shared<RecordingForm>();
    form_->SetBorderStyle(FormBorderStyle::kNone);
    // Move takes twips, 15 to the pixel here: 4500 x 3000 twips make a form of 300 x 200 pixels.
    form_->Move(0, 0, 300 * 15, 200 * 15);
    form_->SetBackColor(kWhite);
  }

  // Places a control at pixel coordinates of its container.
  static void PlaceAt(Control& control, int x, int y, int width, int height) {
    // Pixels (10, 10, 50, 20) become twips (150, 150, 750, 300). The container must still be in
    // its twips scale for this to hold.
    control.Move(x * 15.0, y * 15.0, width * 15.0, height * 15.0);
  }

  std::shared_ptr<RecordingForm> form_;
};

// Follows one control object through two loads of its form. The object outlives the unload, so its
// log and stored settings can be read afterwards.
TEST_F(HostingTest, LifecycleRunsInOrderAndStoredSettingsComeBackAtTheNextLoad) {
  auto& control = form_->AddControl<RecordingUserControl>(u"ucTest");
  PlaceAt(control, 10, 10, 50, 20);
  form_->Show();
  win::testing::PumpMessages();
  // ReadProperties is in the filter but not in the expected list: a first load has no stored
  // settings and must call InitProperties alone.
  EXPECT_THAT(Only(control.log,
                   {"Initialize", "InitProperties", "ReadProperties", "Resize", "Show", "Paint"}),
              ElementsAre("Initialize", "InitProperties", "Resize", "Show", "Paint"));

  control.caption = u"changed";
  control.PropertyChangedForTest();
  // Cleared before the unload so that the whole log, unfiltered, can be compared with the three
  // closing hooks.
  control.log.clear();
  form_->UnloadForm();
  EXPECT_THAT(control.log, ElementsAre("Hide", "WriteProperties", "Terminate"));
  ASSERT_TRUE(control.StoredSettings().has_value());
  // The setting was written as Caption and is read as caption, so this also checks that the bag
  // ignores letter case in names.
  EXPECT_EQ(control.StoredSettings()->ReadText(u"caption", u""), u"changed");

  // A value that was never stored. If the next load did not read the bag, this text would remain.
  control.caption = u"lost";
  control.log.clear();
  form_->Show();
  EXPECT_EQ(control.caption, u"changed");
  // With stored settings present, ReadProperties takes the place of InitProperties; the two never
  // run in the same load here.
  EXPECT_THAT(Only(control.log, {"Initialize", "InitProperties", "ReadProperties"}),
              ElementsAre("Initialize", "ReadProperties"));

  // Without a PropertyChanged the settings are not written again.
  control.log.clear();
  form_->UnloadForm();
  EXPECT_THAT(control.log, Not(Contains("WriteProperties")));
}

// The first element's caption is set without PropertyChanged, yet the new element gets it: the
// copy comes from the current values of element 0, not from settings stored earlier.
TEST_F(HostingTest, ANewArrayElementReadsTheSettingsOfTheFirst) {
  ControlArray<RecordingUserControl> bars(*form_, u"cmdBar");
  form_->Show();
  bars(0).caption = u"MENU";
  RecordingUserControl& second = bars.Load(1);
  EXPECT_EQ(second.caption, u"MENU");
  EXPECT_THAT(Only(second.log, {"Initialize", "InitProperties", "ReadProperties", "Show"}),
              ElementsAre("Initialize", "ReadProperties"));  // hidden until shown
  EXPECT_EQ(second.Ambient().DisplayName, u"cmdBar(1)");
  // The element has to be visible first, or its unload would have no Hide to report.
  second.SetVisible(true);
  // Shares ownership so that the log can still be read once the array has let go of the element.
  const auto kept = std::dynamic_pointer_cast<RecordingUserControl>(second.shared_from_this());
  bars.Unload(1);
  EXPECT_THAT(kept->log, IsSupersetOf({"Hide", "Terminate"}));
  EXPECT_FALSE(bars.Exists(1));
}

TEST_F(HostingTest, AmbientChangesOfTheContainerReachItsHostedControls) {
  auto& onForm = form_->AddControl<RecordingUserControl>(u"ucOnForm");
  auto& box = form_->AddControl<PictureBox>(u"picBox");
  auto& inBox = form_->AddControl<RecordingUserControl>(u"ucInBox");
  // From here on its ambient values come from the picture box, though the form created it.
  inBox.SetContainer(box);
  form_->Show();
  // Drops the entries from loading, so that the exact lists below hold ambient changes only.
  onForm.log.clear();
  inBox.log.clear();

  form_->Font()->SetSize(12);                     // a change of the font object itself
  form_->SetFont(StdFont::Create(u"Tahoma", 9));  // another font object
  form_->SetForeColor(kBlue);
  // Two Font entries are expected, one for the size changed inside the old font and one for the
  // replaced font object.
  EXPECT_THAT(onForm.log, ElementsAre("AmbientChanged Font", "AmbientChanged Font",
                                      "AmbientChanged ForeColor"));
  EXPECT_TRUE(inBox.log.empty());  // its container is the picture box
  EXPECT_EQ(onForm.Ambient().Font, form_->Font());
  EXPECT_EQ(onForm.Ambient().Font->Name(), u"Tahoma");

  box.SetBackColor(kGreen);
  EXPECT_THAT(inBox.log, ElementsAre("AmbientChanged BackColor"));
  EXPECT_EQ(inBox.Ambient().BackColor, kGreen);
}

TEST_F(HostingTest, AmbientValuesDescribeTheContainer) {
  auto& control = form_->AddControl<RecordingUserControl>(u"ucTest");
  form_->SetScaleMode(ScaleMode::kPixels);
  // A copy of the values at this moment, which is why DisplayAsDefault is read through a fresh
  // Ambient() call after SetDefault.
  const AmbientProperties ambient = control.Ambient();
  EXPECT_EQ(ambient.DisplayName, u"ucTest");
  EXPECT_EQ(ambient.ScaleUnits, u"Pixel");
  EXPECT_EQ(ambient.BackColor, kWhite);
  EXPECT_TRUE(ambient.UserMode);
  EXPECT_FALSE(ambient.DisplayAsDefault);
  control.SetDefault(true);
  EXPECT_TRUE(control.Ambient().DisplayAsDefault);
}

// The form's handler fills the whole client area red. Had the controls painted before it, their
// colours would be covered.
TEST_F(HostingTest, WindowlessControlsPaintAfterTheContainerInZOrder) {
  std::vector<std::string> order;
  form_->Paint.Connect([&] {
    order.push_back("form");
    const win::RECT all{0, 0, 300, 200};
    const win::HBRUSH brush = win::CreateSolidBrush(kRed);
    win::FillRect(form_->hDC(), &all, brush);
    win::DeleteObject(brush);
  });
  // The control added later lies above the earlier one, so the overlap must show the upper
  // control's colour.
  auto& lower = form_->AddControl<RecordingUserControl>(u"ucLower", true);
  auto& upper = form_->AddControl<RecordingUserControl>(u"ucUpper", true);
  lower.SetBackStyle(BackStyle::kTransparent);
  upper.SetBackStyle(BackStyle::kTransparent);
  lower.paintColor = kBlue;
  upper.paintColor = kGreen;
  // The lower control covers pixels 10 to 49 both ways and the upper 30 to 69. Point 35 lies in
  // both, 65 only in the upper and 75 in neither.
  PlaceAt(lower, 10, 10, 40, 40);
  PlaceAt(upper, 30, 30, 40, 40);
  form_->Show();
  win::testing::PumpMessages();

  const win::HWND hwnd = form_->hWnd();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 5, 5), kRed);      // the form's own drawing
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 15, 15), kBlue);   // over it, the lower control
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 35, 35), kGreen);  // the upper one over both
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 65, 65), kGreen);
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 75, 75), kRed);  // outside both
  // A windowless control draws on the form's window and has no handle of its own, even when shown.
  EXPECT_EQ(lower.hWnd(), nullptr);
}

TEST_F(HostingTest, WindowlessControlsTakeTheMouseWhereTheirHitTestSaysSo) {
  auto& control = form_->AddControl<RecordingUserControl>(u"ucHalf", true);
  control.leftHalfOnly = true;
  // The control spans x from 10 to 49, so its left half ends at 29. The click at 15 is inside that
  // half and the one at 45 is 35 pixels into the control, beyond it.
  PlaceAt(control, 10, 10, 40, 20);
  form_->Show();
  const win::HWND hwnd = form_->hWnd();
  win::testing::Click(ScreenPoint(hwnd, 15, 15));
  EXPECT_THAT(Only(control.log, {"MouseDown 1", "MouseUp 1", "Click"}),
              ElementsAre("MouseDown 1", "MouseUp 1", "Click"));
  EXPECT_THAT(form_->log, Not(Contains("Click")));
  control.log.clear();
  win::testing::Click(ScreenPoint(hwnd, 45, 15));  // the right half lets the click through
  EXPECT_THAT(Only(control.log, {"MouseDown 1", "Click"}), ElementsAre());
  EXPECT_THAT(form_->log, Contains("Click"));
}

TEST_F(HostingTest, TheSecondPressOfADoubleClickArrivesAsDblClick) {
  for (bool windowless : {false, true}) {
    SCOPED_TRACE(windowless ? "windowless" : "windowed");
    // The reset comes before the form is created, so that each round builds its window on the
    // fresh layer.
    win::testing::ResetLayer();
    auto form = std::make_shared<RecordingForm>();
    form->SetBorderStyle(FormBorderStyle::kNone);
    auto& control = form->AddControl<RecordingUserControl>(u"ucClick", windowless);
    PlaceAt(control, 10, 10, 40, 20);
    form->Show();
    win::testing::DoubleClick(ScreenPoint(form->hWnd(), 20, 15));
    // DblClick stands in for the second MouseDown, and the second release gives a MouseUp without
    // another Click.
    EXPECT_THAT(Only(control.log, {"MouseDown 1", "MouseUp 1", "Click", "DblClick"}),
                ElementsAre("MouseDown 1", "MouseUp 1", "Click", "DblClick", "MouseUp 1"));
  }
}

TEST_F(HostingTest, APressReleasedOutsideTheControlIsNoClick) {
  for (bool windowless : {false, true}) {
    SCOPED_TRACE(windowless ? "windowless" : "windowed");
    win::testing::ResetLayer();
    auto form = std::make_shared<RecordingForm>();
    form->SetBorderStyle(FormBorderStyle::kNone);
    auto& control = form->AddControl<RecordingUserControl>(u"ucDrag", windowless);
    PlaceAt(control, 10, 10, 40, 20);
    form->Show();
    // The press at (20, 15) is inside the control and the release at (80, 60) is outside. The
    // control still gets the MouseUp, windowed or not, but no Click.
    win::testing::InjectMouseDown(ScreenPoint(form->hWnd(), 20, 15));
    win::testing::InjectMouseMove(ScreenPoint(form->hWnd(), 80, 60));
    win::testing::InjectMouseUp(ScreenPoint(form->hWnd(), 80, 60));
    win::testing::PumpMessages();
    EXPECT_THAT(Only(control.log, {"MouseDown 1", "MouseUp 1", "Click"}),
                ElementsAre("MouseDown 1", "MouseUp 1"));
  }
}

// The click is still being processed when its handler destroys the window and gives up the form,
// so the framework must get through the rest of that processing.
TEST_F(HostingTest, AClickHandlerMayUnloadAndDropItsForm) {
  auto form = std::make_shared<RecordingForm>();
  form->SetBorderStyle(FormBorderStyle::kNone);
  auto& control = form->AddControl<RecordingUserControl>(u"ucClose", false);
  PlaceAt(control, 10, 10, 40, 20);
  form->Show();
  const win::POINT point = ScreenPoint(form->hWnd(), 20, 15);
  // The form is captured by reference, so the reset empties the test's own variable. The null
  // check after the click thus proves that the handler ran.
  control.onClick = [&form] {
    form->UnloadForm();
    form.reset();  // the last reference the program holds
  };
  win::testing::Click(point);
  EXPECT_EQ(form, nullptr);
}

TEST_F(HostingTest, FocusAndKeysReachTheFocusedControl) {
  auto& first = form_->AddControl<RecordingUserControl>(u"ucFirst");
  auto& second = form_->AddControl<RecordingUserControl>(u"ucSecond");
  PlaceAt(first, 0, 0, 50, 20);
  PlaceAt(second, 0, 30, 50, 20);
  form_->Show();
  // With no focus set by the test, the control added first becomes active.
  EXPECT_EQ(form_->ActiveControl(), &first);
  PressKeyInLoop('A');
  // 65 is the key code of A. The log also holds the show and paint hooks, so only these entries
  // are required.
  EXPECT_THAT(first.log, IsSupersetOf({"EnterFocus", "KeyDown 65", "KeyUp 65"}));
  PressKeyInLoop(win::VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), &second);
  EXPECT_THAT(first.log, Contains("ExitFocus"));
  EXPECT_THAT(second.log, Contains("EnterFocus"));
}

TEST_F(HostingTest, TheUIActiveControlSeesKeysBeforeDispatchAndHandledKeysGoNoFurther) {
  auto& active = form_->AddControl<RecordingUserControl>(u"ucActive");
  auto& other = form_->AddControl<RecordingUserControl>(u"ucOther");
  // Both controls would take the key, so an empty list in the other one shows that it was not
  // asked at all.
  active.handledKey = win::VK_DOWN;
  other.handledKey = win::VK_DOWN;
  form_->Show();
  ASSERT_EQ(form_->ActiveControl(), &active);

  PressKeyInLoop(win::VK_DOWN);
  PressKeyInLoop(win::VK_UP);
  EXPECT_THAT(active.translatedKeys, ElementsAre(win::VK_DOWN));
  // 40 is the code of the Down key and 38 that of Up.
  EXPECT_THAT(active.log, Not(Contains("KeyDown 40")));  // handled: not dispatched
  EXPECT_THAT(active.log, Contains("KeyUp 40"));         // the release was not handled
  EXPECT_THAT(active.log, Contains("KeyDown 38"));       // other keys are dispatched
  EXPECT_TRUE(other.translatedKeys.empty());             // only the UI-active control is asked

  // A handled Tab does not move the focus.
  active.handledKey = win::VK_TAB;
  // Unhandled, this key would move the focus to the other control, as Tab does elsewhere in these
  // tests.
  PressKeyInLoop(win::VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), &active);
}

TEST_F(HostingTest, AccessKeysDefaultAndCancelReachOnAccessKeyPress) {
  auto& first = form_->AddControl<RecordingUserControl>(u"ucFirst");
  auto& keyed = form_->AddControl<RecordingUserControl>(u"ucKeyed");
  keyed.SetAccessKeys(u"k");
  keyed.SetDefault(true);
  // The cancel role is given to a control other than the default one, so Return and Escape must
  // reach different logs.
  first.SetCancel(true);
  form_->Show();
  ASSERT_EQ(form_->ActiveControl(), &first);

  PressKeyInLoop('K', win::testing::kAlt);
  EXPECT_EQ(form_->ActiveControl(), &keyed);
  // The hook gets the character from the access key list, 107 for the small k, not the key code 75
  // of the key pressed.
  EXPECT_THAT(keyed.log, Contains("AccessKeyPress 107"));  // 'k' as listed

  PressKeyInLoop(win::VK_RETURN);
  EXPECT_THAT(keyed.log, Contains("AccessKeyPress 13"));
  PressKeyInLoop(win::VK_ESCAPE);
  // The focus is on the other control by now, so Escape arrives through the cancel role and not
  // through focus.
  EXPECT_THAT(first.log, Contains("AccessKeyPress 27"));
}

TEST_F(HostingTest, ThePersistentImageKeepsWhatWasDrawnAndMaskColourIsTransparent) {
  auto& control = form_->AddControl<RecordingUserControl>(u"ucImage", true);
  PlaceAt(control, 20, 20, 30, 30);
  control.SetAutoRedraw(true);
  control.SetBackStyle(BackStyle::kTransparent);
  control.SetMaskColor(kGreen);
  form_->Show();
  // The whole image in the mask colour, then a blue square in its middle.
  control.Surface().SetBackColor(kGreen);
  control.Surface().SetMode(ScaleMode::kPixels);
  // The filled square covers image pixels 10 to 19. With the control at (20, 20) that is 30 to 39
  // on the form, so (35, 35) is blue and (22, 22), image pixel (2, 2), is mask colour.
  control.Surface().Line(10, 10, 19, 19, kBlue, true, true);
  control.Refresh();
  win::testing::PumpMessages();
  const win::HWND hwnd = form_->hWnd();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 22, 22), kWhite);  // the mask lets the form show
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 35, 35), kBlue);
  EXPECT_THAT(control.log, Not(Contains("Paint")));  // the image stands in for Paint

  // Repainting the form (nothing is drawn again) shows the same.
  win::InvalidateRect(hwnd, nullptr, win::TRUE);
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 35, 35), kBlue);
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 22, 22), kWhite);
}

// The same drawing as in the windowless test, but this control has its own window, so the mask
// must cut that window's shape as well as its picture.
TEST_F(HostingTest, WindowedControlsWithATransparentImageTakeTheMaskAsTheirShape) {
  auto& control = form_->AddControl<RecordingUserControl>(u"ucShaped");
  PlaceAt(control, 20, 20, 30, 30);
  control.SetAutoRedraw(true);
  control.SetBackStyle(BackStyle::kTransparent);
  control.SetMaskColor(kGreen);
  form_->Show();
  control.Surface().SetBackColor(kGreen);
  control.Surface().SetMode(ScaleMode::kPixels);
  control.Surface().Line(10, 10, 19, 19, kBlue, true, true);
  control.Refresh();
  win::testing::PumpMessages();
  const win::HWND hwnd = form_->hWnd();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 22, 22), kWhite);
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 35, 35), kBlue);
  // Outside its shape the control takes no clicks.
  EXPECT_EQ(win::WindowFromPoint(ScreenPoint(hwnd, 22, 22)), hwnd);
  // The square belongs to the shape, so this point finds the control's window and not the form's.
  EXPECT_EQ(win::WindowFromPoint(ScreenPoint(hwnd, 35, 35)), control.hWnd());
}

TEST_F(HostingTest, AnErrorInAHookIsReportedAndHostingGoesOn) {
  struct FailingControl : RecordingUserControl {
    using RecordingUserControl::RecordingUserControl;
    // Replaces the logging override, so Resize itself is missing from this control's log.
    void OnResize() override { Raise(kErrInvalidPropertyValue, u"ucFail.Resize"); }
  };
  auto& control = form_->AddControl<FailingControl>(u"ucFail");
  form_->Show();
  // An assertion, because the next line reads element 0. The error is collected by the fixture and
  // does not leave Show.
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0].Source(), u"ucFail.Resize");
  // Show follows Resize in a first load, so its entry proves that the later hooks still ran.
  EXPECT_THAT(control.log, Contains("Show"));
}

}  // namespace
}  // namespace framework
