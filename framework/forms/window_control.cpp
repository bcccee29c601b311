#include "framework/forms/window_control.h"

#include <utility>

#include "framework/forms/form.h"

namespace framework {

WindowControl::~WindowControl() {
  // The window must not reach this object's handlers while it is being destroyed.
  DestroyDetached(hwnd_);
  hwnd_ = nullptr;
}

win::HWND WindowControl::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
  const std::u16string text = WindowText();
  return CreateHostWindow(
      ControlExStyle(),
      win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | ControlStyle(), text.c_str(),
      bounds, parent);
}

int ButtonOfMessage(win::UINT msg) {
  switch (msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
      return kLeftButton;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
      return kRightButton;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK:
      return kMiddleButton;
    default:
      return 0;
  }
}

int CurrentShiftState() {
  int shift = 0;
  if (win::GetKeyState(win::VK_SHIFT) & 0x8000)
    shift |= kShiftMask;
  if (win::GetKeyState(win::VK_CONTROL) & 0x8000)
    shift |= kCtrlMask;
  if (win::GetKeyState(win::VK_MENU) & 0x8000)
    shift |= kAltMask;
  return shift;
}

std::shared_ptr<const void> WindowControl::KeepHostAlive() const {
  // The control is the pair's second member, so it is released before its form.
  using Holders = std::pair<std::shared_ptr<const Object>, std::shared_ptr<const Object>>;
  return std::make_shared<Holders>(ParentForm().weak_from_this().lock(), KeepAlive());
}

}  // namespace framework
