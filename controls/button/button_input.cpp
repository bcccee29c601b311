/*
 * Turns mouse, keyboard, focus and activation events into changes of the look record, redraws and
 * events raised through the host. The drawn state follows from three facts: pointer over the
 * button, mouse button down, Space down; while Space is held, pointer moves do not change it. A
 * click by mouse or Space changes the value through Activate before Click is raised, so a handler
 * sees the new value. With a popup menu set, a press opens the menu instead, and two flags keep
 * the press that closes the menu from opening it again.
 */
#include "controls/button/button_input.h"

#include "platform/window/input.h"

namespace button {
namespace {

constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kEscape = 27;
constexpr std::int16_t kSpace = 32;

}  // namespace

// Redraws only on a real change. Paths that need a repaint in any case set the state directly and
// call Redraw themselves.
void ButtonInput::SetState(int state) {
  if (look_.button_state == state)
    return;
  look_.button_state = state;
  host_.Redraw();
}

void ButtonInput::Activate() {
  if (look_.mode == kModeToggle) {
    look_.value = !look_.value;
  } else if (look_.mode == kModeOption) {
    // The group is unchecked before this button's value is set, so the button ends up selected
    // whatever the host cleared.
    host_.UncheckOptionGroup();
    look_.value = true;
  }
}

void ButtonInput::MakeToolTip() {
  if (!look_.enabled || menu_just_closed_ || look_.button_state == kStatePressed)
    return;
  host_.CreateToolTip();
}

void ButtonInput::MouseMove() {
  host_.ApplyHandPointer();
  look_.is_over = host_.PointerIsOverButton();
  if (look_.is_over) {
    host_.TrackMouseLeave();
    host_.RaiseMouseEnter();
  }
  // The pressed look belongs to the Space key until its release, so moving the pointer must not
  // alter it.
  if (is_space_down_)
    return;
  if (look_.is_over && !look_.is_mouse_down) {
    if (look_.button_state == kStateHot)
      return;
    look_.button_state = kStateHot;
    host_.Redraw();
    if (look_.button_state != kStatePressed)
      MakeToolTip();
    return;
  }
  // Reached with the mouse button held or the pointer outside. Dragging off a held button shows it
  // normal, and dragging back shows it pressed again.
  SetState(look_.is_over ? kStatePressed : kStateNormal);
}

void ButtonInput::MouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
  host_.ApplyHandPointer();
  // Recorded before the button test, because DoubleClick receives no arguments and takes the
  // button and position from here.
  last_press_ = {button, shift, x, y};
  if (button != kLeftButton && !menu_just_closed_)
    return;
  look_.has_focus = true;
  look_.is_mouse_down = true;
  if (!is_space_down_)
    SetState(kStatePressed);
  // With a menu, MouseDown is not raised. A press that finds menu_just_closed_ set opens nothing;
  // its MouseUp clears the flag, so the press after it opens the menu again.
  if (!has_menu_)
    host_.RaiseMouseDown(button, shift, x, y);
  else if (!menu_just_closed_)
    ShowDropDownMenu();
}

void ButtonInput::MouseUp(std::int16_t button, std::int16_t shift, float x, float y) {
  host_.ApplyHandPointer();
  // With a menu, a release only resets the press and the look; it raises neither Click nor
  // MouseUp.
  if (has_menu_) {
    look_.is_mouse_down = false;
    menu_just_closed_ = false;
    look_.button_state = kStateNormal;
    host_.Redraw();
    return;
  }
  if (button == kLeftButton) {
    look_.is_mouse_down = false;
    const win::SIZE size = host_.ClientSize();
    // Only a release strictly inside counts as a click. In a button 75 wide, x must be above 0 and
    // below 75. A release outside still ends the press and raises MouseUp, but not Click.
    if (x > 0 && x < size.cx && y > 0 && y < size.cy) {
      Activate();
      if (look_.mode == kModeToggle)
        host_.Redraw();
      // The button is put back to normal and redrawn before Click, so it does not stay pressed
      // while the handler runs.
      look_.button_state = kStateNormal;
      host_.Redraw();
      host_.RaiseClick();
    }
  }
  host_.RaiseMouseUp(button, shift, x, y);
}

void ButtonInput::DoubleClick() {
  host_.ApplyHandPointer();
  if (last_press_.button != kLeftButton)
    return;
  host_.CaptureMouse();
  look_.button_state = kStatePressed;
  host_.Redraw();
  // The double click stands in for the second press, so the last press is replayed through
  // MouseDown to set the focus and press flags that MouseUp and MouseMove rely on.
  const Press press = last_press_;
  MouseDown(press.button, press.shift, press.x, press.y);
  if (!has_menu_)
    host_.RaiseDblClick();
  else if (!menu_just_closed_)
    ShowDropDownMenu();
}

void ButtonInput::KeyDown(std::int16_t key, std::int16_t shift) {
  // Enter raises Click without Activate, so the value of a toggle or option button stays as it is.
  if (key == kEnter) {
    host_.RaiseClick();
  } else if (key == kSpace) {
    // Alt+Space belongs to the window's system menu; it starts no press and raises no KeyDown.
    if (shift == kAltShift)
      return;
    // While the mouse button is down, Space starts no press of its own and only brings the look in
    // line with the pointer.
    if (look_.is_mouse_down) {
      SetState(look_.is_over ? kStatePressed : kStateNormal);
    } else {
      is_space_down_ = true;
      Activate();
      SetState(kStatePressed);
    }
    if (!host_.ButtonHasCapture()) {
      host_.ReleaseMouse();
      host_.CaptureMouse();
    }
  } else if (key == win::VK_LEFT || key == win::VK_UP) {
    host_.SendTab(true);
  } else if (key == win::VK_RIGHT || key == win::VK_DOWN) {
    host_.SendTab(false);
  } else if (is_space_down_) {
    // Another key cancels a Space press: with the flag cleared, KeyUp raises no Click when Space
    // is released. Enter and the arrow keys are handled above and do not cancel it.
    is_space_down_ = false;
    look_.button_state = kStateNormal;
    host_.Redraw();
  }
  host_.RaiseKeyDown(key, shift);
}

void ButtonInput::KeyUp(std::int16_t key, std::int16_t shift) {
  if (key != kSpace)
    return;
  host_.ReleaseMouse();
  // With the mouse button held over the button, releasing Space keeps the pressed look and raises
  // no Click.
  if (look_.is_over && look_.is_mouse_down) {
    SetState(kStatePressed);
    host_.RaiseKeyUp(key, shift);
    is_space_down_ = false;
    look_.is_mouse_down = false;
    return;
  }
  SetState(look_.is_over ? kStateHot : kStateNormal);
  // Click needs a Space press that is still alive; another key, a lost focus or a deactivated
  // parent has cleared the flag. The flags are reset after the events, so handlers still run with
  // them set.
  if (!look_.is_mouse_down && is_space_down_)
    host_.RaiseClick();
  host_.RaiseKeyUp(key, shift);
  is_space_down_ = false;
  look_.is_mouse_down = false;
}

void ButtonInput::Character(std::int16_t key_ascii) {
  host_.RaiseKeyPress(key_ascii);
}

void ButtonInput::AccessKey(std::int16_t key_ascii) {
  if (!look_.enabled)
    return;
  // Ends a running Space press, so that the later release of Space does not raise a second Click.
  if (is_space_down_) {
    is_space_down_ = false;
    look_.is_mouse_down = false;
  }
  // Enter and Escape can arrive here for a default or cancel button. They click a standard button
  // but leave toggle and option buttons untouched.
  const bool default_or_cancel = key_ascii == kEnter || key_ascii == kEscape;
  if (look_.mode == kModeToggle) {
    if (default_or_cancel)
      return;
    look_.value = !look_.value;
    if (!look_.value)
      look_.button_state = kStateNormal;
    host_.Redraw();
  } else if (look_.mode == kModeOption) {
    if (default_or_cancel)
      return;
    host_.UncheckOptionGroup();
    look_.value = true;
    host_.Redraw();
  }
  // Waiting messages are handled before Click, after the new value is already stored.
  host_.ProcessPendingMessages();
  host_.RaiseClick();
}

void ButtonInput::FocusGained() {
  look_.has_focus = true;
}

void ButtonInput::FocusLost() {
  // A Space press whose release will not come any more must not keep the mouse.
  if (is_space_down_ && host_.ButtonHasCapture())
    host_.ReleaseMouse();
  look_.has_focus = false;
  look_.is_mouse_down = false;
  is_space_down_ = false;
  // The button stays hot only if the pointer is on it and the parent window is still active.
  look_.button_state = look_.is_parent_active && look_.is_over ? kStateHot : kStateNormal;
  host_.Redraw();
  if (look_.is_default)
    host_.Redraw();
}

void ButtonInput::ParentActivation(win::WPARAM wparam) {
  // A nonzero value means the parent became active. The focus flag is not restored here;
  // FocusGained sets it.
  if (wparam != 0) {
    look_.is_parent_active = true;
    look_.button_state = kStateNormal;
    if (look_.is_default)
      host_.Redraw();
    host_.Redraw();
    return;
  }
  // The capture must be released before is_space_down_ is cleared, since this test reads the flag.
  if (is_space_down_ && host_.ButtonHasCapture())
    host_.ReleaseMouse();
  look_.is_mouse_down = false;
  is_space_down_ = false;
  look_.has_focus = false;
  look_.is_parent_active = false;
  look_.button_state = kStateNormal;
  host_.Redraw();
}

void ButtonInput::PointerLeft() {
  look_.is_over = false;
  if (has_menu_) {
    // The first leave after a menu was shown only turns "showing" into "just closed" and keeps the
    // look, without a MouseLeave event. A second leave drops that flag, so the next press opens
    // the menu.
    if (menu_showing_) {
      menu_showing_ = false;
      menu_just_closed_ = true;
      return;
    }
    menu_just_closed_ = false;
  }
  if (is_space_down_)
    return;
  SetState(kStateNormal);
  host_.RaiseMouseLeave();
}

void ButtonInput::SetPopupMenu(int alignment, std::uint32_t flags) {
  menu_alignment_ = alignment;
  menu_flags_ = flags;
  has_menu_ = true;
}

void ButtonInput::UnsetPopupMenu() {
  has_menu_ = false;
  menu_just_closed_ = false;
}

// Opens the menu at a point chosen by the alignment number. For a button of 80 by 24, alignment 0
// gives (0, 24), the lower left corner, and 7 gives (80, 24), the lower right one.
void ButtonInput::ShowDropDownMenu() {
  const win::SIZE size = host_.ClientSize();
  menu_showing_ = true;
  win::POINT at{0, 0};
  switch (menu_alignment_) {
    case 0:
      at = {0, size.cy};
      break;
    case 1:
      at = {0, 0};
      // Alignments 1, 4 and 6 replace the caller's flags, while 2 and 5 add to them. The result is
      // stored, so it also applies to later openings until SetPopupMenu sets the flags anew.
      menu_flags_ = kMenuBottomAlign;
      break;
    case 2:
      at = {0, 0};
      menu_flags_ |= kMenuRightAlign;
      break;
    case 3:
      at = {size.cx, 0};
      break;
    case 4:
      at = {0, 0};
      menu_flags_ = kMenuBottomAlign | kMenuRightAlign;
      break;
    case 5:
      at = {0, size.cy};
      menu_flags_ |= kMenuRightAlign;
      break;
    case 6:
      at = {size.cx, 0};
      menu_flags_ = kMenuBottomAlign;
      break;
    case 7:
      at = {size.cx, size.cy};
      break;
    default:
      // An alignment outside 0 to 7 shows no menu, so the flag set above is taken back.
      menu_showing_ = false;
      return;
  }
  host_.ShowPopupMenu(at, menu_flags_);
  // With the pointer still on the button, the click that closed the menu may arrive as a press of
  // its own; the flag makes MouseDown ignore it. Otherwise the press is over, and everything is
  // reset below.
  if (host_.PointerIsOverButton()) {
    menu_just_closed_ = true;
    return;
  }
  look_.is_mouse_down = false;
  look_.is_over = false;
  is_space_down_ = false;
  menu_just_closed_ = false;
  menu_showing_ = false;
  look_.button_state = kStateNormal;
  host_.Redraw();
}

}  // namespace button
