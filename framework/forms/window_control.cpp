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

std::shared_ptr<const void> WindowControl::KeepHostAlive() const {
  // The control is the pair's second member, so it is released before its form.
  using Holders = std::pair<std::shared_ptr<const Object>, std::shared_ptr<const Object>>;
  return std::make_shared<Holders>(ParentForm().weak_from_this().lock(), KeepAlive());
}

}  // namespace framework
