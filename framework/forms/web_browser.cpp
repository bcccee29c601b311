/*
 * Keeps the address and the silent flag in the object and passes each change on to the window if
 * there is one. CreateControlWindow applies both again to every window it makes.
 */
#include "framework/forms/web_browser.h"

#include "platform/web/web_browser.h"

namespace framework {

void WebBrowser::Navigate(std::u16string_view address) {
  address_ = std::u16string(address);
  if (hwnd_)
    win::WebBrowser_Navigate(hwnd_, address_.c_str());
}

void WebBrowser::SetSilent(bool silent) {
  silent_ = silent;
  if (hwnd_)
    win::WebBrowser_SetSilent(hwnd_, silent ? win::TRUE : win::FALSE);
}

// Only the silent flag is taken over: address_ keeps its value, and a source of another type
// leaves silent_ as it was.
void WebBrowser::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* browser = dynamic_cast<const WebBrowser*>(&source))
    silent_ = browser->silent_;
}

win::HWND WebBrowser::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
  win::RegisterWebBrowserClass();
  const win::HWND window = win::CreateWindowExW(
      0, win::WC_WEBBROWSERW, u"", win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_TABSTOP,
      bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
      nullptr, nullptr, nullptr);
  if (!window)
    return nullptr;
  // Set before navigating, so that the first page already loads under it.
  win::WebBrowser_SetSilent(window, silent_ ? win::TRUE : win::FALSE);
  if (!address_.empty())
    win::WebBrowser_Navigate(window, address_.c_str());
  return window;
}

}  // namespace framework
