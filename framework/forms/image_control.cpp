/*
 * Draws the picture at the origin of the given device context and raises Click for a left release
 * only when a left press came before it.
 */
#include "framework/forms/image_control.h"

namespace framework {

void Image::SetPicture(std::shared_ptr<StdPicture> picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Image::PaintWindowless(win::HDC dc) {
  if (picture_)
    picture_->Render(dc, 0, 0);
}

void Image::WindowlessMouse(win::UINT msg, win::WPARAM, win::POINT) {
  if (msg == win::WM_LBUTTONDOWN) {
    pressed_ = true;
  } else if (msg == win::WM_LBUTTONUP && pressed_) {
    pressed_ = false;
    RaiseEvent(Click);
  } else if (msg == win::WM_MOUSEMOVE) {
    RaiseEvent(MouseMove);
  }
}

void Image::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  // Both images then share one picture object; it is not cloned.
  if (const auto* image = dynamic_cast<const Image*>(&source))
    picture_ = image->picture_;
}

}  // namespace framework
