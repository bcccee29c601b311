// The table of windows, the desktop window at the root of the tree, and tree helpers.
#include <algorithm>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/base/reset.h"
#include "platform/window/backend.h"
#include "platform/window/window_internal.h"

namespace win::detail {

// Holds the handle table and the two roots of the window tree, and answers questions about
// ancestry, visibility and position by walking parent links. Both roots are made on first use and
// carry is_desktop, which is where the upward walks stop. Parents own their children through
// shared pointers while children refer back weakly, so the tree has no ownership cycles. A reset
// empties the registry, and the next request builds the roots afresh.
void PublishScreenLayout();  // backend.cpp

namespace {

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

struct Registry {
  HandleTable<Window> table{HandleTag::kWindow};
  WindowPtr desktop;
  WindowPtr message_root;  // parent of message-only windows; not a window of its own
};

// The bounding box of the monitors. The first area is taken as it is, so the empty starting box
// cannot pull the origin in. Monitors {0, 0, 1920, 1080} and {-1280, 0, 0, 1024} give {-1280, 0,
// 1920, 1080}; with no monitors the box is empty.
RECT VirtualScreen() {
  RECT box{};
  bool first = true;
  for (const MonitorLayout& m : CurrentBackend().Monitors()) {
    box = first ? m.area : UnionRects(box, m.area);
    first = false;
  }
  return box;
}

// Takes the registry as an argument because Desktop() calls it while the desktop pointer is still
// null. The procedure chain is filled by hand, with one entry in each of the two parallel lists.
WindowPtr MakeDesktop(Registry& registry) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = u"#32769";
  cls->proc = &DesktopProc;
  auto desktop = std::make_shared<Window>();
  desktop->window_class = cls;
  desktop->is_desktop = true;
  desktop->style = 0x96000000;  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
  desktop->rect = VirtualScreen();
  desktop->client = {0, 0, desktop->rect.right - desktop->rect.left,
                     desktop->rect.bottom - desktop->rect.top};
  desktop->procs.push_back(cls->proc);
  desktop->proc_previous.push_back(nullptr);
  desktop->handle = ToHandle<HWND>(registry.table.Add(desktop));
  return desktop;
}

// Tears down without sending any messages. The destroyed flag tells code that still holds a window
// that it is dead, and clearing the child lists lets the objects go.
void ClearRegistry(Registry& registry) {
  for (const WindowPtr& w : registry.table.All()) {
    w->children.clear();
    w->destroyed = true;
    registry.table.Remove(FromHandle(w->handle));
    DropWindowStates(*w);
  }
  registry.message_root = nullptr;
  registry.desktop = nullptr;  // made again, from the monitors of the moment, when next needed
}

Registry& TheRegistry() {
  static Registry registry = [] {
    // Registered once, inside the initialiser. The hook's own call of TheRegistry() has to wait
    // for a later reset, as entering a static's initialiser again from within is undefined.
    RegisterResetHook([] { ClearRegistry(TheRegistry()); });
    return Registry{};
  }();
  return registry;
}

LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

}  // namespace

HandleTable<Window>& WindowTable() {
  return TheRegistry().table;
}

WindowPtr FindWindowObject(HWND hwnd) {
  if (!hwnd)
    return nullptr;
  return TheRegistry().table.Get(FromHandle(hwnd));
}

void ScreenLayoutChanged() {
  PublishScreenLayout();
  Registry& registry = TheRegistry();
  // A desktop not yet made needs no update, since it will read the monitors when it is. Only the
  // desktop's rectangles change here; no top-level window is moved.
  if (!registry.desktop)
    return;
  WindowPtr desktop = registry.desktop;
  desktop->rect = VirtualScreen();
  desktop->client = {0, 0, desktop->rect.right - desktop->rect.left,
                     desktop->rect.bottom - desktop->rect.top};
}

WindowPtr Desktop() {
  Registry& registry = TheRegistry();
  if (!registry.desktop)
    registry.desktop = MakeDesktop(registry);
  return registry.desktop;
}

// This root has no handle and is not in the table, so it can't be found by FindWindowObject. Its
// children count as top-level for IsTopLevel but not for IsOnDesktop.
WindowPtr MessageRoot() {
  Registry& registry = TheRegistry();
  if (!registry.message_root) {
    registry.message_root = std::make_shared<Window>();
    registry.message_root->is_desktop = true;
    registry.message_root->style = 0x10000000;  // WS_VISIBLE
  }
  return registry.message_root;
}

bool IsTopLevel(const Window& w) {
  WindowPtr parent = w.parent.lock();
  return parent && parent->is_desktop;
}

// Compares with the stored pointer and so does not create the desktop. The null check matters:
// without it a parentless window would match a desktop not yet made.
bool IsOnDesktop(const Window& w) {
  WindowPtr parent = w.parent.lock();
  return parent && parent == TheRegistry().desktop;
}

WindowPtr ParentOf(const Window& w) {
  return w.parent.lock();
}
WindowPtr OwnerOf(const Window& w) {
  return w.owner.lock();
}

// Follows owner links only, and a window does not count as its own owner.
bool IsOwnedBy(const Window& w, const Window& owner) {
  for (WindowPtr o = OwnerOf(w); o; o = OwnerOf(*o)) {
    if (o.get() == &owner)
      return true;
  }
  return false;
}

// Returns the window itself when it is already top-level, and null for null, for either root, and
// for a window whose chain of parents ends before a root.
WindowPtr TopLevelOf(WindowPtr w) {
  while (w && !w->is_desktop && !IsTopLevel(*w))
    w = ParentOf(*w);
  return w && !w->is_desktop ? w : nullptr;
}

// Starts at the parent, so a window is not its own descendant. A null window gives false.
bool IsDescendant(const WindowPtr& ancestor, const WindowPtr& w) {
  for (WindowPtr p = w ? ParentOf(*w) : nullptr; p; p = ParentOf(*p)) {
    if (p == ancestor)
      return true;
  }
  return false;
}

bool IsVisibleOnScreen(const Window& w) {
  constexpr DWORD kVisible = 0x10000000;
  constexpr DWORD kMinimized = 0x20000000;
  if (w.destroyed)
    return false;
  for (const Window* p = &w; p && !p->is_desktop; p = p->parent.lock().get()) {
    if (!(p->style & kVisible) || (p->style & kMinimized))
      return false;
  }
  return true;
}

// Returned by value, so callers can destroy or reorder windows while looping over the result.
std::vector<WindowPtr> TopLevelWindows() {
  return Desktop()->children;
}

// Visits a parent before its children. Each child list is copied after the callback ran on its
// parent, so children added there are visited too.
void ForEachDescendant(const WindowPtr& w, const std::function<void(const WindowPtr&)>& fn) {
  std::vector<WindowPtr> children = w->children;
  for (const WindowPtr& child : children) {
    fn(child);
    ForEachDescendant(child, fn);
  }
}

// Recurses with ClientOriginOnScreen up to the top-level window, whose rectangle is already in
// screen coordinates. A top-level window at (100, 50) with its client area at (8, 31) and a child
// at (10, 20) put the child at (118, 101).
POINT WindowOriginOnScreen(const Window& w) {
  if (w.is_desktop)
    return {w.rect.left, w.rect.top};
  WindowPtr parent = ParentOf(w);
  POINT origin{w.rect.left, w.rect.top};
  if (parent && !parent->is_desktop) {
    POINT p = ClientOriginOnScreen(*parent);
    origin.x += p.x;
    origin.y += p.y;
  }
  return origin;
}

POINT ClientOriginOnScreen(const Window& w) {
  POINT origin = WindowOriginOnScreen(w);
  return {origin.x + w.client.left, origin.y + w.client.top};
}

RECT WindowRectOnScreen(const Window& w) {
  POINT o = WindowOriginOnScreen(w);
  return {o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

RECT ClientRectOnScreen(const Window& w) {
  POINT o = ClientOriginOnScreen(w);
  return {o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

POINT WindowOriginInTopLevel(const Window& w) {
  POINT mine = WindowOriginOnScreen(w);
  // Looked up by handle because TopLevelOf needs a shared pointer. A window no longer in the table
  // yields {0, 0}.
  WindowPtr top = TopLevelOf(FindWindowObject(w.handle));
  if (!top)
    return {0, 0};
  POINT top_origin = WindowOriginOnScreen(*top);
  return {mine.x - top_origin.x, mine.y - top_origin.y};
}

DWORD CurrentThreadId() {
  // Cached for each thread, so the system call is made once per thread.
  thread_local DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
  return id;
}

void EnsureSurface(Window& w) {
  int width = std::max<LONG>(1, w.rect.right - w.rect.left);
  int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
  if (w.surface && w.surface->width == width && w.surface->height == height)
    return;
  auto surface = std::make_shared<Surface>(width, height);
  if (w.surface) {
    // Keeps the overlapping pixels: going from 300 x 200 to 400 x 150 copies 300 pixels in each of
    // 150 rows.
    int copy_w = std::min(width, w.surface->width);
    int copy_h = std::min(height, w.surface->height);
    for (int y = 0; y < copy_h; ++y) {
      std::copy_n(w.surface->Row(y), copy_w, surface->Row(y));
    }
    // Keep the same surface object so that open DCs stay valid.
    *w.surface = std::move(*surface);
  } else {
    w.surface = std::move(surface);
  }
}

}  // namespace win::detail
