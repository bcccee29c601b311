/*
 * Turns the painters' short drawing steps into calls on the surface's device context, filling in
 * the surface size, the look or the gradient direction. Steps paint over one another in call
 * order, so the painters decide what stays visible.
 */
#include "controls/button/painter.h"

#include "controls/button/button_region.h"
#include "controls/button/content_drawing.h"
#include "controls/button/draw_primitives.h"
#include "framework/basic_numbers.h"
#include "platform/gdi/gdi.h"

namespace button {

// Ties go to the even number: 10.5 gives 10 and 11.5 gives 12.
int R(double v) {
  return static_cast<int>(framework::RoundHalfEven(v));
}

void Painter::Fill(win::COLORREF c) {
  FillRectColor(surface_.dc, c, win::RECT{0, 0, W(), H()});
}

// Takes edges, while DrawRectangle takes a size. The gradient steps V and Hz take a size directly.
void Painter::Frame(int l, int t, int r, int b, win::COLORREF c) {
  DrawRectangle(surface_.dc, l, t, r - l, b - t, c);
}

void Painter::Line(int x1, int y1, int x2, int y2, win::COLORREF c) {
  DrawLine(surface_.dc, x1, y1, x2, y2, c);
}

void Painter::V(int x, int y, int w, int h, win::COLORREF from, win::COLORREF to) {
  DrawGradient(surface_.dc, x, y, w, h, from, to, GradientDirection::kVertical);
}

void Painter::Hz(int x, int y, int w, int h, win::COLORREF from, win::COLORREF to) {
  DrawGradient(surface_.dc, x, y, w, h, from, to, GradientDirection::kHorizontal);
}

void Painter::Corners(win::COLORREF c) {
  DrawCornerPixels(surface_.dc, W(), H(), c);
}

void Painter::Region() {
  CreateButtonRegion(surface_, look_.button_style);
}

void Painter::Content() {
  DrawPictureAndCaption(surface_, look_);
}

// DrawFocusRect works by XOR, so drawing the same rectangle twice removes it.
void Painter::Focus(int l, int t, int r, int b) {
  const win::RECT rect{l, t, r, b};
  win::DrawFocusRect(surface_.dc, &rect);
}

void Painter::Edge(win::UINT edge) {
  Edge(edge, W(), H());
}

// BF_RECT draws the four sides without filling the middle, so content already painted survives.
void Painter::Edge(win::UINT edge, int right, int bottom) {
  win::RECT rect{0, 0, right, bottom};
  win::DrawEdge(surface_.dc, &rect, edge, win::BF_RECT);
}

}  // namespace button
