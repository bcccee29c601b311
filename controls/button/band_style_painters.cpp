// Styles 8 (two bands split at H / 2.7, warm palettes), 9 (white-to-back-colour gloss) and 10
// (a 5-pixel shine over a body gradient).
#include "controls/button/style_painters.h"

namespace button {
namespace {

// The colours of one two-band background: a from and to pair for the upper band and another for
// the lower.
struct Bands {
  win::COLORREF upper_from, upper_to, lower_from, lower_to;
};

// Both calls must use the same divisor, so that the two extents add up to the height. At a height
// of 27 the split is at about 10 and the lower band gets about 17.
void DrawBands(Painter& p, const Bands& b) {
  const int k = R(p.H() / 2.7);
  p.V(0, 0, p.W(), k, b.upper_from, b.upper_to);
  p.V(0, k, p.W(), R(p.H() - p.H() / 2.7), b.lower_from, b.lower_to);
}

// The hot, pressed and checked palettes are fixed colours, whereas PaintStyle8 computes the normal
// bands from p.B() at each paint.
constexpr Bands kHotBands{win::RGB(255, 255, 225), win::RGB(255, 234, 172), win::RGB(255, 215, 103),
                          win::RGB(255, 228, 153)};
constexpr Bands kPressedBands{win::RGB(255, 193, 88), win::RGB(255, 175, 81),
                              win::RGB(255, 143, 70), win::RGB(255, 211, 95)};
constexpr Bands kCheckedBands{win::RGB(255, 217, 169), win::RGB(255, 192, 111),
                              win::RGB(255, 171, 63), win::RGB(255, 225, 117)};

// The numbers in which the states of style 10 differ. PaintStyle10 fills them by position, so a
// new or moved field must be matched in each of its lists.
struct Style10Look {
  win::COLORREF fill;
  float shine, body_top_shift, body_bottom, frame, corners;
};

}  // namespace

void PaintStyle8(Painter& p, int state) {
  const win::COLORREF b = p.B();
  const win::COLORREF frame = p.S(b, -0.34f);
  // A checked button ignores `state`: it gets the checked bands, and the pressed bands over them
  // while the pointer is on it. Content is drawn last here because a second pass of bands would
  // cover it.
  if (p.look().IsChecked()) {
    DrawBands(p, kCheckedBands);
    p.Frame(0, 0, p.W(), p.H(), frame);
    if (p.look().is_over) {
      DrawBands(p, kPressedBands);
      p.Frame(0, 0, p.W(), p.H(), frame);
    }
    p.Content();
    return;
  }
  if (state == kStateNormal) {
    p.Fill(b);
    DrawBands(p, {p.M(p.S(b, 0.09f), kWhite), p.M(p.S(b, 0.07f), b), b, p.S(b, 0.03f)});
  } else if (state == kStateHot) {
    DrawBands(p, kHotBands);
  } else if (state == kStatePressed) {
    DrawBands(p, kPressedBands);
  }
  p.Content();
  p.Frame(0, 0, p.W(), p.H(), frame);
}

void PaintStyle9(Painter& p, int state) {
  const ButtonLook& look = p.look();
  const win::COLORREF b = p.B();
  const int w = p.W();
  const int h = p.H();
  const int half = R(h / 2.0);
  // A disabled button takes the other branch even when its state is pressed, so it never looks
  // pushed in.
  if (state == kStatePressed && look.enabled) {
    p.V(0, 0, w, half, kWhite, p.S(b, -0.1f));
    p.V(0, half, w, h, p.S(b, -0.1f), p.S(b, -0.05f));
    p.Content();
    // The order matters where these overlap: the outer frame is drawn over the white one, and the
    // bottom line over both.
    p.Frame(1, 1, w - 1, h + 1, kWhite);
    p.Frame(0, 0, w, h, p.S(b, -0.23f));
    p.Line(2, h - 1, w - 2, h - 1, p.S(b, -0.4f));
  } else {
    if (state == kStateNormal || !look.enabled)
      p.Region();
    p.V(0, 0, w, half, kWhite, b);
    p.V(0, half, w, h, b, b);
    p.Content();
    p.Frame(1, 1, w - 1, h + 1, kWhite);
    p.Frame(0, 0, w, h, p.S(b, -0.2f));
    p.Line(2, h - 1, w - 2, h - 1, p.S(b, -0.25f));
  }
  p.Corners(p.S(b, 0.05f));
  // A default button gets the focus rectangle even without the focus, but only while its parent is
  // active and focus rectangles are switched on.
  if (look.is_parent_active && look.show_focus_rect && (look.has_focus || look.is_default))
    p.Focus(3, 3, w - 3, h - 3);
}

void PaintStyle10(Painter& p, int state) {
  const win::COLORREF b = p.B();
  const int w = p.W();
  const int h = p.H();
  // The record has no initial values, so each branch must assign all six fields.
  Style10Look s;
  // Disabled is tested first and so wins over a hot or pressed state.
  if (!p.look().enabled) {
    s = {b, 0.05f, -0.02f, 0.08f, -0.2f, -0.23f};
  } else if (state == kStateHot) {
    s = {p.S(b, -0.03f), 0.15f, -0.05f, 0.2f, -0.28f, -0.36f};
  } else if (state == kStatePressed) {
    s = {p.S(b, -0.03f), 0.1f, -0.08f, 0.05f, -0.36f, -0.36f};
  } else {
    p.Region();
    s = {p.S(b, -0.03f), 0.1f, -0.05f, 0.1f, -0.33f, -0.36f};
  }
  // The fill is the ground for the two bands and must come first; frame and corners follow the
  // content so that it cannot cover the edge.
  p.Fill(s.fill);
  p.V(0, 0, w, 5, p.S(p.M(b, kWhite), s.shine), b);
  p.V(0, 6, w, h - 1, p.S(b, s.body_top_shift), p.M(kWhite, p.S(b, s.body_bottom)));
  p.Content();
  p.Frame(0, 0, w, h, p.S(b, s.frame));
  p.Corners(p.S(b, s.corners));
}

}  // namespace button
