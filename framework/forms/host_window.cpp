#include "framework/forms/host_window.h"

#include "framework/error_reporting.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/window/register_class.h"

namespace framework {

namespace {

constexpr char16_t kClassName[] = u"LingvaroFrameworkWindow";

// The class is registered again after the layer's reset removed it. The system's own control
// classes are made available at the same time, as they are to every program that makes windows.
void EnsureClass(win::WNDPROC procedure) {
  win::RegisterSystemControlClasses();
  win::RegisterClassOnce(kClassName, procedure, win::CS_DBLCLKS);
}

}  // namespace

WindowHost::~WindowHost() = default;

WindowHost* WindowHost::FromWindow(win::HWND hwnd) {
  if (!hwnd || win::GetWindowLongPtrW(hwnd, win::GWLP_WNDPROC) == 0)
    return nullptr;
  char16_t name[64] = {};
  if (!win::GetClassNameW(hwnd, name, 64) || std::u16string_view(name) != kClassName)
    return nullptr;
  return reinterpret_cast<WindowHost*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
}

win::HWND WindowHost::CreateHostWindow(win::DWORD exStyle, win::DWORD style, const char16_t* text,
                                       const win::RECT& bounds, win::HWND parent) {
  EnsureClass(&WindowHost::Procedure);
  return win::CreateWindowExW(exStyle, kClassName, text, style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                              nullptr, nullptr, this);
}

void WindowHost::DestroyDetached(win::HWND hwnd) {
  if (!win::IsWindow(hwnd))
    return;
  win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, 0);
  win::DestroyWindow(hwnd);
}

win::LRESULT WindowHost::Procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                   win::LPARAM lparam) {
  if (msg == win::WM_NCCREATE) {
    const auto* create = reinterpret_cast<const win::CREATESTRUCTW*>(lparam);
    win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA,
                           reinterpret_cast<win::LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<WindowHost*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
  if (!host)
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  const auto alive = host->KeepHostAlive();
  win::LRESULT result = 0;
  try {
    result = host->OnMessage(hwnd, msg, wparam, lparam);
  } catch (...) {
    // An error of the program's code must not unwind through the layer's dispatch: it is
    // reported and the message counts as handled.
    ReportUnhandledError(CurrentError());
  }
  if (msg == win::WM_NCDESTROY)
    win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, 0);
  return result;
}

}  // namespace framework
