// Styles 4 (flat, scheme-coloured when hot, pressed or checked) and 5 (two bands from the back
// colour, warm hot, pressed and checked palettes, navy border).
#include "controls/button/style_painters.h"

namespace button {
namespace {

struct FlatColors {
  win::COLORREF fill;
  win::COLORREF border;
};

// An unknown scheme gives black for both colours. Scheme 3 derives them from the back colour, so
// it follows changes to that colour.
FlatColors Style4Colors(const Painter& p, int scheme) {
  switch (scheme) {
    case 0:
      return {win::RGB(193, 210, 238), win::RGB(49, 106, 197)};
    case 1:
      return {win::RGB(212, 214, 186), win::RGB(147, 160, 112)};
    case 2:
      return {win::RGB(224, 223, 227), win::RGB(178, 180, 191)};
    case 3:
      return {p.B(), Painter::S(p.B(), -0.12f)};
    default:
      return {kBlack, kBlack};
  }
}

constexpr win::COLORREF kNavy = win::RGB(0, 0, 128);

}  // namespace

void PaintStyle4(Painter& p, int state) {
  const FlatColors c = Style4Colors(p, p.look().color_scheme);
  // Checked is tested before the state, so a checked button looks the same whether the state is
  // normal, hot or pressed; is_over alone varies it.
  if (p.look().IsChecked()) {
    p.Fill(p.S(c.fill, -0.05f));
    p.Frame(0, 0, p.W(), p.H(), c.border);
    // This second fill and frame cover the first pair completely, leaving the smaller shift
    // visible.
    if (p.look().is_over) {
      p.Fill(p.S(c.fill, -0.01f));
      p.Frame(0, 0, p.W(), p.H(), c.border);
    }
    p.Content();
    return;
  }
  if (state == kStateNormal)
    p.Fill(p.B());
  else if (state == kStateHot)
    p.Fill(p.S(c.fill, 0.03f));
  else if (state == kStatePressed)
    p.Fill(p.S(c.fill, -0.08f));
  p.Content();
  // Drawn after the content so that a picture reaching the edge cannot hide the border.
  if (state != kStateNormal)
    p.Frame(0, 0, p.W(), p.H(), c.border);
}

void PaintStyle5(Painter& p, int state) {
  const int w = p.W();
  const int h = p.H();
  if (p.look().IsChecked()) {
    // Checked under the mouse uses the same gradient as pressed.
    if (p.look().is_over)
      p.V(0, 0, w, h, win::RGB(254, 145, 78), win::RGB(255, 211, 142));
    else
      p.V(0, 0, w, h, win::RGB(255, 213, 140), win::RGB(255, 173, 85));
    p.Content();
    p.Frame(0, 0, w, h, kNavy);
    return;
  }
  if (state == kStateNormal) {
    const win::COLORREF b = p.B();
    p.Region();
    p.V(0, 0, w, R(h / 2.0), p.M(kWhite, p.S(b, 0.08f)), b);
    // The extra 1 closes a rounding gap. At h = 21 the top band has R(10.5) = 10 rows, and a
    // second band of 10 would leave row 20 unpainted; R(11.5) = 12 reaches past the bottom, where
    // the surface clips it.
    p.V(0, R(h / 2.0), w, R(h / 2.0 + 1), b, p.S(b, -0.15f));
  } else if (state == kStateHot) {
    p.V(0, 0, w, h, win::RGB(255, 244, 204), win::RGB(255, 208, 145));
  } else if (state == kStatePressed) {
    p.V(0, 0, w, h, win::RGB(254, 145, 78), win::RGB(255, 211, 142));
  }
  p.Content();
  if (state != kStateNormal)
    p.Frame(0, 0, w, h, kNavy);
}

}  // namespace button
