// TranslateMessage: key presses make characters (WM_CHAR, or WM_SYSCHAR with Alt).
#include "platform/window/input.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/message_api.h"
#include "platform/window/message_sources.h"

namespace win {

BOOL TranslateMessage(const MSG* msg) {
  if (!msg)
    return FALSE;
  const bool key_message = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN ||
                           msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  if (!key_message)
    return FALSE;
  // A release makes no character but still counts as a key message, hence TRUE.
  if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
    return TRUE;
  // Bit 29 of lParam tells that Alt was down when the key message was made.
  const bool alt = (msg->lParam & (1L << 29)) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  // With Ctrl and Alt both down, only Ctrl is reported to the layout.
  auto ch = detail::CharFromKey(static_cast<int>(msg->wParam), shift, ctrl, alt && !ctrl, caps);
  if (!ch)
    return TRUE;
  // The copy keeps the key's window, lParam and time; only message and wParam change.
  MSG out = *msg;
  out.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  out.wParam = *ch;
  detail::PostToFront(out);
  return TRUE;
}

}  // namespace win
