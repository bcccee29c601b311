/*
 * Subclasses tool windows to pass their mouse messages to tips. WatchTool and UnwatchTool edit the
 * list of tips kept on the window, and ToolProc reads it for each message before calling the
 * previous procedure.
 */
#include "platform/controls/tooltip/tool_watch.h"
#include "platform/controls/tooltip/tooltip.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::tooltip {

namespace {

// Kept on the watched tool window.
struct Watch {
  WNDPROC previous = nullptr;
  std::vector<HWND> tips;
};

// WM_MOUSELEAVE lies outside the WM_MOUSEFIRST to WM_MOUSELAST range, so it is tested by itself.
bool IsRelayed(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE;
}

LRESULT ToolProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // This reference keeps the Watch alive if a tip detaches it during the relay; the call through
  // `previous` below still needs it.
  std::shared_ptr<Watch> watch = WindowState<Watch>(hwnd);
  if (!watch)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  if (IsRelayed(msg)) {
    MSG relayed;
    relayed.hwnd = hwnd;
    relayed.message = msg;
    relayed.wParam = wparam;
    relayed.lParam = lparam;
    relayed.time = GetMessageTime();
    GetCursorPos(&relayed.pt);
    const std::vector<HWND> tips = watch->tips;  // a tip may stop watching meanwhile
    for (HWND tip : tips)
      SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  return CallWindowProcW(watch->previous, hwnd, msg, wparam, lparam);
}

}  // namespace

void WatchTool(HWND tool, HWND tip) {
  std::shared_ptr<Watch> watch = WindowState<Watch>(tool);
  if (!watch) {
    watch = std::make_shared<Watch>();
    // The state goes on before the procedure is swapped, since ToolProc looks it up.
    if (!AttachWindowState(tool, watch))
      return;
    watch->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolProc)));
  }
  std::vector<HWND>& tips = watch->tips;
  // A tip with several tools on one window is listed once, so it gets each message once.
  if (std::find(tips.begin(), tips.end(), tip) == tips.end())
    tips.push_back(tip);
}

void UnwatchTool(HWND tool, HWND tip) {
  std::shared_ptr<Watch> watch = WindowState<Watch>(tool);
  if (!watch)
    return;
  std::vector<HWND>& tips = watch->tips;
  tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
  if (!tips.empty())
    return;
  // The old procedure returns before the state is dropped, as ToolProc could not find it
  // afterwards.
  SetWindowLongPtrW(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch->previous));
  DetachWindowState<Watch>(tool);
}

}  // namespace win::detail::tooltip
