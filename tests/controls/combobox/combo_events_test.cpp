// The combo box's events from mouse and keyboard, the drop-down resize request, in-place
// activation and the key routing while the control is UI-active.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/forms/command_button.h"
#include "platform/controls/edit/edit.h"
#include "tests/controls/combobox/combo_form.h"

namespace combobox::testing {
namespace {

using Names = std::vector<std::string>;

// The fixture records the combo box's events by name, so that a test can compare which ones came
// and in what order. Watch connects the recorders, and Only picks out the names a test cares
// about. The resize handler also notes the rectangle offered for the list and answers with the
// fixture's widening and cancel values. DropList later looks for the list's window inside that
// rectangle, so a watched combo box must have been opened before it is called. Tests clear the
// names and connect after their preparations, which keeps set-up events out of the record.
class ComboEventsTest : public ComboFormTest {
 protected:
  // Records every event of the combo box by name.
  void Watch(ucComboBoxEx& combo) {
    auto add = [this](const char* name) { return [this, name] { names_.push_back(name); }; };
    // Held as scoped connections: clearing the vector disconnects the recorders, which the loops
    // do before they remove the control.
    connections_.emplace_back(combo.DropDown.Connect(add("DropDown")));
    connections_.emplace_back(combo.CloseUp.Connect(add("CloseUp")));
    connections_.emplace_back(combo.EditChange.Connect(add("EditChange")));
    connections_.emplace_back(combo.ListIndexChange.Connect(add("ListIndexChange")));
    connections_.emplace_back(combo.BeginEdit.Connect(add("BeginEdit")));
    connections_.emplace_back(combo.Click.Connect(add("Click")));
    // The reason is made part of the name, so a reason of 2 is recorded as EndEdit2.
    connections_.emplace_back(combo.EndEdit.Connect([this](bool, int&, std::u16string&, int why) {
      names_.push_back("EndEdit" + std::to_string(why));
    }));
    connections_.emplace_back(combo.RequestDropDownResize.Connect(
        [this](int& left, int& top, int& right, int& bottom, bool& cancel) {
          names_.push_back("RequestDropDownResize");
          // Noted before the widening below, so it is the rectangle as offered and not as
          // answered.
          list_rect_ = {left, top, right, bottom};
          // The widening is also written when the request is cancelled, which lets a test see that
          // a cancelled answer is ignored.
          right += widen_by_;
          cancel = cancel_resize_;
        }));
  }
  // The names of the events among `wanted`, in order.
  Names Only(const Names& wanted) const {
    Names out;
    for (const auto& name : names_)
      if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
        out.push_back(name);
    return out;
  }
  win::HWND DropList(const ucComboBoxEx& combo) const {
    // Halfway across and 3 pixels below the top edge, a point inside the list however few rows it
    // has.
    const win::POINT inside{(list_rect_.left + list_rect_.right) / 2, list_rect_.top + 3};
    (void)combo;
    return win::WindowFromPoint(inside);
  }

  Names names_;
  std::vector<framework::ScopedConnection> connections_;
  win::RECT list_rect_{};
  int widen_by_ = 0;
  bool cancel_resize_ = false;
};

// The order matters as well: the text changes first, then the index, and Click comes last.
const Names kChoice = {"EditChange", "ListIndexChange", "Click"};

TEST_F(ComboEventsTest, AMouseChoiceRaisesTheThreeSelectionEventsOnce) {
  for (int style : {1, 2}) {
    ucComboBoxEx& combo = AddCombo(u"cbo" + std::u16string(1, u'0' + style), style);
    Fill(combo, {u"English", u"ภาษาไทย", u"中文(简体)"});
    names_.clear();
    Watch(combo);
    ClickAt(ButtonPoint(combo));
    ASSERT_TRUE(combo.Dropped()) << style;
    EXPECT_EQ(Only({"DropDown", "RequestDropDownResize"}),
              (Names{"DropDown", "RequestDropDownResize"}));
    names_.clear();
    ClickAt(RowPoint(combo, DropList(combo), 2));
    EXPECT_FALSE(combo.Dropped()) << style;
    EXPECT_EQ(combo.ListIndex(), 2) << style;
    EXPECT_EQ(combo.Text(), u"中文(简体)") << style;
    // With the mouse the list closes before the choice is reported. Choosing by keyboard in an
    // open list gives the opposite order, as the Enter test further down shows.
    EXPECT_EQ(Only({"EditChange", "ListIndexChange", "Click", "CloseUp"}),
              (Names{"CloseUp", "EditChange", "ListIndexChange", "Click"}))
        << style;
    connections_.clear();
    form_->RemoveControl(combo);
  }
}

TEST_F(ComboEventsTest, AKeyboardChoiceRaisesTheThreeSelectionEventsOnce) {
  for (int style : {1, 2}) {
    ucComboBoxEx& combo = AddCombo(u"cbo" + std::u16string(1, u'0' + style), style);
    Fill(combo, {u"English", u"ภาษาไทย", u"中文(简体)"});
    // Selecting from code raises nothing. Together with the focus set here it gives Down a fixed
    // start, item 0, before the recording begins.
    combo.SetListIndex(0);
    combo.SetFocus();
    framework::DoEvents();
    names_.clear();
    Watch(combo);
    Key(win::VK_DOWN);
    EXPECT_EQ(combo.ListIndex(), 1) << style;
    EXPECT_EQ(Only({"EditChange", "ListIndexChange", "Click"}), kChoice) << style;
    connections_.clear();
    form_->RemoveControl(combo);
  }
}

TEST_F(ComboEventsTest, EveryDropDownAsksOnceToResizeTheList) {
  struct Case {
    const char* name;
    bool cancel;
    int widen_by;
  };
  // Cancel carries a widening of 80 on purpose: the list must keep its offered width although the
  // handler changed the rectangle.
  for (const Case& c :
       std::vector<Case>{{"keep", false, 0}, {"cancel", true, 80}, {"widen", false, 80}}) {
    ucComboBoxEx& combo = AddCombo(u"cbo", 2);
    Fill(combo, {u"one", u"two", u"three"});
    names_.clear();
    Watch(combo);
    cancel_resize_ = c.cancel;
    widen_by_ = c.widen_by;
    // The second round shows that the request comes back with each opening and not just with the
    // first.
    for (int round = 0; round < 2; ++round) {
      combo.SetDropped(true);
      win::testing::PumpMessages();
      const win::HWND list = DropList(combo);
      ASSERT_NE(list, nullptr) << c.name;
      win::InvalidateRect(list, nullptr, win::TRUE);  // later paints ask nothing
      win::UpdateWindow(list);
      const win::RECT now = ScreenRect(list);
      // The list is as wide as offered, plus 80 only in the widen case.
      const int expected_width = list_rect_.right - list_rect_.left + (c.cancel ? 0 : c.widen_by);
      EXPECT_EQ(now.right - now.left, expected_width) << c.name;
      combo.SetDropped(false);
      win::testing::PumpMessages();
    }
    // Two rounds of three events. An extra request from the forced repaint would show up here as a
    // seventh name.
    EXPECT_EQ(Only({"DropDown", "RequestDropDownResize", "CloseUp"}),
              (Names{"DropDown", "RequestDropDownResize", "CloseUp", "DropDown",
                     "RequestDropDownResize", "CloseUp"}))
        << c.name;
    connections_.clear();
    form_->RemoveControl(combo);
  }
}

TEST_F(ComboEventsTest, TheControlBecomesUIActiveOncePerFocusEntry) {
  ucComboBoxEx& first = AddCombo(u"first", 1);
  ucComboBoxEx& second = AddCombo(u"second", 2, 10, 50);
  EXPECT_EQ(first.UIActivationCount(), 0);

  // Focus on the control's own window travels on to the edit field.
  first.SetFocus();
  framework::DoEvents();
  EXPECT_EQ(win::GetFocus(), first.hWndEdit());
  EXPECT_TRUE(first.UIActive());
  EXPECT_EQ(first.UIActivationCount(), 1);
  // Moving the focus between the control's own windows is not a new entry, so the count stays at
  // 1.
  win::SetFocus(first.hWndCombo());
  win::SetFocus(first.hWndEdit());
  framework::DoEvents();
  EXPECT_EQ(first.UIActivationCount(), 1);

  // A click into an inactive control activates it and still opens the list.
  ClickAt(ButtonPoint(second));
  EXPECT_FALSE(first.UIActive());
  EXPECT_TRUE(second.UIActive());
  EXPECT_EQ(second.UIActivationCount(), 1);
  // Style 2 has no edit field, so the focus rests on the combo window itself.
  EXPECT_EQ(win::GetFocus(), second.hWndCombo());
  EXPECT_TRUE(second.Dropped());
  second.SetDropped(false);

  // Coming back from another control is a new entry, and the count goes to 2.
  ClickAt(FieldPoint(first));
  EXPECT_EQ(first.UIActivationCount(), 2);
  EXPECT_EQ(win::GetFocus(), first.hWndEdit());
  EXPECT_EQ(form_->ActiveControl(), &first);
}

TEST_F(ComboEventsTest, KeysInTheEditFieldRaiseKeyEventsWithTheShiftState) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  // Pairs of key code and shift state, in the order of the events.
  std::vector<std::pair<int, int>> downs, ups;
  auto d = combo.KeyDown.Connect(
      [&](std::int16_t& key, std::int16_t& shift) { downs.emplace_back(key, shift); });
  auto u = combo.KeyUp.Connect(
      [&](std::int16_t& key, std::int16_t& shift) { ups.emplace_back(key, shift); });
  combo.SetFocus();
  framework::DoEvents();
  Key('A', win::testing::kShift);
  EXPECT_EQ(combo.Text(), u"A");
  // The state already includes the key of the event itself: pressing Shift reports 1 and releasing
  // it reports 0. The letter lies between the two, so it has 1 both times.
  const std::vector<std::pair<int, int>> shifted_a = {{win::VK_SHIFT, 1}, {'A', 1}};
  EXPECT_EQ(downs, shifted_a);
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{'A', 1}, {win::VK_SHIFT, 0}}));

  ucComboBoxEx& list = AddCombo(u"lst", 2, 10, 50);
  int list_keys = 0;
  auto ld = list.KeyDown.Connect([&](std::int16_t&, std::int16_t&) { ++list_keys; });
  list.SetFocus();
  framework::DoEvents();
  // The key events come from the edit field. Style 2 has none, so neither the letter nor the arrow
  // is reported.
  Key('A');
  Key(win::VK_DOWN);
  EXPECT_EQ(list_keys, 0);
}

TEST_F(ComboEventsTest, EditingRaisesEditChangeAndEndsWithTheReason) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  Fill(combo, {u"one", u"two"});
  Watch(combo);
  combo.SetText(u"hello");  // no event
  EXPECT_EQ(names_, Names{});
  struct End {
    bool changed;
    int index;
    std::u16string text;
    int why;
  };
  std::vector<End> ends;
  // A second handler next to the recorder, which keeps the arguments as well. Index and text
  // arrive by reference and are copied here.
  auto e = combo.EndEdit.Connect([&](bool changed, int& index, std::u16string& text, int why) {
    ends.push_back({changed, index, text, why});
  });
  // Entering the control selects the whole text.
  combo.SetFocus();
  framework::DoEvents();
  EXPECT_EQ(combo.SelStart(), 0);
  EXPECT_EQ(combo.SelEnd(), 5);
  EXPECT_EQ(combo.SelText(), u"hello");

  // The whole text is selected on entry, so the first letter replaces hello. The two letters give
  // two EditChange events, with no BeginEdit up to this point.
  win::testing::TypeText(u"ab");
  framework::DoEvents();
  EXPECT_EQ(combo.Text(), u"ab");
  EXPECT_EQ(Only({"BeginEdit", "EditChange"}), (Names{"EditChange", "EditChange"}));
  Key(win::VK_RETURN);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].changed);
  // The text ab matches neither item, so no index goes with it.
  EXPECT_EQ(ends[0].index, -1);
  EXPECT_EQ(ends[0].text, u"ab");
  EXPECT_EQ(ends[0].why, win::CBENF_RETURN);

  names_.clear();
  win::testing::TypeText(u"c");
  framework::DoEvents();
  // Enter ended the edit above, so the next letter begins a new one, and BeginEdit comes ahead of
  // the change.
  EXPECT_EQ(Only({"BeginEdit", "EditChange"}), (Names{"BeginEdit", "EditChange"}));
}

TEST_F(ComboEventsTest, HandlersMayRecreateOrRemoveTheControl) {
  struct Case {
    const char* name;
    bool on_drop_down;  // else on Click
    bool remove;        // else change the style
  };
  for (const Case& c : std::vector<Case>{{"restyle on Click", false, false},
                                         {"remove on Click", false, true},
                                         {"restyle on DropDown", true, false},
                                         {"remove on DropDown", true, true}}) {
    ucComboBoxEx& combo = AddCombo(u"cbo", 2);
    Fill(combo, {u"one", u"two"});
    // With item 0 selected, Down moves to item 1 and so raises Click.
    combo.SetListIndex(0);
    combo.SetFocus();
    framework::DoEvents();
    // This runs inside the event, while the control is still in the middle of raising it. The
    // control has to get through the loss of its windows, or its own removal, at that point.
    auto act = [&] {
      if (c.remove)
        form_->RemoveControl(combo);
      else
        combo.SetStyle(1);
    };
    framework::ScopedConnection connection =
        c.on_drop_down ? combo.DropDown.Connect(act) : combo.Click.Connect(act);
    // From here on a removed combo box must not be touched, so the loop goes by this flag and
    // checks only the form.
    const bool removed = c.remove;
    if (c.on_drop_down)
      Key(win::VK_F4);
    else
      Key(win::VK_DOWN);
    // Disconnected before the control is used again, so the handler can't run a second time during
    // the checks or the removal.
    connection = {};
    if (removed) {
      EXPECT_EQ(form_->Controls().size(), 0u) << c.name;
      continue;
    }
    EXPECT_EQ(combo.Style(), 1) << c.name;
    // The new style brought new windows, and the two items went with the old ones. Adding an item
    // shows that the new windows work.
    EXPECT_EQ(combo.ListCount(), 0) << c.name;
    EXPECT_TRUE(combo.AddItem(u"again")) << c.name;
    form_->RemoveControl(combo);
  }
  EXPECT_TRUE(reported_.empty());
}

// One row of the key table: the combo box and its selection before the key, the key with its
// modifiers, and what is expected after it. The flag handled is the return value of
// HandleAcceleratorKey: true means that the control took the key, false that it goes on to others.
struct AcceleratorCase {
  const char* name;
  int style;
  bool dropped;
  int key;
  unsigned modifiers;
  int sel_from, sel_to;  // the edit selection before (text "abcdef")
  bool handled;
  int sel_start, sel_end;  // after, or -1 when not checked
};

// GoogleTest finds this by its argument's type and prints the name of a failing case instead of
// its raw bytes.
void PrintTo(const AcceleratorCase& c, std::ostream* os) {
  *os << c.name;
}

class AcceleratorTest : public ComboEventsTest,
                        public ::testing::WithParamInterface<AcceleratorCase> {};

TEST_P(AcceleratorTest, RoutesTheKey) {
  const AcceleratorCase& c = GetParam();
  ucComboBoxEx& combo = AddCombo(u"cbo", c.style);
  Fill(combo, {u"abcdef", u"second", u"third"});
  // Both ways end with abcdef showing, typed text for the style with an edit field and the first
  // item for the list.
  if (c.style == 1)
    combo.SetText(u"abcdef");
  else
    combo.SetListIndex(0);
  combo.SetFocus();
  framework::DoEvents();
  if (c.dropped)
    combo.SetDropped(true);
  // Set only after the focus is in, because entering the control selects the whole text and would
  // overwrite it.
  if (combo.hWndEdit())
    win::SendMessageW(combo.hWndEdit(), win::EM_SETSEL, c.sel_from, c.sel_to);
  // The key message has no room for modifiers. They are held down as real input, so that the
  // control finds them in the keyboard state.
  const std::pair<unsigned, int> mods[] = {{win::testing::kShift, win::VK_SHIFT},
                                           {win::testing::kCtrl, win::VK_CONTROL}};
  for (const auto& [bit, vk] : mods)
    if (c.modifiers & bit)
      win::testing::InjectKeyDown(vk);
  win::testing::PumpMessages();

  // The message is built by hand and given straight to the control, not sent through the queue, so
  // the result is the control's decision alone.
  const win::MSG msg{win::GetFocus(), win::WM_KEYDOWN, static_cast<win::WPARAM>(c.key), 0, 0, {}};
  EXPECT_EQ(combo.HandleAcceleratorKey(msg), c.handled);
  if (c.sel_start >= 0) {
    EXPECT_EQ(combo.SelStart(), c.sel_start);
    EXPECT_EQ(combo.SelEnd(), c.sel_end);
  }
  // Released again so that no held modifier is carried into the next case.
  for (const auto& [bit, vk] : mods)
    if (c.modifiers & bit)
      win::testing::InjectKeyUp(vk);
  win::testing::PumpMessages();
}

using win::testing::kCtrl;
using win::testing::kNoModifiers;
using win::testing::kShift;

// Tab and letters go on whatever the style. Enter is taken only while the list is open, while Home
// and End are taken with an open and with a closed list. The case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, AcceleratorTest,
    ::testing::Values(
        AcceleratorCase{"TabGoesOn", 1, false, win::VK_TAB, kNoModifiers, 0, 0, false, -1, -1},
        AcceleratorCase{"CtrlTabGoesOn", 1, false, win::VK_TAB, kCtrl, 0, 0, false, -1, -1},
        AcceleratorCase{"EnterClosedGoesOn", 1, false, win::VK_RETURN, kNoModifiers, 0, 0, false,
                        -1, -1},
        AcceleratorCase{"EnterDroppedIsTaken", 2, true, win::VK_RETURN, kNoModifiers, 0, 0, true,
                        -1, -1},
        AcceleratorCase{"EscapeDroppedIsTaken", 1, true, win::VK_ESCAPE, kNoModifiers, 0, 0, true,
                        -1, -1},
        AcceleratorCase{"HomeDropped", 1, true, win::VK_HOME, kNoModifiers, 2, 4, true, 0, 0},
        // One character beyond the old start, as the control always did.
        AcceleratorCase{"ShiftHomeDropped", 1, true, win::VK_HOME, kShift, 3, 3, true, 0, 4},
        AcceleratorCase{"ShiftHomeDroppedAtStart", 1, true, win::VK_HOME, kShift, 0, 0, true, 0, 0},
        AcceleratorCase{"EndDropped", 1, true, win::VK_END, kNoModifiers, 1, 2, true, 6, 6},
        AcceleratorCase{"ShiftEndDropped", 1, true, win::VK_END, kShift, 2, 2, true, 2, 6},
        AcceleratorCase{"HomeClosedGoesToTheEdit", 1, false, win::VK_HOME, kNoModifiers, 3, 3, true,
                        0, 0},
        AcceleratorCase{"EndClosedGoesToTheEdit", 1, false, win::VK_END, kNoModifiers, 3, 3, true,
                        6, 6},
        AcceleratorCase{"DownOnAList", 2, false, win::VK_DOWN, kNoModifiers, 0, 0, true, -1, -1},
        AcceleratorCase{"LetterGoesOn", 1, false, 'A', kNoModifiers, 0, 0, false, -1, -1},
        AcceleratorCase{"LetterWithCtrlGoesOn", 2, true, 'A', kCtrl, 0, 0, false, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboEventsTest, OnlyKeyMessagesAreRouted) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  const win::MSG chr{combo.hWndEdit(), win::WM_CHAR, win::VK_RETURN, 0, 0, {}};
  EXPECT_FALSE(combo.HandleAcceleratorKey(chr));
  // The release of a routed key is taken like its press, while a character message is passed over
  // even when it carries Enter's code.
  const win::MSG up{combo.hWndEdit(), win::WM_KEYUP, win::VK_DOWN, 0, 0, {}};
  EXPECT_TRUE(combo.HandleAcceleratorKey(up));
}

TEST_F(ComboEventsTest, EnterOrEscapeOnAShownListClosesItAndIsNotTheFormsKey) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 2);
  Fill(combo, {u"one", u"two", u"three"});
  combo.SetListIndex(0);
  auto& ok = form_->AddControl<framework::CommandButton>(u"cmdOK");
  ok.Move(200 * 15, 10 * 15, 80 * 15, 25 * 15);
  ok.SetDefault(true);
  auto& cancel = form_->AddControl<framework::CommandButton>(u"cmdCancel");
  cancel.Move(200 * 15, 40 * 15, 80 * 15, 25 * 15);
  cancel.SetCancel(true);
  // One counter for both buttons: it must stay 0 while the list takes the keys and reach 2 when
  // each button has had its own.
  int presses = 0;
  auto c1 = ok.Click.Connect([&] { ++presses; });
  auto c2 = cancel.Click.Connect([&] { ++presses; });
  combo.SetFocus();
  framework::DoEvents();
  names_.clear();
  Watch(combo);

  combo.SetDropped(true);
  // In the open list Down already selects item 1 and raises the three selection events. Enter then
  // only closes the list, so CloseUp comes last.
  Key(win::VK_DOWN);
  Key(win::VK_RETURN);
  EXPECT_FALSE(combo.Dropped());
  EXPECT_EQ(combo.ListIndex(), 1);
  EXPECT_EQ(Only({"CloseUp", "EditChange", "ListIndexChange", "Click"}),
            (Names{"EditChange", "ListIndexChange", "Click", "CloseUp"}));
  combo.SetDropped(true);
  Key(win::VK_ESCAPE);
  EXPECT_FALSE(combo.Dropped());
  EXPECT_EQ(presses, 0);

  // With the list closed the keys go on to the form's default and cancel buttons.
  Key(win::VK_RETURN);
  Key(win::VK_ESCAPE);
  EXPECT_EQ(presses, 2);
}

TEST_F(ComboEventsTest, CtrlTabMovesThroughTheFormsTabOrder) {
  ucComboBoxEx& first = AddCombo(u"first", 1);
  ucComboBoxEx& second = AddCombo(u"second", 2, 10, 50);
  ucComboBoxEx& third = AddCombo(u"third", 1, 10, 90);
  // Starting in the middle leaves a neighbour on both sides: forward to the third, then back over
  // the second to the first.
  second.SetFocus();
  framework::DoEvents();
  Key(win::VK_TAB, kCtrl);
  EXPECT_EQ(form_->ActiveControl(), &third);
  Key(win::VK_TAB, kCtrl | kShift);
  EXPECT_EQ(form_->ActiveControl(), &second);
  Key(win::VK_TAB, kCtrl | kShift);
  EXPECT_EQ(form_->ActiveControl(), &first);
}

}  // namespace
}  // namespace combobox::testing
