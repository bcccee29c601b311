// Menu mode: while a menu of a command bar is in use (a popup menu is open, or a form's main
// menu bar has the keyboard highlight) the other bars are disabled, a thread mouse hook ends
// menu mode on a press elsewhere, and the keyboard hook sends the keys to the current menu
// (the keyboard target) instead of the focused window.
//
// Open popups form a stack. A popup opened from a bar item, a sub-menu item or the chevron
// keeps the level of the popups already open; one shown with ShowPopupMenu by a control that is
// itself a popup starts the next level: while it is open the popups of lower levels and the
// windows that opened them are disabled, and leaving menu mode then closes only that level.
//
// Menu mode re-enables only what it disabled itself: a bar that was already disabled when menu
// mode began (or when a higher level opened) stays disabled afterwards.
//
// Also here: the dispatch of shortcut keys to the buttons of the foreground form, and the
// lookup of that form's main menu bar. Everything runs on the user-interface thread; the
// operations raise control events (AfterShowMenu, ButtonClick) whose handlers run inside them
// and may end controls: every walk re-reads what is still registered.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/window.h"

namespace commandbar {

// One open popup menu.
struct cMenuPopupStack {
  win::HWND hWnd = nullptr;        // the popup instance's window
  win::HWND hWndSource = nullptr;  // the control that showed it
  bool ShownAsPopup = false;       // shown at a screen point through ShowPopupMenu
  std::int32_t RecursionLevel = 0;
};

bool InMenuMode();
// Menu mode is ending: its menus are closing (their AfterShowMenu handlers run). Nothing starts
// menu mode or opens a menu meanwhile, so that the end leaves every bar it disabled enabled.
bool MenuModeEnding();
// The control window whose menu or keyboard highlight started menu mode; 0 when it started for
// a menu shown at a screen point, and outside menu mode.
win::HWND MenuModeSource();
// The control window that receives the keys of menu mode; 0 when none.
win::HWND MenuPopupWindow();
void SetMenuPopupWindow(win::HWND window);
// Menus are driven by keys (disabled items are then highlighted too).
bool KeyboardMode();
void SetKeyboardMode(bool on);

// On: nothing when already on or while menu mode is ending; otherwise every registered control
// that is neither a popup instance nor `source` and is enabled gets disabled, the mouse hook is
// installed and `source` becomes the source. Off: nothing when already off; at a level above 0
// only that level's popups close, the level drops by one and the newest popup left takes the keys;
// at level 0 menu mode ends (keyboard mode off, mouse hook removed, popup instances freed, every
// control's menus closed, the keyboard target cleared, the controls it disabled enabled again, the
// source bar's hot states cleared). Command bar error 2 for a registered window that lost its
// control on the way in.
void SetMenuMode(bool on, win::HWND source);

// Ends menu mode at every level at once, as when a modal window is about to take over: every
// popup closes and menu mode ends as by SetMenuMode(false) at level 0. Nothing outside menu mode
// or while it is ending; stops when a handler on the way starts menu mode again.
void CancelMenuMode();

// Records a shown popup: at the newest entry's level, or one higher with `new_level` (then the
// enabled popups and opening windows of the lower levels are disabled). The duplicate-key error
// (457) for a popup already on the stack.
void PushMenuPopup(win::HWND popup, win::HWND source, bool shown_as_popup, bool new_level);
// Forgets a closed popup; the last one of its level enables again what its level disabled. A
// window not on the stack is ignored.
void PopMenuPopup(win::HWND popup);
// Every registered control that is not a popup instance and not `spare` closes its menus.
void CloseOtherBars(win::HWND spare);
// Closes the popups (and what they opened) of `level` and above, newest first.
void CloseMenusFromLevel(std::int32_t level);
// Every registered control closes its menus.
void CloseAllMenus();

// The open popups, oldest first (empty when none), and the level of the newest push.
std::vector<cMenuPopupStack> MenuPopupStack();
std::int32_t MenuRecursionLevel();

// The foreground window when it is enabled, not minimised and no modal dialog of the program
// is up; 0 otherwise.
win::HWND ActiveForegroundWindow();
// The window of the first registered control (in registration order) that is an enabled main
// menu on the active foreground window; 0 when none.
win::HWND MainMenuOfForeground();
// Looks, in the buttons' order of creation, for the enabled button shown on the active
// foreground window whose shortcut is `virtual_key` with exactly `modifiers` (1 Shift, 2 Ctrl,
// 4 Alt), and chooses it through the control that shows it: an item of that control's own bar
// as if clicked (check and option items toggle, menus close), any other (in a drop-down bar)
// by announcing its command only. True when a button took the key.
bool DispatchAccelerator(std::int32_t virtual_key, std::int32_t modifiers);

}  // namespace commandbar
