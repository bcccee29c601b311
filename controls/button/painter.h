// The vocabulary the style painters are written in: one object per paint that knows the surface
// and the look, with short names for the drawing steps (fill, frame, line, gradients, corners,
// region, content, focus rectangle, edge).
#pragma once

#include "controls/button/button_look.h"
#include "controls/button/color_math.h"
#include "platform/base/win_types.h"

namespace button {

class Painter {
 public:
  Painter(ButtonSurface& surface, ButtonLook& look, bool themed)
      : surface_(surface), look_(look), themed_(themed) {}

  ButtonSurface& surface() { return surface_; }
  ButtonLook& look() { return look_; }
  bool themed() const { return themed_; }
  int W() const { return surface_.width; }
  int H() const { return surface_.height; }
  // BackColor as RGB.
  win::COLORREF B() const { return TranslateColor(look_.back_color); }
  static win::COLORREF S(win::COLORREF c, float f) { return ShiftColor(c, f); }
  static win::COLORREF M(win::COLORREF a, win::COLORREF b) { return MixColors(a, b); }

  void Fill(win::COLORREF c);
  void Frame(int l, int t, int r, int b, win::COLORREF c);
  void Line(int x1, int y1, int x2, int y2, win::COLORREF c);
  void V(int x, int y, int w, int h, win::COLORREF from, win::COLORREF to);
  void Hz(int x, int y, int w, int h, win::COLORREF from, win::COLORREF to);
  void Corners(win::COLORREF c);
  // The window shape of the current style, given to the window again.
  void Region();
  // The picture, caption and drop-down parts.
  void Content();
  void Focus(int l, int t, int r, int b);
  // A 3-D edge of the whole button, or of (0, 0, right, bottom).
  void Edge(win::UINT edge);
  void Edge(win::UINT edge, int right, int bottom);

 private:
  ButtonSurface& surface_;
  ButtonLook& look_;
  bool themed_;
};

// r(v): halves to the even neighbour.
int R(double v);

inline constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
inline constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);

}  // namespace button
