#include "commandbar/control/thread_hooks.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "commandbar/control/menu_control.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/model/model_types.h"
#include "platform/base/reset.h"
#include "platform/window/window.h"

namespace commandbar {

namespace {

struct HookSlot {
  win::HHOOK handle = nullptr;
  std::vector<std::int32_t> registrations;
};

struct HookState {
  HookSlot keyboard;
  HookSlot mouse;
  // Alt went down with no other key or mouse button since: its release opens the menu bar.
  bool alt_alone = false;
  // Keys pressed while Ctrl and Alt were down (AltGr typing): their release is no menu key.
  std::set<int> typed_with_alt_gr;
};

HookState& Hooks() {
  // A reset of the layer removes every hook.
  static HookState state = [] {
    win::detail::RegisterResetHook([] { Hooks() = HookState{}; });
    return HookState{};
  }();
  return state;
}

HookSlot& KeyboardSlot() {
  return Hooks().keyboard;
}

HookSlot& MouseSlot() {
  return Hooks().mouse;
}

void Attach(HookSlot& slot, int type, win::HOOKPROC procedure, std::int32_t id) {
  if (slot.registrations.empty() && slot.handle == nullptr)
    slot.handle = win::SetWindowsHookExW(type, procedure, nullptr, win::GetCurrentThreadId());
  if (std::ranges::find(slot.registrations, id) != slot.registrations.end())
    return;
  if (slot.handle == nullptr)
    return;
  slot.registrations.push_back(id);
}

void Detach(HookSlot& slot, std::int32_t id) {
  std::erase(slot.registrations, id);
  if (slot.registrations.empty() && slot.handle != nullptr)
    win::UnhookWindowsHookEx(std::exchange(slot.handle, nullptr));
}

// The key state as of the event being handled: later input may already be queued, so the state
// of the keyboard right now could tell of keys pressed after this one.
bool KeyIsDown(int virtual_key) {
  return (win::GetKeyState(virtual_key) & 0x8000) != 0;
}

// --- Keyboard --------------------------------------------------------------------------------

struct KeyEvent {
  int key;
  bool up;
  bool repeat;  // a press of a key that was already down
  bool ctrl;
  bool alt;
  std::int32_t modifiers;
};

KeyEvent ReadKeyEvent(win::WPARAM key, win::LPARAM flags) {
  KeyEvent event{};
  event.key = static_cast<int>(key);
  const auto bits = static_cast<std::uint32_t>(flags);
  event.up = (bits & 0x80000000u) != 0;
  event.repeat = !event.up && (bits & 0x40000000u) != 0;
  const bool shift = KeyIsDown(win::VK_SHIFT);
  event.ctrl = KeyIsDown(win::VK_CONTROL);
  event.alt = KeyIsDown(win::VK_MENU) || event.key == win::VK_MENU;
  event.modifiers =
      (shift ? eShiftMask : 0) | (event.ctrl ? eCtrlMask : 0) | (event.alt ? eAltMask : 0);
  return event;
}

bool IsModifierKey(int key) {
  return key == win::VK_SHIFT || key == win::VK_CONTROL || key == win::VK_MENU ||
         key == win::VK_LWIN || key == win::VK_RWIN;
}

// A press made while Ctrl and Alt are down, as AltGr makes them: typing, not a menu key. Ctrl
// itself pressed while Alt is held is a key like any other.
bool TypedWithAltGr(const KeyEvent& event) {
  return event.ctrl && event.alt && event.key != win::VK_CONTROL && event.key != win::VK_MENU;
}

// Remembers what the release of a key must not do: Alt opens the menu bar only when it was
// pressed alone, and a key typed with AltGr is typing on its release too.
void TrackAltAlone(const KeyEvent& event) {
  HookState& hooks = Hooks();
  if (event.up)
    return;
  if (event.key != win::VK_MENU)
    hooks.alt_alone = false;
  else if (!event.repeat)
    hooks.alt_alone = !event.ctrl;
  if (event.ctrl && event.alt && !IsModifierKey(event.key))
    hooks.typed_with_alt_gr.insert(event.key);
}

// The release of a key with Alt down (and Ctrl up) that opens the menu bar: Alt pressed alone,
// or a key that was not typed with AltGr. Releasing a modifier never does.
bool ReleaseWorksTheMenuBar(const KeyEvent& event) {
  HookState& hooks = Hooks();
  if (event.key == win::VK_MENU)
    return std::exchange(hooks.alt_alone, false);
  if (hooks.typed_with_alt_gr.erase(event.key) > 0)
    return false;
  return !IsModifierKey(event.key);
}

struct KeyOutcome {
  bool eat = false;
  bool no_shortcut = false;
};

// A key while a menu is in use: AltGr typing is swallowed; a key pressed with Alt held (Alt
// itself included) ends menu mode and goes on to the window, and its release finds the menu bar
// again; anything else goes to the keyboard target. The repeats of a key held down end nothing:
// its first press already did what it does.
KeyOutcome MenuModeKey(const KeyEvent& event) {
  KeyOutcome outcome;
  if (event.up)
    return outcome;
  if (event.ctrl && event.alt) {
    outcome.eat = outcome.no_shortcut = true;
    return outcome;
  }
  if (event.alt) {
    outcome.no_shortcut = true;
    if (!event.repeat)
      SetMenuMode(false, nullptr);
    return outcome;
  }
  const win::HWND target = MenuPopupWindow();
  if (target == nullptr || !win::IsWindow(target))
    return outcome;
  const auto control = MenuControlFromHwnd(target);
  SetKeyboardMode(true);
  control->HandleMenuKey(event.key, event.modifiers);
  outcome.eat = outcome.no_shortcut = true;
  return outcome;
}

// Menu mode on the main menu bar of the foreground form, which takes the keys; `highlight_first`
// makes its first title hot. Null (and nothing changed) when the form has no main menu bar.
std::shared_ptr<cMenuControl> EnterMenuModeOnMainMenu(bool highlight_first) {
  const win::HWND bar = MainMenuOfForeground();
  if (bar == nullptr)
    return nullptr;
  const auto control = MenuControlFromHwnd(bar);
  SetMenuPopupWindow(bar);
  if (highlight_first)
    control->SetButtonHotState(0, 1, false, true);
  SetMenuMode(true, bar);
  return control;
}

// Outside menu mode: Alt released alone highlights the main menu bar of the foreground form,
// and the release of another key with Alt down hands that key to it; Alt + key (Shift, Ctrl and
// the Windows key included) starts menu mode there and opens the menu of that mnemonic, the key
// going on as a shortcut too.
KeyOutcome MenuBarKey(const KeyEvent& event) {
  KeyOutcome outcome;
  if (!event.alt)
    return outcome;
  if (event.up) {
    if (event.ctrl || !ReleaseWorksTheMenuBar(event))
      return outcome;
    const auto control = EnterMenuModeOnMainMenu(event.key == win::VK_MENU);
    if (control == nullptr)
      return outcome;
    if (event.key != win::VK_MENU)
      control->HandleMenuKey(event.key, event.modifiers);
    outcome.eat = outcome.no_shortcut = true;
    return outcome;
  }
  if (event.key == win::VK_MENU || TypedWithAltGr(event))
    return outcome;
  if (const auto control = EnterMenuModeOnMainMenu(false))
    control->HandleMenuKey(event.key, event.modifiers);
  return outcome;
}

bool HandleKey(win::WPARAM key, win::LPARAM flags) {
  const KeyEvent event = ReadKeyEvent(key, flags);
  TrackAltAlone(event);
  if (event.up && (!event.alt || event.ctrl))
    Hooks().typed_with_alt_gr.erase(event.key);
  const KeyOutcome outcome = InMenuMode() ? MenuModeKey(event) : MenuBarKey(event);
  if (!outcome.no_shortcut && !event.up)
    return DispatchAccelerator(event.key, event.modifiers);
  return outcome.eat;
}

win::LRESULT KeyboardHookProc(int code, win::WPARAM key, win::LPARAM flags) {
  // The handle as it is now: a handler run below may end the last control and the hook.
  const win::HHOOK handle = KeyboardSlot().handle;
  if (code == win::HC_ACTION && !KeyboardSlot().registrations.empty()) {
    try {
      if (HandleKey(key, flags))
        return 1;
    } catch (const std::exception&) {
      // The key goes on as if the command bar had not seen it.
    }
  }
  return win::CallNextHookEx(handle, code, key, flags);
}

// --- Mouse -----------------------------------------------------------------------------------

bool IsButtonPress(win::WPARAM message) {
  switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDBLCLK:
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_NCMBUTTONDOWN:
    case win::WM_NCLBUTTONDBLCLK:
    case win::WM_NCRBUTTONDBLCLK:
    case win::WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// Whether a press at a screen point leaves the menus: anywhere but on the keyboard target, an
// open popup, or an item of the bar that started menu mode. A window that is no command bar
// (or no window at all, outside the program) ends menu mode.
bool PressEndsMenuMode(win::POINT point) {
  const win::HWND window = win::WindowFromPoint(point);
  if (window == nullptr)
    return true;
  if (window == MenuPopupWindow())
    return false;
  try {
    const auto control = MenuControlFromHwnd(window);
    if (window == MenuModeSource()) {
      win::POINT client = point;
      win::ScreenToClient(window, &client);
      return control->HitTestButton(client.x, client.y) == 0;
    }
    return !control->IsPopupInstance();
  } catch (const std::exception&) {
    return true;
  }
}

win::LRESULT MouseHookProc(int code, win::WPARAM message, win::LPARAM data) {
  const win::HHOOK handle = MouseSlot().handle;
  if (code == win::HC_ACTION) {
    try {
      SetKeyboardMode(false);
      if (IsButtonPress(message)) {
        Hooks().alt_alone = false;
        const auto* info = reinterpret_cast<const win::MOUSEHOOKSTRUCT*>(data);
        if (InMenuMode() && PressEndsMenuMode(info->pt))
          SetMenuMode(false, nullptr);
      }
    } catch (const std::exception&) {
      // The press reaches its window in any case.
    }
  }
  return win::CallNextHookEx(handle, code, message, data);
}

}  // namespace

void AttachKeyboardHook(std::int32_t id) {
  Attach(KeyboardSlot(), win::WH_KEYBOARD, &KeyboardHookProc, id);
}

void DetachKeyboardHook(std::int32_t id) {
  Detach(KeyboardSlot(), id);
}

void AttachMouseHook(std::int32_t id) {
  Attach(MouseSlot(), win::WH_MOUSE, &MouseHookProc, id);
}

void DetachMouseHook(std::int32_t id) {
  Detach(MouseSlot(), id);
}

bool KeyboardHookInstalled() {
  return KeyboardSlot().handle != nullptr;
}

bool MouseHookInstalled() {
  return MouseSlot().handle != nullptr;
}

}  // namespace commandbar
