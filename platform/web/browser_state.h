// The state of each browser window, by window handle. Each message holds its own reference, so
// a browser destroyed while one of its messages runs stays valid until that message returns.
#pragma once

#include <memory>

#include "platform/base/win_types.h"
#include "platform/web/browser_control.h"

namespace win::detail::web {

std::shared_ptr<BrowserControl> BrowserOf(HWND window);
void AttachBrowser(HWND window, std::shared_ptr<BrowserControl> browser);
void DetachBrowser(HWND window);

}  // namespace win::detail::web
