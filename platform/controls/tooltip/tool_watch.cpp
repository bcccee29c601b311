#include "platform/controls/tooltip/tool_watch.h"
#include "platform/controls/tooltip/tooltip.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/base/reset.h"
#include "platform/window/window.h"

namespace win::detail::tooltip {

namespace {

struct Watch {
  WNDPROC previous = nullptr;
  std::vector<HWND> tips;
};

std::unordered_map<HWND, Watch>& Watches() {
  static auto* watches = [] {
    auto* map = new std::unordered_map<HWND, Watch>();
    RegisterResetHook([map] { map->clear(); });
    return map;
  }();
  return *watches;
}

bool IsRelayed(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE;
}

LRESULT ToolProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto it = Watches().find(hwnd);
  if (it == Watches().end())
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  const WNDPROC previous = it->second.previous;
  if (IsRelayed(msg)) {
    MSG relayed;
    relayed.hwnd = hwnd;
    relayed.message = msg;
    relayed.wParam = wparam;
    relayed.lParam = lparam;
    relayed.time = GetMessageTime();
    GetCursorPos(&relayed.pt);
    const std::vector<HWND> tips = it->second.tips;  // a tip may stop watching meanwhile
    for (HWND tip : tips)
      SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  } else if (msg == WM_NCDESTROY) {
    Watches().erase(hwnd);
  }
  return CallWindowProcW(previous, hwnd, msg, wparam, lparam);
}

}  // namespace

void WatchTool(HWND tool, HWND tip) {
  if (!IsWindow(tool))
    return;
  auto [it, added] = Watches().try_emplace(tool);
  if (added) {
    it->second.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolProc)));
  }
  std::vector<HWND>& tips = it->second.tips;
  if (std::find(tips.begin(), tips.end(), tip) == tips.end())
    tips.push_back(tip);
}

void UnwatchTool(HWND tool, HWND tip) {
  auto it = Watches().find(tool);
  if (it == Watches().end())
    return;
  std::vector<HWND>& tips = it->second.tips;
  tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
  if (!tips.empty())
    return;
  SetWindowLongPtrW(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
  Watches().erase(it);
}

}  // namespace win::detail::tooltip
