#include "core/text_panes.h"

#include <algorithm>
#include <vector>

#include "platform/window/window.h"

namespace core {

std::u16string GetTextBoxText(win::HWND pane) {
  const win::LRESULT length = win::SendMessageW(pane, win::WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0)
    return {};
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1, u'\0');
  const win::LRESULT copied = win::SendMessageW(pane, win::WM_GETTEXT, buffer.size(),
                                                reinterpret_cast<win::LPARAM>(buffer.data()));
  if (copied <= 0)
    return {};
  return std::u16string(buffer.data(), std::min<std::size_t>(copied, length));
}

void SetTextBoxText(win::HWND pane, const std::u16string& text) {
  win::SendMessageW(pane, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
}

void SetTextBoxRtl(win::HWND pane) {
  win::SetWindowLongPtrW(pane, win::GWL_EXSTYLE, kPaneRtlExStyle);
}

void CopyTextBoxExStyle(win::HWND target, win::HWND source) {
  win::SetWindowLongPtrW(target, win::GWL_EXSTYLE,
                         win::GetWindowLongPtrW(source, win::GWL_EXSTYLE));
}

}  // namespace core
