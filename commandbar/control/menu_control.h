// A command bar control as menu mode, the popup stack, the thread hooks and the accelerator
// dispatch see it: what they ask of a control besides what the model asks (cCommandBarControl).
// PelkCommandBar implements it; MenuControlFromHwnd finds it from a registered window.
#pragma once

#include <cstdint>
#include <memory>

#include "commandbar/model/command_bar_control.h"
#include "platform/window/window.h"

namespace commandbar {

class cButtonInt;

class cMenuControl : public cCommandBarControl {
 public:
  // The control's enabled flag; setting it also enables or disables its window.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Whether the control is its form's main menu (Alt and the access keys open it).
  virtual bool MainMenu() const = 0;
  // The top-level window that holds the control (recorded when it bound its bar); 0 before.
  virtual win::HWND OwnerFormHwnd() const = 0;
  // Closes the popups opened from the control's items; a popup asked to hide closes itself.
  virtual void CloseMenus(bool hide) = 0;
  // Makes the item at `position` (1-based, 0 none) the hot item; see the control's input.
  virtual void SetButtonHotState(std::int32_t mouse_button, std::int32_t position, bool pressed,
                                 bool from_keyboard) = 0;
  // A key pressed in menu mode while this control is the keyboard target.
  virtual void HandleMenuKey(std::int32_t virtual_key, std::int32_t modifiers) = 0;
  // The item (1-based) under a client point; 0 when none.
  virtual std::int32_t HitTestButton(std::int32_t x, std::int32_t y) const = 0;
  // Chooses the item at a position of the bar the control shows. Both do nothing while a modal
  // box or dialog has disabled the control's form.
  virtual void ExecuteButton(std::int32_t position) = 0;
  // Announces a command for a button that is not an item of the control's own bar.
  virtual void RaiseButtonClick(const cButtonInt& button) = 0;
};

// The menu control of a registered window; command bar error 2 when the window carries none.
std::shared_ptr<cMenuControl> MenuControlFromHwnd(win::HWND window);

}  // namespace commandbar
