// Shape: a windowless outline (rectangle or rounded rectangle) drawn on its container. Shapes
// take no mouse input: clicks reach what lies below them.
#pragma once

#include "framework/forms/control.h"
#include "framework/forms/drawing_surface.h"

namespace framework {

enum class ShapeKind { kRectangle = 0, kRoundedRectangle = 4 };

class Shape : public Control {
 public:
  Shape(Form& form, std::u16string name) : Control(form, std::move(name)) { SetTabStop(false); }

  std::u16string TypeName() const override { return u"Shape"; }

  ShapeKind Kind() const { return kind_; }
  void SetKind(ShapeKind kind);
  win::DWORD BorderColor() const { return border_color_; }
  void SetBorderColor(win::DWORD color);

  void PaintWindowless(win::HDC dc) override;
  bool HitTest(win::POINT) override { return false; }
  void CopyDesignFrom(Control& source) override;

 private:
  ShapeKind kind_ = ShapeKind::kRectangle;
  win::DWORD border_color_ = SystemColor(win::COLOR_WINDOWTEXT);
};

}  // namespace framework
