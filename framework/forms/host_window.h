// The window class of the framework's own windows (forms, picture boxes, command buttons, user
// controls). Each window belongs to one WindowHost, which handles its messages; the host object
// is kept alive for as long as one of its messages is being handled, so a handler may unload the
// form or remove the control whose message it handles. An error that escapes a host's message
// handling is reported (ReportUnhandledError) and does not reach the layer.
#pragma once

#include <memory>

#include "platform/window/window.h"

namespace framework {

class WindowHost {
 public:
  virtual ~WindowHost();

  // The host of a framework window, or null for any other window.
  static WindowHost* FromWindow(win::HWND hwnd);

 protected:
  // Creates a window of the framework class owned by this host.
  win::HWND CreateHostWindow(win::DWORD exStyle, win::DWORD style, const char16_t* text,
                             const win::RECT& bounds, win::HWND parent);

  // Destroys a window of this host without handing it any further message (for destructors).
  static void DestroyDetached(win::HWND hwnd);

  virtual win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                 win::LPARAM lparam) = 0;
  // A reference that keeps the host alive while one of its messages is handled.
  virtual std::shared_ptr<const void> KeepHostAlive() const = 0;

 private:
  static win::LRESULT Procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                win::LPARAM lparam);
};

}  // namespace framework
