// SetWindowPos and the functions built on it; rectangles and coordinate mapping.
#include "platform/window/geometry.h"

#include <algorithm>

#include "platform/window/backend.h"
#include "platform/window/focus_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"
#include "platform/window/paint.h"
#include "platform/window/painting_internal.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"
#include "platform/window/zorder.h"

namespace win {

namespace detail {

namespace {

LONG Width(const RECT& r) {
  return r.right - r.left;
}
LONG Height(const RECT& r) {
  return r.bottom - r.top;
}

bool WouldChangeZOrder(const WindowPtr& w, HWND after) {
  WindowPtr parent = ParentOf(*w);
  if (!parent || parent->children.empty())
    return false;
  if (after == HWND_TOPMOST)
    return !(w->ex_style & WS_EX_TOPMOST) || parent->children[0] != w;
  if (after == HWND_NOTOPMOST)
    return (w->ex_style & WS_EX_TOPMOST) != 0;
  if (after == HWND_TOP) {
    for (const WindowPtr& s : parent->children) {
      if (s == w)
        return false;
      if (!(s->ex_style & WS_EX_TOPMOST) || (w->ex_style & WS_EX_TOPMOST))
        return true;
    }
    return true;
  }
  if (after == HWND_BOTTOM)
    return parent->children.back() != w;
  return true;
}

LPARAM SizeParam(const Window& w) {
  return MAKELPARAM(Width(w.client), Height(w.client));
}

}  // namespace

void ApplyWindowPos(const WindowPtr& w, WINDOWPOS& pos) {
  const RECT old_rect = w->rect;
  const RECT old_client = w->client;
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  const UINT flags = pos.flags;
  RECT new_rect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  if (flags & SWP_NOMOVE)
    new_rect = OffsetRectBy(new_rect, old_rect.left - pos.x, old_rect.top - pos.y);
  if (flags & SWP_NOSIZE) {
    new_rect.right = new_rect.left + Width(old_rect);
    new_rect.bottom = new_rect.top + Height(old_rect);
  }
  const bool sized = Width(new_rect) != Width(old_rect) || Height(new_rect) != Height(old_rect);
  if (!(flags & SWP_NOZORDER))
    PlaceInZOrder(w, pos.hwndInsertAfter);
  RECT new_client = old_client;
  if (sized || (flags & SWP_FRAMECHANGED))
    new_client = RecalcClient(w, new_rect);
  if (w->destroyed)
    return;
  w->rect = new_rect;
  w->client = new_client;
  if (flags & SWP_SHOWWINDOW)
    w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW)
    w->style &= ~WS_VISIBLE;
  const bool visible = (w->style & WS_VISIBLE) != 0;
  if (IsTopLevel(*w) && w->surface)
    EnsureSurface(*w);

  if (!(flags & SWP_NOREDRAW)) {
    bool client_sized =
        Width(new_client) != Width(old_client) || Height(new_client) != Height(old_client);
    if (visible && (!was_visible || client_sized || (flags & SWP_FRAMECHANGED))) {
      ChangeUpdateRegion(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
    if (!IsTopLevel(*w) && (was_visible || visible) &&
        (moved || sized || was_visible != visible || !(flags & SWP_NOZORDER))) {
      InvalidateParentArea(w, was_visible ? old_rect : RECT{}, visible ? new_rect : RECT{});
    }
  }
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelPlaced(w->handle);
  if (IsTopLevel(*w)) {
    SurfaceChanged(w);
  }

  pos.x = new_rect.left;
  pos.y = new_rect.top;
  pos.cx = Width(new_rect);
  pos.cy = Height(new_rect);
  if (Width(new_client) == Width(old_client) && Height(new_client) == Height(old_client)) {
    pos.flags |= SWP_NOCLIENTSIZE;
  }
  if (new_rect.left + new_client.left == old_rect.left + old_client.left &&
      new_rect.top + new_client.top == old_rect.top + old_client.top) {
    pos.flags |= SWP_NOCLIENTMOVE;
  }
}

LPARAM ClientMoveParam(const Window& w) {
  return MAKELPARAM(w.rect.left + w.client.left, w.rect.top + w.client.top);
}

LPARAM ClientSizeParam(const Window& w) {
  return SizeParam(w);
}

}  // namespace detail

using detail::WindowPtr;

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop || w->destroyed)
    return FALSE;
  const bool visible = (w->style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && visible)
    flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !visible)
    flags &= ~SWP_HIDEWINDOW;
  if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
    flags &= ~SWP_HIDEWINDOW;
  if (!(flags & SWP_NOZORDER) && !detail::WouldChangeZOrder(w, insert_after)) {
    if (insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST)
      flags |= SWP_NOZORDER;
  }
  if (flags & SWP_NOMOVE) {
    x = w->rect.left;
    y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = w->rect.right - w->rect.left;
    cy = w->rect.bottom - w->rect.top;
  }
  const bool is_top_level = detail::IsTopLevel(*w) && !(w->style & WS_CHILD);
  const bool wants_activation =
      is_top_level && !(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) &&
      (visible || (flags & SWP_SHOWWINDOW)) && detail::ActiveWindowObject() != w;
  const bool changes = x != w->rect.left || y != w->rect.top ||
                       cx != w->rect.right - w->rect.left || cy != w->rect.bottom - w->rect.top ||
                       !(flags & SWP_NOZORDER) ||
                       (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
  if (!changes && !wants_activation)
    return TRUE;

  WINDOWPOS pos;
  pos.hwnd = hwnd;
  pos.hwndInsertAfter = insert_after;
  pos.x = x;
  pos.y = y;
  pos.cx = cx;
  pos.cy = cy;
  pos.flags = flags;
  if (!(flags & SWP_NOSENDCHANGING)) {
    detail::Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed)
      return FALSE;
  }
  const bool was_active = detail::ActiveWindowObject() == w;
  detail::ApplyWindowPos(w, pos);
  if (w->destroyed)
    return FALSE;
  if (wants_activation)
    detail::ActivateWindow(w, WA_ACTIVE);
  if (w->destroyed)
    return FALSE;
  detail::Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if ((pos.flags & SWP_HIDEWINDOW) && was_active && !w->destroyed)
    detail::ActivateNextAfter(w);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !rect)
    return FALSE;
  *rect = detail::WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !rect)
    return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !placement)
    return FALSE;
  placement->flags = 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal_rect : w->rect;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !point)
    return FALSE;
  POINT o = detail::ClientOriginOnScreen(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !point)
    return FALSE;
  POINT o = detail::ClientOriginOnScreen(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0};
  POINT b{0, 0};
  if (from) {
    WindowPtr w = detail::FindWindowObject(from);
    if (!w)
      return 0;
    a = detail::ClientOriginOnScreen(*w);
  }
  if (to) {
    WindowPtr w = detail::FindWindowObject(to);
    if (!w)
      return 0;
    b = detail::ClientOriginOnScreen(*w);
  }
  LONG dx = a.x - b.x;
  LONG dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

}  // namespace win
