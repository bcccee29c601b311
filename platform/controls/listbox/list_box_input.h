// What the user does to a ListBox: keys, characters, mouse, wheel and scroll bar requests.
#pragma once

#include "platform/controls/listbox/list_box_state.h"

namespace win::detail::listbox {

void KeyDown(const StatePtr& s, int vk);
void CharTyped(const StatePtr& s, char16_t ch);
void ButtonDown(const StatePtr& s, POINT point, bool double_click);
void MouseMoved(const StatePtr& s, POINT point);
void ButtonUp(const StatePtr& s);
void Wheel(const StatePtr& s, int delta);
void ScrollRequest(const StatePtr& s, WORD request);

}  // namespace win::detail::listbox
