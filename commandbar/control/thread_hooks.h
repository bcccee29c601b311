// The command bar's two hooks on the user-interface thread. The keyboard hook lives from the
// first control's start to the last one's end: it lets Alt and Alt + letter operate the main menu
// bar of the foreground form, sends the keys to the open menu in menu mode, and turns other key
// presses into the shortcut clicks of buttons; it eats the key events it handled. The mouse hook
// lives while menu mode is on: a press anywhere but on the open menus or on an item of the bar
// that started menu mode ends menu mode; it never eats a mouse event.
//
// In menu mode a key pressed with Alt held (a second Alt too) ends menu mode and goes on to the
// focused window; the release of a key with Alt down outside menu mode works the main menu bar
// again. AltGr is typing, not a menu key: a key pressed while Ctrl and Alt are both down (what
// AltGr makes; Ctrl itself pressed while Alt is held is a key like any other) neither starts
// nor ends menu mode nor picks a menu item, and Alt opens the menu bar on its release only when
// it was pressed and released alone (no other key, and no mouse button, in between), so the
// release of AltGr after a character does not highlight the menu bar either.
//
// Each hook is shared by identifiers: attaching installs it with the first identifier, detaching
// removes it with the last (an identifier is registered once). Installing that fails registers
// nothing, so the next attach tries again.
#pragma once

#include <cstdint>

namespace commandbar {

void AttachKeyboardHook(std::int32_t id);
void DetachKeyboardHook(std::int32_t id);
void AttachMouseHook(std::int32_t id);
void DetachMouseHook(std::int32_t id);

bool KeyboardHookInstalled();
bool MouseHookInstalled();

}  // namespace commandbar
