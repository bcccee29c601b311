// The non-client frame: border widths by style, WM_NCCALCSIZE and the default hit test.
#include <algorithm>

#include "platform/window/caption_buttons.h"
#include "platform/window/geometry.h"
#include "platform/window/message_ids.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

struct Frame {
  int border = 0;   // each side
  int caption = 0;  // below the top border
  int edge = 0;     // client edge, each side
};

Frame FrameOf(DWORD style, DWORD ex_style) {
  Frame f;
  if (style & WS_THICKFRAME) {
    f.border = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
    f.border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    f.border = GetSystemMetrics(SM_CXBORDER);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    f.caption = GetSystemMetrics((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  if (ex_style & WS_EX_CLIENTEDGE)
    f.edge += GetSystemMetrics(SM_CXEDGE);
  if (ex_style & WS_EX_STATICEDGE)
    f.edge += GetSystemMetrics(SM_CXBORDER);
  return f;
}

}  // namespace

RECT DefaultClientRect(DWORD style, DWORD ex_style, const RECT& window) {
  Frame f = FrameOf(style, ex_style);
  RECT c{window.left + f.border + f.edge, window.top + f.border + f.caption + f.edge,
         window.right - f.border - f.edge, window.bottom - f.border - f.edge};
  if (style & WS_VSCROLL)
    c.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL)
    c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

RECT DefaultClientRectOf(const Window& w, const RECT& window) {
  if (!w.desktop_frame)
    return DefaultClientRect(w.style, w.ex_style, window);
  const RECT& f = *w.desktop_frame;
  RECT c{window.left + f.left, window.top + f.top, window.right - f.right,
         window.bottom - f.bottom};
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

void SetDesktopFrame(const WindowPtr& w, std::optional<RECT> frame) {
  const RECT client = ClientRectOnScreen(*w);
  // The placement a maximised or minimised window goes back to keeps the size of its client
  // area (a window manager draws a maximised window's frame narrower), and its corner.
  if (w->desktop_frame && frame && (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
    const RECT& old = *w->desktop_frame;
    RECT& normal = w->normal_rect;
    normal.right += frame->left + frame->right - old.left - old.right;
    normal.bottom += frame->top + frame->bottom - old.top - old.bottom;
  }
  w->desktop_frame = frame;
  if (w->style & WS_MINIMIZE)
    return;  // placed again when restored
  RECT outer = client;
  if (frame) {
    outer = {client.left - frame->left, client.top - frame->top, client.right + frame->right,
             client.bottom + frame->bottom};
  } else {
    AdjustWindowRectEx(&outer, w->style, FALSE, w->ex_style);
  }
  SetWindowPos(w->handle, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

RECT RecalcClient(const WindowPtr& w, const RECT& new_rect) {
  NCCALCSIZE_PARAMS params;
  params.rgrc[0] = new_rect;
  params.rgrc[1] = w->rect;
  params.rgrc[2] = OffsetRectBy(w->client, w->rect.left, w->rect.top);
  WINDOWPOS pos;
  pos.hwnd = w->handle;
  pos.x = new_rect.left;
  pos.y = new_rect.top;
  pos.cx = new_rect.right - new_rect.left;
  pos.cy = new_rect.bottom - new_rect.top;
  params.lppos = &pos;
  Send(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  RECT c = OffsetRectBy(params.rgrc[0], -new_rect.left, -new_rect.top);
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

LRESULT DefaultHitTest(const Window& w, POINT pt) {
  RECT wr = WindowRectOnScreen(w);
  if (!RectContains(wr, pt.x, pt.y))
    return HTNOWHERE;
  if (w.shape && !w.shape->Contains(pt.x - wr.left, pt.y - wr.top))
    return HTNOWHERE;
  RECT cr = ClientRectOnScreen(w);
  if (RectContains(cr, pt.x, pt.y))
    return HTCLIENT;
  if (w.style & WS_MINIMIZE)
    return HTCAPTION;
  if ((w.style & WS_VSCROLL) && pt.x >= cr.right && pt.y >= cr.top && pt.y < cr.bottom) {
    return HTVSCROLL;
  }
  if ((w.style & WS_HSCROLL) && pt.y >= cr.bottom && pt.x >= cr.left && pt.x < cr.right) {
    return HTHSCROLL;
  }
  Frame f = FrameOf(w.style, w.ex_style);
  if (w.style & WS_THICKFRAME) {
    bool left = pt.x < wr.left + f.border;
    bool right = pt.x >= wr.right - f.border;
    bool top = pt.y < wr.top + f.border;
    bool bottom = pt.y >= wr.bottom - f.border;
    if (top)
      return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
      return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
      return HTLEFT;
    if (right)
      return HTRIGHT;
  }
  if (f.caption > 0 && pt.y >= wr.top + f.border && pt.y < wr.top + f.border + f.caption) {
    const SIZE size{wr.right - wr.left, wr.bottom - wr.top};
    for (const CaptionButton& button : CaptionButtons(w.style, w.ex_style, size)) {
      if (RectContains(button.rect, pt.x - wr.left, pt.y - wr.top))
        return button.hit;
    }
    return HTCAPTION;
  }
  return HTBORDER;
}

}  // namespace detail

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect)
    return FALSE;
  detail::Frame f = detail::FrameOf(style, ex_style);
  rect->left -= f.border + f.edge;
  rect->right += f.border + f.edge;
  rect->top -= f.border + f.caption + f.edge + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->bottom += f.border + f.edge;
  return TRUE;
}

}  // namespace win
