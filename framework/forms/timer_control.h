// Timer: raises Timer every Interval milliseconds while it is enabled and its form is loaded.
// Interval 0 stops it. The ticks come from the form's window through the message loop, so they
// go on during modal forms and message boxes.
#pragma once

#include "framework/event.h"
#include "framework/forms/control.h"

namespace framework {

class Timer : public Control {
 public:
  Timer(Form& form, std::u16string name);
  ~Timer() override;

  std::u16string TypeName() const override { return u"Timer"; }

  Event<> Tick;

  int Interval() const { return interval_; }
  // 0 to 65535 ms; anything else raises Invalid property value.
  void SetInterval(int milliseconds);

  void Realize() override;
  void Unrealize() override;
  bool HitTest(win::POINT) override { return false; }
  bool CanTakeFocus() const override { return false; }
  bool HandleTimer(win::UINT_PTR id) override;
  void CopyDesignFrom(Control& source) override;

 protected:
  void EnabledChanged() override { Restart(); }

 private:
  void Restart();
  void Stop();

  int interval_ = 0;
  win::UINT_PTR id_;
  win::HWND timer_window_ = nullptr;
};

}  // namespace framework
