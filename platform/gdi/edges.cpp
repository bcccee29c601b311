// DrawEdge and DrawFocusRect.
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"

namespace win {

namespace {

// Both members are COLOR_* indices, not COLORREF values; FillSys turns them into brushes.
struct EdgeColours {
  int top_left;
  int bottom_right;
};

// Colours of the outer and inner ring of a 3-D edge.
EdgeColours OuterColours(UINT edge, UINT flags) {
  // The tests run in order of precedence: BF_MONO beats BF_FLAT, and both beat raised or sunken.
  // DrawEdge calls this only when a BDR_OUTER bit is set, so reaching the last return means a
  // sunken outer edge.
  if (flags & BF_MONO)
    return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
  if (flags & BF_FLAT)
    return {COLOR_3DSHADOW, COLOR_3DSHADOW};
  if (edge & BDR_RAISEDOUTER) {
    return {(flags & BF_SOFT) ? COLOR_3DHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  }
  return {(flags & BF_SOFT) ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}

// BF_SOFT exchanges the top-left colours of the two rings and leaves the bottom-right ones alone.
// A raised edge is normally light outside and highlight inside; with BF_SOFT it is highlight
// outside and light inside. A change here therefore needs its counterpart in OuterColours.
EdgeColours InnerColours(UINT edge, UINT flags) {
  if (flags & BF_MONO)
    return {COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT)
    return {COLOR_3DFACE, COLOR_3DFACE};
  if (edge & BDR_RAISEDINNER) {
    return {(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
  }
  return {(flags & BF_SOFT) ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// The added 1 keeps colour index 0 distinct from a null brush handle.
void FillSys(HDC dc, const RECT& r, int index) {
  FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1)));
}

// One ring of width 1 on the flagged sides; the bottom and right lines run the full length so
// they own the corners they share with the top and left lines.
void DrawRing(HDC dc, const RECT& r, EdgeColours colours, UINT flags) {
  if (flags & BF_TOP)
    FillSys(dc, {r.left, r.top, r.right, r.top + 1}, colours.top_left);
  if (flags & BF_LEFT)
    FillSys(dc, {r.left, r.top, r.left + 1, r.bottom}, colours.top_left);
  if (flags & BF_BOTTOM)
    FillSys(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colours.bottom_right);
  if (flags & BF_RIGHT)
    FillSys(dc, {r.right - 1, r.top, r.right, r.bottom}, colours.bottom_right);
}

// Only flagged sides move in, so a side without a line leaves no gap before the next ring or the
// middle.
RECT Shrink(const RECT& r, UINT flags) {
  return {r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
          r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect || !detail::GetDeviceContext(dc))
    return FALSE;
  // All drawing uses this local copy, and the caller's rectangle changes only under BF_ADJUST.
  // With both rings and BF_RECT, {0, 0, 20, 10} becomes {1, 1, 19, 9} and then {2, 2, 18, 8},
  // which is what BF_MIDDLE fills and BF_ADJUST returns.
  RECT r = detail::LimitedRect(*rect);
  if (edge & BDR_OUTER) {
    DrawRing(dc, r, OuterColours(edge, flags), flags);
    r = Shrink(r, flags);
  }
  if (edge & BDR_INNER) {
    DrawRing(dc, r, InnerColours(edge, flags), flags);
    r = Shrink(r, flags);
  }
  if (flags & BF_MIDDLE)
    FillSys(dc, r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
  if (flags & BF_ADJUST)
    *rect = r;
  return TRUE;
}

// Inverts every other pixel of the rectangle's one-pixel border, so drawing it twice restores.
BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !rect)
    return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top)
    return TRUE;
  detail::DrawScope scope(*dc);
  RECT r = scope.ToSurface(*rect);
  // The border is cut out before clipping. Clipping the rectangle first would produce a false
  // border along the clip edge.
  detail::Region ring = detail::Region(r).Subtract(
      detail::Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
  ring = ring.Intersect(scope.clip)
             .Intersect(detail::Region(RECT{0, 0, scope.surface.width, scope.surface.height}));
  detail::ForEachSpan(ring, [&](LONG y, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(y);
    for (LONG x = x0; x < x1; ++x) {
      // Parity counts from the rectangle's own corner, so the pattern doesn't depend on its
      // position or on the clip. The corner pixel has sum 0 and is inverted; its right and lower
      // neighbours have sum 1 and are skipped.
      if (((x - r.left) + (y - r.top)) % 2 == 0)
        row[x] ^= 0x00FFFFFF;
    }
  });
  return TRUE;
}

}  // namespace win
