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

}  // namespace

namespace {

// Where the window was before a change, to work out what needs painting and telling.
struct Placement {
  RECT rect;
  RECT client;
  bool visible;
};

RECT TargetRect(const Placement& old, const WINDOWPOS& pos) {
  RECT r{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  if (pos.flags & SWP_NOMOVE)
    r = OffsetRectBy(r, old.rect.left - pos.x, old.rect.top - pos.y);
  if (pos.flags & SWP_NOSIZE) {
    r.right = r.left + Width(old.rect);
    r.bottom = r.top + Height(old.rect);
  }
  return r;
}

// The window repaints when it appears, its client area changes size or, being a child, moves:
// its old pixels are not carried over to the new place. A child's parent repaints where the
// child was and is, together with the other children there, which the move may uncover.
void InvalidateAfterChange(const WindowPtr& w, const Placement& old, UINT flags) {
  if (flags & SWP_NOREDRAW)
    return;
  const bool visible = (w->style & WS_VISIBLE) != 0;
  const bool client_sized =
      Width(w->client) != Width(old.client) || Height(w->client) != Height(old.client);
  const bool child_moved =
      !IsTopLevel(*w) && (w->rect.left + w->client.left != old.rect.left + old.client.left ||
                          w->rect.top + w->client.top != old.rect.top + old.client.top);
  if (visible && (!old.visible || client_sized || child_moved || (flags & SWP_FRAMECHANGED)))
    ChangeUpdateRegion(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  const bool moved_or_sized = !(w->rect == old.rect);
  if (!IsTopLevel(*w) && (old.visible || visible) &&
      (moved_or_sized || old.visible != visible || !(flags & SWP_NOZORDER))) {
    InvalidateParentArea(w, old.visible ? old.rect : RECT{}, visible ? w->rect : RECT{});
  }
}

// WM_WINDOWPOSCHANGED carries the final rectangle and whether the client area moved or resized.
void DescribeResult(const WindowPtr& w, const Placement& old, WINDOWPOS& pos) {
  pos.x = w->rect.left;
  pos.y = w->rect.top;
  pos.cx = Width(w->rect);
  pos.cy = Height(w->rect);
  if (Width(w->client) == Width(old.client) && Height(w->client) == Height(old.client))
    pos.flags |= SWP_NOCLIENTSIZE;
  if (w->rect.left + w->client.left == old.rect.left + old.client.left &&
      w->rect.top + w->client.top == old.rect.top + old.client.top) {
    pos.flags |= SWP_NOCLIENTMOVE;
  }
}

}  // namespace

void ApplyWindowPos(const WindowPtr& w, WINDOWPOS& pos) {
  const Placement old{w->rect, w->client, (w->style & WS_VISIBLE) != 0};
  const UINT flags = pos.flags;
  const RECT new_rect = TargetRect(old, pos);
  const bool sized = Width(new_rect) != Width(old.rect) || Height(new_rect) != Height(old.rect);
  if (!(flags & SWP_NOZORDER))
    PlaceInZOrder(w, pos.hwndInsertAfter);
  RECT new_client = old.client;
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
  if (IsTopLevel(*w) && w->surface)
    EnsureSurface(*w);
  InvalidateAfterChange(w, old, flags);
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelPlaced(w->handle);
  if (IsTopLevel(*w))
    SurfaceChanged(w);
  DescribeResult(w, old, pos);
}

}  // namespace detail

using detail::WindowPtr;

namespace detail {
namespace {

// Drops the flags that would do nothing: showing a shown window, hiding a hidden one,
// restacking a window that already stands there.
UINT EffectiveFlags(const WindowPtr& w, HWND insert_after, UINT flags) {
  const bool visible = (w->style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && visible)
    flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && (!visible || (flags & SWP_SHOWWINDOW)))
    flags &= ~SWP_HIDEWINDOW;
  if (!(flags & SWP_NOZORDER) && !WouldChangeZOrder(w, insert_after) &&
      insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    flags |= SWP_NOZORDER;
  }
  return flags;
}

// SetWindowPos activates a top-level window that is or becomes visible, unless told not to.
bool WantsActivation(const WindowPtr& w, UINT flags) {
  const bool shown = (w->style & WS_VISIBLE) || (flags & SWP_SHOWWINDOW);
  return IsTopLevel(*w) && !(w->style & WS_CHILD) && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
         shown && ActiveWindowObject() != w;
}

bool ChangesAnything(const Window& w, const WINDOWPOS& pos) {
  return pos.x != w.rect.left || pos.y != w.rect.top || pos.cx != w.rect.right - w.rect.left ||
         pos.cy != w.rect.bottom - w.rect.top || !(pos.flags & SWP_NOZORDER) ||
         (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
}

}  // namespace
}  // namespace detail

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop || w->destroyed)
    return FALSE;
  WINDOWPOS pos;
  pos.hwnd = hwnd;
  pos.hwndInsertAfter = insert_after;
  pos.flags = detail::EffectiveFlags(w, insert_after, flags);
  pos.x = (pos.flags & SWP_NOMOVE) ? w->rect.left : x;
  pos.y = (pos.flags & SWP_NOMOVE) ? w->rect.top : y;
  pos.cx = (pos.flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : cx;
  pos.cy = (pos.flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : cy;
  const bool wants_activation = detail::WantsActivation(w, pos.flags);
  if (!detail::ChangesAnything(*w, pos) && !wants_activation)
    return TRUE;

  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    detail::Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed)
      return FALSE;
  }
  const bool was_active = detail::ActiveWindowObject() == w;
  detail::ApplyWindowPos(w, pos);
  if (!w->destroyed && wants_activation)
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
