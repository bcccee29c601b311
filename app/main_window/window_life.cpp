// How the main window closes, goes to the notification area and comes back, and the one way
// out of the program.
#include "app/main_window/form_mian.h"
#include "core/text_panes.h"
#include "framework/app.h"
#include "framework/error_guard.h"
#include "framework/forms/forms_collection.h"

namespace app {

// The window's close command and closing by the program only minimise the window (to the
// tray) unless the exit was asked for; the session's end and other programs close it for good.
void FormMian::Form_QueryUnload(int& cancel, int unload_mode) {
  const bool closing_by_user_or_program =
      unload_mode == framework::kUnloadFormControlMenu || unload_mode == framework::kUnloadCode;
  if (closing_by_user_or_program && !State().bExitApp) {
    SetWindowState(framework::WindowState::kMinimized);
    cancel = 1;
    return;
  }
  clip_monitor_.StopClipMonitor(hWnd());
  const core::SharedState& state = State();
  for (win::HWND pane : {state.hEditSource, state.hEditResult, state.hEditRoman, state.hEditDict})
    core::UnhookTextBox(pane);
}

// The procedures go in the reverse order of their installation, then every other window of the
// translator closes, so that no window is left and the program ends.
void FormMian::Form_Unload() {
  using framework::SkipOnError;
  SkipOnError([this] { tray_.DeleteTrayIcon(); });
  SkipOnError([this] { hot_keys_.UnhookHotKey(hWnd(), kToggleFunctionKey); });
  SkipOnError([this] { tray_.UnhookTray(); });
  SkipOnError([this] { clip_monitor_.UnhookClipMonitor(); });
  for (const auto& form : framework::Forms::All()) {
    if (form.get() != this)
      SkipOnError([&form] { form->UnloadForm(); });
  }
}

// A minimised window goes to the tray: the tray's texts are refreshed (and its balloon shows
// again), the window is hidden and leaves the task bar. Minimising also resizes the command bar,
// whose resize runs this handler too: a window already in the tray is left alone, so the balloon
// shows once.
void FormMian::Form_Resize() {
  if (WindowState() != framework::WindowState::kMinimized || !Visible())
    return;
  SendToTray();
}

void FormMian::cmdBar_Resize() {
  framework::SkipOnError([this] { PlaceBelowCommandBar(); });
  Form_Resize();
}

void FormMian::SendToTray() {
  tray_.RefreshTexts();
  Hide();
  framework::App::SetTaskVisible(false);
}

void FormMian::ToggleWindow() {
  if (WindowState() == framework::WindowState::kMinimized) {
    SetWindowState(framework::WindowState::kNormal);
    // The window is hidden in the tray: restoring shows it too, in its normal place.
    win::ShowWindow(hWnd(), win::SW_RESTORE);
    Show();
    framework::App::SetTaskVisible(true);
    win::SetForegroundWindow(hWnd());
  } else {
    SetWindowState(framework::WindowState::kMinimized);
  }
}

void FormMian::ExitApp() {
  State().bExitApp = true;
  UnloadForm();
}

}  // namespace app
