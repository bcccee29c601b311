#include "controls/button/style_painters.h"

#include "platform/gdi/gdi.h"

namespace button {
namespace {

// The eight lines of the hot frame and of the focus frame, in the order of the colour tables.
void DrawEightLineFrame(Painter& p, const win::COLORREF (&c)[8]) {
  const int w = p.W();
  const int h = p.H();
  p.Line(1, 2, w - 2, 2, c[0]);
  p.Line(1, 1, w - 2, 1, c[1]);
  p.Line(1, 1, 1, h - 2, c[2]);
  p.Line(w - 2, 2, w - 2, h - 2, c[3]);
  p.Line(2, 2, 2, h - 3, c[4]);
  p.Line(w - 3, 3, w - 3, h - 3, c[5]);
  p.Line(2, h - 3, w - 2, h - 3, c[6]);
  p.Line(2, h - 2, w - 2, h - 2, c[7]);
}

constexpr win::COLORREF kHotFrame[8] = {win::RGB(253, 216, 137), win::RGB(255, 240, 207),
                                        win::RGB(249, 189, 73),  win::RGB(249, 189, 73),
                                        win::RGB(252, 210, 122), win::RGB(252, 210, 122),
                                        win::RGB(248, 179, 48),  win::RGB(229, 151, 0)};

constexpr win::COLORREF kFocusFrameScheme1[8] = {win::RGB(194, 209, 143), win::RGB(177, 203, 128),
                                                 win::RGB(160, 200, 104), win::RGB(160, 200, 104),
                                                 win::RGB(160, 200, 104), win::RGB(160, 200, 104),
                                                 win::RGB(160, 200, 104), win::RGB(168, 167, 102)};
constexpr win::COLORREF kFocusFrameScheme2[8] = {win::RGB(188, 212, 246),
                                                 win::RGB(206, 231, 255),
                                                 win::RGB(142, 175, 230),
                                                 win::RGB(142, 175, 230),
                                                 kWhite,
                                                 kWhite,
                                                 win::RGB(137, 173, 228),
                                                 win::RGB(105, 130, 238)};
constexpr win::COLORREF kFocusFrameOther[8] = {win::RGB(188, 212, 246), win::RGB(206, 231, 255),
                                               win::RGB(142, 175, 230), win::RGB(142, 175, 230),
                                               win::RGB(184, 209, 244), win::RGB(184, 209, 244),
                                               win::RGB(137, 173, 228), win::RGB(105, 130, 238)};

void PaintDisabled(Painter& p) {
  const win::COLORREF b = p.B();
  p.Region();
  p.Fill(p.M(win::GetSysColor(win::COLOR_BTNFACE), p.S(b, 0.1f)));
  p.Content();
  p.Frame(0, 0, p.W(), p.H(), p.S(b, -0.1f));
  p.Corners(p.S(b, -0.1f));
}

void SharedBody(Painter& p) {
  const win::COLORREF b = p.B();
  p.V(0, 0, p.W(), p.H(), p.S(b, 0.07f), b);
  p.V(0, 0, p.W(), 4, p.S(b, 0.1f), p.S(b, 0.08f));
}

void Scheme2Body(Painter& p) {
  const win::COLORREF b = p.B();
  const int half = R(p.H() / 2.0);
  p.V(0, 0, p.W(), half, p.S(b, 0.22f), b);
  p.V(0, half, p.W(), half, p.S(b, -0.01f), p.S(b, -0.15f));
}

void PaintNormal(Painter& p, bool scheme2) {
  const win::COLORREF b = p.B();
  const int w = p.W();
  const int h = p.H();
  p.Region();
  if (scheme2) {
    Scheme2Body(p);
    p.Content();
    p.Line(w - 2, 2, w - 2, h - 2, kWhite);
    p.Line(1, 1, 1, h - 2, kWhite);
    return;
  }
  SharedBody(p);
  p.Content();
  p.Line(1, h - 2, w - 2, h - 2, p.S(b, -0.09f));
  p.Line(1, h - 3, w - 2, h - 3, p.S(b, -0.05f));
  p.Line(1, h - 4, w - 2, h - 4, p.S(b, -0.01f));
  p.Line(w - 2, 2, w - 2, h - 2, p.S(b, -0.08f));
  p.Line(1, 1, 1, h - 2, p.M(kWhite, b));
}

void PaintPressed(Painter& p, bool scheme2) {
  const win::COLORREF b = p.B();
  const int w = p.W();
  const int h = p.H();
  if (scheme2) {
    p.V(0, 0, w, h - 6, p.S(b, -0.2f), p.S(b, 0.05f));
    p.V(0, h - 6, w, h - 1, p.S(b, 0.08f), kWhite);
    p.Content();
    p.Frame(1, 1, w - 1, h - 1, kWhite);
    return;
  }
  p.Fill(p.S(b, -0.05f));
  p.Content();
  p.Line(1, 1, w - 2, 1, p.S(b, -0.16f));
  p.Line(1, 2, w - 2, 2, p.S(b, -0.1f));
  p.Line(1, h - 2, w - 2, h - 2, p.S(b, 0.01f));
  p.Line(1, 1, 1, h - 2, p.S(b, -0.16f));
  p.Line(2, 2, 2, h - 2, p.S(b, -0.1f));
  p.Line(w - 2, 2, w - 2, h - 2, p.S(b, 0.04f));
}

const win::COLORREF (&FocusFrame(int scheme))[8] {
  if (scheme == 1)
    return kFocusFrameScheme1;
  if (scheme == 2)
    return kFocusFrameScheme2;
  return kFocusFrameOther;
}

}  // namespace

void PaintStyle2(Painter& p, int state) {
  const ButtonLook& look = p.look();
  if (!look.enabled) {
    PaintDisabled(p);
    return;
  }
  const bool scheme2 = look.color_scheme == 2;
  const bool focused = look.has_focus || look.is_default;
  if (state == kStateNormal) {
    PaintNormal(p, scheme2);
    if (look.is_parent_active && focused)
      DrawEightLineFrame(p, FocusFrame(look.color_scheme));
  } else if (state == kStateHot) {
    if (scheme2)
      Scheme2Body(p);
    else
      SharedBody(p);
    p.Content();
    DrawEightLineFrame(p, kHotFrame);
  } else if (state == kStatePressed) {
    PaintPressed(p, scheme2);
  }
  if (look.is_parent_active && look.show_focus_rect && focused)
    p.Focus(2, 2, p.W() - 2, p.H() - 2);
  const win::COLORREF border = look.color_scheme == 1 ? win::RGB(55, 98, 6) : win::RGB(0, 60, 116);
  p.Frame(0, 0, p.W(), p.H(), border);
  p.Corners(p.S(border, 0.3f));
}

}  // namespace button
