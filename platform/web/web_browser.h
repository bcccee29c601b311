// The web browser control of the layer: the window class "WebBrowser", which shows an HTML page
// from a local file or an http or https address.
//
// Pages are drawn by the layer (HTML and CSS through the HTML renderer, images in PNG, JPEG and
// GIF). No script runs, so no script error can raise a dialog box: the control is always as
// quiet as the silent mode asks, and Silent is kept only to be read back. A click on a link
// opens an http or https address in the user's default browser (ShellExecuteW); the control
// itself never leaves its page on a click. A page taller than the control gets a vertical
// scroll bar (unless it asks for none) and scrolls with the wheel and the keys; a wider page
// scrolls sideways with the horizontal wheel and Shift with the wheel. A click gives the control
// the focus only when its page can scroll, so that a click on a speaker leaves the focus where
// it was.
//
// Plug-in objects run nothing: the translation service's sound player shows as a speaker that
// plays its sound through the desktop's sound system when clicked (stopping any sound that
// plays); it plays sound only, never the pictures or subtitles of a file that has them. Other
// objects show as an empty box.
//
// Navigation: a local page is read and shown at once; a page from the network is fetched in
// the background (time-outs, redirects and the size limit of the layer's HTTP settings, at most
// 1 MiB a page) and replaces the old page when it has arrived with its style sheets. A failed
// navigation leaves the old page as it was. Images come in the background and are drawn as
// they arrive. A page whose building, layout or drawing fails (memory runs out, or anything
// else goes wrong) is dropped: its navigation counts as failed and the control shows nothing
// until the next navigation. The control sends its parent no notifications.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"

namespace win {

inline constexpr const char16_t* WC_WEBBROWSERW = u"WebBrowser";

// wParam 0, lParam LPCWSTR: a local file's path ("/..." or a file:// address) or an http or
// https address. Returns TRUE when the address was taken (a local file that cannot be read
// still counts: its page fails), FALSE for an empty address or another scheme.
inline constexpr UINT WBM_NAVIGATE = WM_USER + 1;
// wParam TRUE or FALSE; returns the previous value.
inline constexpr UINT WBM_SETSILENT = WM_USER + 2;
inline constexpr UINT WBM_GETSILENT = WM_USER + 3;

// Registers the class (global, surviving the layer's reset); may be called again. Nothing of
// the HTML renderer or the sound system starts before a window of the class needs it.
void RegisterWebBrowserClass();

inline BOOL WebBrowser_Navigate(HWND browser, LPCWSTR address) {
  return static_cast<BOOL>(
      SendMessageW(browser, WBM_NAVIGATE, 0, reinterpret_cast<LPARAM>(address)));
}
inline BOOL WebBrowser_SetSilent(HWND browser, BOOL silent) {
  return static_cast<BOOL>(SendMessageW(browser, WBM_SETSILENT, static_cast<WPARAM>(silent), 0));
}
inline BOOL WebBrowser_GetSilent(HWND browser) {
  return static_cast<BOOL>(SendMessageW(browser, WBM_GETSILENT, 0, 0));
}

}  // namespace win
