// The default non-client painting (WM_NCPAINT): borders, 3-D edges and the caption bar in the
// system colours. Scroll-bar areas are left to the scroll bars.
#include "platform/window/frame_painting.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"

namespace win::detail {

namespace {

void FillColor(HDC dc, const RECT& r, int sys_color) {
  if (r.right > r.left && r.bottom > r.top)
    FillRect(dc, &r, GetSysColorBrush(sys_color));
}

// One pixel ring: top and left in one colour, bottom and right in another.
void Ring(HDC dc, RECT& r, int top_left, int bottom_right) {
  FillColor(dc, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillColor(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillColor(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  FillColor(dc, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void Band(HDC dc, RECT& r, int width, int color) {
  for (int i = 0; i < width; ++i)
    Ring(dc, r, color, color);
}

}  // namespace

bool HasFrame(const Window& w) {
  LONG width = w.rect.right - w.rect.left;
  LONG height = w.rect.bottom - w.rect.top;
  return w.client.left > 0 || w.client.top > 0 || w.client.right < width ||
         w.client.bottom < height;
}

void PaintDefaultFrame(const WindowPtr& w, bool active) {
  if (!HasFrame(*w) || !IsVisibleOnScreen(*w))
    return;
  HDC dc = GetWindowDC(w->handle);
  if (!dc)
    return;
  RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  const DWORD style = w->style;
  const DWORD ex = w->ex_style;
  if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    Ring(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    Ring(dc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    int rest = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME) - 2;
    Band(dc, r, rest, (style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_3DFACE);
  } else if (style & WS_BORDER) {
    Ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int height = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    FillColor(dc, {r.left, r.top, r.right, r.top + height - 1},
              active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    FillColor(dc, {r.left, r.top + height - 1, r.right, r.top + height}, COLOR_3DFACE);
    r.top += height;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    Ring(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    Ring(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (ex & WS_EX_STATICEDGE)
    Ring(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
  ReleaseDC(w->handle, dc);
}

}  // namespace win::detail
