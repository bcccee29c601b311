// What a Button keeps between messages, and the questions its painting and its procedure share.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail::button {

struct ButtonState {
  WPARAM check = 0;       // BST_CHECKED or BST_UNCHECKED
  bool pushed = false;    // drawn pressed: the mouse is held down over it, or the space bar
  bool tracking = false;  // the left button went down on it and the mouse is captured
  bool space_down = false;
};

DWORD TypeOf(HWND hwnd);
bool IsPushButton(HWND hwnd);
bool IsCheckBox(HWND hwnd);
// Wears the default frame: it has the focus, or it is BS_DEFPUSHBUTTON and no other push button
// of its parent has the focus.
bool HasDefaultLook(HWND hwnd);

void PaintButton(HWND hwnd, HDC dc, const ButtonState& state);

}  // namespace win::detail::button
