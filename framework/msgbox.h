// Message boxes with the framework's defaults: the title is the application title unless one is
// given, and the box is owned by the program's active window so that it is modal to it.
#pragma once

#include <string_view>

#include "platform/dialogs/message_box.h"

namespace framework {

// Button and icon flags are the MB_ values (win::MB_YESNO | win::MB_ICONQUESTION); the result
// is the button chosen (win::IDYES...).
int MsgBox(std::u16string_view prompt, unsigned flags = win::MB_OK, std::u16string_view title = {});

}  // namespace framework
