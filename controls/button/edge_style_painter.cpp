/*
 * Paints the styles whose look comes from system 3-D edges: 0, 1, 11 and 12. Disabled is decided
 * first, then checked, and both return early, so the state matters just for an enabled, unchecked
 * button. Content goes on after the fill that would cover it, edges go over the content, and focus
 * cues come last.
 */
#include "controls/button/style_painters.h"

#include "platform/gdi/gdi.h"

namespace button {
namespace {

// The raised edge of a style in its normal look (none for the flat styles 11 and 12).
win::UINT NormalEdge(int style) {
  switch (style) {
    case 0:
      return win::EDGE_RAISED;
    case 1:
      return win::BDR_RAISEDINNER;
    default:
      return 0;
  }
}

void DrawPressedFrames(Painter& p, int style) {
  if (style == 0) {
    p.Frame(1, 1, p.W() - 1, p.H() - 1, win::RGB(172, 168, 153));
    p.Frame(0, 0, p.W(), p.H(), kBlack);
  } else if (style == 1 || style == 12) {
    p.Frame(0, 0, p.W(), p.H(), kWhite);
    // Right and bottom sides of this larger frame fall outside the surface. Grey therefore
    // replaces white on the top and left, while the white right and bottom sides remain.
    p.Frame(0, 0, p.W() + 1, p.H() + 1, win::GetSysColor(win::COLOR_GRAYTEXT));
  } else if (style == 11) {
    p.Edge(win::EDGE_SUNKEN);
  }
}

void DrawFocusCues(Painter& p, int style, int state) {
  const ButtonLook& look = p.look();
  if (look.user_mode && look.show_focus_rect && look.is_parent_active) {
    const int inset = (style == 0 || style == 11) ? 4 : 3;
    p.Focus(inset, inset, p.W() - inset, p.H() - inset);
  }
  // The raised edge is drawn one pixel short on the right and bottom to leave room for the black
  // outer frame. When pressed, DrawPressedFrames has already drawn the outline.
  if (style == 0 && state != kStatePressed) {
    p.Edge(win::EDGE_RAISED, p.W() - 1, p.H() - 1);
    p.Frame(0, 0, p.W() - 1, p.H() - 1, win::GetSysColor(win::COLOR_APPWORKSPACE));
    p.Frame(0, 0, p.W(), p.H(), kBlack);
  }
}

}  // namespace

void PaintEdgeStyle(Painter& p, int state) {
  const ButtonLook& look = p.look();
  const int style = look.button_style;
  if (!look.enabled) {
    if (const win::UINT edge = NormalEdge(style))
      p.Edge(edge);
    p.Content();
    return;
  }
  if (look.IsChecked()) {
    p.Fill(p.S(p.B(), 0.02f));
    p.Content();
    if (style != 12)
      p.Edge(win::EDGE_SUNKEN);
    if (style == 0 && look.show_focus_rect && look.has_focus)
      p.Frame(4, 4, p.W() - 3, p.H() - 3, win::GetSysColor(win::COLOR_APPWORKSPACE));
    return;
  }
  if (state == kStateNormal) {
    p.Region();
    p.Fill(p.B());
    p.Content();
    if (const win::UINT edge = NormalEdge(style))
      p.Edge(edge);
  } else if (state == kStateHot) {
    p.Fill(p.B());
    p.Content();
    p.Edge((style == 1 || style == 12) ? win::BDR_RAISEDINNER : win::EDGE_RAISED);
  } else if (state == kStatePressed) {
    p.Fill(p.B());
    p.Content();
    DrawPressedFrames(p, style);
  }
  // A default button gets these cues even without the focus.
  if (look.has_focus || look.is_default)
    DrawFocusCues(p, style, state);
}

}  // namespace button
