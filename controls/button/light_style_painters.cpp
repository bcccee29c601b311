// Styles 6 (flat until hot, pale fixed palette with shading lines) and 7 (flat until hot, light
// blue gradient with blue and white frames).
#include "controls/button/style_painters.h"

#include "platform/gdi/gdi.h"

namespace button {
namespace {

win::COLORREF ButtonText() {
  return win::GetSysColor(win::COLOR_BTNTEXT);
}

void PaintCheckedStyle6(Painter& p, int state) {
  const int w = p.W();
  const int h = p.H();
  p.Fill(win::RGB(254, 254, 254));
  p.look().fore_color = ButtonText();
  p.Content();
  p.Frame(0, 0, w, h, win::RGB(122, 152, 175));
  p.Corners(p.S(win::RGB(160, 179, 193), -0.2f));
  if (state == kStateHot) {
    p.Line(w - 2, 2, w - 2, h - 2, win::RGB(242, 240, 237));
    p.Line(2, h - 2, w - 2, h - 2, win::RGB(228, 222, 216));
    // The three bottom lines lie on rows h - 2, h - 3 and h - 4, just inside the frame. LineTo
    // omits the end pixel, so a line ending at w - 1 stops at column w - 2.
    p.Line(1, h - 3, w - 1, h - 3, win::RGB(239, 236, 232));
    p.Line(1, h - 4, w - 1, h - 4, win::RGB(250, 249, 248));
  }
}

void PaintHotStyle6(Painter& p) {
  const int w = p.W();
  const int h = p.H();
  const int half = R(h / 2.0);
  p.V(0, 0, w, half, win::RGB(254, 254, 253), win::RGB(244, 244, 238));
  // Both bands have the rounded half height. At h = 21 that is 10 rows each, and the row left
  // over, row 20, is covered by the bottom of the frame.
  p.V(0, half, w, half, win::RGB(244, 244, 238), win::RGB(241, 241, 234));
  p.Content();
  p.Line(w - 2, 2, w - 2, h - 2, win::RGB(234, 231, 224));
  p.Line(w - 3, 2, w - 3, h - 2, win::RGB(240, 240, 234));
  p.Line(0, h - 4, w, h - 4, win::RGB(238, 237, 229));
  p.Line(0, h - 3, w, h - 3, win::RGB(228, 225, 214));
  p.Line(0, h - 2, w, h - 2, win::RGB(215, 210, 198));
  // The frame has to follow the lines: three of them run the full width, and their end pixels
  // would otherwise break the left and right border.
  p.Frame(0, 0, w, h, win::RGB(206, 206, 195));
  p.Corners(p.S(win::RGB(212, 212, 201), -0.05f));
}

void PaintPressedStyle6(Painter& p) {
  const int w = p.W();
  const int h = p.H();
  p.Fill(win::RGB(229, 228, 221));
  p.Content();
  p.Line(1, 1, w - 2, 1, p.S(win::RGB(220, 218, 209), -0.02f));
  p.Line(1, 2, w - 2, 2, p.S(win::RGB(227, 225, 218), -0.02f));
  p.Line(1, h - 3, w - 2, h - 3, p.S(win::RGB(230, 229, 222), 0.02f));
  p.Line(1, h - 2, w - 2, h - 2, p.S(win::RGB(235, 234, 229), 0.02f));
  p.Frame(0, 0, w, h, win::RGB(157, 157, 146));
  p.Corners(p.S(win::RGB(181, 180, 171), -0.2f));
}

}  // namespace

void PaintStyle6(Painter& p, int state) {
  // Works on the caller's look, not a copy. The caption colour must be set before Content, which
  // draws from that look.
  ButtonLook& look = p.look();
  // The caption colour of this style is part of the look and is kept as the fore colour.
  look.fore_color = state == kStatePressed ? kWhite : ButtonText();
  // Holding the mouse down on a checked button selects the pressed palette. The checked painter
  // therefore deals with the remaining states, and hot adds its shading lines.
  if (look.IsChecked() && look.is_mouse_down)
    state = kStatePressed;
  if (look.IsChecked() && state != kStatePressed) {
    PaintCheckedStyle6(p, state);
    return;
  }
  if (state == kStateNormal) {
    p.Region();
    p.Fill(p.B());
    p.Content();
  } else if (state == kStateHot) {
    PaintHotStyle6(p);
  } else if (state == kStatePressed) {
    PaintPressedStyle6(p);
  }
}

void PaintStyle7(Painter& p, int state) {
  const int w = p.W();
  const int h = p.H();
  if (!p.look().enabled) {
    p.Fill(p.B());
    p.Content();
    // Painted after the content, so the four corner pixels show the back colour even where a
    // picture covers them.
    p.Corners(p.B());
    return;
  }
  if (state == kStateNormal) {
    p.Region();
    p.Fill(p.B());
    p.Content();
    return;
  }
  if (state == kStateHot) {
    p.V(1, 1, w - 2, h - 2, win::RGB(241, 249, 253), win::RGB(208, 236, 248));
    // Both ends have the same colour, so this is a flat fill that cuts the gradient off. At h = 22
    // it starts at row R(12.94) = 13 and runs past the bottom, where it is clipped.
    p.V(1, R(h / 1.7), w - 2, h - 2, win::RGB(208, 236, 248), win::RGB(208, 236, 248));
  } else if (state == kStatePressed) {
    p.V(1, 1, w - 2, h - 2, win::RGB(176, 222, 241), win::RGB(219, 241, 249));
  } else {
    return;
  }
  p.Content();
  p.Frame(0, 0, w, h, win::RGB(97, 158, 202));
  p.Frame(1, 1, w - 1, h - 1, kWhite);
  // These pixels are the corners of the white inner frame, so they must be set after it to round
  // it off.
  p.Corners(p.S(win::RGB(97, 158, 202), 0.3f));
}

}  // namespace button
