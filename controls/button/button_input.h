// The button under the mouse and the keyboard: the drawing state, the flags that decide it, the
// push / toggle / option modes, access keys, focus and activation changes, the pointer leaving,
// and the drop-down menu. The steps raise their events through the host in a fixed order.
//
// The host must keep the button alive while a step runs: an event handler may unload the form.
#pragma once

#include <cstdint>

#include "controls/button/button_input_host.h"
#include "controls/button/button_look.h"

namespace button {

// Menu-tracking flags used for the drop-down menu.
inline constexpr std::uint32_t kMenuRightAlign = 8;
inline constexpr std::uint32_t kMenuBottomAlign = 32;

// Mouse buttons and shift bits as events pass them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kAltShift = 4;

class ButtonInput {
 public:
  ButtonInput(ButtonLook& look, ButtonInputHost& host) : look_(look), host_(host) {}

  void MouseMove();
  void MouseDown(std::int16_t button, std::int16_t shift, float x, float y);
  void MouseUp(std::int16_t button, std::int16_t shift, float x, float y);
  // The second press of a double click, which arrives instead of a press.
  void DoubleClick();
  void KeyDown(std::int16_t key, std::int16_t shift);
  void KeyUp(std::int16_t key, std::int16_t shift);
  void Character(std::int16_t key_ascii);
  // The host's access-key call: the caption's key with Alt, or Enter / Esc for the default or
  // cancel button.
  void AccessKey(std::int16_t key_ascii);
  void FocusGained();
  void FocusLost();
  // WM_ACTIVATE / WM_NCACTIVATE of the parent form, after its own procedure ran.
  void ParentActivation(win::WPARAM wparam);
  // WM_MOUSELEAVE of the button's window.
  void PointerLeft();

  // The drop-down menu: an alignment 0-7 (other values show nothing) and menu-tracking flags.
  void SetPopupMenu(int alignment, std::uint32_t flags);
  void UnsetPopupMenu();
  bool HasMenu() const { return has_menu_; }
  bool MenuJustClosed() const { return menu_just_closed_; }
  std::uint32_t MenuFlags() const { return menu_flags_; }
  bool IsSpaceDown() const { return is_space_down_; }

  // Sets the drawing state, redrawing only when it changes.
  void SetState(int state);

 private:
  struct Press {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
  };

  void Activate();  // a toggle flips, an option checks itself and clears its group
  void ShowDropDownMenu();
  void MakeToolTip();

  ButtonLook& look_;
  ButtonInputHost& host_;
  Press last_press_;
  bool is_space_down_ = false;
  bool has_menu_ = false;
  bool menu_just_closed_ = false;
  bool menu_showing_ = false;
  int menu_alignment_ = 0;
  std::uint32_t menu_flags_ = 0;
};

}  // namespace button
