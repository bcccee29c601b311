// Drawing of a window's vertical scroll bar in its non-client area.
#include "platform/controls/scrollbar/scroll_geometry.h"
#include "platform/controls/scrollbar/scroll_state.h"
#include "platform/controls/scrollbar/scroll_tracking.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail {

namespace {

// Paints a window's vertical bar from its stored values and the part being held. DrawScrollBars
// opens a DC over the whole window and hands it to DrawScrollBarsInto, because the layout is in
// window coordinates. That function takes every rectangle from LayOutVerticalBar, draws the two
// arrows, then the track. No stored position changes here.
void DrawArrow(HDC dc, RECT r, UINT kind, bool enabled, bool pressed) {
  UINT state = kind | (enabled ? 0 : DFCS_INACTIVE) | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0);
  DrawFrameControl(dc, &r, DFC_SCROLL, state);
}

// The order matters: the held page area is filled over the track, from the arrow to the near edge
// of the thumb, and the thumb is drawn last.
void DrawTrack(HDC dc, const ScrollBarLayout& layout, ScrollPart pressed) {
  FillRect(dc, &layout.track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (pressed == ScrollPart::kPageUp || pressed == ScrollPart::kPageDown) {
    RECT part = layout.track;
    if (pressed == ScrollPart::kPageUp)
      part.bottom = layout.thumb.top;
    else
      part.top = layout.thumb.bottom;
    FillRect(dc, &part, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  if (layout.thumb.bottom > layout.thumb.top) {
    RECT thumb = layout.thumb;
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

}  // namespace

void DrawScrollBarsInto(HWND hwnd, HDC dc) {
  SCROLLINFO* info = ScrollInfoOf(hwnd, SB_VERT);
  if (!info || !(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL))
    return;
  SCROLLINFO shown = *info;
  ScrollPart pressed = PressedScrollPart(hwnd);
  // While the thumb is held, the drawn copy takes nTrackPos, so the thumb follows the pointer even
  // if the window has not yet moved nPos.
  if (pressed == ScrollPart::kThumb)
    shown.nPos = info->nTrackPos;
  ScrollBarLayout layout = LayOutVerticalBar(hwnd, shown);
  if (layout.bar.right <= layout.bar.left || layout.bar.bottom <= layout.bar.top)
    return;
  DrawArrow(dc, layout.up, DFCS_SCROLLUP, layout.enabled, pressed == ScrollPart::kLineUp);
  DrawArrow(dc, layout.down, DFCS_SCROLLDOWN, layout.enabled, pressed == ScrollPart::kLineDown);
  DrawTrack(dc, layout, pressed);
}

void DrawScrollBars(HWND hwnd) {
  WindowDC dc(hwnd, WindowDC::Area::kWholeWindow);
  if (dc.get())
    DrawScrollBarsInto(hwnd, dc.get());
}

}  // namespace win::detail
