// Which window is under a screen point: visible windows in z-order, window regions honoured,
// click-through layered windows and disabled children skipped; WM_NCHITTEST decides the part.
#include <algorithm>

#include "platform/base/surface.h"
#include "platform/window/geometry.h"
#include "platform/window/input_internal.h"
#include "platform/window/message_ids.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/styles.h"

namespace win {

namespace detail {

namespace {

bool InsideShape(const Window& w, POINT screen) {
  RECT r = WindowRectOnScreen(w);
  if (!RectContains(r, screen.x, screen.y))
    return false;
  return !w.shape || w.shape->Contains(screen.x - r.left, screen.y - r.top);
}

// Layered windows let the mouse through where they are see-through, and everywhere with
// WS_EX_TRANSPARENT.
bool ClicksThrough(const Window& w, POINT screen) {
  if (!(w.ex_style & WS_EX_LAYERED))
    return false;
  if (w.ex_style & WS_EX_TRANSPARENT)
    return true;
  RECT r = WindowRectOnScreen(w);
  int x = screen.x - r.left;
  int y = screen.y - r.top;
  const LayeredState& l = w.layered;
  if (l.image) {
    if (!l.image->Contains(x, y))
      return true;
    std::uint32_t p = l.image->At(x, y);
    if (l.image_per_pixel && (p >> 24) == 0)
      return true;
    if (l.image_key && ColorFromPixel(p) == l.image_key_color)
      return true;
    return l.image_alpha == 0;
  }
  if (l.attributes_set) {
    if ((l.flags & LWA_ALPHA) && l.alpha == 0)
      return true;
    if ((l.flags & LWA_COLORKEY) && w.surface && w.surface->Contains(x, y) &&
        ColorFromPixel(w.surface->At(x, y)) == l.key) {
      return true;
    }
  }
  return false;
}

WindowPtr DeepestChild(const WindowPtr& parent, POINT screen, bool skip_disabled) {
  if (!RectContains(ClientRectOnScreen(*parent), screen.x, screen.y))
    return parent;
  for (const WindowPtr& child : parent->children) {
    if (!(child->style & WS_VISIBLE) || !InsideShape(*child, screen))
      continue;
    if (skip_disabled && (child->style & WS_DISABLED))
      continue;
    return DeepestChild(child, screen, skip_disabled);
  }
  return parent;
}

WindowPtr TopLevelAt(POINT screen, const WindowPtr& below) {
  bool searching = below == nullptr;
  for (const WindowPtr& w : TopLevelWindows()) {
    if (!searching) {
      searching = w == below;
      continue;
    }
    if (!IsVisibleOnScreen(*w) || !InsideShape(*w, screen) || ClicksThrough(*w, screen))
      continue;
    return w;
  }
  return nullptr;
}

}  // namespace

WindowPtr WindowAtPoint(POINT screen, bool skip_disabled) {
  WindowPtr top = TopLevelAt(screen, nullptr);
  if (!top)
    return nullptr;
  if (skip_disabled && (top->style & WS_DISABLED))
    return nullptr;
  return DeepestChild(top, screen, skip_disabled);
}

MouseTarget RouteMouse(POINT screen) {
  WindowPtr below;
  for (int guard = 0; guard < 64; ++guard) {
    WindowPtr top = TopLevelAt(screen, below);
    if (!top)
      return {};
    WindowPtr w = DeepestChild(top, screen, true);
    // A window answering HTTRANSPARENT passes the point to its parent, then to the window below.
    while (w) {
      LRESULT hit = Send(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      if (w->destroyed)
        return {};
      if (hit != HTTRANSPARENT) {
        if (top->style & WS_DISABLED)
          return {};
        return {w, hit};
      }
      if (w == top)
        break;
      w = ParentOf(*w);
    }
    below = top;
  }
  return {};
}

}  // namespace detail

using detail::WindowPtr;

HWND WindowFromPoint(POINT point) {
  WindowPtr w = detail::WindowAtPoint(point, true);
  return w ? w->handle : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT client_point, UINT flags) {
  WindowPtr p = detail::FindWindowObject(parent);
  if (!p)
    return nullptr;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!detail::RectContains(client, client_point.x, client_point.y))
    return nullptr;
  POINT origin = detail::ClientOriginOnScreen(*p);
  POINT screen{client_point.x + origin.x, client_point.y + origin.y};
  for (const WindowPtr& child : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
      continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED))
      continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->ex_style & WS_EX_TRANSPARENT))
      continue;
    if (detail::InsideShape(*child, screen))
      return child->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT client_point) {
  return ChildWindowFromPointEx(parent, client_point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT client_point) {
  return ChildWindowFromPointEx(parent, client_point, CWP_SKIPINVISIBLE);
}

}  // namespace win
