// Window titles in UTF-16, whatever the system's code page: the title goes straight to the
// window's default procedure.
#pragma once

#include <string_view>

namespace framework {
class Form;
}

namespace app {

// Gives the form's window the title; nothing for a null form or a form without a window.
// Left undone: other objects than forms (the translator passes only forms).
void SetUniCaption(framework::Form* target, std::u16string_view text);

}  // namespace app
