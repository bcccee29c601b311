// The standard cursors, drawn by the layer: an arrow, an I-beam, a hand, and the arrow for the
// other standard names.
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/reset.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape_regions.h"
#include "platform/gdi/user_objects.h"

namespace win {

namespace {

using detail::Region;
using detail::Surface;

constexpr int kCursorSize = 32;

struct CursorShape {
  Region outline;  // white
  Region body;     // black, inside the outline
  POINT hotspot;
};

Region Polygon(std::vector<POINT> points) {
  return detail::PolygonRegion(points.data(), static_cast<int>(points.size()), WINDING);
}

// Joins the region with copies shifted one pixel left, right, up and down. Diagonal neighbours are
// not added: a single pixel grows into a plus of five.
Region Grow(const Region& r) {
  Region out = r;
  for (POINT d : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}}) {
    Region moved = r;
    moved.Offset(d.x, d.y);
    out = out.Union(moved);
  }
  return out;
}

// Rectangles are left, top, right, bottom, with right and bottom excluded. Bodies stay at least
// one pixel inside the 32 by 32 square, leaving room for the outline.
CursorShape ShapeFor(int id) {
  switch (id) {
    case IDC_IBEAM: {
      Region body = Region::FromRects(
          {{12, 4, 15, 5}, {17, 4, 20, 5}, {15, 5, 17, 27}, {12, 27, 15, 28}, {17, 27, 20, 28}});
      return {Grow(body), body, {16, 16}};
    }
    case IDC_HAND: {
      Region body =
          Region::FromRects({{12, 2, 15, 14}, {15, 9, 24, 14}, {9, 14, 24, 24}, {11, 24, 22, 28}});
      return {Grow(body), body, {13, 2}};
    }
    case IDC_CROSS: {
      Region body = Region::FromRects({{15, 4, 17, 28}, {4, 15, 28, 17}});
      return {Grow(body), body, {16, 16}};
    }
    default: {
      // The tip at (1, 1) is also the hotspot.
      Region body = Polygon({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {10, 20}, {7, 13}, {12, 13}});
      return {Grow(body), body, {1, 1}};
    }
  }
}

std::shared_ptr<detail::IconObject> MakeCursor(int id) {
  CursorShape shape = ShapeFor(id);
  auto cursor = std::make_shared<detail::IconObject>();
  cursor->is_icon = false;
  // Kept so that StandardCursorId can tell which cursor a handle stands for.
  cursor->standard_id = id;
  cursor->width = kCursorSize;
  cursor->height = kCursorSize;
  cursor->hotspot = shape.hotspot;
  cursor->color = std::make_shared<Surface>(kCursorSize, kCursorSize, 0);
  cursor->mask = std::make_shared<Surface>(kCursorSize, kCursorSize, 0x00FFFFFF);
  Region all(RECT{0, 0, kCursorSize, kCursorSize});
  // The mask starts white and is cleared across the whole outline, body included.
  detail::PaintRegion(*cursor->mask, all, shape.outline, detail::SolidPaint(0), R2_COPYPEN);
  // Only the ring around the body is painted white; the body stays black from the surface's
  // initial fill.
  detail::PaintRegion(*cursor->color, all, shape.outline.Subtract(shape.body),
                      detail::SolidPaint(0x00FFFFFF), R2_COPYPEN);
  return cursor;
}

// Accepts more names than ShapeFor draws. IDC_WAIT, for example, gets the arrow's shape but keeps
// its own id and handle.
bool IsStandardCursor(int id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_UPARROW:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_NO:
    case IDC_HAND:
    case IDC_APPSTARTING:
    case IDC_HELP:
      return true;
    default:
      return false;
  }
}

// One handle per cursor id, so that repeated loads return the same one. The mutex guards the map.
struct CursorCache {
  std::mutex mutex;
  std::map<int, HCURSOR> handles;
};

CursorCache& Cache() {
  static CursorCache* cache = [] {
    // Never deleted, so the pointer held by the reset hook stays valid until the process ends. The
    // hook only empties the map; later loads fill it again.
    auto* c = new CursorCache();
    detail::RegisterResetHook([c] {
      std::lock_guard lock(c->mutex);
      c->handles.clear();
    });
    return c;
  }();
  return *cache;
}

HCURSOR LoadStandard(const void* name) {
  // The name must be a number carried in the pointer. Real strings are refused unread, which is
  // why the wide and ANSI calls can share this function.
  if (!IS_INTRESOURCE(name))
    return nullptr;
  int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  if (!IsStandardCursor(id))
    return nullptr;
  CursorCache& cache = Cache();
  // Held across both the lookup and the creation, or two threads could each make a cursor for the
  // same id.
  std::lock_guard lock(cache.mutex);
  HCURSOR& handle = cache.handles[id];
  // A first request finds a fresh null entry; a stored handle whose object no longer exists is
  // replaced in the same way.
  if (!detail::GetUserObject<detail::IconObject>(handle)) {
    handle = static_cast<HCURSOR>(detail::AddUserObject(MakeCursor(id)));
  }
  return handle;
}

}  // namespace

// Only the system's cursors (no module) are known.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (instance)
    return nullptr;
  return LoadStandard(name);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance)
    return nullptr;
  return LoadStandard(name);
}

namespace detail {

// Gives 0 when the handle leads to no cursor or icon object.
int StandardCursorId(HCURSOR cursor) {
  auto object = GetUserObject<IconObject>(cursor);
  return object ? object->standard_id : 0;
}

}  // namespace detail

}  // namespace win
