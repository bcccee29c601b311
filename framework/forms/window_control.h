// Base of the controls that have a window of the framework's class (command buttons, picture
// boxes, windowed user controls): the window is made when the form loads and handled by the
// control, which stays alive while one of its messages is handled.
#pragma once

#include <memory>

#include "framework/forms/control.h"
#include "framework/forms/host_window.h"

namespace framework {

class WindowControl : public Control, protected WindowHost {
 public:
  WindowControl(Form& form, std::u16string name) : Control(form, std::move(name)) {}
  ~WindowControl() override;

  bool IsWindowless() const override { return false; }

 protected:
  win::HWND CreateControlWindow(win::HWND parent, const win::RECT& bounds) override;
  virtual win::DWORD ControlStyle() const { return 0; }
  virtual win::DWORD ControlExStyle() const { return 0; }
  virtual std::u16string WindowText() const { return {}; }
  // The form is held too: a handler may drop the form's last reference, and the control's own
  // teardown still reaches into its form.
  std::shared_ptr<const void> KeepHostAlive() const override;
};

}  // namespace framework
