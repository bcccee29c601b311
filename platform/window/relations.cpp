// Parents, owners, children and siblings; SetParent; enumeration and search.
#include <algorithm>

#include "platform/window/focus_internal.h"
#include "platform/window/geometry.h"
#include "platform/window/painting_internal.h"
#include "platform/window/text_util.h"
#include "platform/window/window_api.h"
#include "platform/window/zorder.h"

namespace win {

using detail::WindowPtr;

namespace {

HWND HandleOf(const WindowPtr& w) {
  return w ? w->handle : nullptr;
}

bool ClassMatches(const WindowPtr& w, LPCWSTR class_name) {
  if (!class_name)
    return true;
  // An atom travels in the pointer itself, so this test must come before the string comparison,
  // which would read memory at that value.
  if (detail::window_text::IsAtomPointer(class_name))
    return w->window_class->atom == detail::window_text::AtomOf(class_name);
  return detail::window_text::EqualNoCase(w->window_class->name, class_name);
}

// Null accepts any title; otherwise the case counts, unlike in class names.
bool TextMatches(const WindowPtr& w, LPCWSTR text) {
  return !text || w->text == text;
}

}  // namespace

HWND GetDesktopWindow() {
  return detail::Desktop()->handle;
}

// The style picks the relation: WS_CHILD is tested first and gives the parent, WS_POPUP gives the
// owner. A window with neither bit yields null even if it has an owner, and a child placed
// directly on the desktop yields null too.
HWND GetParent(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop)
    return nullptr;
  if (w->style & WS_CHILD) {
    WindowPtr parent = detail::ParentOf(*w);
    return parent && !parent->is_desktop ? parent->handle : nullptr;
  }
  if (w->style & WS_POPUP)
    return HandleOf(detail::OwnerOf(*w));
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop)
    return nullptr;
  switch (flags) {
    case GA_PARENT:
      // Unlike GetParent, this goes by the parent link alone, whatever the style, and does not
      // hide the desktop.
      return HandleOf(detail::ParentOf(*w));
    case GA_ROOT:
      return HandleOf(detail::TopLevelOf(w));
    case GA_ROOTOWNER: {
      // Climbs from the top-level window through its owners: for a message box owned by a dialog
      // owned by the main window, the result is the main window.
      WindowPtr root = detail::TopLevelOf(w);
      while (root && detail::OwnerOf(*root))
        root = detail::OwnerOf(*root);
      return HandleOf(root);
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w)
    return nullptr;
  // The child list runs from the topmost window to the lowest, so the front entry is the top
  // child.
  if (relation == GW_CHILD)
    return w->children.empty() ? nullptr : w->children.front()->handle;
  if (relation == GW_OWNER)
    return HandleOf(detail::OwnerOf(*w));
  if (relation == GW_ENABLEDPOPUP) {
    for (const WindowPtr& t : detail::TopLevelWindows()) {
      // Only direct ownership counts here; the first match in the order of TopLevelWindows wins.
      if (detail::OwnerOf(*t) == w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
        return t->handle;
      }
    }
    return nullptr;
  }
  // The remaining relations are between siblings and need the parent's list; a window without a
  // parent has none.
  WindowPtr parent = detail::ParentOf(*w);
  if (!parent)
    return nullptr;
  const auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end())
    return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front()->handle;
    case GW_HWNDLAST:
      return list.back()->handle;
    case GW_HWNDNEXT:
      return it + 1 == list.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : (*(it - 1))->handle;
    default:
      return nullptr;
  }
}

// Null stands for the desktop, which makes the result the topmost top-level window.
HWND GetTopWindow(HWND hwnd) {
  return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  WindowPtr p = detail::FindWindowObject(parent);
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!p || !w)
    return FALSE;
  // Only a chain of WS_CHILD windows makes a child.
  for (WindowPtr x = w; x && (x->style & WS_CHILD); x = detail::ParentOf(*x)) {
    // The parent is compared before the step up, so a window is never reported as its own child.
    if (detail::ParentOf(*x) == p)
      return TRUE;
  }
  return FALSE;
}

// Searches direct children only, not deeper descendants. When several share the id, the first in
// the child list is returned.
HWND GetDlgItem(HWND dialog, int id) {
  WindowPtr w = detail::FindWindowObject(dialog);
  if (!w)
    return nullptr;
  for (const WindowPtr& c : w->children) {
    if (static_cast<int>(c->id) == id)
      return c->handle;
  }
  return nullptr;
}

// 0 also stands for a bad handle or a window without WS_CHILD, so it cannot be told from a child
// whose id is 0.
int GetDlgCtrlID(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  WindowPtr p = parent ? detail::FindWindowObject(parent) : detail::Desktop();
  if (!p || !proc)
    return FALSE;
  // The handles are gathered before the first call because `proc` may create, destroy or reorder
  // windows, which would upset a walk over the live lists. Windows created meanwhile are not
  // visited, and IsWindow drops those destroyed since.
  std::vector<HWND> all;
  detail::ForEachDescendant(p, [&](const WindowPtr& c) { all.push_back(c->handle); });
  for (HWND h : all) {
    if (IsWindow(h) && !proc(h, param))
      break;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc)
    return FALSE;
  // A snapshot for the same reason as in EnumChildWindows: the callback may change the list of
  // top-level windows.
  std::vector<HWND> all;
  for (const WindowPtr& w : detail::TopLevelWindows())
    all.push_back(w->handle);
  for (HWND h : all) {
    if (IsWindow(h) && !proc(h, param))
      break;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM param) {
  if (!proc)
    return FALSE;
  std::vector<HWND> all;
  for (const WindowPtr& w : detail::TopLevelWindows()) {
    if (w->thread_id == thread_id)
      all.push_back(w->handle);
  }
  for (HWND h : all) {
    if (IsWindow(h) && !proc(h, param))
      break;
  }
  return all.empty() ? FALSE : TRUE;
}

HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name) {
  WindowPtr p = parent ? detail::FindWindowObject(parent) : detail::Desktop();
  if (!p)
    return nullptr;
  // With `child_after` the search starts behind that child, so passing the last result back finds
  // the next match. If it is not a direct child of the parent, the search never starts and the
  // result is null.
  bool searching = child_after == nullptr;
  for (const WindowPtr& c : p->children) {
    if (!searching) {
      searching = c->handle == child_after;
      continue;
    }
    if (ClassMatches(c, class_name) && TextMatches(c, window_name))
      return c->handle;
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
  return FindWindowExW(nullptr, nullptr, class_name, window_name);
}

HWND SetParent(HWND child, HWND new_parent) {
  WindowPtr w = detail::FindWindowObject(child);
  if (!w || w->is_desktop || w->destroyed)
    return nullptr;
  WindowPtr target = new_parent ? detail::FindWindowObject(new_parent) : detail::Desktop();
  // A window placed under itself or one of its descendants would close a loop, and walks up the
  // parent links would not end.
  if (!target || target == w || detail::IsDescendant(w, target))
    return nullptr;
  WindowPtr old_parent = detail::ParentOf(*w);
  HWND old_handle = HandleOf(old_parent);
  // Nothing moves in this case: the window is not hidden and keeps its place among its siblings.
  if (old_parent == target)
    return old_handle;
  // Remembered because the window is hidden for the move, which clears WS_VISIBLE, and shown again
  // only if it was visible before.
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  if (was_visible)
    ShowWindow(child, SW_HIDE);
  // The window keeps its coordinates, which now count in the new parent's client area (screen
  // pixels for a top-level window).
  detail::RemoveFromParent(w);
  // Only the links change, not the style. WS_CHILD and WS_POPUP stay as they were, so GetParent
  // goes on following the old style until the caller adjusts it.
  w->parent = target;
  if (target->is_desktop) {
    detail::PlaceInZOrder(w, HWND_TOP);
    detail::EnsureSurface(*w);
  } else {
    // A new child goes to the front, above its siblings. It gives up its surface and owner, which
    // belong to top-level windows.
    target->children.insert(target->children.begin(), w);
    w->surface.reset();
    w->owner.reset();
  }
  if (was_visible) {
    // After the hiding above, SW_SHOW counts as showing a hidden window and so activates it; a
    // child is shown without touching the activation.
    ShowWindow(child, target->is_desktop ? SW_SHOW : SW_SHOWNA);
  }
  return old_handle;
}

}  // namespace win
