#include "platform/web/browser_state.h"

#include <unordered_map>

#include "platform/base/reset.h"

namespace win::detail::web {

namespace {

// The layer's reset drops windows without WM_NCDESTROY, so the table empties itself on reset.
std::unordered_map<HWND, std::shared_ptr<BrowserControl>>& Browsers() {
  static auto* browsers = [] {
    auto* table = new std::unordered_map<HWND, std::shared_ptr<BrowserControl>>();
    RegisterResetHook([table] { table->clear(); });
    return table;
  }();
  return *browsers;
}

}  // namespace

std::shared_ptr<BrowserControl> BrowserOf(HWND window) {
  const auto it = Browsers().find(window);
  return it == Browsers().end() ? nullptr : it->second;
}

void AttachBrowser(HWND window, std::shared_ptr<BrowserControl> browser) {
  Browsers()[window] = std::move(browser);
}

void DetachBrowser(HWND window) {
  Browsers().erase(window);
}

}  // namespace win::detail::web
