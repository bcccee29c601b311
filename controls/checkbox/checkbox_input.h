// The check box's mouse state machine: normal, hot, pressed, and pressed with the pointer
// outside, moved by the presses, moves and releases the control gets, and which presses let a
// click or Space toggle the tick.
#pragma once

#include "controls/checkbox/checkbox_drawing.h"
#include "platform/base/win_types.h"

namespace checkbox {

// What the state machine needs of the control.
class CheckBoxInputSite {
 public:
  virtual ~CheckBoxInputSite() = default;
  virtual void Repaint() = 0;
  // The control's inner size in pixels.
  virtual win::SIZE InnerSize() const = 0;
  // The cursor's screen position, and whether the window under it is the control's own.
  virtual win::POINT CursorPos() const = 0;
  virtual bool OwnWindowUnderCursor() const = 0;
  virtual void SetMouseCapture(bool on) = 0;
};

class CheckBoxInput {
 public:
  explicit CheckBoxInput(CheckBoxInputSite& site) : site_(site) {}

  // A press: a left one shows the focus and the pressed look. Every press is remembered.
  void Press(int button);
  // A move at (x, y) pixels with `button` held; true when the pointer is over the control
  // (MouseMove follows), false when it is outside (MouseLeave follows).
  bool Move(int button, double x, double y);
  void Release(int button);
  // A click toggles only after a left press; a double click then repeats the press.
  bool ClickToggles() const { return last_button_ == kLeft; }
  bool DoubleClickPresses() const { return last_button_ == kLeft; }
  // Space toggles after a left press, and also before any press, so that the keyboard alone
  // can tick the box; after a right or middle press it waits for the next left one.
  bool SpaceToggles() const { return last_button_ == kLeft || last_button_ == 0; }
  void FocusGained();
  void FocusLost();

  int State() const { return state_; }
  int LastButton() const { return last_button_; }
  bool HasFocus() const { return has_focus_; }

 private:
  static constexpr int kLeft = 1;
  void SetState(int state);

  CheckBoxInputSite& site_;
  int state_ = kStateNormal;
  int last_button_ = 0;
  bool has_focus_ = false;
  win::POINT last_hot_pos_{-1, -1};
  bool hot_pos_known_ = false;
};

}  // namespace checkbox
