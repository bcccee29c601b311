/*
 * Turns presses, moves, releases and focus changes into one state value and a focus flag. SetState
 * stores the state and repaints through the site, even when the value is unchanged. The last
 * pressed button outlives its release, because the click and Space tests read it later.
 */
#include "controls/checkbox/checkbox_input.h"

namespace checkbox {

void CheckBoxInput::SetState(int state) {
  state_ = state;
  site_.Repaint();
}

void CheckBoxInput::Press(int button) {
  if (button == kLeft) {
    has_focus_ = true;
    SetState(kStatePressed);
  }
  last_button_ = button;
}

bool CheckBoxInput::Move(int button, double x, double y) {
  const win::SIZE inner = site_.InnerSize();
  const bool over =
      x >= 0 && x <= inner.cx && y >= 0 && y <= inner.cy && site_.OwnWindowUnderCursor();
  if (over) {
    site_.SetMouseCapture(true);
    if (button == kLeft) {
      SetState(kStatePressed);
      return true;
    }
    const win::POINT cursor = site_.CursorPos();
    if (hot_pos_known_ && cursor.x == last_hot_pos_.x && cursor.y == last_hot_pos_.y)
      return true;
    SetState(kStateHot);
    last_hot_pos_ = cursor;
    hot_pos_known_ = true;
    return true;
  }
  if (button == kLeft && state_ == kStatePressed)
    SetState(kStatePressedOutside);
  else if (state_ != kStatePressedOutside)
    SetState(kStateNormal);
  // With the left button held the capture stays, so moves and the release outside still reach the
  // control and can end the pressed state.
  if (button != kLeft)
    site_.SetMouseCapture(false);
  return false;
}

void CheckBoxInput::Release(int button) {
  if (button != kLeft)
    return;
  SetState(state_ == kStatePressed ? kStateHot : kStateNormal);
}

void CheckBoxInput::FocusGained() {
  has_focus_ = true;
  if (state_ != kStatePressed)
    site_.Repaint();
}

void CheckBoxInput::FocusLost() {
  has_focus_ = false;
  site_.Repaint();
}

}  // namespace checkbox
