/*
 * Exercises controls on a live form: arrays, focus and access keys, painting, mouse pointers,
 * tooltips, alignment, timers, text and popup menus. A test usually adds and configures controls
 * on the fixture's form, shows the form so that windows exist, injects input or advances the
 * simulated clock, and then checks events, focus or pixels. Painting and injected input may wait
 * in the message queue, so messages are pumped before their effects are read. Control positions
 * are in twips while mouse points and sampled pixels are in pixels, and one pixel is 15 twips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/command_button.h"
#include "framework/forms/control_array.h"
#include "framework/forms/image_control.h"
#include "framework/forms/label.h"
#include "framework/forms/picture_box.h"
#include "framework/forms/popup_menu.h"
#include "framework/forms/shape.h"
#include "framework/forms/text_box.h"
#include "framework/forms/timer_control.h"
#include "platform/controls/tooltip/tooltip.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using testing_support::FormsTest;
using testing_support::RecordingForm;

constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
constexpr win::COLORREF kBlue = win::RGB(0, 0, 255);

// Gives each test a fresh white form of 300 by 200 pixels. It has no border, so the client area is
// the whole window and pixel positions need no allowance for a frame. The form is left unshown so
// that a test can add controls and set properties before their windows are created.
class ControlsTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form_ = std::make_shared<RecordingForm>();
    form_->SetBorderStyle(FormBorderStyle::kNone);
    form_->Move(0, 0, 300 * 15, 200 * 15);
    form_->SetBackColor(kWhite);
  }

  // Takes pixels and passes twips to Move: a width of 60 becomes 900. The coordinates are relative
  // to the control's container, not to the screen.
  static void PlaceAt(Control& control, int x, int y, int width, int height) {
    control.Move(x * 15.0, y * 15.0, width * 15.0, height * 15.0);
  }

  std::shared_ptr<RecordingForm> form_;
};

TEST_F(ControlsTest, ControlArrayLoadCopiesTheFirstElementAndPassesTheIndex) {
  ControlArray<CommandButton> buttons(*form_, u"cmdBar");
  buttons(0).SetCaption(u"&Go");
  PlaceAt(buttons(0), 10, 10, 60, 20);
  std::vector<int> clicked;
  // Connected once to the array, before element 2 exists. Elements loaded later must use the same
  // handler, which learns from the index which one was clicked.
  buttons.Connect(&CommandButton::Click,
                  std::function<void(int)>([&](int index) { clicked.push_back(index); }));
  form_->Show();

  // Index 1 is skipped on purpose: the array then holds elements 0 and 2, so the upper bound is 2
  // and the count is also 2. Indexes need not be contiguous, and a loop up to UBound can meet a
  // gap.
  CommandButton& third = buttons.Load(2);
  EXPECT_EQ(buttons.UBound(), 2);
  EXPECT_EQ(buttons.LBound(), 0);
  EXPECT_EQ(buttons.Count(), 2);
  EXPECT_EQ(third.Index(), 2);
  EXPECT_EQ(third.Caption(), u"&Go");
  EXPECT_EQ(third.Left(), buttons(0).Left());
  EXPECT_FALSE(third.Visible());  // new elements wait to be shown
  ASSERT_NE(third.hWnd(), nullptr);
  EXPECT_FALSE(win::IsWindowVisible(third.hWnd()));

  // Move without a size keeps the copied 60 by 20 pixels, so the element now covers y 50 to 70.
  // The click at y 55 hits it, and the one at y 15 hits element 0, which covers y 10 to 30.
  third.Move(0, 50 * 15.0);
  third.SetVisible(true);
  win::testing::Click(ScreenPoint(form_->hWnd(), 20, 55));
  win::testing::Click(ScreenPoint(form_->hWnd(), 20, 15));
  EXPECT_THAT(clicked, ElementsAre(2, 0));
}

TEST_F(ControlsTest, ControlArrayErrors) {
  ControlArray<Label> labels(*form_, u"lblItem");
  // Element 0 exists from the start, so after this the valid indexes are 0 and 1, which the cases
  // below rely on.
  labels.Load(1);
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
  };
  // Each call breaks one rule of the array: the index must exist, must not be loaded already and
  // must not be negative, and element 0 cannot be unloaded.
  const Case cases[] = {
      {"missing element", [&] { labels(5); }, 340},
      {"loaded twice", [&] { labels.Load(1); }, 360},
      {"negative index", [&] { labels.Load(-1); }, kErrInvalidProcedureCall},
      {"unload the first", [&] { labels.Unload(0); }, 365},
      {"unload a missing one", [&] { labels.Unload(7); }, 340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), c.number);
    }
  }
  // The refused calls must have left elements 0 and 1 in place. Unloading 1 also takes it out of
  // the form's collection, which then holds just element 0.
  labels.Unload(1);
  EXPECT_EQ(labels.UBound(), 0);
  EXPECT_EQ(form_->Controls().size(), 1u);
}

TEST_F(ControlsTest, TabMovesThroughTheTabOrderSkippingWhatCannotTakeTheFocus) {
  // The order of creation is the tab order. With b taken out as a stop and d disabled, only a and
  // c can be reached by Tab.
  auto& a = form_->AddControl<CommandButton>(u"cmdA");
  auto& b = form_->AddControl<CommandButton>(u"cmdB");
  auto& c = form_->AddControl<CommandButton>(u"cmdC");
  auto& d = form_->AddControl<CommandButton>(u"cmdD");
  form_->AddControl<Label>(u"lblNotAStop");
  b.SetTabStop(false);
  d.SetEnabled(false);
  form_->Show();
  EXPECT_EQ(win::GetFocus(), a.hWnd());

  PressKeyInLoop(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), c.hWnd());
  PressKeyInLoop(win::VK_TAB);  // d is disabled, the label is no stop: round to a
  EXPECT_EQ(win::GetFocus(), a.hWnd());
  // Going backwards from a wraps to the end of the order, passes the label and d, and stops at c.
  PressKeyInLoop(win::VK_TAB, win::testing::kShift);
  EXPECT_EQ(win::GetFocus(), c.hWnd());

  // TabIndex moves a control in the order and the others along.
  c.SetTabIndex(0);
  // Moving c to the front shifts a and b up by one, giving c, a, b, d. The focus stays on c, so
  // the next Tab goes to a.
  EXPECT_EQ(c.TabIndex(), 0);
  EXPECT_EQ(a.TabIndex(), 1);
  // SendKeys must have moved the focus by the time it returns, as nothing pumps messages before
  // the check.
  SendKeys(u"{TAB}");
  EXPECT_EQ(win::GetFocus(), a.hWnd());
  SendKeys(u"+{TAB}");
  EXPECT_EQ(win::GetFocus(), c.hWnd());
  EXPECT_EQ(form_->ActiveControl(), &c);
}

TEST_F(ControlsTest, AccessKeysDefaultAndCancelButtons) {
  auto& ok = form_->AddControl<CommandButton>(u"cmdOK");
  auto& cancel = form_->AddControl<CommandButton>(u"cmdCancel");
  // The label has to be created directly before the text box: its access key passes the focus to
  // the next control in the order, since a label cannot take it.
  auto& label = form_->AddControl<Label>(u"lblName");
  auto& name = form_->AddControl<TextBox>(u"txtName");
  ok.SetCaption(u"&OK");
  cancel.SetCaption(u"Cancel");
  label.SetCaption(u"&Name");
  ok.SetDefault(true);
  cancel.SetCancel(true);
  std::vector<std::string> clicks;
  ok.Click.Connect([&] { clicks.push_back("ok"); });
  cancel.Click.Connect([&] { clicks.push_back("cancel"); });
  form_->Show();
  ASSERT_NE(name.hWnd(), nullptr);

  PressKeyInLoop('N', win::testing::kAlt);  // the label's key focuses the control after it
  EXPECT_EQ(win::GetFocus(), name.hWnd());
  // The focus is in the text box, not on a button, so Enter goes to the default button and Escape
  // to the cancel button.
  PressKeyInLoop(win::VK_RETURN);
  PressKeyInLoop(win::VK_ESCAPE);
  // An access key on a button both clicks it and gives it the focus, unlike Enter and Escape
  // above, which only click.
  PressKeyInLoop('O', win::testing::kAlt);
  EXPECT_THAT(clicks, ElementsAre("ok", "cancel", "ok"));
  EXPECT_EQ(win::GetFocus(), ok.hWnd());
  PressKeyInLoop('X', win::testing::kAlt);  // no control has X: nothing happens
  EXPECT_EQ(clicks.size(), 3u);
  cancel.SetFocus();  // Enter on a focused button presses it, not the default one
  PressKeyInLoop(win::VK_RETURN);
  EXPECT_EQ(clicks.back(), "cancel");

  // One default button per form.
  cancel.SetDefault(true);
  // Making one button the default takes the role from the button that had it; the caller does not
  // have to clear it.
  EXPECT_FALSE(ok.Default());
}

TEST_F(ControlsTest, CommandButtonClicksOnReleaseInsideAndOnSpace) {
  auto& button = form_->AddControl<CommandButton>(u"cmdGo");
  PlaceAt(button, 10, 10, 60, 20);
  int clicks = 0;
  button.Click.Connect([&] { ++clicks; });
  form_->Show();
  const win::HWND hwnd = form_->hWnd();
  win::testing::Click(ScreenPoint(hwnd, 20, 15));
  EXPECT_EQ(clicks, 1);
  // Pressed inside, released outside: no click.
  win::testing::InjectMouseDown(ScreenPoint(hwnd, 20, 15));
  // The button covers x 10 to 70 and y 10 to 30, so the release at 150, 150 is outside. The press
  // alone must not count.
  win::testing::InjectMouseMove(ScreenPoint(hwnd, 150, 150));
  win::testing::InjectMouseUp(ScreenPoint(hwnd, 150, 150));
  win::testing::PumpMessages();
  EXPECT_EQ(clicks, 1);
  // The button is the form's only control and has the focus, so Space reaches it without a
  // SetFocus call.
  PressKeyInLoop(win::VK_SPACE);
  EXPECT_EQ(clicks, 2);
  button.SetEnabled(false);
  win::testing::Click(ScreenPoint(hwnd, 20, 15));
  EXPECT_EQ(clicks, 2);
}

// Pixels of the button's text colour inside its frame: an enabled caption is drawn in the button
// text colour, a disabled one in the grey text colour.
int TextColourPixels(win::HWND button, win::COLORREF colour) {
  // The client area starts at 0, 0, so the coordinates below can be used directly for the button's
  // own pixels.
  win::RECT area{};
  win::GetClientRect(button, &area);
  int count = 0;
  // Leaves out 3 pixels on each side, as edge colours could match a text colour. For a button of
  // 80 by 25 this scans x 3 to 76 and y 3 to 21, that is 74 by 19 pixels. A button under 7 pixels
  // in either direction gives 0.
  for (int y = area.top + 3; y < area.bottom - 3; ++y)
    for (int x = area.left + 3; x < area.right - 3; ++x)
      count += win::testing::WindowPixel(button, x, y) == colour;
  // Only exact matches are counted, so blended pixels at the edges of letters do not add to the
  // result. Callers should compare with zero and not with a fixed number.
  return count;
}

TEST_F(ControlsTest, CommandButtonIsRedrawnWhenItIsEnabledOrDisabled) {
  auto& button = form_->AddControl<CommandButton>(u"cmdStop");
  PlaceAt(button, 10, 10, 80, 25);
  button.SetCaption(u"Stop \u505C\u6B62");
  button.SetEnabled(false);
  form_->Show();
  win::testing::PumpMessages();
  const win::COLORREF text = win::GetSysColor(win::COLOR_BTNTEXT);
  const win::COLORREF grey = win::GetSysColor(win::COLOR_GRAYTEXT);
  // These two are preconditions: they show that a grey caption was really drawn and that the text
  // colour is absent, so its later appearance can only come from enabling the button.
  ASSERT_EQ(TextColourPixels(button.hWnd(), text), 0);
  ASSERT_GT(TextColourPixels(button.hWnd(), grey), 0);

  button.SetEnabled(true);
  // The change of state only has to cause a repaint; the pump lets that paint run before pixels
  // are read.
  win::testing::PumpMessages();
  EXPECT_GT(TextColourPixels(button.hWnd(), text), 0) << "drawn enabled once it is enabled";

  button.SetEnabled(false);
  win::testing::PumpMessages();
  EXPECT_EQ(TextColourPixels(button.hWnd(), text), 0) << "drawn greyed once it is disabled";
}

TEST_F(ControlsTest, CommandButtonShowsAndKeysTheTextSetThroughItsWindow) {
  auto& button = form_->AddControl<CommandButton>(u"cmdLang");
  int clicks = 0;
  button.Click.Connect([&] { ++clicks; });
  button.SetCaption(u"&Translate");
  form_->Show();
  // The program may set a caption in UTF-16 straight through the default window procedure.
  win::DefWindowProcW(button.hWnd(), win::WM_SETTEXT, 0,
                      reinterpret_cast<win::LPARAM>(u"\u7FFB\u8BD1(&Q)"));
  // T belonged to the replaced caption. It must stop working, or a key remembered from SetCaption
  // would still click the button.
  PressKeyInLoop('T', win::testing::kAlt);
  EXPECT_EQ(clicks, 0);
  PressKeyInLoop('Q', win::testing::kAlt);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, WindowlessIntrinsicControlsPaintOnTheirContainer) {
  auto& label = form_->AddControl<Label>(u"lblBack");
  PlaceAt(label, 10, 10, 40, 20);
  // An empty caption leaves only the background in the label, so no letter can cover a sampled
  // pixel.
  label.SetCaption(u"");
  label.SetBackColor(kBlue);
  auto& shape = form_->AddControl<Shape>(u"shpFrame");
  PlaceAt(shape, 60, 10, 40, 20);
  shape.SetBorderColor(kRed);
  auto& transparent = form_->AddControl<Label>(u"lblClear");
  PlaceAt(transparent, 110, 10, 40, 20);
  transparent.SetCaption(u"");
  transparent.SetBackColor(kBlue);
  transparent.SetBackStyle(BackStyle::kTransparent);
  form_->Show();
  win::testing::PumpMessages();
  const win::HWND hwnd = form_->hWnd();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 20), kBlue);
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 60, 15), kRed);    // the outline
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 80, 20), kWhite);  // inside it, the form
  // The transparent label also has a blue back colour, but the style makes it unused and the form
  // shows through.
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 120, 20), kWhite);

  // Moving a windowless control redraws both places.
  label.Move(10 * 15.0, 100 * 15.0);
  win::testing::PumpMessages();
  // The label went from y 10 to y 100, with its height of 20 unchanged. The old place must return
  // to the form's white, and 20, 110 lies inside the new place.
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 20), kWhite);
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 110), kBlue);
}

TEST_F(ControlsTest, LabelAndImageClicksComeFromTheirContainer) {
  auto& label = form_->AddControl<Label>(u"lblLink");
  auto& image = form_->AddControl<Image>(u"imgFlag");
  auto& shape = form_->AddControl<Shape>(u"shpOver");
  PlaceAt(label, 10, 10, 40, 20);
  PlaceAt(image, 60, 10, 40, 20);
  PlaceAt(shape, 0, 0, 200, 100);  // on top of both, but shapes take no clicks
  std::vector<std::string> clicks;
  label.Click.Connect([&] { clicks.push_back("label"); });
  image.Click.Connect([&] { clicks.push_back("image"); });
  form_->Show();
  win::testing::Click(ScreenPoint(form_->hWnd(), 20, 20));
  win::testing::Click(ScreenPoint(form_->hWnd(), 70, 20));
  // This point lies below the shape, which ends at y 100, and on no control, so the form itself
  // gets the click.
  win::testing::Click(ScreenPoint(form_->hWnd(), 150, 150));
  EXPECT_THAT(clicks, ElementsAre("label", "image"));
  // Exactly one entry shows that a click on a label or image is not also raised on the form.
  EXPECT_EQ(std::count(form_->log.begin(), form_->log.end(), "Click"), 1);
}

TEST_F(ControlsTest, TheMousePointerOfAWindowlessControlShowsOverIt) {
  auto& image = form_->AddControl<Image>(u"imgLink");
  PlaceAt(image, 10, 10, 40, 20);
  image.SetMousePointer(11);
  form_->Show();
  const win::HCURSOR wait = win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_WAIT));
  // The image has no window of its own, so the form's window must find the control under the mouse
  // and use its pointer. The second move checks that the pointer does not stick after leaving.
  win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 20, 20));
  EXPECT_EQ(win::GetCursor(), wait);
  win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 150, 150));
  EXPECT_NE(win::GetCursor(), wait);
}

// One combination of where the focus is and how the form loses the activation. The two flags are
// independent, which gives the four cases below.
struct RefocusCase {
  const char* name;
  bool raw_window;    // the focus is in a plain child window, no control of the form
  bool modal_dialog;  // else another program takes the activation for a while
  // Lets the test library print the case by its name in messages instead of dumping the bytes of
  // the struct.
  friend void PrintTo(const RefocusCase& c, std::ostream* out) { *out << c.name; }
};

// The form fixture is already a test class, so only the parameter interface is added; a second
// test base would make the class ambiguous.
class RefocusTest : public ControlsTest, public ::testing::WithParamInterface<RefocusCase> {};

// When the form is active again, the focus is back in the window that had it, not on the first
// control of the tab order.
TEST_P(RefocusTest, TheFocusComesBackWhereItWas) {
  const RefocusCase& c = GetParam();
  // This button comes first in the tab order but is never the focused window, so a form that just
  // picks its first control fails every case.
  form_->AddControl<CommandButton>(u"cmdFirst");
  auto& second = form_->AddControl<CommandButton>(u"cmdSecond");
  auto& area = form_->AddControl<PictureBox>(u"picArea");
  PlaceAt(area, 10, 60, 200, 100);
  form_->Show();
  // Created after Show because it needs the picture box's window as its parent. The framework has
  // no control object for it, so the form can only remember it by its window handle.
  const win::HWND raw = win::CreateWindowExW(0, u"Edit", u"", win::WS_CHILD | win::WS_VISIBLE, 0, 0,
                                             100, 40, area.hWnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(raw, nullptr);
  const win::HWND focused = c.raw_window ? raw : second.hWnd();
  win::SetFocus(focused);
  if (c.modal_dialog) {
    auto dialog = std::make_shared<RecordingForm>(u"frmDialog");
    // A modal Show returns only once the dialog is hidden. The timer must therefore be ready
    // beforehand; its first tick after 100 milliseconds ends the wait.
    Timer& timer = dialog->AddControl<Timer>(u"tmrClose");
    timer.Tick.Connect([&] { dialog->Hide(); });
    timer.SetInterval(100);
    dialog->Show(ShowMode::kModal, form_.get());
  } else {
    win::testing::ActivateOtherProgram();
    // Confirms that the focus was really lost, since otherwise its return below would prove
    // nothing.
    EXPECT_EQ(win::GetFocus(), nullptr);
    win::SetActiveWindow(form_->hWnd());
  }
  EXPECT_EQ(win::GetActiveWindow(), form_->hWnd());
  EXPECT_EQ(win::GetFocus(), focused);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefocusTest,
                         ::testing::Values(RefocusCase{"RawWindowAfterAModalDialog", true, true},
                                           RefocusCase{"RawWindowAfterAnotherProgram", true, false},
                                           RefocusCase{"ControlAfterAModalDialog", false, true},
                                           RefocusCase{"ControlAfterAnotherProgram", false, false}),
                         [](const ::testing::TestParamInfo<RefocusCase>& info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the cases and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// The custom pointer shows the control's own icon, and the default while it has none.
TEST_F(ControlsTest, TheCustomPointerShowsTheMouseIcon) {
  auto& image = form_->AddControl<Image>(u"imgLink");
  PlaceAt(image, 10, 10, 40, 20);
  image.SetMousePointer(kCustomMousePointer);
  form_->Show();
  const win::HCURSOR hand = win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_HAND));
  const win::HCURSOR arrow = win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_ARROW));
  win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 20, 20));
  EXPECT_EQ(win::GetCursor(), arrow);
  image.SetMouseIcon(hand);
  // The pointer moves by one pixel so that the cursor is chosen again; the test does not require a
  // new icon to show under a mouse at rest.
  win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 21, 20));
  EXPECT_EQ(win::GetCursor(), hand);
  win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 150, 150));
  EXPECT_EQ(win::GetCursor(), arrow);
}

TEST_F(ControlsTest, ToolTipTextShowsAfterTheHoverDelay) {
  auto& button = form_->AddControl<CommandButton>(u"cmdTip");
  auto& label = form_->AddControl<Label>(u"lblTip");
  PlaceAt(button, 10, 10, 60, 20);
  PlaceAt(label, 10, 60, 60, 20);
  // One text is set before the form is loaded and the other after, so both ways of registering a
  // tip are covered, on a control with a window and on one without.
  button.SetToolTipText(u"Translate");
  form_->Show();
  label.SetToolTipText(u"URL(http://)");
  const win::HWND tip = win::FindWindowW(win::TOOLTIPS_CLASSW, nullptr);
  ASSERT_NE(tip, nullptr);
  const win::UINT delay = win::GetDoubleClickTime();
  // The first point is inside the button, which covers y 10 to 30, and the second inside the
  // label, which covers y 60 to 80. Both share one tooltip window.
  for (const win::POINT at : {win::POINT{20, 15}, win::POINT{20, 65}}) {
    win::testing::MoveMouse(ScreenPoint(form_->hWnd(), at.x, at.y));
    win::testing::AdvanceClock(delay);
    EXPECT_TRUE(win::IsWindowVisible(tip));
    win::testing::MoveMouse(ScreenPoint(form_->hWnd(), 200, 150));
    EXPECT_FALSE(win::IsWindowVisible(tip));
  }
  // Each control with a text is one tool of the tooltip window. Clearing the text must remove the
  // tool and not leave one with an empty tip.
  EXPECT_EQ(win::SendMessageW(tip, win::TTM_GETTOOLCOUNT, 0, 0), 2);
  label.SetToolTipText(u"");
  EXPECT_EQ(win::SendMessageW(tip, win::TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ControlsTest, PictureBoxHoldsControlsAndRawWindowsAndAnswersItsFont) {
  auto& box = form_->AddControl<PictureBox>(u"Pic1");
  PlaceAt(box, 10, 10, 200, 100);
  // Without a border the box's client area starts at its corner, so positions inside simply add
  // up: 10 for the box and 5 for the button put the button at 15.
  box.SetBorderStyle(0);
  auto font = StdFont::Create(u"SimSun", 12);
  font->SetCharset(134);
  box.SetFont(font);
  auto& button = form_->AddControl<CommandButton>(u"cmdInside");
  form_->Show();

  // Raw child windows and other code ask a window for its font by this message, so the answer must
  // be a live handle matching the box's font.
  const auto answered =
      reinterpret_cast<win::HFONT>(win::SendMessageW(box.hWnd(), win::WM_GETFONT, 0, 0));
  win::LOGFONTW description{};
  ASSERT_TRUE(win::GetObjectW(answered, sizeof(description), &description));
  EXPECT_EQ(description.lfCharSet, 134);
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. The minus sign means character
  // height instead of cell height.
  EXPECT_EQ(description.lfHeight, -16);

  // The button already has a window on the form, so changing its container must also give that
  // window a new parent.
  button.SetContainer(box);
  EXPECT_EQ(win::GetParent(button.hWnd()), box.hWnd());
  PlaceAt(button, 5, 5, 50, 20);
  win::RECT placed{};
  win::GetWindowRect(button.hWnd(), &placed);
  EXPECT_EQ(ScreenPoint(form_->hWnd(), 15, 15).x, placed.left);

  const win::HWND raw = win::CreateWindowExW(0, u"Edit", u"", win::WS_CHILD | win::WS_VISIBLE, 0,
                                             50, 100, 20, box.hWnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(raw, nullptr);
  // The raw window is no control itself, so the lookup must answer with the control that holds it.
  EXPECT_EQ(form_->ControlFromWindow(raw), &box);
}

TEST_F(ControlsTest, AlignTopStretchesToTheClientWidthAndStacks) {
  auto& bar = form_->AddControl<PictureBox>(u"picBar");
  auto& second = form_->AddControl<PictureBox>(u"picSecond");
  PlaceAt(bar, 40, 40, 50, 33);
  PlaceAt(second, 40, 40, 50, 10);
  // Alignment overrides the left, top and width given above and keeps only the height. The second
  // bar starts where the first ends, at 33 * 15 = 495 twips.
  bar.SetAlign(Align::kTop);
  second.SetAlign(Align::kTop);
  form_->Show();
  EXPECT_EQ(bar.Left(), 0);
  EXPECT_EQ(bar.Top(), 0);
  EXPECT_EQ(bar.Width(), form_->ScaleWidth());
  EXPECT_EQ(bar.Height(), 33 * 15);
  EXPECT_EQ(second.Top(), 33 * 15);
  // Alignment is worked out again on each resize, not just at load: 400 pixels make the bar 6000
  // twips wide.
  form_->Move(0, 0, 400 * 15.0, 200 * 15.0);
  EXPECT_EQ(bar.Width(), 400 * 15);
}

TEST_F(ControlsTest, AutoRedrawKeepsTheDrawingOfTheForm) {
  // Must be on before the drawing is made, so that the drawing is kept and not only put on the
  // screen.
  form_->SetAutoRedraw(true);
  form_->Show();
  form_->SetScaleMode(ScaleMode::kPixels);
  form_->Line(10, 10, 29, 29, kRed, true, true);
  win::testing::PumpMessages();
  const win::HWND hwnd = form_->hWnd();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 20), kRed);
  // Invalidating with erase wipes the window and asks for a full repaint. Red can only come back
  // from the kept drawing, as nothing draws the box again.
  win::RedrawWindow(hwnd, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ERASE);
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 20), kRed);
  // Cls must clear the kept drawing too, or the next paint would bring the red back.
  form_->Cls();
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(hwnd, 20, 20), kWhite);
}

TEST_F(ControlsTest, TimerIntervalAndEnabled) {
  auto& timer = form_->AddControl<Timer>(u"tmrTick");
  int ticks = 0;
  timer.Tick.Connect([&] { ++ticks; });
  timer.SetInterval(100);
  win::testing::AdvanceClock(300);
  EXPECT_EQ(ticks, 0);  // the form is not loaded yet
  form_->Show();
  win::testing::AdvanceClock(300);
  // An interval of 100 fits three times into the 300 milliseconds. The time that passed before the
  // form was loaded is not made up for.
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  win::testing::AdvanceClock(300);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(true);
  // Zero is a legal interval that stops the ticks even while the timer is enabled.
  timer.SetInterval(0);
  win::testing::AdvanceClock(300);
  EXPECT_EQ(ticks, 3);
  // Values above the range and below zero raise an error and are not clipped.
  EXPECT_THROW(timer.SetInterval(70000), RuntimeError);
  EXPECT_THROW(timer.SetInterval(-1), RuntimeError);
}

TEST_F(ControlsTest, TextBoxKeepsItsTextAcrossLoadsAndRaisesChange) {
  auto& box = form_->AddControl<TextBox>(u"txtSource");
  box.SetMultiLine(true);
  box.SetScrollBars(ScrollBars::kVertical);
  int changes = 0;
  box.Change.Connect([&] { ++changes; });
  // There is no window yet, so the control holds the text itself and hands it over at load.
  box.SetText(u"before load");
  form_->Show();
  ASSERT_NE(box.hWnd(), nullptr);
  EXPECT_EQ(box.Text(), u"before load");
  EXPECT_TRUE(win::GetWindowLongW(box.hWnd(), win::GWL_STYLE) & win::WS_VSCROLL);
  box.SetText(u"\u4F60\u597D");
  // One change came from before the load and one from after it: filling the new window at load
  // must not raise Change.
  EXPECT_EQ(changes, 2);
  win::SetFocus(box.hWnd());
  // Moves the caret to the end, as the typed character goes in wherever the caret is.
  win::testing::PressKey(win::VK_END, win::testing::kCtrl);
  win::testing::TypeText(u"!");
  EXPECT_EQ(box.Text(), u"\u4F60\u597D!");
  EXPECT_EQ(changes, 3);
  // Unloading destroys the window, so the control has to bring the typed text back into its own
  // storage first.
  form_->UnloadForm();
  EXPECT_EQ(box.Text(), u"\u4F60\u597D!");
}

TEST_F(ControlsTest, PopupMenuShowsTheVisibleItemsAndRaisesTheChosenOnesClick) {
  auto menu = Menu::Create(u"mnuTray");
  Menu& open = menu->Add(u"&Open");
  menu->Add(u"-");
  Menu& hidden = menu->Add(u"Hidden");
  hidden.SetVisible(false);
  Menu& exit = menu->Add(u"E&xit");
  exit.SetChecked(true);
  std::vector<std::string> clicks;
  open.Click.Connect([&] { clicks.push_back("open"); });
  exit.Click.Connect([&] { clicks.push_back("exit"); });
  PopupMenuRequest shown;
  unsigned answer = 0;
  // Replaces the real menu: it records what would be shown and returns the id of the chosen item,
  // or 0 for none. It reads answer by reference, so answer must be set before each PopupMenu call.
  SetPopupMenuPresenter([&](const PopupMenuRequest& request) {
    shown = request;
    return answer;
  });
  form_->Show();

  answer = 2;
  // The position is in twips relative to the form. 150 and 300 twips are pixel 10, 20 of the
  // client area, which must reach the presenter as a screen point.
  PopupMenu(*form_, *menu, kPopupMenuRightButton, 15.0 * 10, 15.0 * 20, &open);
  // The hidden item is left out altogether. The separator is listed but takes no id, so the third
  // entry has id 2.
  ASSERT_EQ(shown.items.size(), 3u);
  EXPECT_EQ(shown.items[0].text, u"&Open");
  EXPECT_TRUE(shown.items[0].isDefault);
  EXPECT_TRUE(shown.items[1].separator);
  EXPECT_TRUE(shown.items[2].checked);
  EXPECT_EQ(shown.items[2].id, 2u);
  EXPECT_EQ(shown.flags, kPopupMenuRightButton);
  EXPECT_EQ(shown.screen.x, ScreenPoint(form_->hWnd(), 10, 20).x);
  EXPECT_EQ(shown.screen.y, ScreenPoint(form_->hWnd(), 10, 20).y);
  EXPECT_EQ(shown.owner, form_->hWnd());

  answer = 0;  // cancelled
  PopupMenu(*form_, *menu);
  // Even if the presenter returns a disabled item's id, no click may follow. The single "exit" in
  // the list comes from the first call.
  exit.SetEnabled(false);
  answer = 2;
  PopupMenu(*form_, *menu);
  EXPECT_THAT(clicks, ElementsAre("exit"));
}

TEST_F(ControlsTest, PopupMenuRunsTheLayersModalMenu) {
  auto menu = Menu::Create(u"mnuTray");
  Menu& open = menu->Add(u"&Open");
  Menu& exit = menu->Add(u"E&xit");
  std::vector<std::string> clicks;
  open.Click.Connect([&] { clicks.push_back("open"); });
  exit.Click.Connect([&] { clicks.push_back("exit"); });
  form_->Show();
  bool typed = false;
  // PopupMenu does not return while the menu is open, so the keys have to come from a callback
  // that runs inside its loop. The flag makes sure they are sent once, however often the callback
  // runs.
  const int idle = win::testing::AddIdleCallback([&] {
    if (typed)
      return false;
    typed = true;
    win::testing::InjectKeyDown('X');  // the access character of "E&xit"
    win::testing::InjectKeyUp('X');
    return true;
  });
  // The first item is only marked as the default. The typed access character must still pick the
  // second one.
  PopupMenu(*form_, *menu, 0, 150.0, 150.0, &open);
  // The callback refers to a local variable, so it must be removed before the test ends.
  win::testing::RemoveIdleCallback(idle);
  EXPECT_TRUE(typed);
  EXPECT_THAT(clicks, ElementsAre("exit"));
}

}  // namespace
}  // namespace framework
