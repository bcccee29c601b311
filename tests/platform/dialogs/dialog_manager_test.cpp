// The dialog manager: Tab and the arrows between controls, Enter, Esc and access keys, and the
// keys a control keeps for itself.
#include "platform/dialogs/dialog_manager.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/static/static_control.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Numbering starts at 10 to stay clear of IDOK (1) and IDCANCEL (2), which the same dialog uses
// for two of its buttons.
enum Id { kLabel = 10, kName, kCheck, kList, kNotes, kRetry, kOff, kHidden, kCombo };

struct Seen {
  std::vector<std::pair<int, WORD>> commands;  // id, code
  std::optional<int> default_id;               // the answer to DM_GETDEFID
};
// Global because DialogProc is a plain function with no link to the fixture. SetUp clears it, so
// that one test's commands do not show up in the next.
Seen g_seen;

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      // Only clicks are recorded. Edit and list controls send WM_COMMAND too, for focus and text
      // changes, and those would spoil the exact comparisons of the command list.
      if (HIWORD(wparam) == BN_CLICKED)
        g_seen.commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case DM_GETDEFID:
      // The id goes in the low word and DC_HASDEFID in the high word. Zero means that the dialog
      // names no default, and Enter then falls to the button with the default style, here OK.
      return g_seen.default_id ? MAKELONG(*g_seen.default_id, DC_HASDEFID) : 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

// A dialog of: label "&Name:", name field, "&Read only" box, list, multi-line notes, OK,
// "&Retry", Cancel (a group of three buttons), a disabled and a hidden button, a combo.
class DialogManagerTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_seen = {};
    // The control classes have to exist before the first Add, since CreateWindowExW fails for a
    // class that is not registered.
    RegisterSystemControlClasses();
    detail::RegisterButtonClass();
    detail::RegisterListBoxClass();
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_USEREX_CLASSES;
    InitCommonControlsEx(&init);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = u"ManagedDialog";
    RegisterClassW(&wc);
    dialog_ = CreateWindowExW(0, u"ManagedDialog", u"Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                              100, 100, 500, 400, nullptr, nullptr, nullptr, nullptr);
    // The order of these calls is the tab order. The label must come directly before the name
    // field, because its access key leads to the control that follows it.
    Add(kStaticClassName, u"&Name:", 0, kLabel);
    Add(kEditClassName, u"text", WS_TABSTOP, kName);
    Add(kButtonClassName, u"&Read only", BS_AUTOCHECKBOX | WS_TABSTOP, kCheck);
    Add(kListBoxClassName, u"", WS_TABSTOP | LBS_NOTIFY, kList);
    Add(kEditClassName, u"", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, kNotes);
    // WS_GROUP starts a group that runs until the next control with that style. OK opens it and
    // the disabled button opens the next one, so the arrows cycle through OK, Retry and Cancel.
    Add(kButtonClassName, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK);
    Add(kButtonClassName, u"&Retry", BS_PUSHBUTTON | WS_TABSTOP, kRetry);
    Add(kButtonClassName, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    Add(kButtonClassName, u"&Off", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_GROUP, kOff);
    HWND hidden = Add(kButtonClassName, u"&Hidden", BS_PUSHBUTTON | WS_TABSTOP, kHidden);
    ShowWindow(hidden, SW_HIDE);
    Add(WC_COMBOBOXEXW, u"", CBS_DROPDOWNLIST | WS_TABSTOP, kCombo);
    for (const char16_t* text : {u"one", u"two"}) {
      COMBOBOXEXITEMW item;
      item.mask = CBEIF_TEXT;
      // An index of -1 appends, so the rows stay in the order "one", "two".
      item.iItem = -1;
      item.pszText = const_cast<LPWSTR>(text);
      SendMessageW(Item(kCombo), CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Handles whatever creating the controls left in the queue, so that a test begins with just
    // its own input.
    Pump();
  }

  HWND Add(LPCWSTR cls, LPCWSTR text, DWORD style, int id) {
    // Controls numbered from kLabel on stand 30 pixels apart: kLabel (10) is at 10 and kCombo (18)
    // at 10 + 30 * 8 = 250.
    const int top = 10 + 30 * (id - kLabel);
    HWND control = CreateWindowExW(
        0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, top, 200, cls == WC_COMBOBOXEXW ? 120 : 24,
        dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // Dialog navigation follows the siblings from top to bottom of the z-order. Sending each new
    // control to the bottom makes that order the same as the order of creation.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return control;
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The dialog's loop: the dialog manager sees every message first.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A message the dialog manager has taken must not be dispatched as well, or the focused
      // control would get the same key a second time.
      if (!IsDialogMessageW(dialog_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  void Press(int vk, unsigned modifiers = kNoModifiers) {
    // Injecting only queues the key. Pumping before returning lets the caller read the focus or
    // the recorded commands on the next line.
    InjectKeyPress(vk, modifiers);
    Pump();
  }
  void Type(std::u16string_view text) {
    InjectText(text);
    Pump();
  }
  int FocusId() const { return GetDlgCtrlID(GetFocus()); }
  std::u16string Text(int id) const {
    WCHAR text[64] = {};
    GetWindowTextW(Item(id), text, 64);
    return text;
  }

  HWND dialog_ = nullptr;
};

TEST_F(DialogManagerTest, TabVisitsTheTabStopsInOrderAndShiftTabGoesBack) {
  SetFocus(Item(kName));
  std::vector<int> forward;
  // There are eight usable tab stops, so the eighth Tab comes back to the name field where the
  // walk began.
  for (int i = 0; i < 8; ++i) {
    Press(VK_TAB);
    forward.push_back(FocusId());
  }
  // The disabled, the hidden and the label are passed over; the order wraps round.
  EXPECT_THAT(forward, ElementsAre(kCheck, kList, kNotes, IDOK, kRetry, IDCANCEL, kCombo, kName));
  Press(VK_TAB, kShift);
  EXPECT_EQ(FocusId(), kCombo);
  // With no starting control the search gives the first tab stop going forward and the last one
  // going back.
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, FALSE), Item(kName));
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, TRUE), Item(kCombo));
}

TEST_F(DialogManagerTest, AFieldReachedByTabHasItsTextSelected) {
  SetFocus(Item(kCheck));
  Press(VK_TAB, kShift);
  ASSERT_EQ(FocusId(), kName);
  // The starting values are the reverse of a valid selection, so the checks fail if EM_GETSEL
  // leaves them unwritten. The field holds "text", hence a full selection from 0 to 4.
  DWORD start = 1, end = 0;
  SendMessageW(Item(kName), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
}

struct EnterCase {
  const char* name;
  int focus;
  // Without a value the dialog answers DM_GETDEFID with zero.
  std::optional<int> default_id;
  // The exact list of clicks expected after one Enter. An empty list means that no button may be
  // pressed.
  std::vector<std::pair<int, WORD>> commands;
};
void PrintTo(const EnterCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogManagerEnterTest : public DialogManagerTest,
                               public ::testing::WithParamInterface<EnterCase> {};

TEST_P(DialogManagerEnterTest, EnterPressesTheRightButton) {
  const EnterCase& c = GetParam();
  g_seen.default_id = c.default_id;
  SetFocus(Item(c.focus));
  Press(VK_RETURN);
  EXPECT_EQ(g_seen.commands, c.commands);
}

// With kOff as the dialog's default, Enter must not fall back to OK although OK has the default
// style. In the notes field ES_WANTRETURN makes Enter part of the text.
INSTANTIATE_TEST_SUITE_P(
    Focus, DialogManagerEnterTest,
    ::testing::Values(
        EnterCase{"FromAFieldTheDefaultOk", kName, std::nullopt, {{IDOK, BN_CLICKED}}},
        EnterCase{"TheDialogsOwnDefault", kName, kRetry, {{kRetry, BN_CLICKED}}},
        EnterCase{"TheFocusedPushButton", IDCANCEL, std::nullopt, {{IDCANCEL, BN_CLICKED}}},
        EnterCase{"ADisabledDefaultDoesNothing", kName, kOff, {}},
        EnterCase{"AMultiLineFieldWithWantReturnKeepsIt", kNotes, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, EscapeIsCancelFromAnyControl) {
  SetFocus(Item(kList));
  Press(VK_ESCAPE);
  SetFocus(Item(kName));
  // DialogProc records the cancel but does not close the window, so a second Escape can be tried
  // from another control in the same dialog.
  Press(VK_ESCAPE);
  EXPECT_THAT(g_seen.commands,
              ElementsAre(std::pair(IDCANCEL, BN_CLICKED), std::pair(IDCANCEL, BN_CLICKED)));
}

TEST_F(DialogManagerTest, AnOpenDropDownKeepsEnterAndEscape) {
  SetFocus(Item(kCombo));
  Press(VK_DOWN, kAlt);
  ASSERT_TRUE(SendMessageW(Item(kCombo), CB_GETDROPPEDSTATE, 0, 0));
  // The first Enter just closes the open list and presses nothing. The second finds the list
  // closed and goes to the default button.
  Press(VK_RETURN);
  EXPECT_FALSE(SendMessageW(Item(kCombo), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_THAT(g_seen.commands, IsEmpty());
  Press(VK_RETURN);
  EXPECT_THAT(g_seen.commands, ElementsAre(std::pair(IDOK, BN_CLICKED)));
}

TEST_F(DialogManagerTest, AccessKeysClickButtonsAndLabelsLeadToTheirField) {
  SetFocus(Item(kList));
  Press('N', kAlt);
  EXPECT_EQ(FocusId(), kName) << "the label leads to the field after it";
  // From the name field the next control with the key R is the check box, which comes before
  // Retry. It is clicked and takes the focus.
  Press('R', kAlt);
  EXPECT_EQ(SendMessageW(Item(kCheck), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(FocusId(), kCheck);
  Press('O', kAlt);  // a disabled button has no access key
  EXPECT_THAT(g_seen.commands, ElementsAre(std::pair(kCheck, BN_CLICKED)));
}

TEST_F(DialogManagerTest, PlainLettersAreAccessKeysOnlyWhereNoTextIsTyped) {
  SetFocus(Item(IDOK));
  Type(u"r");  // the next control after the focus with that key: Retry, not the box before
  EXPECT_THAT(g_seen.commands, ElementsAre(std::pair(kRetry, BN_CLICKED)));
  SetFocus(Item(kName));
  // Puts the caret at the end with nothing selected, so the letter is appended. With the text
  // selected it would replace "text" instead.
  SendMessageW(Item(kName), EM_SETSEL, 4, 4);
  Type(u"r");
  EXPECT_EQ(Text(kName), u"textr") << "a field takes the letter as text";
  EXPECT_EQ(g_seen.commands.size(), 1u);
}

TEST_F(DialogManagerTest, ArrowsMoveWithinAGroupAndFieldsKeepThem) {
  SetFocus(Item(IDOK));
  Press(VK_RIGHT);
  EXPECT_EQ(FocusId(), kRetry);
  Press(VK_DOWN);
  EXPECT_EQ(FocusId(), IDCANCEL);
  Press(VK_DOWN);
  EXPECT_EQ(FocusId(), IDOK) << "the group of three buttons wraps round";
  Press(VK_UP);
  EXPECT_EQ(FocusId(), IDCANCEL);
  SetFocus(Item(kName));
  // The caret starts in the middle of the text, so that Left has room to move it from 2 to 1 and
  // the change can be seen.
  SendMessageW(Item(kName), EM_SETSEL, 2, 2);
  Press(VK_LEFT);
  EXPECT_EQ(FocusId(), kName);
  DWORD caret = 0;
  SendMessageW(Item(kName), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  EXPECT_EQ(caret, 1u) << "the caret moved instead";
}

TEST_F(DialogManagerTest, MessagesOfOtherWindowsAreLeftAlone) {
  HWND other = CreateWindowExW(0, u"ManagedDialog", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  // The message is built by hand and passed straight in, because the return value is what counts
  // here and Pump does not report it. The other window is top-level, not a child of the dialog.
  MSG msg{};
  msg.hwnd = other;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_FALSE(IsDialogMessageW(dialog_, &msg));
  EXPECT_THAT(g_seen.commands, IsEmpty());
}

}  // namespace
}  // namespace win::testing
