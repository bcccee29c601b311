/*
 * Keeps the notification icon's record filled and handles its messages in a procedure placed in
 * front of the window's own. That procedure is static and finds its object through one global
 * pointer, so one instance at a time can be hooked. Adding the icon fills the whole record;
 * refreshing and deleting reuse it and therefore come after adding.
 */
#include "app/tray/sys_tray.h"

#include <algorithm>

#include "platform/window/window.h"

namespace app {

namespace {

// The instance whose procedure is installed (one main window).
SysTray* g_tray = nullptr;

}  // namespace

void CopyStrToField(std::u16string_view text, std::span<win::WCHAR> field) {
  if (text.empty() || field.empty())
    return;
  // One unit is kept for the closing zero: in a field of 64, a text of 70 is cut to 63 units, and
  // a text of 5 is followed by 59 zeros.
  const std::size_t copied = std::min(text.size(), field.size() - 1);
  std::copy_n(text.begin(), copied, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(copied), field.end(), u'\0');
}

SysTray::~SysTray() {
  UnhookTray();
}

win::UINT SysTray::TaskbarCreatedMessage() {
  if (taskbar_created_ == 0)
    taskbar_created_ = win::RegisterWindowMessageW(u"TaskbarCreated");
  return taskbar_created_;
}

void SysTray::HookTray(win::HWND window) {
  TaskbarCreatedMessage();
  // Set before the hook goes in, so that the first message through TrayWndProc already finds its
  // object.
  g_tray = this;
  hook_.Install(window, &TrayWndProc);
}

void SysTray::UnhookTray() {
  hook_.Remove();
  // Another instance may have hooked itself since; its pointer must survive this one's removal or
  // destruction.
  if (g_tray == this)
    g_tray = nullptr;
}

void SysTray::FillTexts() {
  const TrayTexts texts = actions_.texts ? actions_.texts() : TrayTexts{};
  CopyStrToField(texts.tip, nid_tray_.szTip);
  CopyStrToField(texts.balloon_title, nid_tray_.szInfoTitle);
  CopyStrToField(notice_.empty() ? texts.balloon_text : notice_, nid_tray_.szInfo);
  // Adding and refreshing both come through here, so whichever runs first uses up the notice.
  notice_.clear();
}

void SysTray::AddTrayIcon(win::HWND window) {
  nid_tray_.cbSize = sizeof(nid_tray_);
  nid_tray_.hWnd = window;
  nid_tray_.uID = 0;
  nid_tray_.uFlags = win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP | win::NIF_INFO;
  nid_tray_.uCallbackMessage = kTrayCallbackMessage;
  nid_tray_.hIcon =
      reinterpret_cast<win::HICON>(win::SendMessageW(window, win::WM_GETICON, win::ICON_BIG, 0));
  FillTexts();
  nid_tray_.uTimeout = kBalloonTimeoutMs;
  nid_tray_.dwInfoFlags = win::NIIF_INFO;
  win::Shell_NotifyIconW(win::NIM_ADD, &nid_tray_);
}

void SysTray::RefreshTexts() {
  FillTexts();
  win::Shell_NotifyIconW(win::NIM_MODIFY, &nid_tray_);
}

void SysTray::DeleteTrayIcon() {
  // The shell finds the icon by the window and id in the record, which AddTrayIcon filled.
  win::Shell_NotifyIconW(win::NIM_DELETE, &nid_tray_);
}

win::LRESULT SysTray::TrayWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                  win::LPARAM lparam) {
  if (g_tray == nullptr)
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  return g_tray->OnMessage(hwnd, msg, wparam, lparam);
}

// A tray menu command may end the program and take this procedure out: the message then goes
// on to the procedure saved before it ran.
win::LRESULT SysTray::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                win::LPARAM lparam) {
  // Held until the function returns, because the actions below may drop the other references to
  // the window.
  const auto alive = actions_.keep_alive ? actions_.keep_alive() : nullptr;
  const win::WNDPROC previous = hook_.Previous();
  if (msg == kTrayCallbackMessage) {
    if (lparam == win::WM_LBUTTONDOWN && actions_.toggle_window) {
      actions_.toggle_window();
    } else if (lparam == win::WM_RBUTTONUP && actions_.show_tray_menu) {
      win::POINT cursor{};
      win::GetCursorPos(&cursor);
      // A cursor at (500, 400) opens the menu at (360, 320).
      actions_.show_tray_menu(cursor.x - kTrayMenuOffsetX, cursor.y - kTrayMenuOffsetY);
    }
  } else if (taskbar_created_ != 0 && msg == taskbar_created_) {
    // The new taskbar has no icons from before, so the icon is added afresh rather than modified.
    // The test for zero above keeps an unregistered number from matching message 0.
    AddTrayIcon(hwnd);
    return -1;
  }
  return WindowProcHook::Forward(previous, hwnd, msg, wparam, lparam);
}

}  // namespace app
