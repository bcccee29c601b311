// The messages of the control's windows, in-place activation and the key routing.
#include "controls/combobox/uc_combo_box_ex.h"
#include "framework/forms/form.h"
#include "platform/system/code_pages.h"
#include "platform/window/window.h"

namespace combobox {

namespace {

// HandleAcceleratorKey compares these virtual-key codes. Page Up (0x21) and Down (0x28) are also
// the two ends of its range test, which takes in the codes between them.
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
constexpr int kVkPageUp = 0x21;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkDown = 0x28;
constexpr std::int16_t kShift = 1;
constexpr std::int16_t kCtrl = 2;
constexpr std::int16_t kAlt = 4;

bool IsDown(int vk) {
  // The top bit of the 16-bit result is set while the key is down, which makes the value negative;
  // the low bit alone leaves it positive and does not count.
  return win::GetAsyncKeyState(vk) < 0;
}

}  // namespace

// Builds the value from independent bits: Ctrl and Alt held together give 2 | 4 = 6, no modifier
// gives 0.
std::int16_t ucComboBoxEx::GetShiftState() {
  std::int16_t state = 0;
  if (IsDown(win::VK_SHIFT))
    state |= kShift;
  if (IsDown(win::VK_CONTROL))
    state |= kCtrl;
  if (IsDown(win::VK_MENU))
    state |= kAlt;
  return state;
}

// --- Installing -------------------------------------------------------------------------------

void ucComboBoxEx::WatchWindow(win::HWND window, std::initializer_list<win::UINT> before,
                               std::initializer_list<win::UINT> after) {
  // The callback holds a plain pointer to the control, so the subclassing has to be released
  // before the control goes; OnTerminate and the destructor both do that.
  subclasser_.ssc_Subclass(
      window, 0,
      [this](bool bBefore, bool& bHandled, win::LRESULT& lReturn, win::HWND hWnd, win::UINT uMsg,
             win::WPARAM wParam, win::LPARAM lParam, win::LONG_PTR& lParamUser) {
        OnSubclassMessage(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam, lParamUser);
      });
  for (win::UINT message : before)
    subclasser_.ssc_WatchMessage(window, message, MSG_BEFORE);
  for (win::UINT message : after)
    subclasser_.ssc_WatchMessage(window, message, MSG_AFTER);
}

// Runs once per set of windows: created_ blocks a second pass until DestroyComboEx or OnTerminate
// clears it. In design mode no message is watched and the inner handles stay null, but created_ is
// still set so that the windows are destroyed later.
void ucComboBoxEx::SubclassParts() {
  if (created_ || !hwnd_combo_ex_)
    return;
  if (!DesignMode()) {
    wrapper_.control = this;
    // A ComboBoxEx sends its WM_NOTIFY and WM_COMMAND to its parent, so they are watched on the
    // control's own window and not on the combo.
    WatchWindow(hwnd_control_, {win::WM_NOTIFY, win::WM_COMMAND}, {win::WM_SETFOCUS, win::WM_SIZE});
    WatchWindow(hwnd_combo_ex_, {}, {win::WM_CTLCOLORLISTBOX});
    hwnd_combo_ = reinterpret_cast<win::HWND>(
        win::SendMessageW(hwnd_combo_ex_, win::CBEM_GETCOMBOCONTROL, 0, 0));
    WatchWindow(hwnd_combo_, {win::WM_MOUSEACTIVATE}, {win::WM_SETFOCUS});
    // The simple style's field is the same inner "Edit" as the drop-down style's.
    if (style_ == 0 || style_ == 1)
      hwnd_edit_ = reinterpret_cast<win::HWND>(
          win::SendMessageW(hwnd_combo_ex_, win::CBEM_GETEDITCONTROL, 0, 0));
    // A drop-down list has no edit field; hwnd_edit_ then stays null, and the code that uses it
    // tests for that.
    if (hwnd_edit_)
      WatchWindow(hwnd_edit_, {win::WM_MOUSEACTIVATE},
                  {win::WM_SETFOCUS, win::WM_KEYDOWN, win::WM_KEYUP});
  }
  created_ = true;
}

// --- The callback -----------------------------------------------------------------------------

void ucComboBoxEx::OnSubclassMessage(bool /*bBefore*/, bool& bHandled, win::LRESULT& lReturn,
                                     win::HWND hWnd, win::UINT uMsg, win::WPARAM wParam,
                                     win::LPARAM lParam, win::LONG_PTR& /*lParamUser*/) {
  // Event handlers run from inside this call, so the control is held until it returns.
  const auto alive = KeepAlive();
  // The first focus on an inner window activates the control. After that ui_active_ keeps focus
  // moves between the inner windows from activating it again, until OnExitFocus clears it.
  if (uMsg == win::WM_SETFOCUS && !ui_active_ && win::IsWindowVisible(hWnd)) {
    if (hWnd == hwnd_combo_ || hWnd == hwnd_edit_ || hWnd == hwnd_combo_ex_) {
      ActivateInPlace();
      ui_active_ = true;
    } else {
      // The ComboBoxEx hands the focus on to its field, whose focus message comes back here.
      win::SetFocus(hwnd_combo_ex_);
    }
  }
  if (uMsg == win::WM_MOUSEACTIVATE && !ui_active_) {
    const win::HWND focus = win::GetFocus();
    if (focus != hwnd_edit_ && focus != hwnd_combo_) {
      // SetFocus delivers WM_SETFOCUS before it returns, so the activation above has already run
      // in a nested call. MA_NOACTIVATE then leaves the window activation alone but lets the mouse
      // message through to the clicked window.
      win::SetFocus(hwnd_control_);
      bHandled = true;
      lReturn = win::MA_NOACTIVATE;
      return;
    }
  }
  // The list asks for its colours before it paints, with its handle in lParam. Only the first
  // request after a drop-down counts, because hwnd_drop_list_ is set until the list closes; the
  // simple style's list does not drop down and is left out.
  if (uMsg == win::WM_CTLCOLORLISTBOX && style_ != 0 && !hwnd_drop_list_)
    OnDropListPaint(reinterpret_cast<win::HWND>(lParam));
  if (hWnd == hwnd_control_) {
    switch (uMsg) {
      case win::WM_SIZE:
        LayoutParts();
        break;
      case win::WM_NOTIFY:
        bHandled = true;
        if (lParam)
          OnControlNotify(*reinterpret_cast<const win::NMHDR*>(lParam), lParam);
        break;
      case win::WM_COMMAND:
        // Marked as handled even when OnControlCommand ignores the sender or the code.
        bHandled = true;
        lReturn = 0;
        OnControlCommand(wParam, lParam);
        break;
      default:
        break;
    }
  } else if (hWnd == hwnd_edit_ && (uMsg == win::WM_KEYDOWN || uMsg == win::WM_KEYUP)) {
    // This phase runs after the field's own procedure, so Text already includes what a key-down
    // changed there. The handlers get local copies.
    std::int16_t key = static_cast<std::int16_t>(wParam & 0xFF);
    std::int16_t shift = GetShiftState();
    RaiseEvent(uMsg == win::WM_KEYDOWN ? KeyDown : KeyUp, key, shift);
  }
}

void ucComboBoxEx::OnDropListPaint(win::HWND list) {
  // Stored before the handlers run and the list moves, so that a repaint caused by either does not
  // come back in here.
  hwnd_drop_list_ = list;
  if (win::IsWindow(list)) {
    win::RECT rect{};
    win::GetWindowRect(list, &rect);
    // The handlers work with edges, not sizes: 100, 200, 300, 360 moves the list to (100, 200)
    // with width 200 and height 160.
    int left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    bool cancel = false;
    RaiseEvent(RequestDropDownResize, left, top, right, bottom, cancel);
    // A handler may have closed or destroyed the list, so the handle is tested again.
    if (!cancel && win::IsWindow(list))
      win::MoveWindow(list, left, top, right - left, bottom - top, win::TRUE);
  }
  if (hwnd_edit_)
    win::SetFocus(hwnd_edit_);
}

void ucComboBoxEx::OnControlNotify(const win::NMHDR& header, win::LPARAM lParam) {
  if (header.hwndFrom != hwnd_combo_ex_)
    return;
  // The header is the first member of the larger structure behind lParam; its code decides whether
  // that structure holds wide or ANSI text, so it must be tested before the cast.
  if (header.code == win::CBEN_ENDEDITW || header.code == win::CBEN_ENDEDITA) {
    bool changed = false;
    int new_index = -1;
    std::u16string text;
    int why = 0;
    if (header.code == win::CBEN_ENDEDITW) {
      const auto& info = *reinterpret_cast<const win::NMCBEENDEDITW*>(lParam);
      changed = info.fChanged != 0;
      new_index = info.iNewSelection;
      text.assign(info.szText, std::char_traits<char16_t>::length(info.szText));
      why = info.iWhy;
    } else {
      const auto& info = *reinterpret_cast<const win::NMCBEENDEDITA*>(lParam);
      changed = info.fChanged != 0;
      new_index = info.iNewSelection;
      win::WCHAR wide[win::CBEMAXSTRLEN] = {};
      // The length -1 converts up to and including the terminating zero. A failed conversion
      // returns 0 and yields an empty text.
      const int units =
          win::MultiByteToWideChar(win::CP_ACP, 0, info.szText, -1, wide, win::CBEMAXSTRLEN);
      text.assign(wide, units > 0 ? std::char_traits<char16_t>::length(wide) : 0);
      why = info.iWhy;
    }
    RaiseEvent(EndEdit, changed, new_index, text, why);
  } else if (header.code == win::CBEN_BEGINEDIT && !setting_text_) {
    RaiseEvent(BeginEdit);
  }
}

void ucComboBoxEx::OnControlCommand(win::WPARAM wParam, win::LPARAM lParam) {
  if (reinterpret_cast<win::HWND>(lParam) != hwnd_combo_ex_)
    return;
  switch (win::HIWORD(wParam)) {
    case win::CBN_SELCHANGE:
      // One selection change raises three events in this fixed order; handlers may rely on
      // EditChange coming before Click.
      RaiseEvent(EditChange);
      RaiseEvent(ListIndexChange);
      RaiseEvent(Click);
      break;
    case win::CBN_EDITCHANGE:
      if (setting_text_)
        break;
      // The low word is the sender's control ID; once the inner combo is known, a change reported
      // under another ID is dropped.
      if (hwnd_combo_ &&
          win::GetWindowLongA(hwnd_combo_, win::GWLP_ID) != static_cast<int>(win::LOWORD(wParam)))
        break;
      RaiseEvent(EditChange);
      break;
    case win::CBN_DROPDOWN:
      RaiseEvent(DropDown);
      break;
    case win::CBN_CLOSEUP:
      // Forgetting the handle lets the next drop-down raise RequestDropDownResize again.
      hwnd_drop_list_ = nullptr;
      RaiseEvent(CloseUp);
      break;
    default:
      break;
  }
}

// --- In-place activation and keys -------------------------------------------------------------

void ucComboBoxEx::ActivateInPlace() {
  // The wrapper is attached only by SubclassParts at run time, so in design mode and after
  // termination nothing is activated or counted.
  if (!wrapper_.control)
    return;
  ++wrapper_.activations;
  // The form offers its key messages to the control that holds the focus.
  ParentForm().SyncActiveControl();
}

bool ucComboBoxEx::ActiveObjectWrapper::TranslateAccelerator(const win::MSG& msg) {
  if (!control)
    return false;
  return control->HandleAcceleratorKey(msg);
}

bool ucComboBoxEx::OnTranslateAccelerator(const win::MSG& msg) {
  if (!ui_active_)
    return false;
  return wrapper_.TranslateAccelerator(msg);
}

// True means the key is used up here; false leaves it to the form. The form's request arrives
// through OnTranslateAccelerator and the wrapper, and only while the control is UI-active.
bool ucComboBoxEx::HandleAcceleratorKey(const win::MSG& msg) {
  if (msg.message != win::WM_KEYDOWN && msg.message != win::WM_KEYUP)
    return false;
  const auto alive = KeepAlive();
  const int key = static_cast<int>(msg.wParam);
  const bool shift = (GetShiftState() & kShift) != 0;
  switch (key) {
    case kVkTab:
      // Ctrl+Tab is the form's tab navigation (backwards with Shift); the key goes on.
      if ((GetShiftState() & kCtrl) && msg.message == win::WM_KEYDOWN)
        ParentForm().MoveFocus(!shift);
      return false;
    case kVkReturn:
    case kVkEscape:
      // Enter and Esc belong to the combo only while its list is open; with a closed list they
      // stay with the form.
      if (!hwnd_combo_ex_ || win::SendMessageW(hwnd_combo_ex_, win::CB_GETDROPPEDSTATE, 0, 0) == 0)
        return false;
      win::SendMessageA(hwnd_combo_, msg.message, msg.wParam, msg.lParam);
      return true;
    case kVkHome:
      if (style_ == 1 && Dropped())
        return RouteHome(shift);
      break;
    case kVkEnd:
      if (style_ == 1 && Dropped())
        return RouteEnd(shift);
      break;
    default:
      break;
  }
  // The range 0x21 to 0x28 holds Page Up, Page Down, End, Home and the four arrows. A letter such
  // as 0x41 falls outside and is not taken.
  if (key < kVkPageUp || key > kVkDown)
    return false;
  const win::HWND target = hwnd_edit_ && win::GetFocus() == hwnd_edit_ ? hwnd_edit_ : hwnd_combo_;
  // The message goes straight to the window, so returning true keeps the same key from being
  // processed a second time.
  win::SendMessageA(target, msg.message, msg.wParam, msg.lParam);
  return true;
}

bool ucComboBoxEx::RouteHome(bool shift) {
  if (shift) {
    // The selection then reaches one character beyond the old start, as it always has.
    const int start = SelStart();
    SetSelStart(0);
    if (start > 0)
      SetSelLength(start + 1);
  } else {
    SetSelStart(0);
    SetSelLength(0);
  }
  return true;
}

bool ucComboBoxEx::RouteEnd(bool shift) {
  const int length = static_cast<int>(Text().size());
  if (shift) {
    const int start = SelStart();
    // For a text of 8 units and a start of 3 the selection gets length 5; a start beyond the text
    // changes nothing.
    if (length - start >= 0)
      SetSelLength(length - start);
  } else {
    SetEditSelection(length, length);
  }
  return true;
}

}  // namespace combobox
