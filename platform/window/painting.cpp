// Update regions, WM_PAINT generation, BeginPaint / EndPaint and window device contexts.
#include "platform/window/paint.h"

#include "platform/base/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/window/backend.h"
#include "platform/window/frame_painting.h"
#include "platform/window/message_ids.h"
#include "platform/window/message_sources.h"
#include "platform/window/painting_internal.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/styles.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

RECT ClientBox(const Window& w) {
  return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// The window LockWindowUpdate locked; one at a time for the process.
HWND& LockedWindow() {
  static HWND locked = [] {
    RegisterResetHook([] { LockedWindow() = nullptr; });
    return nullptr;
  }();
  return locked;
}

// The window or one of its ancestors is locked.
bool IsUpdateLocked(const Window& w) {
  const HWND locked = LockedWindow();
  if (!locked)
    return false;
  if (w.handle == locked)
    return true;
  for (WindowPtr a = ParentOf(w); a && !a->is_desktop; a = ParentOf(*a)) {
    if (a->handle == locked)
      return true;
  }
  return false;
}

bool NeedsPaint(const Window& w) {
  return (!w.update.IsEmpty() || w.internal_paint) && w.redraw_enabled && !IsUpdateLocked(w) &&
         IsVisibleOnScreen(w);
}

WindowPtr FirstNeedingPaint(const std::vector<WindowPtr>& list, const MessageFilter& filter) {
  for (const WindowPtr& w : list) {
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
      continue;
    if (w->thread_id == CurrentThreadId() && NeedsPaint(*w) && filter.AcceptsWindow(w->handle)) {
      return w;
    }
    if (WindowPtr child = FirstNeedingPaint(w->children, filter))
      return child;
  }
  return nullptr;
}

Region WindowArea(const Window& w, POINT origin) {
  RECT r{origin.x, origin.y, origin.x + (w.rect.right - w.rect.left),
         origin.y + (w.rect.bottom - w.rect.top)};
  Region area(r);
  if (w.shape) {
    Region shape = *w.shape;
    shape.Offset(origin.x, origin.y);
    area = area.Intersect(shape);
  }
  return area;
}

std::shared_ptr<Surface> ScreenScratchSurface() {
  static std::shared_ptr<Surface> surface;
  RECT box = Desktop()->rect;
  int width = std::max<LONG>(1, box.right - box.left);
  int height = std::max<LONG>(1, box.bottom - box.top);
  if (!surface || surface->width != width || surface->height != height) {
    surface = std::make_shared<Surface>(width, height);
  }
  return surface;
}

HDC MakeWindowDC(const WindowPtr& w, bool whole_window, const Region* extra_clip, bool exclude) {
  WindowPtr top = TopLevelOf(w);
  if (!top)
    return nullptr;
  EnsureSurface(*top);
  POINT origin = WindowOriginInTopLevel(*w);
  if (!whole_window) {
    origin.x += w->client.left;
    origin.y += w->client.top;
  }
  Region visible = IsUpdateLocked(*w) ? Region() : VisibleRegion(*w, whole_window);
  if (extra_clip) {
    Region clip = *extra_clip;
    clip.Offset(origin.x, origin.y);
    visible = exclude ? visible.Subtract(clip) : visible.Intersect(clip);
  }
  return CreateSurfaceDC(top->surface, origin, visible, w->handle);
}

}  // namespace

Region VisibleRegion(const Window& w, bool whole_window) {
  WindowPtr self = FindWindowObject(w.handle);
  if (!self || !IsVisibleOnScreen(w))
    return Region();
  POINT origin = WindowOriginInTopLevel(w);
  Region visible =
      whole_window ? WindowArea(w, origin) : Region(OffsetRectBy(w.client, origin.x, origin.y));
  if (!whole_window && w.shape)
    visible = visible.Intersect(WindowArea(w, origin));
  WindowPtr child = self;
  for (WindowPtr parent = ParentOf(*child); parent && !parent->is_desktop;
       child = parent, parent = ParentOf(*parent)) {
    POINT po = WindowOriginInTopLevel(*parent);
    visible = visible.Intersect(Region(OffsetRectBy(parent->client, po.x, po.y)));
    visible = visible.Intersect(WindowArea(*parent, po));
    if (child->style & WS_CLIPSIBLINGS) {
      for (const WindowPtr& sibling : parent->children) {
        if (sibling == child)
          break;
        if (sibling->style & WS_VISIBLE) {
          visible = visible.Subtract(WindowArea(*sibling, WindowOriginInTopLevel(*sibling)));
        }
      }
    }
  }
  if (w.style & WS_CLIPCHILDREN) {
    for (const WindowPtr& c : w.children) {
      if (c->style & WS_VISIBLE)
        visible = visible.Subtract(WindowArea(*c, WindowOriginInTopLevel(*c)));
    }
  }
  return visible;
}

void ChangeUpdateRegion(const WindowPtr& w, const Region* client_area, UINT flags) {
  if (!w || w->destroyed || w->is_desktop)
    return;
  Region box(ClientBox(*w));
  Region area = client_area ? client_area->Intersect(box) : box;
  if (flags & RDW_INVALIDATE) {
    if (!area.IsEmpty() && IsVisibleOnScreen(*w)) {
      w->update = w->update.Union(area);
      if (flags & RDW_ERASE)
        w->erase_pending = true;
    }
    if (flags & RDW_INTERNALPAINT)
      w->internal_paint = true;
    if (flags & RDW_FRAME)
      w->frame_dirty = true;
  }
  if (flags & RDW_VALIDATE) {
    w->update = w->update.Subtract(area);
    if (w->update.IsEmpty())
      w->erase_pending = false;
    if (flags & RDW_NOINTERNALPAINT)
      w->internal_paint = false;
  }
  if (flags & RDW_NOCHILDREN)
    return;
  if (!(flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))
    return;
  for (const WindowPtr& child : std::vector<WindowPtr>(w->children)) {
    if (!(child->style & WS_VISIBLE))
      continue;
    Region child_area = area;
    child_area.Offset(-(child->rect.left + child->client.left),
                      -(child->rect.top + child->client.top));
    ChangeUpdateRegion(child, &child_area, flags & ~RDW_INTERNALPAINT);
  }
}

void InvalidateParentArea(const WindowPtr& child, const RECT& old_rect, const RECT& new_rect) {
  WindowPtr parent = ParentOf(*child);
  if (!parent || parent->is_desktop)
    return;
  Region area = Region(old_rect).Union(Region(new_rect));
  // Parent client coordinates are the coordinates of child rectangles.
  ChangeUpdateRegion(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

const Region* RegionFromHandle(HRGN region) {
  return RegionOfHandle(region);
}

void SurfaceChanged(const WindowPtr& w) {
  WindowPtr top = TopLevelOf(w);
  if (top)
    CurrentBackend().WindowChanged(top->handle);
}

bool FindPaintMessage(const MessageFilter& filter, MSG* out) {
  if (!filter.AcceptsMessage(WM_PAINT))
    return false;
  WindowPtr w = FirstNeedingPaint(TopLevelWindows(), filter);
  if (!w)
    return false;
  *out = MSG{};
  out->hwnd = w->handle;
  out->message = WM_PAINT;
  return true;
}

void AfterPaintDispatched(const WindowPtr& w) {
  // A procedure that ignores WM_PAINT would otherwise be asked again for ever.
  if (!w->painted && !w->destroyed) {
    w->update = Region();
    w->erase_pending = false;
  }
  w->internal_paint = false;
  w->painted = false;
}

}  // namespace detail

using detail::WindowPtr;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!hwnd) {
    for (const WindowPtr& w : detail::TopLevelWindows())
      RedrawWindow(w->handle, rect, region, flags);
    return TRUE;
  }
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return FALSE;
  std::optional<detail::Region> area;
  if (region) {
    const detail::Region* r = detail::RegionOfHandle(region);
    if (!r)
      return FALSE;
    area = *r;
  } else if (rect) {
    area = detail::Region(*rect);
  }
  detail::ChangeUpdateRegion(w, area ? &*area : nullptr, flags);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    UpdateWindow(hwnd);
    if (!(flags & RDW_NOCHILDREN)) {
      detail::ForEachDescendant(w, [](const WindowPtr& c) { UpdateWindow(c->handle); });
    }
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return FALSE;
  if (detail::NeedsPaint(*w)) {
    detail::Send(w, WM_PAINT, 0, 0);
    detail::AfterPaintDispatched(w);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w)
    return FALSE;
  if (rect)
    *rect = w->update.IsEmpty() ? RECT{} : w->update.Box();
  return w->update.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !detail::SetRegionOfHandle(region, w->update))
    return ERROR;
  if (w->update.IsEmpty())
    return NULLREGION;
  return w->update.IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed || !paint)
    return nullptr;
  detail::Region update = w->update.Intersect(detail::Region(detail::ClientBox(*w)));
  const bool erase = w->erase_pending;
  w->update = detail::Region();
  w->erase_pending = false;
  w->internal_paint = false;
  w->painted = true;
  if (w->frame_dirty) {
    w->frame_dirty = false;
    if (detail::HasFrame(*w))
      detail::Send(w, WM_NCPAINT, 1, 0);
    if (w->destroyed)
      return nullptr;
  }
  HDC dc = detail::MakeWindowDC(w, false, &update, false);
  if (!dc)
    return nullptr;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update.IsEmpty() ? RECT{} : update.Box();
  paint->fErase = TRUE;
  if (erase) {
    paint->fErase = detail::Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint)
    return FALSE;
  detail::DestroySurfaceDC(paint->hdc);
  if (WindowPtr w = detail::FindWindowObject(hwnd))
    detail::SurfaceChanged(w);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  // The desktop window's DC, like the null window's, is a DC on the whole screen.
  if (!hwnd || hwnd == GetDesktopWindow()) {
    auto screen = detail::ScreenScratchSurface();
    return detail::CreateSurfaceDC(
        screen, {0, 0}, detail::Region(RECT{0, 0, screen->width, screen->height}), nullptr);
  }
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return nullptr;
  const detail::Region* extra = nullptr;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
    extra = detail::RegionOfHandle(clip);
  return detail::MakeWindowDC(w, (flags & DCX_WINDOW) != 0, extra, (flags & DCX_EXCLUDERGN) != 0);
}

HDC GetDC(HWND hwnd) {
  return GetDCEx(hwnd, nullptr, 0);
}
HDC GetWindowDC(HWND hwnd) {
  return GetDCEx(hwnd, nullptr, DCX_WINDOW);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!detail::DestroySurfaceDC(dc))
    return 0;
  if (WindowPtr w = detail::FindWindowObject(hwnd))
    detail::SurfaceChanged(w);
  return 1;
}

BOOL LockWindowUpdate(HWND hwnd) {
  HWND& locked = detail::LockedWindow();
  if (!hwnd) {
    const HWND was = locked;
    locked = nullptr;
    if (was && IsWindow(was))
      RedrawWindow(was, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
  }
  if (!IsWindow(hwnd) || (locked && IsWindow(locked)))
    return FALSE;
  locked = hwnd;
  return TRUE;
}

}  // namespace win
