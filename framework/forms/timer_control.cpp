/*
 * Runs a timer on the form's window and raises Tick when HandleTimer is given its id. Realize, a
 * new interval and a change of Enabled all go through Restart, which stops the old timer before it
 * may set another.
 */
#include "framework/forms/timer_control.h"

#include "framework/forms/form.h"
#include "framework/runtime_error.h"

namespace framework {

namespace {

// Timer identifiers of the framework's timers, apart from the ones controls set themselves.
win::UINT_PTR NextTimerId() {
  static win::UINT_PTR next = 0x4C560000;
  return ++next;
}

}  // namespace

Timer::Timer(Form& form, std::u16string name) : Control(form, std::move(name)), id_(NextTimerId()) {
  SetTabStop(false);
  SetVisible(false);
}

Timer::~Timer() {
  Stop();
}

void Timer::SetInterval(int milliseconds) {
  if (milliseconds < 0 || milliseconds > 65535)
    Raise(kErrInvalidPropertyValue, Name());
  interval_ = milliseconds;
  Restart();
}

void Timer::Realize() {
  Restart();
}

void Timer::Unrealize() {
  Stop();
}

void Timer::Restart() {
  Stop();
  const win::HWND window = ParentForm().ContainerWindow();
  if (!window || !Enabled() || interval_ == 0)
    return;
  if (win::SetTimer(window, id_, static_cast<win::UINT>(interval_), nullptr))
    timer_window_ = window;
}

void Timer::Stop() {
  // The window is remembered so that the timer is killed where it was set; null means none is
  // running.
  if (timer_window_)
    win::KillTimer(timer_window_, id_);
  timer_window_ = nullptr;
}

bool Timer::HandleTimer(win::UINT_PTR id) {
  // A tick still queued when the timer was stopped is turned away by the null window.
  if (id != id_ || !timer_window_)
    return false;
  RaiseEvent(Tick);
  return true;
}

void Timer::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* timer = dynamic_cast<const Timer*>(&source))
    interval_ = timer->interval_;
}

}  // namespace framework
