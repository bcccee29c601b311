#include "app/clipboard/clip_monitor.h"

#include "core/text_panes.h"
#include "platform/window/clipboard.h"
#include "platform/window/global_memory.h"
#include "platform/window/window.h"

namespace app {

namespace {

// The instance whose procedure is installed (one main window).
ClipMonitor* g_clip_monitor = nullptr;

}  // namespace

std::u16string ClipboardText() {
  std::u16string text;
  if (!win::OpenClipboard(nullptr))
    return text;
  if (const win::HANDLE data = win::GetClipboardData(win::CF_UNICODETEXT)) {
    const auto memory = static_cast<win::HGLOBAL>(data);
    if (const auto* units = static_cast<const char16_t*>(win::GlobalLock(memory))) {
      text = units;
      win::GlobalUnlock(memory);
    }
  }
  win::CloseClipboard();
  return text;
}

ClipMonitor::~ClipMonitor() {
  UnhookClipMonitor();
}

void ClipMonitor::HookClipMonitor(win::HWND window) {
  g_clip_monitor = this;
  hook_.Install(window, &ClipWndProc);
}

void ClipMonitor::UnhookClipMonitor() {
  hook_.Remove();
  if (g_clip_monitor == this)
    g_clip_monitor = nullptr;
}

void ClipMonitor::StartClipMonitor(win::HWND window) {
  if (joined_)
    return;
  next_viewer_ = win::SetClipboardViewer(window);
  joined_ = true;
}

void ClipMonitor::StopClipMonitor(win::HWND window) {
  if (!joined_)
    return;
  win::ChangeClipboardChain(window, next_viewer_);
  next_viewer_ = nullptr;
  joined_ = false;
}

win::LRESULT ClipMonitor::ClipWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                      win::LPARAM lparam) {
  if (g_clip_monitor == nullptr)
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  return g_clip_monitor->OnMessage(hwnd, msg, wparam, lparam);
}

win::LRESULT ClipMonitor::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                    win::LPARAM lparam) {
  const auto alive = actions_.keep_alive ? actions_.keep_alive() : nullptr;
  switch (msg) {
    case win::WM_DRAWCLIPBOARD:
      OnDrawClipboard();
      return 0;
    case win::WM_CHANGECBCHAIN:
      OnChangeChain(wparam, lparam);
      return 0;
    default:
      return hook_.Forward(hwnd, msg, wparam, lparam);
  }
}

// The next viewer hears of the change first; a text of spaces only, the translator's own copy,
// and a copy its program marked to be left alone by monitors (a password manager's secret) are
// not translated. The self-copy mark is cleared in every case.
void ClipMonitor::OnDrawClipboard() {
  if (next_viewer_ != nullptr)
    win::SendMessageW(next_viewer_, win::WM_DRAWCLIPBOARD, 0, 0);
  const bool self_copy = actions_.take_self_copy && actions_.take_self_copy();
  if (!self_copy && !MarkedToBeLeftAlone() && !core::IsBlankPaneText(ClipboardText()) &&
      actions_.translate_clipboard)
    actions_.translate_clipboard();
}

bool ClipMonitor::MarkedToBeLeftAlone() {
  static const win::UINT format =
      win::RegisterClipboardFormatW(win::kExcludeClipboardContentFromMonitorProcessing);
  return format != 0 && win::IsClipboardFormatAvailable(format);
}

void ClipMonitor::OnChangeChain(win::WPARAM leaving, win::LPARAM after_it) {
  const auto leaving_window = reinterpret_cast<win::HWND>(leaving);
  if (leaving_window == next_viewer_)
    next_viewer_ = reinterpret_cast<win::HWND>(after_it);
  else if (next_viewer_ != nullptr)
    win::SendMessageW(next_viewer_, win::WM_CHANGECBCHAIN, leaving, after_it);
}

}  // namespace app
