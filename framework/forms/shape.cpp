/*
 * Draws a one-pixel outline in the container's device context; the setters store a property and
 * invalidate, so the next paint shows it.
 */
#include "framework/forms/shape.h"

#include <algorithm>

#include "platform/gdi/owned.h"

namespace framework {

void Shape::SetKind(ShapeKind kind) {
  kind_ = kind;
  Invalidate();
}

void Shape::SetBorderColor(win::DWORD color) {
  // Runs before the store, so that if it throws the old colour stays.
  TranslateColor(color);
  border_color_ = color;
  Invalidate();
}

void Shape::PaintWindowless(win::HDC dc) {
  const win::RECT bounds = PixelBounds();
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  const win::OwnedPen pen(win::CreatePen(win::PS_SOLID, 1, TranslateColor(border_color_)));
  const win::SelectedObject penChosen(dc, pen.get());
  // The null brush leaves the interior unpainted.
  const win::SelectedObject brushChosen(dc, win::GetStockObject(win::NULL_BRUSH));
  if (kind_ == ShapeKind::kRoundedRectangle) {
    // The corners' rounding grows with the shape, as a tenth of its smaller side.
    const int round = std::max(2, std::min(width, height) / 10);
    // RoundRect takes the corner ellipse's full width and height, hence the doubling: 200 by 80
    // gives round = 8 and passes 16.
    win::RoundRect(dc, 0, 0, width, height, round * 2, round * 2);
  } else {
    win::Rectangle(dc, 0, 0, width, height);
  }
}

void Shape::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* shape = dynamic_cast<const Shape*>(&source)) {
    kind_ = shape->kind_;
    border_color_ = shape->border_color_;
  }
}

}  // namespace framework
