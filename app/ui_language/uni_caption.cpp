#include "app/ui_language/uni_caption.h"

#include <string>

#include "framework/forms/form.h"
#include "platform/window/window.h"

namespace app {

void SetUniCaption(framework::Form* target, std::u16string_view text) {
  if (target == nullptr || !target->IsLoaded())
    return;
  const std::u16string title(text);
  win::DefWindowProcW(target->hWnd(), win::WM_SETTEXT, 0,
                      reinterpret_cast<win::LPARAM>(title.c_str()));
}

}  // namespace app
