/*
 * Copies prompt and title into strings because MessageBoxW needs null-terminated text, which a
 * view does not guarantee, and returns its result unchanged.
 */
#include "framework/msgbox.h"

#include <string>

#include "framework/app.h"
#include "platform/window/window.h"

namespace framework {

int MsgBox(std::u16string_view prompt, unsigned flags, std::u16string_view title) {
  const std::u16string text(prompt);
  const std::u16string caption = title.empty() ? App::Title() : std::u16string(title);
  return win::MessageBoxW(win::GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

}  // namespace framework
