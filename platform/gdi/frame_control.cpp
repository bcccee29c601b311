// DrawFrameControl: push, check and radio buttons, scroll and combo-box arrows, caption buttons
// and menu glyphs in the classic 3-D look.
#include <algorithm>

#include "platform/base/region.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace win {

namespace {

enum class Direction { kUp, kDown, kLeft, kRight };

HBRUSH SysBrush(int index) {
  return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1));
}

void Fill(HDC dc, RECT r, int sys_colour) {
  FillRect(dc, &r, SysBrush(sys_colour));
}

void FillColour(HDC dc, RECT r, COLORREF colour) {
  // The temporary brush lives until the end of the full expression, so it is deleted only after
  // FillRect has returned.
  FillRect(dc, &r, OwnedBrush(CreateSolidBrush(colour)).get());
}

// When the spare space is odd, the extra pixel goes to the right or bottom: a width of 7 in 16
// leaves 4 before and 5 after. A size larger than r gives a rectangle that sticks out of r.
RECT Centred(const RECT& r, int w, int h) {
  int x = r.left + (r.right - r.left - w) / 2;
  int y = r.top + (r.bottom - r.top - h) / 2;
  return {x, y, x + w, y + h};
}

// A solid triangle pointing in `direction`, centred in r.
void DrawArrow(HDC dc, const RECT& r, Direction direction, COLORREF colour) {
  // The arrow is a quarter of the shorter side deep and 2 * size - 1 long at its base, an odd
  // length that lets it end in a single pixel. A 16 by 16 rectangle gives size 4 and lines of 7,
  // 5, 3 and 1 pixels.
  int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  bool vertical = direction == Direction::kUp || direction == Direction::kDown;
  RECT box = vertical ? Centred(r, 2 * size - 1, size) : Centred(r, size, 2 * size - 1);
  for (int i = 0; i < size; ++i) {
    // Line i = 0 is the widest, so it goes first for down and right and last for up and left. That
    // puts the tip on the side the arrow points to.
    int row = (direction == Direction::kDown || direction == Direction::kRight) ? i : size - 1 - i;
    if (vertical) {
      FillColour(dc, {box.left + i, box.top + row, box.right - i, box.top + row + 1}, colour);
    } else {
      FillColour(dc, {box.left + row, box.top + i, box.left + row + 1, box.bottom - i}, colour);
    }
  }
}

// A tick seven pixels wide and three thick, centred in r.
void DrawCheckMark(HDC dc, const RECT& r, COLORREF colour) {
  RECT box = Centred(r, 7, 7);
  // The values are offsets down from box.top. Column 2 starts at 4 and its three pixels end at 7,
  // the bottom of the box; column 6 starts at the top. The tick does not scale with r.
  const int heights[7] = {2, 3, 4, 3, 2, 1, 0};  // top of each column's stroke, from the bottom up
  for (int x = 0; x < 7; ++x) {
    int top = box.top + heights[x];
    FillColour(dc, {box.left + x, top, box.left + x + 1, top + 3}, colour);
  }
}

void DrawBullet(HDC dc, const RECT& r, COLORREF colour) {
  // The dot is a third of the shorter side across, and at least 2 so that it doesn't vanish in a
  // small rectangle.
  int d = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 3);
  RECT box = Centred(r, d, d);
  const OwnedRegion dot(CreateEllipticRgn(box.left, box.top, box.right + 1, box.bottom + 1));
  FillRgn(dc, dot.get(), OwnedBrush(CreateSolidBrush(colour)).get());
}

void DrawPushFrame(HDC dc, RECT* r, UINT state) {
  // DFCS_CHECKED sinks the edge just as DFCS_PUSHED does, but only DFCS_PUSHED moves the content
  // further down.
  UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
  UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : BF_SOFT);
  if (state & DFCS_MONO)
    flags |= BF_MONO;
  DrawEdge(dc, r, edge, flags);
  // BF_ADJUST has already reduced *r to the interior, so the shift moves the glyph and not the
  // frame. {0, 0, 20, 20} becomes {2, 2, 18, 18}, or {3, 3, 19, 19} when pushed. DFCS_ADJUSTRECT
  // hands this shifted rectangle to the caller.
  if (state & DFCS_PUSHED)
    *r = detail::OffsetRectBy(*r, 1, 1);
}

COLORREF GlyphColour(UINT state) {
  return GetSysColor((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_BTNTEXT);
}

BOOL DrawButton(HDC dc, RECT* rect, UINT state) {
  if (state & DFCS_BUTTONPUSH) {
    DrawPushFrame(dc, rect, state);
    return TRUE;
  }
  // Check boxes and radio buttons use a square at the left end, centred vertically: a 100 by 13
  // rectangle gives a 13-pixel square. Only the local box is changed, so DFCS_ADJUSTRECT returns
  // the rectangle as it came in.
  int side = std::min(rect->right - rect->left, rect->bottom - rect->top);
  RECT box{rect->left, rect->top + (rect->bottom - rect->top - side) / 2, rect->left + side,
           rect->top + (rect->bottom - rect->top - side) / 2 + side};
  int face = (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW;
  COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
  if (state & DFCS_BUTTONRADIO) {
    const OwnedRegion outer(CreateEllipticRgn(box.left, box.top, box.right + 1, box.bottom + 1));
    // These bounds lie two pixels inside the outer ellipse's on each side. The outer one is filled
    // first, and what the inner fill leaves uncovered is the ring.
    const OwnedRegion inner(
        CreateEllipticRgn(box.left + 2, box.top + 2, box.right - 1, box.bottom - 1));
    FillRgn(dc, outer.get(), SysBrush(COLOR_3DSHADOW));
    FillRgn(dc, inner.get(), SysBrush(face));
    if (state & DFCS_CHECKED)
      DrawBullet(dc, box, ink);
    return TRUE;
  }
  // A state with neither the push nor the radio bit ends up here as a check box. BF_ADJUST shrinks
  // box to the interior, so the fill below leaves the edge intact; BF_MIDDLE is left out because
  // the face colour depends on the state.
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  Fill(dc, box, face);
  if (state & DFCS_CHECKED)
    DrawCheckMark(dc, box, ink);
  return TRUE;
}

BOOL DrawScroll(HDC dc, RECT* rect, UINT state) {
  DrawPushFrame(dc, rect, state);
  // The low four bits select the glyph and the higher ones carry flags such as DFCS_PUSHED. An
  // unknown glyph still gets its frame and counts as success.
  switch (state & 0xF) {
    case DFCS_SCROLLUP:
      DrawArrow(dc, *rect, Direction::kUp, GlyphColour(state));
      return TRUE;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      DrawArrow(dc, *rect, Direction::kDown, GlyphColour(state));
      return TRUE;
    case DFCS_SCROLLLEFT:
      DrawArrow(dc, *rect, Direction::kLeft, GlyphColour(state));
      return TRUE;
    case DFCS_SCROLLRIGHT:
      DrawArrow(dc, *rect, Direction::kRight, GlyphColour(state));
      return TRUE;
    default:
      return TRUE;
  }
}

BOOL DrawCaption(HDC dc, RECT* rect, UINT state) {
  DrawPushFrame(dc, rect, state);
  COLORREF ink = GlyphColour(state);
  int size = std::max(2, std::min(rect->right - rect->left, rect->bottom - rect->top) / 2);
  RECT g = Centred(*rect, size, size);
  switch (state & 0xF) {
    case DFCS_CAPTIONCLOSE:
      // Each row draws one two-pixel piece of both diagonals. With size 8, row 0 covers columns
      // 0-1 and 6-7, and in row 3 both pieces fall on columns 3-4, where they cross.
      for (int i = 0; i < size; ++i) {
        FillColour(dc, {g.left + i, g.top + i, g.left + i + 2, g.top + i + 1}, ink);
        FillColour(dc, {g.right - i - 2, g.top + i, g.right - i, g.top + i + 1}, ink);
      }
      break;
    case DFCS_CAPTIONMIN:
      FillColour(dc, {g.left, g.bottom - 2, g.right, g.bottom}, ink);
      break;
    case DFCS_CAPTIONMAX: {
      // The bar is two pixels high and the one-pixel frame overlaps its first row, so the top side
      // alone looks thick.
      FillColour(dc, {g.left, g.top, g.right, g.top + 2}, ink);
      FrameRect(dc, &g, OwnedBrush(CreateSolidBrush(ink)).get());
      break;
    }
    case DFCS_CAPTIONRESTORE: {
      const OwnedBrush brush(CreateSolidBrush(ink));
      // With size 9, third is 3: the back window spans 3 to 9 across and 0 to 6 down, the front
      // one 0 to 6 and 3 to 9. The front's face fill must come between the two frames, to hide the
      // back lines behind it.
      int third = size / 3;
      RECT back{g.left + third, g.top, g.right, g.bottom - third};
      RECT front{g.left, g.top + third, g.right - third, g.bottom};
      FrameRect(dc, &back, brush.get());
      Fill(dc, front, COLOR_3DFACE);
      FrameRect(dc, &front, brush.get());
      break;
    }
    default:
      break;
  }
  return TRUE;
}

// Menu glyphs come black on white, ready for use as a mask.
BOOL DrawMenuGlyph(HDC dc, const RECT* rect, UINT state) {
  // The white background is painted before the glyph is checked, so an unknown glyph returns FALSE
  // with the rectangle already white.
  FillColour(dc, *rect, RGB(255, 255, 255));
  switch (state & 0xF) {
    case DFCS_MENUARROW:
      DrawArrow(dc, *rect, Direction::kRight, RGB(0, 0, 0));
      return TRUE;
    case DFCS_MENUCHECK:
      DrawCheckMark(dc, *rect, RGB(0, 0, 0));
      return TRUE;
    case DFCS_MENUBULLET:
      DrawBullet(dc, *rect, RGB(0, 0, 0));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!rect || GetObjectType(dc) == 0)
    return FALSE;
  // The helpers modify this copy. The caller's rectangle is updated only on success and with
  // DFCS_ADJUSTRECT, so a failed call leaves it unchanged.
  RECT r = *rect;
  BOOL result = FALSE;
  switch (type) {
    case DFC_BUTTON:
      result = DrawButton(dc, &r, state);
      break;
    case DFC_SCROLL:
      result = DrawScroll(dc, &r, state);
      break;
    case DFC_CAPTION:
      result = DrawCaption(dc, &r, state);
      break;
    case DFC_MENU:
      result = DrawMenuGlyph(dc, &r, state);
      break;
    default:
      return FALSE;
  }
  if (result && (state & DFCS_ADJUSTRECT))
    *rect = r;
  return result;
}

}  // namespace win
