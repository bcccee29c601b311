/*
 * Creates the text panes and does all work on them by sending messages to their window handles, so
 * nothing about a pane is stored here. CreateTextBox installs TextBoxWndProc as a subclass, and
 * UnhookTextBox takes it off again. Copying also touches the shared state, to mark the clipboard
 * change as the translator's own.
 */
#include "core/text_panes.h"

#include <algorithm>
#include <vector>

#include "core/shared_state.h"
#include "framework/app.h"
#include "framework/msgbox.h"
#include "platform/controls/edit/edit.h"
#include "platform/window/subclass.h"
#include "platform/window/window.h"

namespace core {

namespace {

// ES_AUTOHSCROLL and WS_HSCROLL are left out because a multi-line Edit wraps its lines only
// without them.
constexpr win::DWORD kPaneStyle = win::WS_CHILD | win::WS_VISIBLE | win::WS_VSCROLL |
                                  win::WS_TABSTOP | win::ES_AUTOVSCROLL | win::ES_MULTILINE;

}  // namespace

win::HWND CreateTextBox(win::HWND parent, int left, int top, int width, int height) {
  win::HWND pane =
      win::CreateWindowExW(kPaneExStyle, win::kEditClassName, u"", kPaneStyle, left, top, width,
                           height, parent, nullptr, framework::App::hInstance(), nullptr);
  if (pane == nullptr) {
    framework::MsgBox(kCreateTextBoxFailure, win::MB_OK);
    return nullptr;
  }
  win::SetWindowSubclass(pane, &TextBoxWndProc, 0, 0);
  // A parent using the system font answers 0, which WM_SETFONT accepts as the system font too.
  const win::LRESULT font = win::SendMessageW(parent, win::WM_GETFONT, 0, 0);
  win::SendMessageW(pane, win::WM_SETFONT, static_cast<win::WPARAM>(font), 0);
  return pane;
}

win::LRESULT TextBoxWndProc(win::HWND pane, win::UINT message, win::WPARAM wparam,
                            win::LPARAM lparam, win::UINT_PTR /*id*/, win::DWORD_PTR /*data*/) {
  if (message == win::WM_LBUTTONDOWN || message == win::WM_RBUTTONDOWN) {
    // Going through the parent makes the pane lose and regain the focus even when it already had
    // it.
    win::SetFocus(win::GetParent(pane));
    win::SetFocus(pane);
  }
  return win::DefSubclassProc(pane, message, wparam, lparam);
}

void UnhookTextBox(win::HWND pane) {
  // The procedure and the id 0 together identify the subclass, so both must match those given in
  // CreateTextBox.
  win::RemoveWindowSubclass(pane, &TextBoxWndProc, 0);
}

void CopyTextBox(win::HWND pane) {
  if (IsBlankPaneText(GetTextBoxText(pane)))
    return;
  // The clipboard is closed again before WM_COPY, since the Edit opens it itself to store the
  // text.
  if (win::OpenClipboard(pane)) {
    win::EmptyClipboard();
    win::CloseClipboard();
  }
  // Set before the copy, so the flag is already up when the change it describes takes place.
  Shared().bSelfCopy = true;
  // WM_COPY takes only the selection; 0 to -1 selects everything, and the pane stays selected
  // afterwards.
  win::SendMessageW(pane, win::EM_SETSEL, 0, -1);
  win::SendMessageW(pane, win::WM_COPY, 0, 0);
}

void PasteTextBox(win::HWND pane) {
  win::SendMessageW(pane, win::WM_PASTE, 0, 0);
}

std::u16string GetTextBoxText(win::HWND pane) {
  const win::LRESULT length = win::SendMessageW(pane, win::WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0)
    return {};
  // WM_GETTEXT counts the closing null in the room it is given but not in its answer: a text of 5
  // units needs a buffer of 6 and returns 5.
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

std::size_t GetTextBoxLimit(win::HWND pane) {
  return static_cast<std::size_t>(win::SendMessageW(pane, win::EM_GETLIMITTEXT, 0, 0));
}

void SetTextBoxRtl(win::HWND pane) {
  win::SetWindowLongPtrW(pane, win::GWL_EXSTYLE, kPaneRtlExStyle);
}

void CopyTextBoxExStyle(win::HWND target, win::HWND source) {
  win::SetWindowLongPtrW(target, win::GWL_EXSTYLE,
                         win::GetWindowLongPtrW(source, win::GWL_EXSTYLE));
}

}  // namespace core
