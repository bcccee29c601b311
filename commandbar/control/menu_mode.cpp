/*
 * Keeps the one process-wide record of menu mode and of the open popups, and takes both from start
 * to end. SetMenuMode(true) disables the other bars, shown popups are pushed and closed ones
 * popped, and SetMenuMode(false) takes off one recursion level per call until LeaveMenuMode undoes
 * the disabling. Closing a menu runs event handlers that can call back into these functions, so
 * after such calls the code fetches State() and looks windows up again rather than trusting what
 * it read before. The last functions find the foreground form's main menu and route shortcut keys
 * to its buttons.
 */
#include "commandbar/control/menu_mode.h"

#include <algorithm>

#include "commandbar/control/menu_control.h"
#include "commandbar/control/thread_hooks.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/control_directory.h"
#include "commandbar/model/registry.h"
#include "framework/runtime_error.h"
#include "platform/base/reset.h"

namespace commandbar {

namespace {

// The two lists of disabled windows are kept apart because they are given back at different times:
// PopMenuPopup hands back disabled_by_levels one level at a time, while disabled_controls waits
// for LeaveMenuMode. popup_stack has no value while no popup is open.
struct MenuModeState {
  bool on = false;
  win::HWND source = nullptr;
  std::optional<std::vector<win::HWND>> disabled_controls;
  win::HWND popup_window = nullptr;
  bool keyboard_mode = false;
  std::optional<std::vector<cMenuPopupStack>> popup_stack;
  std::int32_t recursion_level = 0;
  // Popups and opening windows that a higher level disabled (and only those it found enabled).
  std::vector<win::HWND> disabled_by_levels;
  // Menu mode is ending: its menus are closing and their handlers run.
  bool ending = false;
};

MenuModeState& State() {
  // A reset of the layer takes the windows and hooks away: menu mode goes with them.
  static MenuModeState state = [] {
    // Registered once, on first use. The hook assigns to the same object, so references obtained
    // from State() stay valid across a reset.
    win::detail::RegisterResetHook([] { State() = MenuModeState{}; });
    return MenuModeState{};
  }();
  return state;
}

// The control of a window that is still registered (or pooled), or null for one that has gone
// meanwhile (a handler ended it).
std::shared_ptr<cMenuControl> ControlIfStillThere(win::HWND window) {
  if (!IsRegisteredControl(window))
    return nullptr;
  return MenuControlFromHwnd(window);
}

// Disables a control that is enabled, remembering it in `disabled`.
void DisableAndRemember(win::HWND window, std::vector<win::HWND>& disabled) {
  const auto control = MenuControlFromHwnd(window);
  // This test also keeps a window from being listed twice: once disabled here, it returns early
  // the next time, as happens with a source that showed two popups.
  if (!control->Enabled())
    return;
  control->SetEnabled(false);
  disabled.push_back(window);
}

void EnableIfStillThere(win::HWND window) {
  if (const auto control = ControlIfStillThere(window))
    control->SetEnabled(true);
}

void EnableRemembered(std::vector<win::HWND> windows) {
  for (const win::HWND window : windows)
    EnableIfStillThere(window);
}

void EnterMenuMode(win::HWND source) {
  MenuModeState& s = State();
  s.on = true;
  s.disabled_controls.emplace();
  s.source = source;
  for (const win::HWND window : RegisteredControlWindows()) {
    if (window == source || !IsRegisteredControl(window))
      continue;
    if (!MenuControlFromHwnd(window)->IsPopupInstance())
      DisableAndRemember(window, *State().disabled_controls);
  }
  // Id 0 is also what the menu machinery passes to DetachMouseHook at tear-down, so the two values
  // have to stay equal.
  AttachMouseHook(0);
}

// Marks the end of menu mode while it runs, also when an error leaves it early.
class EndingScope {
 public:
  EndingScope() { State().ending = true; }
  ~EndingScope() { State().ending = false; }
  EndingScope(const EndingScope&) = delete;
  EndingScope& operator=(const EndingScope&) = delete;
};

// The flag `on` goes off first, so a handler that calls SetMenuMode(false) while the menus close
// returns at once, and EndingScope makes SetMenuMode(true) do nothing. Bars are enabled only after
// the menus have closed. Both lists are moved out of the state before they are used, so neither
// can be applied twice.
void LeaveMenuMode() {
  const EndingScope ending;
  MenuModeState& s = State();
  s.on = false;
  s.keyboard_mode = false;
  DetachMouseHook(0);
  FreePopupInstances();
  CloseAllMenus();
  State().popup_window = nullptr;
  // Enabling runs no handler, but read the state afresh: the closing above raised events.
  std::vector<win::HWND> to_enable;
  if (State().disabled_controls)
    to_enable = *std::exchange(State().disabled_controls, std::nullopt);
  std::ranges::copy(std::exchange(State().disabled_by_levels, {}), std::back_inserter(to_enable));
  EnableRemembered(to_enable);
  const win::HWND source = std::exchange(State().source, nullptr);
  if (source != nullptr) {
    if (const auto control = ControlIfStillThere(source))
      control->SetButtonHotState(0, 0, false, false);
  }
}

// Dereferences the stack without a test: callers must first make sure that popup_stack has a
// value.
std::vector<cMenuPopupStack>::iterator FindOnStack(win::HWND popup) {
  auto& stack = *State().popup_stack;
  return std::ranges::find(stack, popup, &cMenuPopupStack::hWnd);
}

}  // namespace

std::shared_ptr<cMenuControl> MenuControlFromHwnd(win::HWND window) {
  auto control = std::dynamic_pointer_cast<cMenuControl>(ControlFromHwnd(window));
  // A registered control of another kind fails the cast and raises the same error as a null
  // result.
  if (!control)
    RaiseCommandBarError(eErrOwnerControlMissing);
  return control;
}

bool InMenuMode() {
  return State().on;
}

bool MenuModeEnding() {
  return State().ending;
}

win::HWND MenuModeSource() {
  return State().source;
}

win::HWND MenuPopupWindow() {
  return State().popup_window;
}

void SetMenuPopupWindow(win::HWND window) {
  State().popup_window = window;
}

bool KeyboardMode() {
  return State().keyboard_mode;
}

void SetKeyboardMode(bool on) {
  State().keyboard_mode = on;
}

void SetMenuMode(bool on, win::HWND source) {
  MenuModeState& s = State();
  // While menu mode is ending `on` is already false, so the first test would let a new start
  // through; the second one stops it.
  if (on == s.on || (on && s.ending))
    return;
  if (on) {
    EnterMenuMode(source);
    return;
  }
  if (s.recursion_level >= 1) {
    // Held in a local because handlers run by the closing may push popups and change
    // recursion_level. With level 2 open, this call closes level 2, leaves 1 and keeps menu mode
    // on.
    const std::int32_t level = s.recursion_level;
    CloseMenusFromLevel(level);
    State().recursion_level = level - 1;
    // The keys go back to the newest menu of the level below, not to a closed window.
    if (State().popup_stack && !State().popup_stack->empty())
      State().popup_window = State().popup_stack->back().hWnd;
    return;
  }
  LeaveMenuMode();
}

void CancelMenuMode() {
  while (State().on && !State().ending) {
    const std::int32_t level = State().recursion_level;
    SetMenuMode(false, nullptr);
    // A normal round lowers the level or ends menu mode: from level 2 the rounds leave 1, then 0,
    // then off. A level that has not dropped means a handler opened something new, and stopping
    // here avoids an endless loop.
    if (State().on && State().recursion_level >= level)
      return;
  }
}

void PushMenuPopup(win::HWND popup, win::HWND source, bool shown_as_popup, bool new_level) {
  MenuModeState& s = State();
  if (!s.popup_stack)
    s.popup_stack.emplace();
  if (FindOnStack(popup) != s.popup_stack->end())
    framework::Raise(framework::kErrDuplicateKey);
  // With two popups of level 0 open, a push with new_level gets level 1, and the loop below
  // disables both popups and their sources. Without new_level it gets level 0 and the loop passes
  // over every entry.
  const std::int32_t below = s.popup_stack->empty() ? 0 : s.popup_stack->back().RecursionLevel;
  const std::int32_t level = below + (new_level ? 1 : 0);
  s.popup_stack->push_back({popup, source, shown_as_popup, level});
  // The walk uses a copy, so a change to the stack while a control is being disabled cannot
  // invalidate the loop.
  const std::vector<cMenuPopupStack> entries = *s.popup_stack;
  for (const cMenuPopupStack& entry : entries) {
    if (entry.RecursionLevel >= level)
      continue;
    DisableAndRemember(entry.hWnd, State().disabled_by_levels);
    DisableAndRemember(entry.hWndSource, State().disabled_by_levels);
  }
  State().recursion_level = level;
}

void PopMenuPopup(win::HWND popup) {
  MenuModeState& s = State();
  if (!s.popup_stack)
    return;
  const auto found = FindOnStack(popup);
  if (found != s.popup_stack->end()) {
    // Copied before the erase, which invalidates `found`; the level is still needed afterwards.
    const cMenuPopupStack entry = *found;
    s.popup_stack->erase(found);
    // With levels 0, 1, 1 the first level-1 popup to close enables nothing; the second leaves only
    // level 0, whose windows then come back.
    const bool last_of_level = std::ranges::none_of(*s.popup_stack, [&](const auto& other) {
      return other.RecursionLevel == entry.RecursionLevel;
    });
    if (last_of_level) {
      std::vector<win::HWND> to_enable;
      for (const cMenuPopupStack& lower : *s.popup_stack) {
        if (lower.RecursionLevel != entry.RecursionLevel - 1)
          continue;
        for (const win::HWND window : {lower.hWnd, lower.hWndSource}) {
          // The erase both tests and removes: a source shared by two popups is queued once, and a
          // window that no level disabled is left alone.
          if (std::erase(s.disabled_by_levels, window) > 0)
            to_enable.push_back(window);
        }
      }
      EnableRemembered(to_enable);
    }
  }
  if (State().popup_stack && State().popup_stack->empty())
    State().popup_stack.reset();
}

void CloseOtherBars(win::HWND spare) {
  for (const win::HWND window : RegisteredControlWindows()) {
    if (window == spare)
      continue;
    const auto control = ControlIfStillThere(window);
    if (control && !control->IsPopupInstance())
      control->CloseMenus(true);
  }
}

void CloseMenusFromLevel(std::int32_t level) {
  if (!State().popup_stack)
    return;
  const std::size_t count = State().popup_stack->size();
  // Positions count from 1 so that the unsigned counter can end at 0. For levels 0, 1, 1 and
  // `level` 1, positions 3 and 2 close and position 1 stays.
  for (std::size_t position = count; position >= 1; --position) {
    // Closing a popup pops what it opened (later entries); a handler may have closed more.
    const auto& stack = State().popup_stack;
    if (!stack || position > stack->size())
      continue;
    const cMenuPopupStack entry = (*stack)[position - 1];
    if (entry.RecursionLevel >= level) {
      if (const auto control = ControlIfStillThere(entry.hWnd))
        control->CloseMenus(true);
    }
  }
}

// Popup instances are included here, unlike in CloseOtherBars.
void CloseAllMenus() {
  for (const win::HWND window : RegisteredControlWindows()) {
    if (const auto control = ControlIfStillThere(window))
      control->CloseMenus(true);
  }
}

std::vector<cMenuPopupStack> MenuPopupStack() {
  const auto& stack = State().popup_stack;
  return stack ? *stack : std::vector<cMenuPopupStack>{};
}

std::int32_t MenuRecursionLevel() {
  return State().recursion_level;
}

namespace {

// A modal dialog disables the window that owns it: a visible, disabled top-level window of the
// program means one is up.
win::BOOL FindDisabledTopLevel(win::HWND window, win::LPARAM found) {
  if (win::IsWindowVisible(window) && !win::IsWindowEnabled(window)) {
    *reinterpret_cast<bool*>(found) = true;
    // One hit settles the question, and FALSE stops the enumeration.
    return win::FALSE;
  }
  return win::TRUE;
}

bool ModalDialogUp() {
  bool found = false;
  win::EnumThreadWindows(win::GetCurrentThreadId(), &FindDisabledTopLevel,
                         reinterpret_cast<win::LPARAM>(&found));
  return found;
}

}  // namespace

win::HWND ActiveForegroundWindow() {
  // This may be a window of another program; MainMenuOfForeground then finds no control whose form
  // matches it.
  const win::HWND foreground = win::GetForegroundWindow();
  if (foreground == nullptr || !win::IsWindowEnabled(foreground) || win::IsIconic(foreground))
    return nullptr;
  if (ModalDialogUp())
    return nullptr;
  return foreground;
}

win::HWND MainMenuOfForeground() {
  const win::HWND foreground = ActiveForegroundWindow();
  if (foreground == nullptr)
    return nullptr;
  for (const win::HWND window : RegisteredControlWindows()) {
    const auto control = ControlIfStillThere(window);
    if (control && control->OwnerFormHwnd() == foreground && control->MainMenu() &&
        control->Enabled())
      return window;
  }
  return nullptr;
}

bool DispatchAccelerator(std::int32_t virtual_key, std::int32_t modifiers) {
  const win::HWND foreground = ActiveForegroundWindow();
  if (foreground == nullptr || !IsModelSetUp())
    return false;
  const std::int32_t count = ButtonCount();
  for (std::int32_t position = 1; position <= count; ++position) {
    const std::shared_ptr<cButtonInt> button = ButtonItem(position);
    std::shared_ptr<cCommandBarControl> out_control;
    const std::shared_ptr<cButtonInt> found = button->FindAcceleratorButton(
        foreground, static_cast<std::int16_t>(virtual_key), modifiers, false, out_control);
    if (!found)
      continue;
    const auto control = std::dynamic_pointer_cast<cMenuControl>(out_control);
    if (!control)
      return true;
    // ExecuteButton takes a position in the control's own bar, so a button without one there can
    // only be announced.
    const std::int32_t index = control->ToolbarIndexOfButton(*found);
    if (index > 0)
      control->ExecuteButton(index);
    else
      control->RaiseButtonClick(*found);
    // Leaving at the first match gives a shortcut shared by two buttons to the one created first.
    // It also ends the walk before `count` can go stale, since the click handlers may have changed
    // the buttons.
    return true;
  }
  return false;
}

}  // namespace commandbar
