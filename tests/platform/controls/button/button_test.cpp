// The "Button" class: clicks by mouse, space bar and message, check boxes, the default frame
// and group boxes.
#include "platform/controls/button/button.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit/edit.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Mouse and keyboard tests here inject input and then pump, so a press travels the normal route
// through the message queue. Other checks send button messages directly and read the answer at
// once.
class ButtonTest : public ControlHostTest {
 protected:
  void SetUp() override {
    ControlHostTest::SetUp();
    // The base SetUp runs first, and the class must be registered before Button() creates a window
    // by that class name.
    detail::RegisterButtonClass();
  }

  // The default rectangle and id serve tests with one button. Tests that click or look at several
  // pass their own, so that the buttons do not cover each other.
  HWND Button(DWORD style, RECT r = {20, 20, 120, 46}, int id = 7, LPCWSTR text = u"&Go") {
    return CreateChild(kButtonClassName, style | WS_TABSTOP, 0, r, id, text);
  }
  // A client rectangle starts at 0,0, so half of right and bottom is the middle. The result is in
  // screen coordinates, which is what the injected mouse input takes.
  POINT Centre(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return ScreenPoint(hwnd, r.right / 2, r.bottom / 2);
  }
  static bool Dark(COLORREF colour) { return colour == GetSysColor(COLOR_WINDOWFRAME); }
};

TEST_F(ButtonTest, AClickTakesTheFocusAndTellsTheParent) {
  HWND go = Button(BS_PUSHBUTTON);
  Click(Centre(go));
  EXPECT_THAT(Notifications(), ElementsAre(Notification{go, BN_CLICKED}));
  EXPECT_EQ(GetFocus(), go);
}

// The target is 200 pixels right of the centre of a button 100 wide, so 150 beyond its edge. The
// release out there must still reach the button, which is why the test ends by checking that the
// capture is given up.
TEST_F(ButtonTest, APressReleasedOutsideIsNoClickAndItsPressedLookGoesWithIt) {
  HWND go = Button(BS_PUSHBUTTON);
  InjectMouseDown(Centre(go));
  PumpMessages();
  // BM_GETSTATE answers a set of bits, so the pushed bit is masked out instead of comparing the
  // whole value.
  EXPECT_TRUE(SendMessageW(go, BM_GETSTATE, 0, 0) & BST_PUSHED);
  MoveMouse({Centre(go).x + 200, Centre(go).y});
  EXPECT_FALSE(SendMessageW(go, BM_GETSTATE, 0, 0) & BST_PUSHED);
  InjectMouseUp({Centre(go).x + 200, Centre(go).y});
  PumpMessages();
  EXPECT_THAT(Notifications(), IsEmpty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, TheSpaceBarClicksOnItsRelease) {
  HWND go = Button(BS_PUSHBUTTON);
  SetFocus(go);
  InjectKeyDown(VK_SPACE);
  PumpMessages();
  // Pressing the key only changes the look. The parent hears nothing until the key comes up, which
  // leaves exactly one BN_CLICKED for the pair.
  EXPECT_THAT(Notifications(), IsEmpty());
  EXPECT_TRUE(SendMessageW(go, BM_GETSTATE, 0, 0) & BST_PUSHED);
  InjectKeyUp(VK_SPACE);
  PumpMessages();
  EXPECT_THAT(Notifications(), ElementsAre(Notification{go, BN_CLICKED}));
}

TEST_F(ButtonTest, AnAutomaticCheckBoxTurnsOverBeforeTheParentHears) {
  HWND box = Button(BS_AUTOCHECKBOX);
  std::vector<LRESULT> seen;
  // The state is read while the parent is handling WM_COMMAND. Reading it after the click could
  // not tell whether the box turned over before or after the notification.
  HostHook() = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_COMMAND)
      seen.push_back(SendMessageW(box, BM_GETCHECK, 0, 0));
    return false;
  };
  Click(Centre(box));
  SendMessageW(box, BM_CLICK, 0, 0);
  // The box starts unchecked: the mouse click turns it to checked, and BM_CLICK then turns it
  // back, so both routes share the automatic change.
  EXPECT_THAT(seen, ElementsAre(BST_CHECKED, BST_UNCHECKED));

  HWND plain = Button(BS_CHECKBOX, {20, 60, 120, 80}, 8);
  SendMessageW(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED))
      << "a plain check box leaves its state to the parent";
  SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicks) {
  HWND go = Button(BS_PUSHBUTTON);
  EnableWindow(go, FALSE);
  // Both routes to a click are tried, the mouse and BM_CLICK, because the message does not pass
  // through mouse input at all.
  Click(Centre(go));
  SendMessageW(go, BM_CLICK, 0, 0);
  EXPECT_THAT(Notifications(), IsEmpty());
}

TEST_F(ButtonTest, TheDefaultFrameFollowsTheFocusAmongPushButtons) {
  HWND ok = Button(BS_DEFPUSHBUTTON, {20, 20, 120, 46}, 1);
  HWND other = Button(BS_PUSHBUTTON, {140, 20, 240, 46}, 8);
  HWND field = CreateChild(kEditClassName, WS_TABSTOP, 0, {20, 60, 240, 80}, 9);
  // Pumping first lets the pending paints run, since a focus change shows in the pixels only after
  // repainting. The pair holds ok first and other second, each read at the corner where the
  // default frame lies.
  auto frames = [&] {
    PumpMessages();
    return std::pair{Dark(WindowPixel(ok, 0, 0)), Dark(WindowPixel(other, 0, 0))};
  };
  // An edit field is no push button, so the frame stays with the button created as the default. It
  // moves to the other button only while that one has the focus.
  SetFocus(field);
  EXPECT_EQ(frames(), std::pair(true, false));
  SetFocus(other);
  EXPECT_EQ(frames(), std::pair(false, true));
  SetFocus(field);
  EXPECT_EQ(frames(), std::pair(true, false));
}

TEST_F(ButtonTest, GroupBoxesLetClicksThroughAndTakeNoFocus) {
  HWND group = Button(BS_GROUPBOX, {10, 10, 300, 200}, 7, u"Effects");
  std::vector<POINT> clicks;
  HostHook() = [&](UINT msg, WPARAM, LPARAM lparam, LRESULT*) {
    if (msg == WM_LBUTTONDOWN)
      clicks.push_back({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    return false;
  };
  // The point lies well inside the group box, away from its frame, so the press counted by the
  // hook has passed through the group box itself.
  Click(ScreenPoint(group, 100, 100));
  ASSERT_EQ(clicks.size(), 1u) << "the host under the group box got the click";
  EXPECT_NE(GetFocus(), group);
}

TEST_F(ButtonTest, EachKindTellsTheDialogManagerWhatItIs) {
  EXPECT_EQ(SendMessageW(Button(BS_PUSHBUTTON), WM_GETDLGCODE, 0, 0),
            DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(Button(BS_DEFPUSHBUTTON), WM_GETDLGCODE, 0, 0),
            DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(Button(BS_AUTOCHECKBOX), WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  EXPECT_EQ(SendMessageW(Button(BS_GROUPBOX), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  HWND go = Button(BS_PUSHBUTTON);
  // The answer must follow the present style and not the one given at creation, since BM_SETSTYLE
  // is how the default is moved between live buttons.
  SendMessageW(go, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageW(go, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

}  // namespace
}  // namespace win::testing
