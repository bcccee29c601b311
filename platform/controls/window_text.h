// Texts of windows as strings, for the layer's controls and dialogs: a window's text
// (GetWindowTextW) and a list box row's text (LB_GETTEXT).
#pragma once

#include <string>

#include "platform/controls/listbox/list_box.h"
#include "platform/window/message_api.h"
#include "platform/window/window_api.h"

namespace win::detail {

inline std::u16string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

// Empty for a bad row.
inline std::u16string ListBoxRowText(HWND list, LRESULT row) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR)
    return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row),
                                                    reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

}  // namespace win::detail
