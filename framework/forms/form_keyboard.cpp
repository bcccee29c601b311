// The form's keyboard interface: the active control, Tab order, the default and cancel buttons
// and access keys.
#include "framework/forms/form.h"

#include <algorithm>

#include "framework/forms/command_button.h"

namespace framework {

void Form::SyncActiveControl() {
  if (!hwnd_)
    return;
  const win::HWND focus = win::GetFocus();
  // Focus in another top-level window, or nowhere, leaves active_control_ alone, so the form
  // remembers its control while inactive.
  if (!focus || win::GetAncestor(focus, win::GA_ROOT) != hwnd_)
    return;
  Control* now = ControlFromWindow(focus);
  if (now == active_control_)
    return;
  // Updated before the callbacks, so a nested call from one of them compares with the new control.
  // The references keep both controls alive should a handler remove them.
  Control* old = std::exchange(active_control_, now);
  const auto oldAlive = old ? old->weak_from_this().lock() : nullptr;
  const auto nowAlive = now ? now->weak_from_this().lock() : nullptr;
  if (old)
    old->FocusLeft();
  if (now)
    now->FocusEntered();
}

bool Form::MoveFocus(bool forward) {
  SyncActiveControl();
  const std::size_t count = tab_order_.size();
  if (count == 0)
    return false;
  const auto current = std::find(tab_order_.begin(), tab_order_.end(), active_control_);
  // Without a current control the search begins just outside the list: with 4 controls, forward
  // starts at 3 and tries (3 + 1) % 4 = 0 first, backward starts at 0 and tries (0 + 4 - 1) % 4 =
  // 3. Adding count keeps the unsigned value from going below zero.
  std::size_t start = current == tab_order_.end()
                          ? (forward ? count - 1 : 0)
                          : static_cast<std::size_t>(current - tab_order_.begin());
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t at = forward ? (start + step) % count : (start + count - step) % count;
    Control* candidate = tab_order_[at];
    // If the active control is the only one that can take the focus, nothing moves and the result
    // is false.
    if (candidate == active_control_ || !candidate->CanTakeFocus())
      continue;
    win::SetFocus(candidate->hWnd());
    SyncActiveControl();
    return true;
  }
  return false;
}

Control* Form::DefaultOrCancelButton(bool cancel) const {
  for (Control* control : tab_order_) {
    if (!(cancel ? control->IsCancel() : control->IsDefault()))
      continue;
    // A disabled or hidden match doesn't end the search; a later one in tab order can still serve.
    if (control->Enabled() && control->hWnd() && win::IsWindowVisible(control->hWnd()))
      return control;
  }
  return nullptr;
}

Control* Form::AccessKeyTarget(char16_t key) const {
  for (Control* control : tab_order_) {
    if (!control->Visible() || !control->Enabled() || !control->HasAccessKey(key))
      continue;
    // IsWindowVisible also looks at the parents, so a control in a hidden container is passed
    // over. A windowless control has only its own Visible to go by.
    if (control->hWnd() && !win::IsWindowVisible(control->hWnd()))
      continue;
    return control;
  }
  return nullptr;
}

bool Form::PreTranslateMessage(const win::MSG& msg) {
  // A form disabled by a modal dialog handles no keys.
  if (!hwnd_ || !win::IsWindowEnabled(hwnd_))
    return false;
  const auto alive = KeepAlive();
  SyncActiveControl();
  if ((msg.message == win::WM_KEYDOWN || msg.message == win::WM_KEYUP) && active_control_) {
    // The control's key handling may remove the control, so it is held during the call.
    const auto controlAlive = active_control_->weak_from_this().lock();
    if (active_control_->PreTranslateKey(msg))
      return true;
  }
  const int shift = CurrentShiftState();
  if (msg.message == win::WM_KEYDOWN) {
    const int key = static_cast<int>(msg.wParam);
    if (key == win::VK_TAB && !(shift & (kCtrlMask | kAltMask))) {
      MoveFocus(!(shift & kShiftMask));
      // Tab counts as handled even when the focus had nowhere to go.
      return true;
    }
    if (key == win::VK_RETURN || key == win::VK_ESCAPE) {
      // Enter on a focused command button presses that button rather than the default one.
      Control* focused = key == win::VK_RETURN && dynamic_cast<CommandButton*>(active_control_)
                             ? active_control_
                             : nullptr;
      if (Control* button = focused ? focused : DefaultOrCancelButton(key == win::VK_ESCAPE)) {
        // Pressing may unload the form or remove the button while Press is still running.
        const auto buttonAlive = button->weak_from_this().lock();
        button->Press(key);
        return true;
      }
    }
  }
  // F10 also arrives as a system key, without Alt. For letters and digits the virtual key code
  // equals the upper-case character, so it can be compared directly.
  if (msg.message == win::WM_SYSKEYDOWN && (shift & kAltMask)) {
    const int key = static_cast<int>(msg.wParam);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      if (Control* target = AccessKeyTarget(static_cast<char16_t>(key))) {
        const auto targetAlive = target->weak_from_this().lock();
        target->OnAccessKey(static_cast<char16_t>(key));
        // The access key may have moved the focus, so the active control is read again.
        SyncActiveControl();
        return true;
      }
    }
  }
  return false;
}

}  // namespace framework
