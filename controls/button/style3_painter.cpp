#include "controls/button/style_painters.h"

namespace button {
namespace {

struct StripColors {
  win::COLORREF a, b, c, d;
};

// Four 5-pixel horizontal gradients down the left and right sides, upper and lower halves.
void SideStrips(Painter& p, const StripColors& s) {
  const int w = p.W();
  const int h = p.H();
  const int upper = R(h / 2.0 - 2);
  const int lower_top = R(h / 2.0);
  const int lower = R(h - h / 2.0 - 1);
  p.Hz(1, 3, 5, upper, s.a, s.b);
  p.Hz(1, lower_top, 5, lower, s.c, s.d);
  p.Hz(w - 6, 3, 5, upper, s.b, s.a);
  p.Hz(w - 6, lower_top, 5, lower, s.d, s.c);
}

void PaintDisabled(Painter& p) {
  const win::COLORREF b = p.B();
  p.Region();
  p.Fill(p.S(b, 0.03f));
  p.Content();
  p.Frame(0, 0, p.W(), p.H(), p.S(b, -0.25f));
  p.Frame(1, 1, p.W() - 1, p.H() - 1, p.S(b, 0.25f));
  p.Corners(p.S(b, -0.03f));
}

void PaintNormal(Painter& p) {
  const win::COLORREF b = p.B();
  const int w = p.W();
  const int h = p.H();
  p.Region();
  p.V(1, 1, w - 1, h, p.S(b, 0.05f), b);
  p.V(1, R(h / 2.0), w - 2, h - 2, p.S(b, -0.02f), p.S(b, -0.15f));
  p.Content();
  p.Frame(0, 0, w, h, win::RGB(112, 112, 112));
  p.Frame(1, 1, w - 1, h - 1, kWhite);
}

void PaintHot(Painter& p) {
  const int w = p.W();
  const int h = p.H();
  p.V(1, 1, w - 2, R(h / 2.0), win::RGB(228, 247, 255), win::RGB(218, 243, 255));
  p.V(1, R(h / 2.0), w - 2, h - 2, win::RGB(193, 233, 255), win::RGB(174, 225, 253));
  SideStrips(p, {win::RGB(205, 238, 255), win::RGB(228, 247, 255), win::RGB(143, 214, 250),
                 p.S(win::RGB(172, 225, 253), 0.01f)});
  p.Content();
  p.Frame(0, 0, w, h, win::RGB(50, 117, 167));
  p.Frame(1, 1, w - 1, h - 1, kWhite);
}

void PaintPressed(Painter& p) {
  const int w = p.W();
  const int h = p.H();
  p.V(1, 1, w - 1, h, win::RGB(194, 228, 246), win::RGB(194, 228, 246));
  p.V(1, R(h / 2.0), w - 2, h - 2, win::RGB(154, 210, 240), win::RGB(154, 210, 240));
  p.Frame(0, 0, w, h, win::RGB(29, 65, 92));
  p.Line(1, 1, w - 1, 1, win::RGB(113, 156, 179));
  p.Line(1, 2, w - 1, 2, win::RGB(169, 198, 214));
  p.Line(1, 3, w - 1, 3, win::RGB(185, 217, 236));
  p.Line(1, 1, 1, R(h / 2.0 - 1), win::RGB(115, 176, 207));
  SideStrips(p, {p.S(win::RGB(145, 200, 230), 0.02f), p.S(win::RGB(194, 228, 246), -0.01f),
                 p.S(win::RGB(78, 171, 220), 0.02f), p.S(win::RGB(154, 210, 240), -0.01f)});
  p.Content();
}

}  // namespace

void PaintStyle3(Painter& p, int state) {
  const ButtonLook& look = p.look();
  if (!look.enabled) {
    PaintDisabled(p);
    return;
  }
  if (state == kStateNormal)
    PaintNormal(p);
  else if (state == kStateHot)
    PaintHot(p);
  else if (state == kStatePressed)
    PaintPressed(p);
  if (look.is_parent_active) {
    const bool focused = look.has_focus || look.is_default;
    if (state == kStateNormal && focused) {
      p.Frame(0, 0, p.W(), p.H(), win::RGB(50, 117, 167));
      p.Frame(1, 1, p.W() - 1, p.H() - 1, win::RGB(72, 216, 251));
    }
    if (look.show_focus_rect && look.has_focus)
      p.Focus(2, 2, p.W() - 2, p.H() - 2);
  }
  p.Corners(win::RGB(95, 150, 190));
}

}  // namespace button
