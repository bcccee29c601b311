// The translator's icon in the notification area: its record (tip, balloon title and text in
// the UI language), adding it with its balloon, the main window's tray procedure (a left press
// shows or hides the window, a right release opens the tray menu at the cursor) and adding the
// icon again when the notification area starts anew.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/main_window/window_proc_hook.h"
#include "platform/shell/notify_icon.h"

namespace app {

// The icon's callback message: the number of the mouse-move message.
inline constexpr win::UINT kTrayCallbackMessage = win::WM_MOUSEMOVE;
// The tray menu opens this far left of and above the cursor.
inline constexpr int kTrayMenuOffsetX = 140;
inline constexpr int kTrayMenuOffsetY = 80;
inline constexpr win::UINT kBalloonTimeoutMs = 10000;

// Copies `text` into a text field of the record: at most field.size() - 1 units, the rest of the
// field zero. An empty text leaves the field as it was.
void CopyStrToField(std::u16string_view text, std::span<win::WCHAR> field);

// The tip, the balloon's title and the balloon's text.
struct TrayTexts {
  std::u16string tip;
  std::u16string balloon_title;
  std::u16string balloon_text;
};

class SysTray {
 public:
  // What the tray procedure does for the window: the window toggle, the tray menu at a screen
  // point, and the texts of the current UI language.
  struct Actions {
    // Keeps the window (and with it this object) alive while one message is handled.
    std::function<std::shared_ptr<const void>()> keep_alive;
    std::function<void()> toggle_window;
    std::function<void(int x, int y)> show_tray_menu;
    std::function<TrayTexts()> texts;
  };

  explicit SysTray(Actions actions) : actions_(std::move(actions)) {}
  SysTray(const SysTray&) = delete;
  SysTray& operator=(const SysTray&) = delete;
  ~SysTray();

  // Puts TrayWndProc in front of the window's procedure. The number of the "TaskbarCreated"
  // message is known before the procedure sees its first message.
  void HookTray(win::HWND window);
  void UnhookTray();
  win::UINT TaskbarCreatedMessage();

  // Fills the record (window, icon id 0, callback message, icon, texts, balloon time-out and
  // information icon) and adds the icon with its balloon. The window's big icon is the icon.
  // A notice given with ShowNoticeOnce replaces the balloon's text this one time.
  void AddTrayIcon(win::HWND window);
  // The record's texts again from the UI language, sent with the modify operation: the balloon
  // shows again.
  void RefreshTexts();
  void DeleteTrayIcon();
  void ShowNoticeOnce(std::u16string notice) { notice_ = std::move(notice); }

  const win::NOTIFYICONDATAW& Record() const { return nid_tray_; }

 private:
  static win::LRESULT TrayWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                  win::LPARAM lparam);
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);
  void FillTexts();

  Actions actions_;
  WindowProcHook hook_;
  win::NOTIFYICONDATAW nid_tray_{};
  win::UINT taskbar_created_ = 0;
  std::u16string notice_;
};

}  // namespace app
