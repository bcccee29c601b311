// Image: a windowless picture on its container, with Click, MouseMove (raised for every move of
// the mouse over it) and the mouse pointer of Control.
#pragma once

#include "framework/event.h"
#include "framework/forms/control.h"
#include "framework/std_picture.h"

namespace framework {

class Image : public Control {
 public:
  Image(Form& form, std::u16string name) : Control(form, std::move(name)) { SetTabStop(false); }

  std::u16string TypeName() const override { return u"Image"; }

  Event<> Click;
  Event<> MouseMove;

  const std::shared_ptr<StdPicture>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<StdPicture> picture);

  void PaintWindowless(win::HDC dc) override;
  void WindowlessMouse(win::UINT msg, win::WPARAM wparam, win::POINT point) override;
  void CopyDesignFrom(Control& source) override;

 private:
  std::shared_ptr<StdPicture> picture_;
  bool pressed_ = false;
};

}  // namespace framework
