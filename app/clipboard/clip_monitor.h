// The clipboard monitor: with monitoring on, every text copied by another program goes into the
// source pane and is translated at once; the translator's own Copy is not, nor a copy that its
// program marked to be left alone by clipboard monitors (a password manager's). The main window's
// clipboard procedure is installed once at start; the monitoring option only joins or leaves
// the clipboard viewer chain.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/main_window/window_proc_hook.h"

namespace app {

// The clipboard's text; empty when it holds none or cannot be opened.
std::u16string ClipboardText();

class ClipMonitor {
 public:
  struct Actions {
    // Keeps the window (and with it this object) alive while one message is handled.
    std::function<std::shared_ptr<const void>()> keep_alive;
    // Whether the change is the translator's own copy; reading clears the mark.
    std::function<bool()> take_self_copy;
    // Puts the clipboard's text into the source pane and translates it (or says the computer is
    // offline).
    std::function<void()> translate_clipboard;
  };

  explicit ClipMonitor(Actions actions) : actions_(std::move(actions)) {}
  ClipMonitor(const ClipMonitor&) = delete;
  ClipMonitor& operator=(const ClipMonitor&) = delete;
  ~ClipMonitor();

  // Puts ClipWndProc in front of the window's procedure.
  void HookClipMonitor(win::HWND window);
  void UnhookClipMonitor();
  // Joins the viewer chain unless joined; leaves it when joined.
  void StartClipMonitor(win::HWND window);
  void StopClipMonitor(win::HWND window);
  bool Joined() const { return joined_; }
  win::HWND NextViewer() const { return next_viewer_; }

 private:
  static win::LRESULT ClipWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                  win::LPARAM lparam);
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);
  void OnDrawClipboard();
  // The clipboard holds the format kExcludeClipboardContentFromMonitorProcessing.
  static bool MarkedToBeLeftAlone();
  void OnChangeChain(win::WPARAM leaving, win::LPARAM after_it);

  Actions actions_;
  WindowProcHook hook_;
  win::HWND next_viewer_ = nullptr;
  bool joined_ = false;
};

}  // namespace app
