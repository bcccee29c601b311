// CreateWindowExW and DestroyWindow with their message sequences.
//
// Creation: WM_GETMINMAXINFO (top-level), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
// WM_MOVE, WM_PARENTNOTIFY to the parent (children), then for WS_VISIBLE the ShowWindow sequence
// (WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, activation for top-level windows, WM_WINDOWPOSCHANGED).
// Destruction: owned windows first; WM_PARENTNOTIFY; hiding; WM_DESTROY to the window and then
// its children (parents first); WM_NCDESTROY children first, the window last.
#include <algorithm>
#include <optional>

#include "platform/window/backend.h"
#include "platform/window/classes_internal.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/focus_internal.h"
#include "platform/window/geometry.h"
#include "platform/window/hotkeys_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/message_sources.h"
#include "platform/window/painting_internal.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/system_info.h"
#include "platform/window/timers_internal.h"
#include "platform/window/window_api.h"
#include "platform/window/zorder.h"

namespace win {

namespace detail {

namespace {

// Turns a creation request into a live Window object and takes one apart again. Creation resolves
// parent and owner, fixes styles and placement, registers the object under a handle, links it into
// the tree and only then runs the messages, since handlers look the window up by handle. A handler
// may destroy the window, so the handle is checked again between steps while a shared pointer
// keeps the object alive. Destruction marks the subtree first, then sends its messages in two
// passes, and the second pass unlinks each window as it goes.
constexpr int kDefaultLeft = 40;
constexpr int kDefaultTop = 30;

// WS_OVERLAPPED is zero and has no bit to test, so overlapped means that neither WS_CHILD nor
// WS_POPUP is set.
bool IsOverlapped(DWORD style) {
  return !(style & (WS_CHILD | WS_POPUP));
}

// Only overlapped windows get a real default; for others CW_USEDEFAULT becomes zero. A default x
// decides y too, and a default width decides the height, whatever the caller passed for them. With
// a work area of 1920 x 1040 at the origin, the window lands at (40, 30) with size 1440 x 780.
void ApplyDefaultPlacement(DWORD style, int& x, int& y, int& cx, int& cy) {
  if (!IsOverlapped(style)) {
    if (x == CW_USEDEFAULT)
      x = y = 0;
    if (cx == CW_USEDEFAULT)
      cx = cy = 0;
    return;
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (x == CW_USEDEFAULT) {
    x = work.left + kDefaultLeft;
    y = work.top + kDefaultTop;
  }
  if (cx == CW_USEDEFAULT) {
    cx = (work.right - work.left) * 3 / 4;
    cy = (work.bottom - work.top) * 3 / 4;
  }
}

// The event goes in the low word and the child's id in the high word: WM_CREATE (1) for id 5 gives
// 0x00050001. The notice climbs from parent to parent. An ancestor that is not a child itself, or
// has WS_EX_NOPARENTNOTIFY, still receives it but passes it no further.
void SendParentNotify(const WindowPtr& w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->ex_style & WS_EX_NOPARENTNOTIFY))
    return;
  WPARAM wparam = MAKEWPARAM(static_cast<int>(event), static_cast<int>(w->id));
  LPARAM lparam = reinterpret_cast<LPARAM>(w->handle);
  for (WindowPtr p = ParentOf(*w); p && !p->is_desktop; p = ParentOf(*p)) {
    Send(p, WM_PARENTNOTIFY, wparam, lparam);
    if (!(p->style & WS_CHILD) || (p->ex_style & WS_EX_NOPARENTNOTIFY))
      break;
  }
}

// The window procedure may rewrite the limits in place. Every window handed in gets the message,
// but only one with WS_THICKFRAME has its size clamped to the answer.
void SendMinMaxInfo(const WindowPtr& w, int& cx, int& cy) {
  MINMAXINFO info{};
  info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
  info.ptMaxPosition = {-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (w->style & WS_THICKFRAME) {
    // std::clamp needs a low bound no greater than the high one, and a procedure can answer
    // otherwise. With minimum 120 and maximum 100 both bounds become 120, so the minimum wins.
    cx = std::clamp<int>(cx, info.ptMinTrackSize.x,
                         std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    cy = std::clamp<int>(cy, info.ptMinTrackSize.y,
                         std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  }
}

// Unlinks and forgets a window whose WM_NCDESTROY has been sent.
void FinishDestroy(const WindowPtr& w) {
  EndSubclasses(w);
  // Tested before RemoveFromParent, because the answer comes from the parent link.
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelDestroyed(w->handle);
  ForgetTimersOf(w->handle);
  ForgetHotKeysOf(w->handle);
  ForgetClipboardReferences(w->handle);
  ForgetInputOf(w);
  w->props.clear();
  DropWindowStates(*w);
  // From here IsWindow answers FALSE, even to code that still holds the object. The table entry
  // goes last, so the handle can be looked up during the cleanup above.
  w->destroyed = true;
  RemoveFromParent(w);
  WindowTable().Remove(FromHandle(w->handle));
}

// Works on a copy of the child list, as a WM_DESTROY handler may change the real one. A child
// already destroyed by such a handler is skipped.
void SendDestroyDown(const WindowPtr& w) {
  Send(w, WM_DESTROY, 0, 0);
  std::vector<WindowPtr> children = w->children;
  for (const WindowPtr& child : children) {
    if (!child->destroyed)
      SendDestroyDown(child);
  }
}

// The copy is needed here even without handlers interfering: FinishDestroy takes each child out of
// its parent's list during the loop.
void SendNcDestroyUp(const WindowPtr& w) {
  std::vector<WindowPtr> children = w->children;
  for (const WindowPtr& child : children) {
    if (!child->destroyed)
      SendNcDestroyUp(child);
  }
  Send(w, WM_NCDESTROY, 0, 0);
  FinishDestroy(w);
}

// Marks the whole subtree before any destruction message, so that DestroyWindow called from a
// handler on one of these windows returns FALSE instead of starting a second pass.
void MarkDestroying(const WindowPtr& w) {
  w->destroying = true;
  for (const WindowPtr& child : w->children)
    MarkDestroying(child);
}

// Removes a window that failed during creation (WM_NCCREATE returned FALSE).
void AbortCreation(const WindowPtr& w) {
  MarkDestroying(w);
  Send(w, WM_NCDESTROY, 0, 0);
  FinishDestroy(w);
}

}  // namespace

// Makes the object and its handle but sends nothing and does not link it into the parent's list;
// PlaceNewWindow does that. WS_VISIBLE is held back so that the later ShowWindow finds a hidden
// window to show. The extra bytes start at zero, and the class's instance stands until the caller
// supplies one.
WindowPtr CreateWindowObject(DWORD ex_style, const std::shared_ptr<WindowClass>& cls, DWORD style,
                             const WindowPtr& parent, const WindowPtr& owner) {
  auto w = std::make_shared<Window>();
  w->window_class = cls;
  w->style = style & ~WS_VISIBLE;
  w->ex_style = ex_style;
  w->parent = parent;
  w->owner = owner;
  w->instance = cls->instance;
  w->extra.assign(static_cast<std::size_t>(cls->window_extra_bytes), 0);
  w->thread_id = CurrentThreadId();
  EnsureWindowThreadQueue();
  InstallClassProc(*w);
  w->handle = ToHandle<HWND>(WindowTable().Add(w));
  return w;
}

}  // namespace detail

using detail::Send;
using detail::WindowPtr;

namespace detail {
namespace {

struct Relations {
  WindowPtr parent;
  WindowPtr owner;
};

// The parent (the desktop for top-level windows) and owner a new window gets; nothing when the
// parent handle is bad. Adjusts the styles the way Windows does.
std::optional<Relations> ResolveRelations(HWND parent_handle, DWORD& style, DWORD& ex_style) {
  Relations r;
  // Message-only windows lose WS_VISIBLE, so CreateWindowExW skips the show step for them, and
  // WS_CHILD, so the menu argument is not taken as an id.
  if (parent_handle == HWND_MESSAGE) {
    r.parent = MessageRoot();
    style &= ~(WS_CHILD | WS_VISIBLE);
  } else if (style & WS_CHILD) {
    // A child must have a live parent; a null or stale handle makes the creation fail.
    r.parent = FindWindowObject(parent_handle);
    if (!r.parent)
      return std::nullopt;
  } else {
    r.parent = Desktop();
    if (parent_handle) {
      // Ownership is between top-level windows: given the handle of a button inside a dialog, the
      // owner becomes the dialog.
      r.owner = TopLevelOf(FindWindowObject(parent_handle));
      if (!r.owner)
        return std::nullopt;
    }
    if (IsOverlapped(style))
      style |= WS_CLIPSIBLINGS | WS_CAPTION;
  }
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so the comparison keeps a window with
  // just a border from counting as captioned.
  if ((style & WS_CAPTION) == WS_CAPTION || (ex_style & WS_EX_DLGMODALFRAME))
    ex_style |= WS_EX_WINDOWEDGE;
  return r;
}

// Links a new window into the tree (on top of its siblings) and gives it its first rectangle.
void PlaceNewWindow(const WindowPtr& w, const Relations& r, int x, int y, int width, int height) {
  if (r.parent == Desktop()) {
    PlaceInZOrder(w, HWND_TOP);
  } else {
    r.parent->children.insert(r.parent->children.begin(), w);
  }
  // Asked before the first rectangle is set, so the clamped size is the one the window starts
  // with.
  if (!(w->style & WS_CHILD))
    SendMinMaxInfo(w, width, height);
  // A negative size counts as zero: x = 10 with width -5 gives left and right both 10.
  w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  w->normal_rect = w->rect;
  // A provisional client area for handlers that run before WM_NCCALCSIZE. It is in window
  // coordinates, hence the rectangle moved to the origin: {100, 50, 500, 350} is passed as {0, 0,
  // 400, 300}.
  w->client = DefaultClientRect(w->style, w->ex_style,
                                {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
  if (IsTopLevel(*w))
    EnsureSurface(*w);
}

// WM_NCCREATE to WM_PARENTNOTIFY; false when the window refused or went away meanwhile.
bool RunCreationMessages(const WindowPtr& w, CREATESTRUCTW& cs) {
  HWND hwnd = w->handle;
  // A refusal here ends in AbortCreation, which sends WM_NCDESTROY without WM_DESTROY. A refusal
  // of WM_CREATE below goes through the full DestroyWindow sequence instead.
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (IsWindow(hwnd))
      AbortCreation(w);
    return false;
  }
  if (!IsWindow(hwnd))
    return false;
  w->client = RecalcClient(w, w->rect);
  if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return false;
  }
  if (!IsWindow(hwnd))
    return false;
  // The backend hears of the window only once WM_CREATE has accepted it. Message-only windows fail
  // this test and are not announced.
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelCreated(hwnd);
  Send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  // The position is that of the client area in the parent's coordinates: a window at x = 100 whose
  // client area starts 8 pixels in reports 108.
  Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  SendParentNotify(w, WM_CREATE);
  return IsWindow(hwnd) != FALSE;
}

void ShowAtCreation(const WindowPtr& w, DWORD style) {
  int command = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                        : SW_SHOW;
  // Cleared so that ShowWindow makes the change of state itself rather than finding it already in
  // place.
  w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  ShowWindow(w->handle, command);
}

}  // namespace
}  // namespace detail

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent_handle, HMENU menu,
                     HINSTANCE instance, LPVOID param) {
  auto cls = detail::FindClass(class_name);
  if (!cls)
    return nullptr;
  std::optional<detail::Relations> relations =
      detail::ResolveRelations(parent_handle, style, ex_style);
  if (!relations)
    return nullptr;
  // Must follow ResolveRelations, which may drop WS_CHILD and so change which default applies.
  detail::ApplyDefaultPlacement(style, x, y, width, height);

  WindowPtr w =
      detail::CreateWindowObject(ex_style, cls, style, relations->parent, relations->owner);
  // For a child the menu argument carries the id. It is stored before any message goes out, as
  // WM_PARENTNOTIFY reports it.
  if (style & WS_CHILD)
    w->id = reinterpret_cast<LONG_PTR>(menu);
  if (instance)
    w->instance = instance;
  detail::PlaceNewWindow(w, *relations, x, y, width, height);

  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent_handle == HWND_MESSAGE ? nullptr : parent_handle;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  // The adjusted style, still with WS_VISIBLE if requested, although the window's own style lacks
  // that bit until it is shown.
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  if (!detail::RunCreationMessages(w, cs))
    return nullptr;
  if (style & WS_VISIBLE)
    detail::ShowAtCreation(w, style);
  return IsWindow(w->handle) ? w->handle : nullptr;
}

// Works only on the thread that created the window, and never on the desktop. Owned windows are
// destroyed by recursion, so an owner's whole chain goes before it. The loop runs over a copy of
// the top-level list, which lets it shrink meanwhile.
BOOL DestroyWindow(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->is_desktop || w->destroying)
    return FALSE;
  if (w->thread_id != detail::CurrentThreadId())
    return FALSE;
  // Owned windows go first.
  for (const WindowPtr& other : detail::TopLevelWindows()) {
    if (detail::OwnerOf(*other) == w && !other->destroying)
      DestroyWindow(other->handle);
  }
  detail::SendParentNotify(w, WM_DESTROY);
  // The parent's handler may have destroyed the window itself. If it is gone the goal is reached
  // and the result is TRUE; if its destruction is still running further up the stack, FALSE.
  if (!IsWindow(hwnd) || w->destroying)
    return IsWindow(hwnd) ? FALSE : TRUE;
  if (w->style & WS_VISIBLE) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindow(hwnd) || w->destroying)
      return IsWindow(hwnd) ? FALSE : TRUE;
  }
  detail::MarkDestroying(w);
  detail::ReleaseInputBeforeDestroy(w);
  detail::SendDestroyDown(w);
  detail::SendNcDestroyUp(w);
  return TRUE;
}

// Still TRUE inside the WM_NCDESTROY handler, since the destroyed flag is set only after that
// message returns.
BOOL IsWindow(HWND hwnd) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  return w && !w->destroyed ? TRUE : FALSE;
}

BOOL IsWindowUnicode(HWND hwnd) {
  return IsWindow(hwnd);
}

}  // namespace win
